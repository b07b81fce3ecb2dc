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

namespace {

// One code point of UTF-8 at `i` (advancing it); invalid bytes read as U+FFFD, one byte each.
char32_t nextCodePoint(std::string_view s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    int n = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (n < 0 || i + n >= s.size() + (n == 0 ? 1 : 0)) {
        ++i;
        return n == 0 ? b : 0xFFFD;
    }
    char32_t c = n == 0 ? b : (b & (0x3F >> n));
    for (int k = 1; k <= n; ++k) {
        const auto cb = static_cast<unsigned char>(s[i + k]);
        if ((cb & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (cb & 0x3F);
    }
    i += n + 1;
    return c;
}

// The folded form of one code point, appended; ASCII and CJK take the short way.
void appendFolded(char32_t c, std::u16string& out) {
    if (c < 0x80) {
        out.push_back(static_cast<char16_t>(c >= 'A' && c <= 'Z' ? c + 32 : c));
        return;
    }
    if (c >= 0x4E00 && c <= 0x9FFF) {
        out.push_back(static_cast<char16_t>(c));
        return;
    }
    icu::UnicodeString u(static_cast<UChar32>(c));
    u.foldCase();
    UErrorCode err = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(err);
    if (U_SUCCESS(err)) {
        icu::UnicodeString d = nfd->normalize(u, err);
        if (U_SUCCESS(err)) u = d;
    }
    for (int32_t k = 0; k < u.length(); ++k) {
        char16_t ch = u.charAt(k);
        if (ch < 0x0300 || ch > 0x036F) out.push_back(ch);
    }
}

}  // namespace

std::optional<std::pair<size_t, size_t>> rangeOfStringInsensitive(std::string_view text,
                                                                  std::string_view needle) {
    if (needle.empty() || text.empty()) return std::nullopt;
    std::u16string n;
    for (size_t i = 0; i < needle.size();) appendFolded(nextCodePoint(needle, i), n);
    if (n.empty()) return std::nullopt;
    // The folded text, and for each folded unit the byte offset of its code point in `text`.
    std::u16string t;
    std::vector<size_t> from;
    t.reserve(text.size());
    from.reserve(text.size() + 1);
    for (size_t i = 0; i < text.size();) {
        const size_t start = i;
        appendFolded(nextCodePoint(text, i), t);
        from.resize(t.size(), start);
    }
    from.push_back(text.size());
    const size_t hit = t.find(n);
    if (hit == std::u16string::npos) return std::nullopt;
    const size_t begin = from[hit];
    // The match ends after the code point of its last folded unit.
    size_t end = text.size();
    for (size_t k = hit + n.size(); k < from.size(); ++k)
        if (from[k] != from[hit + n.size() - 1]) {
            end = from[k];
            break;
        }
    return std::make_pair(begin, end - begin);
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
