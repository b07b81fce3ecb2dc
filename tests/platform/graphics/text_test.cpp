#include <gtest/gtest.h>

#include "platform/graphics/attributed_string.h"
#include "platform/graphics/context.h"
#include "platform/graphics/font.h"
#include "platform/graphics/image.h"
#include "platform/graphics/typesetter.h"

namespace pf {
namespace {

TEST(Font, SystemFontIsThePinnedCjkFont) {
    EXPECT_EQ(UIFont::systemFontFamily(), "Noto Sans CJK SC");
    UIFont f = UIFont::systemFontOfSize(20);
    EXPECT_EQ(f.pointSize(), 20);
    EXPECT_GT(f.ascender(), 0);
    EXPECT_LT(f.descender(), 0);
    EXPECT_DOUBLE_EQ(f.lineHeight(), f.ascender() - f.descender());
    // Metrics scale linearly: nothing is hinted.
    EXPECT_NEAR(UIFont::systemFontOfSize(40).ascender(), 2 * f.ascender(), 1e-3);
    EXPECT_TRUE(UIFont::boldSystemFontOfSize(20).isBold());
    EXPECT_FALSE(UIFont::fontWithName("No Such Family", 12).has_value());
}

TEST(Text, MeasuresOneLineAsFontLineHeight) {
    UIFont f = UIFont::systemFontOfSize(16);
    CGSize s = sizeWithFont("你好, world", f);
    EXPECT_GT(s.width, 0);
    EXPECT_NEAR(s.height, f.lineHeight(), 0.01);
    CGSize wrapped = sizeWithFont("你好你好你好你好你好你好你好你好你好你好", f, 100);
    EXPECT_LE(wrapped.width, 100);
    EXPECT_GT(wrapped.height, 2 * f.lineHeight() - 0.01);
}

}  // namespace
}  // namespace pf
