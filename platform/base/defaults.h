// User defaults: a small key-value store kept in one property-list file, rewritten
// atomically on every change so a crash never leaves it half written.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/json_fwd.h"

namespace pf {

class UserDefaults {
public:
    // Loads `path` (an XML property list holding a dictionary). A missing file
    // starts empty; a damaged one too, after it is set aside as `<path>.bad`.
    explicit UserDefaults(std::string path);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // The app's store, <app root>/Preferences/defaults.plist, opened on first use.
    static UserDefaults& standard();

    // Reads return nullopt / the default when the key is missing or its value has
    // another type; numbers and numeric texts convert into each other.
    std::optional<std::string> stringForKey(std::string_view key) const;
    int64_t integerForKey(std::string_view key, int64_t def = 0) const;
    double doubleForKey(std::string_view key, double def = 0.0) const;
    bool boolForKey(std::string_view key, bool def = false) const;
    std::optional<Json> objectForKey(std::string_view key) const;

    // Each change is written to disk before returning; false when the write
    // failed (the value stays set in memory and is written with the next change).
    bool setString(std::string_view key, std::string_view value);
    bool setInteger(std::string_view key, int64_t value);
    bool setDouble(std::string_view key, double value);
    bool setBool(std::string_view key, bool value);
    // A null value removes the key; a value with a null inside is refused.
    bool setObject(std::string_view key, const Json& value);
    bool remove(std::string_view key);

    // Writes the current state again; true when the file is up to date.
    bool synchronize();

    const std::string& path() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace pf
