#include "platform/base/pinyin.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>
#include <mutex>
#include <unordered_map>

namespace pf {

namespace {

// One transliterator for the process (ICU's are not safe to share between threads
// unguarded) and the syllable of every character met so far.
class SyllableTable {
public:
    static SyllableTable& shared() {
        static SyllableTable* t = new SyllableTable;  // used until exit, by any thread
        return *t;
    }

    // The syllable of a Chinese character; empty when ICU knows no reading.
    std::string syllable(char32_t c) {
        std::lock_guard g(m_);
        auto it = known_.find(c);
        if (it != known_.end()) return it->second;
        std::string out;
        if (latin_) {
            icu::UnicodeString u(static_cast<UChar32>(c));
            latin_->transliterate(u);
            std::string s;
            u.toUTF8String(s);
            for (char ch : s) {
                if (ch >= 'A' && ch <= 'Z') ch = char(ch - 'A' + 'a');
                if (ch >= 'a' && ch <= 'z') out += ch;
            }
        }
        known_.emplace(c, out);
        return out;
    }

private:
    SyllableTable() {
        UErrorCode e = U_ZERO_ERROR;
        latin_.reset(
            icu::Transliterator::createInstance("Han-Latin; Latin-ASCII", UTRANS_FORWARD, e));
        if (U_FAILURE(e)) latin_.reset();
    }

    std::mutex m_;
    std::unique_ptr<icu::Transliterator> latin_;
    std::unordered_map<char32_t, std::string> known_;
};

std::string toUtf8(char32_t c) {
    std::string s;
    icu::UnicodeString(static_cast<UChar32>(c)).toUTF8String(s);
    return s;
}

// Calls `each(syllable)` for a Chinese character with a reading and `other(character)` for
// anything else, in text order.
template <class Chinese, class Other>
void walk(std::string_view text, Chinese&& each, Other&& other) {
    icu::UnicodeString u =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
    for (int32_t i = 0; i < u.length(); i = u.moveIndex32(i, 1)) {
        char32_t c = char32_t(u.char32At(i));
        std::string s = isChineseCharacter(c) ? SyllableTable::shared().syllable(c) : std::string();
        if (!s.empty())
            each(s);
        else
            other(toUtf8(c));
    }
}

}  // namespace

bool isChineseCharacter(char32_t c) {
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3134F);
}

bool containsChinese(std::string_view text) {
    icu::UnicodeString u =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
    for (int32_t i = 0; i < u.length(); i = u.moveIndex32(i, 1))
        if (isChineseCharacter(char32_t(u.char32At(i)))) return true;
    return false;
}

std::vector<std::string> pinyinSyllables(std::string_view text) {
    std::vector<std::string> out;
    bool inOther = false;
    walk(
        text,
        [&](const std::string& s) {
            out.push_back(s);
            inOther = false;
        },
        [&](const std::string& c) {
            if (!inOther) out.emplace_back();
            out.back() += c;
            inOther = true;
        });
    return out;
}

std::string pinyinInitials(std::string_view text) {
    std::string out;
    walk(
        text, [&](const std::string& s) { out += s[0]; }, [&](const std::string& c) { out += c; });
    return out;
}

std::string pinyinJoined(std::string_view text) {
    std::string out;
    walk(
        text, [&](const std::string& s) { out += s; }, [&](const std::string& c) { out += c; });
    return out;
}

std::string pinyinIndexLetter(std::string_view text) {
    std::string joined = pinyinJoined(text);
    char c = joined.empty() ? '#' : joined[0];
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return std::string(1, c >= 'A' && c <= 'Z' ? c : '#');
}

}  // namespace pf
