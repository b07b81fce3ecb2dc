// UTF-8 strings measured, indexed and cut in UTF-16 units, the unit in which the
// system counts characters in lengths, ranges and limits.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pf {

// A location and length in UTF-16 units; location is kNotFound when absent.
struct Range {
    static constexpr size_t kNotFound = static_cast<size_t>(-1);
    size_t location = kNotFound;
    size_t length = 0;
    size_t end() const { return location + length; }
    bool found() const { return location != kNotFound; }
    friend bool operator==(const Range&, const Range&) = default;
};

// Invalid UTF-8 sequences count as one U+FFFD each, as they do when the text is
// converted, so lengths and offsets agree with every other helper here.
size_t utf16Length(std::string_view utf8);

std::u16string toUtf16(std::string_view utf8);
std::string fromUtf16(std::u16string_view utf16);

// Byte offset in `utf8` where UTF-16 index `index` starts. An index inside a
// surrogate pair maps to the start of its character; past the end maps to size().
size_t utf8OffsetOfUtf16Index(std::string_view utf8, size_t index);
// UTF-16 index of the character that contains byte `offset`; past the end maps
// to utf16Length().
size_t utf16IndexOfUtf8Offset(std::string_view utf8, size_t offset);

// The characters within UTF-16 range `r`, clamped to the text; a range edge that
// falls inside a surrogate pair moves outwards so no half character appears.
std::string substringUtf16(std::string_view utf8, Range r);

// The longest prefix of at most `maxUnits` UTF-16 units that ends on a
// character boundary (a surrogate pair is never split).
std::string cutUtf16(std::string_view utf8, size_t maxUnits);

// The longest prefix of at most `maxUnits` UTF-16 units that ends on a
// grapheme-cluster boundary (an emoji with modifiers or joiners stays whole).
std::string cutGraphemes(std::string_view utf8, size_t maxUnits);

// Number of user-perceived characters (grapheme clusters).
size_t graphemeCount(std::string_view utf8);

}  // namespace pf
