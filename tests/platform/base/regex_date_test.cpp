#include <gtest/gtest.h>

#include "platform/base/date.h"
#include "platform/base/regex.h"
#include "platform/base/utf16.h"

namespace {

TEST(Regex, RangesAreInUtf16UnitsWithFullWidthText) {
    // A phone number in full-width or ASCII digits, with a full-width prefix allowed.
    auto re = pf::Regex::compile("(＋86|\\+86)?([1１][0-9０-９]{10})");
    ASSERT_TRUE(re);
    const std::string text = "\xF0\x9F\x98\x80电话：１３８００１３８０００，或 +8613900139000";
    auto all = re->matches(text);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].range, (pf::Range{5, 11}));
    EXPECT_FALSE(all[0].groups[0].found());
    EXPECT_EQ(all[0].groups[1], (pf::Range{5, 11}));
    EXPECT_EQ(pf::substringUtf16(text, all[0].range), "１３８００１３８０００");
    EXPECT_EQ(all[1].range, (pf::Range{19, 14}));
    EXPECT_EQ(pf::substringUtf16(text, all[1].groups[1]), "13900139000");
    EXPECT_EQ(re->numberOfMatches("no digits"), 0u);
}

TEST(Regex, WholeMatchOptionsReplaceAndBadPatterns) {
    EXPECT_TRUE(pf::matchesPattern("[A-Za-z0-9]{6,20}", "abc123"));
    EXPECT_FALSE(pf::matchesPattern("[A-Za-z0-9]{6,20}", "abc123!"));
    EXPECT_TRUE(pf::Regex::compile("^[\\u4e00-\\u9fa5]+$")->matchesWhole("中文"));
    auto ci = pf::Regex::compile("hello", pf::Regex::kCaseInsensitive);
    EXPECT_TRUE(ci->contains("Say HeLLo"));
    EXPECT_EQ(pf::Regex::compile("(\\d+)")->replaceAll("a1b22", "<$1>"), "a<1>b<22>");
    EXPECT_FALSE(pf::Regex::compile("(unclosed").has_value());
    EXPECT_FALSE(pf::matchesPattern("[", "["));
}

TEST(Regex, EscapedTextMatchesOnlyItselfAndReplacesLiterally) {
    // User text with every kind of pattern mark, searched for as typed.
    const std::string typed = "a+b*(c)? [d] {2} ^$ | x.y \\d /-#&~ 钓鱼";
    auto re = pf::Regex::compile(pf::Regex::escapedPattern(typed));
    ASSERT_TRUE(re);
    EXPECT_TRUE(re->matchesWhole(typed));
    EXPECT_FALSE(re->contains("aab*(c)? [d] {2} ^$ | x.y \\d /-#&~ 钓鱼"));
    EXPECT_FALSE(re->contains("a+b*(c)? [d] {2} ^$ | xzy \\d /-#&~ 钓鱼"));
    EXPECT_EQ(pf::Regex::escapedPattern("钓鱼abc123"), "钓鱼abc123");
    auto set = pf::Regex::compile("[" + pf::Regex::escapedPattern("^a-z]") + "]+");
    ASSERT_TRUE(set);
    EXPECT_TRUE(set->matchesWhole("^a-z]"));
    EXPECT_FALSE(set->contains("b"));

    auto word = pf::Regex::compile("鱼");
    EXPECT_EQ(word->replaceAll("钓鱼", pf::Regex::escapedTemplate("$1 \\n")), "钓$1 \\n");
}

TEST(Date, RoundTripInAPinnedZone) {
    ASSERT_TRUE(pf::setDefaultTimeZone("Asia/Shanghai"));
    EXPECT_EQ(pf::defaultTimeZone(), "Asia/Shanghai");
    // 2021-03-04 05:06:07 UTC is 13:06:07 in Shanghai.
    const double t = 1614834367.0;
    EXPECT_EQ(pf::formatDate(t, "yyyy-MM-dd HH:mm:ss"), "2021-03-04 13:06:07");
    EXPECT_EQ(pf::parseDate("2021-03-04 13:06:07", "yyyy-MM-dd HH:mm:ss"), t);
    EXPECT_EQ(pf::formatDate(t, "yyyy-MM-dd HH:mm", "UTC"), "2021-03-04 05:06");
    EXPECT_EQ(pf::formatDate(t, "M月d日 EEEE", {}, "zh_CN"), "3月4日 星期四");
    EXPECT_EQ(pf::formatDate(t + 0.25, "HH:mm:ss.SSS"), "13:06:07.250");

    EXPECT_TRUE(pf::setDefaultTimeZone("America/New_York"));
    EXPECT_EQ(pf::formatDate(t, "yyyy-MM-dd HH:mm"), "2021-03-04 00:06");
    EXPECT_FALSE(pf::setDefaultTimeZone("Mars/Olympus"));
    EXPECT_EQ(pf::defaultTimeZone(), "America/New_York");
    ASSERT_TRUE(pf::setDefaultTimeZone("Asia/Shanghai"));
}

TEST(Date, ParsingIsStrict) {
    ASSERT_TRUE(pf::setDefaultTimeZone("Asia/Shanghai"));
    const char* pattern = "yyyy-MM-dd HH:mm:ss";
    for (const char* bad : {"", "2021-03-04", "2021-02-30 00:00:00", "2021-03-04 25:00:00",
                            "2021-03-04 13:06:07 tail", "today"}) {
        EXPECT_FALSE(pf::parseDate(bad, pattern).has_value()) << bad;
    }
    EXPECT_EQ(pf::parseDate("1970-01-01 08:00:00", pattern), 0.0);
}

}  // namespace
