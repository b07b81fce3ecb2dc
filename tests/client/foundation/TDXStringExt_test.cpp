#include "client/foundation/TDXStringExt.h"

#include <gtest/gtest.h>

#include "client/foundation/TDXColorExt.h"

TEST(StringExt, EmptyAndTextTests) {
    EXPECT_TRUE(isNilOrEmpty(std::optional<std::string>()));
    EXPECT_TRUE(isEmpty("  \n "));
    EXPECT_FALSE(isEmpty(" a "));
    EXPECT_FALSE(isLegalName("我是TideMar鱼"));
    EXPECT_FALSE(isLegalName("vèlto"));
    EXPECT_TRUE(isLegalName(""));
    EXPECT_TRUE(isLegalName("海钓"));
    EXPECT_FALSE(isIncludeChineseInString("\xE4\xB8\x80"));  // U+4E00
    EXPECT_TRUE(isIncludeChineseInString("a\xE4\xBA\x8C"));  // U+4E8C
    EXPECT_FALSE(isPureInt("12a"));
    EXPECT_TRUE(isPureInt(" -7"));
    EXPECT_FALSE(isPureInt(""));
    EXPECT_FALSE(isPureInt("99999999999"));
    EXPECT_EQ(numberOfLines("a\nb"), 3);
    EXPECT_TRUE(hasWhitespace("a b"));
    EXPECT_FALSE(hasWhitespace("a\tb"));
}

TEST(StringExt, AwesomeIconTable) {
    EXPECT_EQ(stringFromAwesomeIcon(0), "\xEF\x80\x80");    // U+F000
    EXPECT_EQ(stringFromAwesomeIcon(15), "\xEF\x80\x90");   // U+F010
    EXPECT_EQ(stringFromAwesomeIcon(209), "\xEF\x88\x80");  // U+F200
    EXPECT_EQ(stringFromAwesomeIcon(210), "");
    EXPECT_EQ(stringFromAwesomeIcon(-1), "");
}

TEST(ColorExt, HexTexts) {
    auto ref = colorWithARGBString("#16A8EF");
    EXPECT_EQ(colorWithARGBString("16a8ef"), ref);
    EXPECT_EQ(colorWithARGBString("#16a8ef\n"), ref);
    EXPECT_EQ(colorToString(ref), "#16A8EF");
    for (const char* bad : {"#16A8E", "16A8EFF", "", "   "})
        EXPECT_EQ(colorWithARGBString(bad), pf::UIColor::clearColor()) << bad;
    auto pair = colorsWithARGBString("#FF2990");
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_EQ(colorToString(pair[1]), "#E10B72");
    auto low = colorsWithARGBString("#282828");
    EXPECT_EQ(colorToString(low[1]), "#282828");
    EXPECT_EQ(colorsWithARGBString("nope").size(), 1u);
    EXPECT_EQ(colorToRGBA(std::nullopt).at("A"), 0);
}
