// JSON values (nlohmann-json) with parsing that never throws and lenient typed
// accessors for free-form data from servers and settings files.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/json_fwd.h"

namespace pf {

// Parses untrusted text. Returns nullopt when it is not one JSON value or nests
// deeper than kMaxJsonDepth; never throws.
constexpr int kMaxJsonDepth = 256;
std::optional<Json> parseJson(std::string_view text);

// Serialises; invalid UTF-8 inside strings becomes U+FFFD instead of throwing.
std::string dumpJson(const Json& value, bool pretty = false);

// The member `key` of an object, or nullptr when `obj` is not an object or lacks it.
const Json* jsonMember(const Json& obj, std::string_view key);

// Typed reads of a member with a default for missing or unusable values. Numbers
// and numeric texts convert the way the client's number parsing does (a text
// "12abc" reads as 12); integers saturate; booleans read as 0 or 1.
std::string jsonString(const Json& obj, std::string_view key, std::string_view def = {});
int64_t jsonInt(const Json& obj, std::string_view key, int64_t def = 0);
double jsonDouble(const Json& obj, std::string_view key, double def = 0.0);
// true for true, a non-zero number, or a text starting with Y, y, T, t or 1-9.
bool jsonBool(const Json& obj, std::string_view key, bool def = false);

}  // namespace pf
