// Small text helpers on UTF-8: trimming, case-insensitive comparison, and
// percent encoding for URLs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pf {

// Removes Unicode white space and line breaks (including U+3000 and U+00A0)
// from both ends.
std::string trim(std::string_view s);

// Compares by Unicode case folding: <0, 0 or >0.
int compareCaseInsensitive(std::string_view a, std::string_view b);
bool equalsCaseInsensitive(std::string_view a, std::string_view b);

// Percent-encodes every byte except the unreserved characters (A-Z a-z 0-9 - . _ ~)
// and those listed in `keep` (ASCII only, e.g. "/" for a path or "=&" for a query).
std::string percentEncode(std::string_view s, std::string_view keep = {});

// Decodes %XX escapes ('+' stays '+'). Returns nullopt when an escape is
// malformed or the result is not valid UTF-8.
std::optional<std::string> percentDecode(std::string_view s);

// True when `s` is well-formed UTF-8.
bool isValidUtf8(std::string_view s);

}  // namespace pf
