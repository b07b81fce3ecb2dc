// The phone's privacy permissions, system sounds, vibration and motion services, and the
// device's name and system version, as a stand-in whose answers are settings: the desktop shell
// or a test sets them, and sounds and vibrations are recorded so tests can read back what the app
// played. The one owner of the device's facts; UIDevice reports the same name and version.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pf {

enum class PermissionKind { AddressBook, Photos, Camera, Location, Microphone, Motion };

// The platform's authorisation status of one resource.
enum class AuthorizationStatus {
    NotDetermined,
    Restricted,
    Denied,
    Authorized,
    AuthorizedWhenInUse
};

enum class BluetoothState { Unknown, Resetting, Unsupported, Unauthorized, PoweredOff, PoweredOn };

class Device {
public:
    static AuthorizationStatus authorizationStatus(PermissionKind kind);
    static void setAuthorizationStatus(PermissionKind kind, AuthorizationStatus status);
    // What the user answers when asked next (default: allow).
    static void setRequestAnswer(PermissionKind kind, bool allow);
    // Asks the user; `done` runs later on a background queue, as the platform's callbacks do.
    // An allowed request makes the status Authorized, a refused one Denied.
    static void requestAccess(PermissionKind kind, std::function<void(bool granted)> done);

    static BluetoothState bluetoothState();
    static void setBluetoothState(BluetoothState state);

    // Motion: whether a step query succeeds, whether a pedometer exists; the system version
    // ("9.0" unless set).
    static void setStepQueryFails(bool fails);
    static void queryStepCount(std::function<void(bool error)> done);
    static bool isStepCountingAvailable();
    static void setStepCountingAvailable(bool available);
    static std::string systemVersion();
    static void setSystemVersion(const std::string& version);

    // The user-given name of the device (default: the host name).
    static std::string name();
    static void setName(const std::string& name);

    // Wi-Fi as the captive-network facility reports it: the supported interfaces, in order,
    // and the network each is joined to (none while not joined).
    struct WifiNetwork {
        std::string ssid, bssid;
    };
    static std::vector<std::string> supportedInterfaces();
    static std::optional<WifiNetwork> currentNetworkInfo(const std::string& interface);
    // Adds the interface when new; nullopt leaves it without a network.
    static void setWifiNetwork(const std::string& interface, std::optional<WifiNetwork> network);

    // System sounds: an id per created sound; 0 when the file does not exist.
    static uint32_t createSystemSound(const std::string& path);
    static void disposeSystemSound(uint32_t id);
    static void playSystemSound(uint32_t id);
    // The vibration "sound".
    static constexpr uint32_t kVibrate = 4095;

    // What was played, in order: "play <path>", "system <id>", "vibrate", "dispose <path>".
    static std::vector<std::string> recordedEvents();
    static void clearRecordedEvents();

    // Every setting back to its default (tests).
    static void reset();
};

}  // namespace pf
