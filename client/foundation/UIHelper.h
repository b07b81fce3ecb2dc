// The class-level toolbox screens call directly: portal page addresses, plist resources,
// delayed calls on the main queue, sounds and vibration, random numbers and angles.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/base/json.h"

class UIHelper {
public:
    // Portal base ("…/portal/"): the test portal for a tester account, else production.
    static std::string getUrlPrefix();
    static std::string getUrlWithType(int8_t type);
    // `dic` is a JSON object of the page's arguments (or null).
    static std::string getUrlWithType(int8_t type, const pf::Json& dic);
    static std::string getUrlGiftDetail(uint64_t giftCode);
    static std::string getUrlGetSignWithFishType(uint16_t type, uint16_t sub, uint32_t luckyCode);
    // The static-resource base of the sticker animation pages.
    static std::string staticResourceBase();

    // "<name>_cn.plist" of the main bundle as a dictionary; nullopt when missing.
    static std::optional<pf::Json> getPlistInfo(const std::string& name);
    // "<name>.plist" inside "<bundle>.bundle".
    static std::optional<pf::Json> getPlistInfo(const std::string& name, const std::string& bundle);
    // The image name whose expression text equals `text`, from "exp_extend".
    static std::optional<std::string> getExpressionImage(const std::string& text);

    // After `delay` seconds, on the main queue, calls `block` with `identify`. Not cancellable.
    static void delayDoingWithAsyc(double delay, std::shared_ptr<void> identify,
                                   std::function<void(std::shared_ptr<void>)> block);

    // Opens a system settings address when the application can (the shell installs the opener).
    static void jumpToSettingPageWithPrefs(const std::string& address);
    static std::function<bool(const std::string&)>& urlOpener();

    // Sounds of the main bundle and vibration (through the device).
    static void playSoundWithName(const std::string& name, const std::string& type);
    static void stopSoundWithName(const std::string& name, const std::string& type);
    static uint32_t getSoundIDWithName(const std::string& name, const std::string& type);
    static void stopSoundWithID(uint32_t soundId);
    static void playSystemSound(uint32_t soundId);
    static void playMessageReceivedSound() {}
    static void playMessageSentSound() { playSystemSound(1004); }
    // Vibrates `count` times 0.3 s apart; returns at once (a timer spaces them).
    static void playShake(int64_t count);

    static int32_t getRandomInt(int32_t from, int32_t to);
    static float getRandomFloat(float from, float to);
    struct Point {
        double x = 0, y = 0;
    };
    static double getAngleFromBasePoint(Point base, Point p1, Point p2);
};
