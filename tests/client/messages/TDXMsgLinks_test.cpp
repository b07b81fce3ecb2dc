// Links in message texts are found with ICU's regular expressions in time linear in the text.
#include <gtest/gtest.h>
#include <unicode/regex.h>

#include <string>

#include "client/core/TDXRichText.h"

namespace {

UBool U_CALLCONV countStep(const void* context, int32_t) {
    ++*static_cast<long*>(const_cast<void*>(context));
    return true;
}

// The match engine's work on a text, in its periodic steps (about ten thousand operations
// each), summed over every match of the whole text.
long linkSteps(const std::string& text) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexPattern> p(
        icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(TDXRichTextHtml::linkPattern()),
                                   UREGEX_CASE_INSENSITIVE, status));
    EXPECT_TRUE(U_SUCCESS(status));
    const icu::UnicodeString u = icu::UnicodeString::fromUTF8(text);
    std::unique_ptr<icu::RegexMatcher> m(p->matcher(u, status));
    long steps = 0;
    m->setMatchCallback(countStep, &steps, status);
    while (m->find()) {
    }
    return steps;
}

// ASCII units only: the cut may fall anywhere.
std::string repeated(const std::string& unit, size_t n) {
    std::string s;
    while (s.size() < n) s += unit;
    s.resize(n);
    return s;
}

}  // namespace

TEST(MsgLinks, DetectionStaysLinearOnLongTexts) {
    // Texts that give the pattern a candidate start every few characters.
    for (const char* unit : {"wwwa", "www.", "http://a", "1.1.1.1", "a1.", "http://www."}) {
        const long half = linkSteps(repeated(unit, 5000));
        const long whole = linkSteps(repeated(unit, 10000));
        EXPECT_LE(half, 100) << unit;
        EXPECT_LE(whole, 2 * half + half / 2 + 2) << unit << ": " << half << " -> " << whole;
    }
}

TEST(MsgLinks, LinksAreFoundAnywhereInALongText) {
    std::string filler;
    for (int i = 0; i < 400; ++i) filler += "潮汐钓鱼🐟 ";
    const std::string text = "http://tide.example.com/a " + filler + " www.tidemar.org " + filler +
                             " ftp://10.0.0.1:21/x";
    TDXRunList runs;
    TDXRichTextHtml::analyzeText(text, runs);
    std::vector<std::string> found;
    for (auto& r : runs) found.push_back(r->originalText);
    EXPECT_EQ(found, (std::vector<std::string>{"http://tide.example.com/a", "www.tidemar.org",
                                               "ftp://10.0.0.1:21/x"}));
}
