// Property lists in XML or binary form, read into and written from the JSON
// value type: data becomes a JSON binary value, a date its seconds since 1970.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/json_fwd.h"

namespace pf {

constexpr size_t kMaxPlistBytes = 64u << 20;
constexpr int kMaxPlistDepth = 256;

// Reads an XML or binary property list (the form is detected). Returns nullopt
// for malformed, oversized or too deeply nested input; never throws.
std::optional<Json> readPlist(std::string_view bytes);

// Writes `value` as a property list. Integers are stored as signed 64-bit (an
// unsigned value above INT64_MAX reads back as the signed value of its bits), JSON
// binary values as data. Returns nullopt when the value holds a null, which
// property lists cannot express.
std::optional<std::string> writePlistXml(const Json& value);
std::optional<std::string> writePlistBinary(const Json& value);

}  // namespace pf
