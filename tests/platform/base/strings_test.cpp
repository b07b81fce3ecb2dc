#include "platform/base/strings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/base/number.h"
#include "platform/base/utf16.h"

namespace {

// "a", U+1F600 (a surrogate pair), CJK "中", "b".
const std::string kMixed =
    "a\xF0\x9F\x98\x80\xE4\xB8\xAD"
    "b";
// Thumbs up with a skin tone, then a family joined by ZWJs, then "x".
const std::string kThumb = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";  // 4 units
const std::string kFamily =
    "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";  // 8 units

TEST(Utf16, LengthsCountSurrogatePairsAsTwo) {
    EXPECT_EQ(pf::utf16Length(""), 0u);
    EXPECT_EQ(pf::utf16Length(kMixed), 5u);
    EXPECT_EQ(pf::utf16Length("\xE4\xB8\xAD\xE6\x96\x87"), 2u);
    EXPECT_EQ(pf::utf16Length(kThumb + kFamily), 12u);
    // A stray byte counts as one replacement character, as it does when converted.
    EXPECT_EQ(pf::utf16Length("a\xFF"
                              "b"),
              pf::toUtf16("a\xFF"
                          "b")
                  .size());
    EXPECT_EQ(pf::fromUtf16(pf::toUtf16(kMixed)), kMixed);
}

TEST(Utf16, IndexAndOffsetMapBothWays) {
    // Units: a=0, emoji=1..2, 中=3, b=4. Bytes: a=0, emoji=1..4, 中=5..7, b=8.
    EXPECT_EQ(pf::utf8OffsetOfUtf16Index(kMixed, 1), 1u);
    EXPECT_EQ(pf::utf8OffsetOfUtf16Index(kMixed, 2), 1u);  // inside the pair
    EXPECT_EQ(pf::utf8OffsetOfUtf16Index(kMixed, 3), 5u);
    EXPECT_EQ(pf::utf8OffsetOfUtf16Index(kMixed, 4), 8u);
    EXPECT_EQ(pf::utf8OffsetOfUtf16Index(kMixed, 99), kMixed.size());
    EXPECT_EQ(pf::utf16IndexOfUtf8Offset(kMixed, 3), 1u);
    EXPECT_EQ(pf::utf16IndexOfUtf8Offset(kMixed, 6), 3u);
    EXPECT_EQ(pf::utf16IndexOfUtf8Offset(kMixed, 8), 4u);
    EXPECT_EQ(pf::utf16IndexOfUtf8Offset(kMixed, 99), 5u);
}

TEST(Utf16, CutNeverSplitsASurrogatePair) {
    struct Case {
        size_t max;
        std::string want;
    } cases[] = {
        {0, ""},
        {1, "a"},
        {2, "a"},  // would split the emoji
        {3, "a\xF0\x9F\x98\x80"},
        {4, "a\xF0\x9F\x98\x80\xE4\xB8\xAD"},
        {5, kMixed},
        {50, kMixed},
    };
    for (const auto& c : cases) EXPECT_EQ(pf::cutUtf16(kMixed, c.max), c.want) << c.max;
}

TEST(Utf16, SubstringWidensRangesThatCutAPair) {
    EXPECT_EQ(pf::substringUtf16(kMixed, {3, 2}),
              "\xE4\xB8\xAD"
              "b");
    EXPECT_EQ(pf::substringUtf16(kMixed, {2, 1}), "\xF0\x9F\x98\x80");
    EXPECT_EQ(pf::substringUtf16(kMixed, {4, 100}), "b");
    EXPECT_EQ(pf::substringUtf16(kMixed, {9, 1}), "");
    EXPECT_EQ(pf::substringUtf16(kMixed, {pf::Range::kNotFound, 0}), "");
}

TEST(Utf16, GraphemeCutKeepsModifiersAndJoinedEmojiWhole) {
    const std::string text = kThumb + kFamily + "x";
    EXPECT_EQ(pf::graphemeCount(text), 3u);
    struct Case {
        size_t max;
        std::string want;
    } cases[] = {
        {1, ""},
        {2, ""},
        {3, ""},
        {4, kThumb},
        {5, kThumb},
        {11, kThumb},
        {12, kThumb + kFamily},
        {13, text},
    };
    for (const auto& c : cases) EXPECT_EQ(pf::cutGraphemes(text, c.max), c.want) << c.max;
    // The unit cut keeps whole code points but may split the cluster.
    EXPECT_EQ(pf::cutUtf16(text, 2), "\xF0\x9F\x91\x8D");
}

TEST(Numbers, ParseLikeThePlatform) {
    constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kLLMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kLLMin = std::numeric_limits<int64_t>::min();
    struct Case {
        const char* text;
        int32_t i;
        int64_t ll;
    } cases[] = {
        {"", 0, 0},
        {"abc", 0, 0},
        {"  \t\n42", 42, 42},
        {"+7", 7, 7},
        {"-13xyz", -13, -13},
        {"12 34", 12, 12},
        {"3.99", 3, 3},
        {"- 5", 0, 0},
        {"--5", 0, 0},
        {"0x1F", 0, 0},
        {"007", 7, 7},
        {"2147483647", kIntMax, 2147483647},
        {"2147483648", kIntMax, 2147483648LL},
        {"-2147483649", kIntMin, -2147483649LL},
        {"9223372036854775807", kIntMax, kLLMax},
        {"9223372036854775808", kIntMax, kLLMax},
        {"-9223372036854775808", kIntMin, kLLMin},
        {"-9223372036854775809", kIntMin, kLLMin},
        {"99999999999999999999999999", kIntMax, kLLMax},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pf::intValue(c.text), c.i) << c.text;
        EXPECT_EQ(pf::longLongValue(c.text), c.ll) << c.text;
    }
}

