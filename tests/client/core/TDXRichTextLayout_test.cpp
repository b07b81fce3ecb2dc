#include "client/core/TDXRichTextLayout.h"

#include <gtest/gtest.h>

#include <set>

#include "FakeEngine.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image.h"

namespace {

struct Layout : ::testing::Test {
    fake::World world;
    Layout() { TDXDataText::cleanSelf(); }
    ~Layout() override { TDXDataText::cleanSelf(); }
    pf::UIFont font = TDXRichTextLayout::fontOf(TDXDataText::defaultFont());
    double lineStep(const TDXDataText& t) const {
        return t.lineSpace() + font.ascender() - font.descender();
    }
};

TEST_F(Layout, EmptyAndOneLineHeights) {
    auto empty = TDXDataText::init();
    TDXRichTextLayout::sizeOfTDXDataText(*empty, 200);
    EXPECT_EQ(empty->numberOflineDrawed, 0);
    EXPECT_DOUBLE_EQ(empty->widthUsed, 0.002);
    EXPECT_NEAR(empty->heightUsed, 2 - empty->lineSpace(), 1e-4);

    auto one = TDXDataText::initWithText("鱼塘");
    one->setLineSpace(9);
    TDXRichTextLayout::sizeOfTDXDataText(*one, 200);
    EXPECT_EQ(one->numberOflineDrawed, 1);
    EXPECT_NEAR(one->heightUsed, font.ascender() - font.descender() + 2, 1e-3);
    EXPECT_TRUE(one->hadAnalyzed());
    EXPECT_EQ(one->heightSupport, one->heightUsed);
}

TEST_F(Layout, LineLimitCountsTheFirstLineBeyondIt) {
    std::string s;
    for (int i = 0; i < 30; ++i) s += "钓鱼";
    auto all = TDXDataText::initWithText(s);
    all->numberOfline = 0;
    TDXRichTextLayout::sizeOfTDXDataText(*all, 200);
    ASSERT_GE(all->numberOflineDrawed, 3);

    auto cut = TDXDataText::initWithText(s);
    cut->numberOfline = 1;
    TDXRichTextLayout::sizeOfTDXDataText(*cut, 200);
    EXPECT_EQ(cut->numberOflineDrawed, 2);
    EXPECT_TRUE(cut->isNeedMorelines());
    EXPECT_NEAR(cut->heightUsed, font.ascender() - font.descender() + 2, 1e-3);
    EXPECT_NEAR(all->heightUsed, all->numberOflineDrawed * lineStep(*all) - all->lineSpace() + 2,
                1e-2);
    EXPECT_LE(cut->widthUsed, 200.002);
}

TEST_F(Layout, ParseTypeSelectsTheAnalysers) {
    struct Case {
        int32_t parseType;
        size_t links;
    } cases[] = {{0, 0}, {7, 0}, {8, 1}, {16, 2}};
    for (const auto& c : cases) {
        auto t = TDXDataText::initWithText("13812345678 www.example.com");
        t->parseType = c.parseType;
        TDXRichTextLayout::sizeOfTDXDataText(*t, 300);
        size_t n = 0;
        for (auto& r : t->mArrRichTextRuns)
            if (r->textType == TDXRichTextBase::kHtml || r->textType == TDXRichTextBase::kNumber)
                ++n;
        EXPECT_EQ(n, c.links) << c.parseType;
    }
    EXPECT_EQ(TDXRichTextLayout::getCTAlignment(1), 2);
    EXPECT_EQ(TDXRichTextLayout::getCTAlignment(2), 1);
    EXPECT_EQ(TDXRichTextLayout::getCTAlignment(3), 0);
    EXPECT_EQ(TDXRichTextLayout::getCTAlignment(-1), 0);
}

// The bounding box of everything drawn.
pf::CGRect inkBox(const pf::UIImage& img) {
    int minX = img.pixelWidth(), minY = img.pixelHeight(), maxX = -1, maxY = -1;
    for (int y = 0; y < img.pixelHeight(); ++y)
        for (int x = 0; x < img.pixelWidth(); ++x)
            if (img.pixelColor(x, y).alpha > 0.05) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    if (maxX < 0) return {};
    return pf::CGRect(minX, minY, maxX - minX + 1, maxY - minY + 1);
}

TEST_F(Layout, DrawingStaysInsideTheMeasuredSize) {
    std::string s;
    for (int i = 0; i < 12; ++i) s += "渔获😀fish ";
    auto t = TDXDataText::initWithText(s);
    t->numberOfline = 0;
    const double width = 300;
    TDXRichTextLayout::sizeOfTDXDataText(*t, width);
    ASSERT_GE(t->numberOflineDrawed, 2);

    pf::UIGraphicsImageContext canvas({width, 400}, false, 1);
    TDXRichTextStyle style;
    style.widthSupport = width;
    style.heightSupport = 400;
    pf::CGRect frame = TDXRichTextLayout::drawText(*t, canvas.context(), style, {0, 0, width, 400});
    EXPECT_NEAR(frame.size.width, t->widthUsed, 1e-9);
    EXPECT_NEAR(frame.size.height, t->heightUsed, 1e-9);
    pf::CGRect ink = inkBox(*canvas.image());
    ASSERT_FALSE(ink.isEmpty());
    // Ink lies within the measured frame (one pixel for antialiasing).
    EXPECT_GE(ink.minX(), frame.minX() - 1);
    EXPECT_LE(ink.maxX(), frame.maxX() + 1);
    EXPECT_GE(ink.minY(), frame.minY() - 1);
    EXPECT_LE(ink.maxY(), frame.maxY() + 1);
    // And every measured line got drawn: the ink reaches into the last line.
    EXPECT_GT(ink.maxY(), frame.minY() + (t->numberOflineDrawed - 1) * lineStep(*t));
}

TEST_F(Layout, TouchFindsTheRunUnderTheFinger) {
    auto t = TDXDataText::init();
    t->addText("来自 ");
    t->addCode(77, "老王");
    t->addText(" 的渔获");
    TDXRichTextLayout::sizeOfTDXDataText(*t, 300);
    pf::UIGraphicsImageContext canvas({300, 60}, false, 1);
    TDXRichTextStyle style;
    style.widthSupport = 300;
    style.heightSupport = 60;
    TDXRichTextLayout::drawText(*t, canvas.context(), style, {0, 0, 300, 60});
    ASSERT_EQ(t->mDicRichTextRunRect.size(), 1u);
    const auto& r = t->mDicRichTextRunRect[0];
    auto hit = TDXRichTextLayout::runsAtPoint(*t, {r.x + r.width / 2, r.y + r.height / 2});
    ASSERT_EQ(hit.size(), 1u);
    EXPECT_EQ(hit[0]->code, 77);
    EXPECT_TRUE(TDXRichTextLayout::runsAtPoint(*t, {r.x - 3, r.y + r.height / 2}).empty());

    // The highlighted run paints its pressed background where it is hit.
    hit[0]->isHLight = true;
    pf::UIGraphicsImageContext again({300, 60}, false, 1);
    TDXRichTextLayout::drawText(*t, again.context(), style, {0, 0, 300, 60});
    auto px = again.image()->pixelColor(static_cast<int>(r.x + 1), static_cast<int>(r.y + 1));
    EXPECT_GT(px.alpha, 0.3);
}

TEST_F(Layout, ALimitDrawsOnlyItsLines) {
    std::string s;
    for (int i = 0; i < 40; ++i) s += "鱼";
    auto t = TDXDataText::init();
    for (int i = 0; i < 6; ++i) t->addCode(100 + i, s);
    t->numberOfline = 2;
    TDXRichTextLayout::sizeOfTDXDataText(*t, 200);
    pf::UIGraphicsImageContext canvas({200, 300}, false, 1);
    TDXRichTextStyle style;
    style.widthSupport = 200;
    style.heightSupport = 300;
    TDXRichTextLayout::drawText(*t, canvas.context(), style, {0, 0, 200, 300});
    for (const auto& r : t->mDicRichTextRunRect) EXPECT_LT(r.y, t->heightUsed + 150);
    std::set<int64_t> codes;
    for (const auto& r : t->mDicRichTextRunRect) codes.insert(r.run->code);
    EXPECT_LE(codes.size(), 2u);
}

}  // namespace
