// The device identifier: made once (a random version-4 UUID as 32 upper-case
// hexadecimal digits) and kept in the keychain item "TidemarID".
#pragma once

#include <string>

class TDUUIDManager {
public:
    static constexpr const char* kItem = "TidemarID";
    static std::string getUUID();
    // Stores a non-empty text; an empty one changes nothing.
    static void saveUUID(const std::string& text);
    // A fresh identifier (not stored); empty when the random source fails.
    static std::string makeUUID();
};
