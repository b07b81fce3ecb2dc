// Typed reads of decoded dictionaries that never hand back the wrong type: a
// value of another type (or null) reads as absent.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

struct SafeJSON {
    using Json = nlohmann::json;
    static std::optional<std::string> stringForKey(const Json& dict, std::string_view key);
    static const Json* arrayForKey(const Json& dict, std::string_view key);
    static const Json* dictionaryForKey(const Json& dict, std::string_view key);
    // Numbers and numeric texts ("42", " -7x" reads -7; no number gives 0); else 0.
    static int64_t integerForKey(const Json& dict, std::string_view key);
    static float floatForKey(const Json& dict, std::string_view key);
    static double doubleForKey(const Json& dict, std::string_view key);
};
