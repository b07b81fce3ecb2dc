#include "client/foundation/TDXStringExt.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <climits>
#include <cstdlib>

#include "platform/base/strings.h"
#include "platform/base/utf16.h"

bool isEmpty(std::string_view s) {
    return pf::trim(s).empty();
}
bool isNilOrEmpty(std::string_view s) {
    return isEmpty(s);
}
bool isNilOrEmpty(const std::optional<std::string>& s) {
    return !s || isEmpty(*s);
}
std::string trimWhitespace(std::string_view s) {
    return pf::trim(s);
}

const std::vector<std::string>& reservedNameWords() {
    static const std::vector<std::string> words = {"Tidemar", "tidemar", "TIDEMAR", "Velto"};
    return words;
}

namespace {

// Case-folded text without combining marks, for diacritic-insensitive containment.
std::u16string foldForCompare(std::string_view s) {
    UErrorCode err = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(err);
    icu::UnicodeString u =
        icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), int32_t(s.size())));
    u.foldCase();
    if (U_SUCCESS(err)) {
        icu::UnicodeString d = nfd->normalize(u, err);
        if (U_SUCCESS(err)) u = d;
    }
    std::u16string out;
    for (int32_t i = 0; i < u.length(); ++i) {
        char16_t c = u.charAt(i);
        if (c >= 0x0300 && c <= 0x036F) continue;
        out.push_back(c);
    }
    return out;
}

}  // namespace

bool isLegalName(std::string_view name) {
    if (name.empty()) return true;
    std::u16string n = foldForCompare(name);
    for (const auto& w : reservedNameWords())
        if (n.find(foldForCompare(w)) != std::u16string::npos) return false;
    return true;
}

bool isIncludeChineseInString(std::string_view s) {
    for (char16_t c : pf::toUtf16(s))
        if (c > 0x4E00 && c < 0x9FFF) return true;
    return false;
}

bool isPureInt(std::string_view s) {
    size_t i = 0;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (i < s.size() && blank(s[i])) ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    if (i == digits) return false;
    std::string num(s.substr(0, i));
    long long v = std::strtoll(num.c_str(), nullptr, 10);
    if (v > INT_MAX || v < INT_MIN) return false;
    while (i < s.size() && blank(s[i])) ++i;
    return i == s.size();
}

bool hasWhitespace(std::string_view s) {
    return s.find(' ') != std::string_view::npos;
}

int64_t numberOfLines(std::string_view s) {
    int64_t pieces = 1;
    for (char c : s)
        if (c == '\n') ++pieces;
    return pieces + 1;
}

std::string stringFromAwesomeIcon(int32_t icon) {
    static const std::vector<char32_t> table = [] {
        std::vector<char32_t> t;
        for (char32_t c = 0xF000; c <= 0xF0EA; ++c) {
            unsigned low = c & 0xFF;
            bool skip = (low & 0x0F) == 0x0F && low != 0x2F;
            if (low == 0x20 || (low >= 0xB3 && low <= 0xBF)) skip = true;
            if (!skip) t.push_back(c);
        }
        t.push_back(0xF200);
        return t;
    }();
    if (icon < 0 || size_t(icon) >= table.size()) return {};
    char32_t c = table[size_t(icon)];
    std::string out;
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
    return out;
}
