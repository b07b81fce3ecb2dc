// The app's string tests: the empty-text test used before every text is used, name and
// character tests, and the icon-font characters.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// YES for a missing text and for one that is empty or only white space and line breaks.
bool isNilOrEmpty(const std::optional<std::string>& s);
bool isNilOrEmpty(std::string_view s);
inline bool isNilOrEmpty(const std::string& s) {
    return isNilOrEmpty(std::string_view(s));
}
inline bool isNilOrEmpty(const char* s) {
    return !s || isNilOrEmpty(std::string_view(s));
}
bool isEmpty(std::string_view s);
std::string trimWhitespace(std::string_view s);
// NO when the name contains a reserved word (case- and diacritic-insensitive).
bool isLegalName(std::string_view name);
// The reserved words of names (a setting).
const std::vector<std::string>& reservedNameWords();
bool isIncludeChineseInString(std::string_view s);
// Where `needle` first occurs in `text` ignoring case and diacritics: the byte offset and byte
// length of the matching run of `text`; nothing for an empty needle or no match. Safe from
// any thread.
std::optional<std::pair<size_t, size_t>> rangeOfStringInsensitive(std::string_view text,
                                                                  std::string_view needle);
bool isPureInt(std::string_view s);
bool hasWhitespace(std::string_view s);
int64_t numberOfLines(std::string_view s);
// The FontAwesome character of an icon number 0..209; empty outside the table.
std::string stringFromAwesomeIcon(int32_t icon);
