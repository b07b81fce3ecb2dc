// The class-level toolbox screens call directly: portal page addresses, plist resources,
// delayed calls on the main queue, sounds and vibration, random numbers and angles.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/json.h"
#include "platform/graphics/geometry.h"

namespace pf {
class UIViewController;
class UITabBarController;
}  // namespace pf

// One spotlight of a help overlay: the frame to show, an offset for the hint, and the help key
// remembered in the account settings once the user has seen it.
struct TDXHelpEntry {
    std::string key;
    pf::CGRect frame;
    pf::CGPoint delta;
};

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

    // Help overlays: each entry the user dismisses is stored as shown (its key set to YES in
    // the account settings) and the completion is called with true.
    static void showHelpViewWithKey(const std::string& key, pf::CGPoint delta, pf::CGRect frame,
                                    std::function<void(bool)> block);
    static void showHelpViewWithArray(const std::vector<TDXHelpEntry>& entries,
                                      std::function<void(bool)> block);
    // The shared widgets' overlay: spotlights the entries in turn and reports each dismissed key.
    using HelpOverlay = std::function<void(const std::vector<TDXHelpEntry>&,
                                           std::function<void(const std::string&)>)>;
    static HelpOverlay& helpOverlay();

    // Hands a download address to the system's opener when it is a plain https address; false
    // (and nothing opened) otherwise. Nothing is fetched or run here.
    static bool openDownloadAddress(const std::string& url);

    // Shortcuts to the roots of the main tabs (0 messages, 1 work) and to the mall. Screens
    // pushed above a root are cleaned up but stay on their stacks. Main queue.
    static void pushToMessageController(const std::shared_ptr<pf::UIViewController>& vc);
    static void popToMessage();
    static void popToWork();
    static void pushToMall();
    // What the shortcuts need of the app shell, which installs it.
    struct Navigation {
        // The main tab controller while logged in; each tab is a navigation controller.
        std::function<std::shared_ptr<pf::UITabBarController>()> mainTabController;
        // Tears a screen down once (its `cleanSelf`).
        std::function<void(pf::UIViewController&)> cleanScreen;
        // The mall: the web page of the mall (in-house builds) or the props mall screen.
        std::function<std::shared_ptr<pf::UIViewController>(bool asWebPage)> mallScreen;
    };
    static Navigation& navigation();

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
