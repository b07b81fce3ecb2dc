#include "platform/base/utf16.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <memory>

namespace pf {

namespace {

// Decodes one character at byte `i`, advancing `i`; invalid input yields U+FFFD.
UChar32 next8(std::string_view s, size_t& i) {
    int32_t pos = static_cast<int32_t>(i);
    UChar32 c;
    U8_NEXT(reinterpret_cast<const uint8_t*>(s.data()), pos, static_cast<int32_t>(s.size()), c);
    i = static_cast<size_t>(pos);
    return c < 0 ? 0xFFFD : c;
}

size_t units(UChar32 c) {
    return c > 0xFFFF ? 2 : 1;
}

// Walks to UTF-16 index `index`; `roundUp` decides where an index inside a pair lands.
size_t offsetOf(std::string_view s, size_t index, bool roundUp) {
    size_t i = 0, u = 0;
    while (i < s.size() && u < index) {
        size_t before = i;
        size_t n = units(next8(s, i));
        if (u + n > index && !roundUp) return before;
        u += n;
    }
    return i;
}

std::unique_ptr<icu::BreakIterator> characterBreaks() {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> b(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) b.reset();
    return b;
}

}  // namespace

size_t utf16Length(std::string_view utf8) {
    size_t i = 0, u = 0;
    while (i < utf8.size()) u += units(next8(utf8, i));
    return u;
}

std::u16string toUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        UChar32 c = next8(utf8, i);
        if (c > 0xFFFF) {
            out.push_back(static_cast<char16_t>(U16_LEAD(c)));
            out.push_back(static_cast<char16_t>(U16_TRAIL(c)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

std::string fromUtf16(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size() * 3);
    size_t i = 0;
    while (i < utf16.size()) {
        UChar32 c = utf16[i++];
        if (U16_IS_LEAD(c) && i < utf16.size() && U16_IS_TRAIL(utf16[i])) {
            c = U16_GET_SUPPLEMENTARY(c, utf16[i]);
            ++i;
        } else if (U16_IS_SURROGATE(c)) {
            c = 0xFFFD;
        }
        uint8_t buf[4];
        int32_t n = 0;
        U8_APPEND_UNSAFE(buf, n, c);
        out.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(n));
    }
    return out;
}

size_t utf8OffsetOfUtf16Index(std::string_view utf8, size_t index) {
    return offsetOf(utf8, index, false);
}

size_t utf16IndexOfUtf8Offset(std::string_view utf8, size_t offset) {
    size_t i = 0, u = 0;
    while (i < utf8.size()) {
        UChar32 c = next8(utf8, i);
        if (offset < i) return u;
        u += units(c);
    }
    return u;
}

std::string substringUtf16(std::string_view utf8, Range r) {
    if (!r.found()) return {};
    size_t begin = offsetOf(utf8, r.location, false);
    size_t end = r.length > static_cast<size_t>(-1) - r.location ? utf8.size()
                                                                 : offsetOf(utf8, r.end(), true);
    if (end <= begin) return {};
    return std::string(utf8.substr(begin, end - begin));
}

std::string cutUtf16(std::string_view utf8, size_t maxUnits) {
    return std::string(utf8.substr(0, offsetOf(utf8, maxUnits, false)));
}

std::string cutGraphemes(std::string_view utf8, size_t maxUnits) {
    std::u16string text = toUtf16(utf8);
    if (text.size() <= maxUnits) return std::string(utf8);
    // The iterator keeps a reference to the string, so the string is declared first.
    icu::UnicodeString ustr(false, text.data(), static_cast<int32_t>(text.size()));
    auto bi = characterBreaks();
    if (!bi) return cutUtf16(utf8, maxUnits);
    bi->setText(ustr);
    // ICU moves an offset inside a pair back to the pair's start before looking
    // for the boundary before it, which would drop one cluster too many.
    size_t snapped = maxUnits;
    if (snapped > 0 && U16_IS_TRAIL(text[snapped]) && U16_IS_LEAD(text[snapped - 1])) --snapped;
    int32_t limit = static_cast<int32_t>(snapped);
    int32_t cut = bi->isBoundary(limit) ? limit : bi->preceding(limit);
    if (cut == icu::BreakIterator::DONE || cut < 0) cut = 0;
    return std::string(utf8.substr(0, offsetOf(utf8, static_cast<size_t>(cut), false)));
}

size_t graphemeCount(std::string_view utf8) {
    std::u16string text = toUtf16(utf8);
    icu::UnicodeString ustr(false, text.data(), static_cast<int32_t>(text.size()));
    auto bi = characterBreaks();
    if (!bi) return utf16Length(utf8);
    bi->setText(ustr);
    size_t n = 0;
    for (int32_t p = bi->next(); p != icu::BreakIterator::DONE; p = bi->next()) ++n;
    return n;
}

}  // namespace pf
