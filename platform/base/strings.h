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

// Percent-encodes (upper-case hex) every byte except ASCII letters, digits and
// the ASCII characters in `keep`: by default the other unreserved ones; add "/"
// for a path, or pass "" to escape every punctuation mark too.
constexpr std::string_view kUnreservedPunctuation = "-._~";
std::string percentEncode(std::string_view s, std::string_view keep = kUnreservedPunctuation);

// Decodes %XX escapes ('+' stays '+'). Returns nullopt when an escape is
// malformed or the result is not valid UTF-8.
std::optional<std::string> percentDecode(std::string_view s);

// True when `s` is well-formed UTF-8.
bool isValidUtf8(std::string_view s);

}  // namespace pf