TEST(Numbers, DoubleValue) {
    struct Case {
        const char* text;
        double want;
    } cases[] = {
        {" 1.5", 1.5}, {"-2.25e2x", -225.0}, {".5", 0.5},     {"5.", 5.0},
        {"1e", 1.0},   {"abc", 0.0},         {".", 0.0},      {"inf", 0.0},
        {"nan", 0.0},  {"0x10", 0.0},        {"1e-400", 0.0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(pf::doubleValue(c.text), c.want) << c.text;
    EXPECT_EQ(pf::doubleValue("1e400"), std::numeric_limits<double>::infinity());
}

TEST(Strings, TrimAndCompare) {
    EXPECT_EQ(pf::trim(" \t\r\n\xE3\x80\x80"
                       "abc d\xC2\xA0 "),
              "abc d");
    EXPECT_EQ(pf::trim("   "), "");
    EXPECT_EQ(pf::compareCaseInsensitive("Hello", "hELLO"), 0);
    EXPECT_LT(pf::compareCaseInsensitive("apple", "Banana"), 0);
    EXPECT_TRUE(pf::equalsCaseInsensitive("STRASSE", "strasse"));
    EXPECT_FALSE(pf::equalsCaseInsensitive("a", "ab"));
}

TEST(Strings, PercentEncodingRoundTripsAndRejectsBadEscapes) {
    const std::string text = "a b/c?d=\xE4\xB8\xAD&~";
    EXPECT_EQ(pf::percentEncode(text), "a%20b%2Fc%3Fd%3D%E4%B8%AD%26~");
    EXPECT_EQ(pf::percentEncode(text, "/~"), "a%20b/c%3Fd%3D%E4%B8%AD%26~");
    EXPECT_EQ(pf::percentEncode("a+b/c=-._~!", ""), "a%2Bb%2Fc%3D%2D%2E%5F%7E%21");
    EXPECT_EQ(pf::percentDecode(pf::percentEncode(text)), text);
    EXPECT_EQ(pf::percentDecode("a+b%2b"), "a+b+");
    for (const char* bad : {"%", "%4", "%zz", "abc%e4%b8"}) {
        EXPECT_FALSE(pf::percentDecode(bad).has_value()) << bad;
    }
}

}  // namespace
