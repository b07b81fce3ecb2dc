#include "engine/main/safe_json.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

namespace {

const nlohmann::json* member(const nlohmann::json& d, std::string_view key) {
    if (!d.is_object()) return nullptr;
    auto it = d.find(std::string(key));
    return it == d.end() ? nullptr : &*it;
}

// Leading white space, a sign and digits, saturating; no number gives 0.
int64_t textToInt(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && isspace(static_cast<unsigned char>(s[i]))) ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    int64_t v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        int d = s[i] - '0';
        if (v > (std::numeric_limits<int64_t>::max() - d) / 10)
            return neg ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
        v = v * 10 + d;
    }
    return neg ? -v : v;
}

double textToDouble(const std::string& s) {
    errno = 0;
    char* end = nullptr;
    double d = std::strtod(s.c_str(), &end);
    if (end == s.c_str() || std::isnan(d)) return 0;
    return d;
}

}  // namespace

std::optional<std::string> SafeJSON::stringForKey(const Json& dict, std::string_view key) {
    const Json* v = member(dict, key);
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}

const nlohmann::json* SafeJSON::arrayForKey(const Json& dict, std::string_view key) {
    const Json* v = member(dict, key);
    return v && v->is_array() ? v : nullptr;
}

const nlohmann::json* SafeJSON::dictionaryForKey(const Json& dict, std::string_view key) {
    const Json* v = member(dict, key);
    return v && v->is_object() ? v : nullptr;
}

int64_t SafeJSON::integerForKey(const Json& dict, std::string_view key) {
    const Json* v = member(dict, key);
    if (!v) return 0;
    if (v->is_number_integer())
        return v->is_number_unsigned() && v->get<uint64_t>() > INT64_MAX ? INT64_MAX
                                                                         : v->get<int64_t>();
    if (v->is_number_float()) {
        double d = v->get<double>();
        if (std::isnan(d)) return 0;
        if (d >= 9.2e18) return INT64_MAX;
        if (d <= -9.2e18) return INT64_MIN;
        return static_cast<int64_t>(d);
    }
    if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
    if (v->is_string()) return textToInt(v->get<std::string>());
    return 0;
}

double SafeJSON::doubleForKey(const Json& dict, std::string_view key) {
    const Json* v = member(dict, key);
    if (!v) return 0;
    if (v->is_number()) return v->get<double>();
    if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
    if (v->is_string()) return textToDouble(v->get<std::string>());
    return 0;
}

float SafeJSON::floatForKey(const Json& dict, std::string_view key) {
    return static_cast<float>(doubleForKey(dict, key));
}
