#include "platform/base/json.h"

#include <cmath>
#include <limits>

#include "platform/base/number.h"

namespace pf {

namespace {

// Values too deep would make serialising and freeing them recurse past the stack.
bool depthWithin(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

int64_t saturate(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (d <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
}

}  // namespace

std::optional<Json> parseJson(std::string_view text) {
    if (!depthWithin(text, kMaxJsonDepth)) return std::nullopt;
    Json j = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

std::string dumpJson(const Json& value, bool pretty) {
    return value.dump(pretty ? 2 : -1, ' ', false, Json::error_handler_t::replace);
}

const Json* jsonMember(const Json& obj, std::string_view key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

std::string jsonString(const Json& obj, std::string_view key, std::string_view def) {
    const Json* v = jsonMember(obj, key);
    if (!v) return std::string(def);
    if (v->is_string()) return v->get_ref<const std::string&>();
    if (v->is_number_integer() || v->is_number_unsigned()) return v->dump();
    if (v->is_number_float()) {
        double d = v->get<double>();
        // Whole numbers print without a fraction, as the server's texts do.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) {
            return std::to_string(static_cast<int64_t>(d));
        }
        return v->dump();
    }
    if (v->is_boolean()) return v->get<bool>() ? "1" : "0";
    return std::string(def);
}

int64_t jsonInt(const Json& obj, std::string_view key, int64_t def) {
    const Json* v = jsonMember(obj, key);
    if (!v) return def;
    if (v->is_number_unsigned()) {
        uint64_t u = v->get<uint64_t>();
        return u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                   ? std::numeric_limits<int64_t>::max()
                   : static_cast<int64_t>(u);
    }
    if (v->is_number_integer()) return v->get<int64_t>();
    if (v->is_number_float()) return saturate(v->get<double>());
    if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
    if (v->is_string()) return longLongValue(v->get_ref<const std::string&>());
    return def;
}

double jsonDouble(const Json& obj, std::string_view key, double def) {
    const Json* v = jsonMember(obj, key);
    if (!v) return def;
    if (v->is_number()) return v->get<double>();
    if (v->is_boolean()) return v->get<bool>() ? 1.0 : 0.0;
    if (v->is_string()) return doubleValue(v->get_ref<const std::string&>());
    return def;
}

bool jsonBool(const Json& obj, std::string_view key, bool def) {
    const Json* v = jsonMember(obj, key);
    if (!v) return def;
    if (v->is_boolean()) return v->get<bool>();
    if (v->is_number()) return v->get<double>() != 0.0;
    if (v->is_string()) {
        const std::string& s = v->get_ref<const std::string&>();
        size_t i = s.find_first_not_of(" \t\n\r\v\f");
        if (i == std::string::npos) return false;
        if (s[i] == '+' || s[i] == '-') ++i;
        while (i < s.size() && s[i] == '0') ++i;
        if (i >= s.size()) return false;
        char c = s[i];
        return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
    }
    return def;
}

}  // namespace pf
