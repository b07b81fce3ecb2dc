// The keychain stand-in: small secret items kept by name, one file each
// (mode 0600, in a 0700 folder outside tidemar2.0/data/), replaced atomically.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// A place for secrets outside the app root: the desktop's secret service. Each call
// returns false when the service did not answer.
struct TDSecretService {
    // `out` is left empty when the service holds no such item.
    std::function<bool(const std::string& name, std::optional<std::string>& out)> lookup;
    std::function<bool(const std::string& name, const std::string& secret)> store;
};

class TDKeyChainManager {
public:
    // The item's file; empty when the name is not a plain identifier or no root is set.
    static std::string itemPath(const std::string& name);
    // Replaces the item. False when it could not be written (nothing changes then).
    static bool save(const std::string& name, const std::string& data);
    // The item's bytes; nullopt when absent or unreadable.
    static std::optional<std::string> getKey(const std::string& name);
    static bool remove(const std::string& name);

    // The per-device key that protects secrets at rest: 16 random bytes made
    // once. It is kept by the secret service when one answers (a key the item
    // file held before moves there, and the file goes); else in the item file
    // "TidemarDeviceKey", which the log notes once. False when it cannot be read
    // or made persistent (no key is handed out then).
    static constexpr const char* kDeviceKeyItem = "TidemarDeviceKey";
    static bool deviceKey(uint8_t out[16]);
    // The service the device key goes to; none (the default) keeps it in the file.
    static void setSecretService(std::optional<TDSecretService> service);
};
