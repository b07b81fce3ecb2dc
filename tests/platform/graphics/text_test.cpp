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
    // The phone's faces stand for the system font.
    EXPECT_EQ(UIFont::fontWithName("HelveticaNeue-Light", 16), UIFont::systemFontOfSize(16));
    EXPECT_EQ(UIFont::fontWithName("Arial-BoldMT", 15), UIFont::boldSystemFontOfSize(15));
}

TEST(Font, IconFontDrawsItsPrivateUseGlyphs) {
    auto icons = UIFont::fontWithName("FontAwesome", 20);
    ASSERT_TRUE(icons.has_value());
    EXPECT_EQ(icons->familyName(), "FontAwesome");
    EXPECT_FALSE(UIFont::registerFontFile("/nonexistent/font.ttf"));
    // U+F000 (a glass) has width in the icon font.
    EXPECT_GT(sizeWithFont("\xEF\x80\x80", *icons).width, 5);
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

namespace pf {
namespace {

// The ink box of what was drawn (alpha above a threshold), in pixels.
CGRect inkBox(const UIImage& img) {
    int x0 = img.pixelWidth(), y0 = img.pixelHeight(), x1 = -1, y1 = -1;
    for (int y = 0; y < img.pixelHeight(); ++y)
        for (int x = 0; x < img.pixelWidth(); ++x)
            if (img.pixelColor(x, y).alpha > 0.1) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return CGRect::null();
    return CGRect(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

TEST(AttributedString, RangesCountUtf16Units) {
    // "a😀b中": the emoji is a surrogate pair.
    NSMutableAttributedString s(
        "a\xF0\x9F\x98\x80"
        "b\xE4\xB8\xAD");
    EXPECT_EQ(s.length(), 5u);
    EXPECT_EQ(s.byteOffsetOfIndex(3), 5u);  // 'b'
    EXPECT_EQ(s.byteOffsetOfIndex(2), 1u);  // inside the pair snaps to its start
    EXPECT_EQ(s.indexOfByteOffset(5), 3u);
    s.setForegroundColor(UIColor::redColor(), {1, 2});
    NSRange eff;
    EXPECT_EQ(s.attributesAtIndex(2, &eff).foregroundColor, UIColor::redColor());
    EXPECT_EQ(eff, (NSRange{1, 2}));
    EXPECT_FALSE(s.attributesAtIndex(3).foregroundColor);
    EXPECT_EQ(s.attributesAtIndex(9, &eff).foregroundColor, std::nullopt);
    EXPECT_EQ(eff.location, NSRange::NotFound);

    s.replaceCharactersInRange({1, 2}, "xy");  // takes the replaced characters' attributes
    EXPECT_EQ(s.string(), "axyb\xE4\xB8\xAD");
    EXPECT_EQ(s.attributesAtIndex(1, &eff).foregroundColor, UIColor::redColor());
    EXPECT_EQ(eff, (NSRange{1, 2}));
    s.replaceCharactersInRange({4, 1}, NSAttributedString("\xF0\x9F\x98\x80"));
    EXPECT_EQ(s.length(), 6u);
    EXPECT_EQ(s.attributedSubstringFromRange({4, 2}).string(), "\xF0\x9F\x98\x80");
    s.deleteCharactersInRange({0, 100});  // clamped
    EXPECT_EQ(s.length(), 0u);
    s.replaceCharactersInRange({5, 0}, "z");  // outside: nothing
    EXPECT_EQ(s.length(), 0u);
    // Malformed UTF-8 is made valid, one replacement character per bad byte.
    EXPECT_EQ(NSAttributedString("a\xFF"
                                 "b")
                  .length(),
              3u);
}

TEST(AttributedString, CustomAttributesKeepIdentityAndSplitRuns) {
    auto tag = std::make_shared<int>(7);
    NSMutableAttributedString s("hello world");
    s.addAttribute("link", tag, {6, 5});
    NSRange eff;
    EXPECT_EQ(s.attributesAtIndex(8, &eff).customAttribute<int>("link"), tag);
    EXPECT_EQ(eff, (NSRange{6, 5}));
    s.removeAttribute("link", {0, 11});
    int runs = 0;
    s.enumerateAttributes([&](NSRange, const TextAttributes&) { ++runs; });
    EXPECT_EQ(runs, 1);
}

TEST(Text, MeasuringEqualsDrawing) {
    UIFont f = UIFont::systemFontOfSize(18);
    TextAttributes a;
    a.font = f;
    NSAttributedString s("测量 equals 绘制 Wy", a);
    TextLayout layout(s, {});
    CGSize size = layout.size();
    // Draw at 3x with the text's box at (5, 5) and find the ink.
    UIGraphicsImageContext ic({size.width + 10, size.height + 10}, false, 3);
    layout.draw(ic.context(), {5, 5});
    CGRect ink = inkBox(*ic.image());
    ASSERT_FALSE(ink.isNull());
    CGRect inkPt(ink.origin.x / 3, ink.origin.y / 3, ink.size.width / 3, ink.size.height / 3);
    EXPECT_GE(inkPt.minX(), 5 - 0.5);
    EXPECT_LE(inkPt.maxX(), 5 + size.width + 0.5);
    EXPECT_GE(inkPt.minY(), 5);
    EXPECT_LE(inkPt.maxY(), 5 + size.height);
    EXPECT_GT(inkPt.width(), size.width * 0.9);  // the measured width is what is inked
    // A view-less measure of the same string gives the same numbers.
    EXPECT_EQ(s.boundingRectWithSize({0, 0}).size, size);
    EXPECT_EQ(sizeWithFont("测量 equals 绘制 Wy", f), size);
}

TextLayoutOptions opts(CGFloat width, int maxLines = 0) {
    TextLayoutOptions o;
    o.width = width;
    o.maxLines = maxLines;
    return o;
}

TEST(Text, LayoutsOfEqualTextsDifferingInAttributesStayApart) {
    TextAttributes red, blue, big;
    red.foregroundColor = UIColor::redColor();
    blue.foregroundColor = UIColor::blueColor();
    big.font = UIFont::systemFontOfSize(30);
    auto inkColor = [](const NSAttributedString& s) {
        TextLayout layout(s, {});
        UIGraphicsImageContext ic(layout.size(), false, 2);
        layout.draw(ic.context(), {0, 0});
        auto img = ic.image();
        UIColor best = UIColor::clearColor();
        for (int y = 0; y < img->pixelHeight(); ++y)
            for (int x = 0; x < img->pixelWidth(); ++x)
                if (img->pixelColor(x, y).alpha > best.alpha) best = img->pixelColor(x, y);
        return best;
    };
    EXPECT_GT(inkColor(NSAttributedString("国", red)).red, 0.9);
    EXPECT_GT(inkColor(NSAttributedString("国", blue)).blue, 0.9);
    EXPECT_GT(TextLayout(NSAttributedString("国", big), {}).size().width,
              TextLayout(NSAttributedString("国", red), {}).size().width);
}

TEST(Text, LayoutsDoNotKeepRunObjectsAlive) {
    auto tag = std::make_shared<int>(3);
    std::weak_ptr<int> watch = tag;
    {
        NSMutableAttributedString s("tap here");
        s.addAttribute("tap", tag, {0, 3});
        tag.reset();
        TextLayout layout(s, {});
        EXPECT_GT(layout.size().width, 0);
    }
    EXPECT_TRUE(watch.expired());
}

TEST(Text, WrapsLimitsAndTruncates) {
    UIFont f = UIFont::systemFontOfSize(16);
    TextAttributes a;
    a.font = f;
    NSAttributedString s("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十", a);
    TextLayout all(s, opts(100));
    EXPECT_GE(all.lineCount(), 3);
    EXPECT_LE(all.size().width, 100);
    EXPECT_NEAR(all.size().height, all.lineCount() * f.lineHeight(), 0.01);
    // Lines cover the text in order, without gaps.
    size_t next = 0;
    for (const auto& line : all.lines()) {
        EXPECT_EQ(line.range.location, next);
        next = line.range.end();
    }
    EXPECT_EQ(next, s.length());

    TextLayout two(s, opts(100, 2));
    EXPECT_EQ(two.lineCount(), 2);
    EXPECT_TRUE(two.isTruncated());
    EXPECT_NEAR(two.size().height, 2 * f.lineHeight(), 0.01);
    // Truncation without a limit keeps every line; with one, the last kept line is cut short.
    TextLayoutOptions tailOptions = opts(100);
    tailOptions.lineBreakMode = NSLineBreakMode::ByTruncatingTail;
    EXPECT_EQ(TextLayout(s, tailOptions).lineCount(), all.lineCount());
    EXPECT_FALSE(TextLayout(s, tailOptions).isTruncated());
    tailOptions.maxLines = 2;
    TextLayout tail(s, tailOptions);
    EXPECT_EQ(tail.lineCount(), 2);
    EXPECT_TRUE(tail.isTruncated());
    EXPECT_EQ(tail.lines()[1].range.end(), s.length());  // the cut line stands for the rest
    TextLayoutOptions tall = opts(100);
    tall.maxHeight = 2.5 * f.lineHeight();
    EXPECT_EQ(TextLayout(s, tall).lineCount(), 2);
    tall.maxHeight = 1;  // never less than one line
    EXPECT_EQ(TextLayout(s, tall).lineCount(), 1);
    TextLayoutOptions spacedOptions = opts(100, 2);
    spacedOptions.lineSpacing = 5;
    TextLayout spaced(s, spacedOptions);
    EXPECT_NEAR(spaced.size().height, 2 * f.lineHeight() + 5, 0.01);
    EXPECT_EQ(TextLayout(NSAttributedString(), {}).size(), (CGSize{0, 0}));
}

TEST(Text, CaretAndHitTestingRoundTrip) {
    TextAttributes a;
    a.font = UIFont::systemFontOfSize(20);
    NSAttributedString s(
        "ab\xF0\x9F\x98\x80"
        "cd",
        a);
    TextLayout layout(s, {});
    CGFloat prev = -1;
    for (size_t i : {0u, 1u, 2u, 4u, 5u, 6u}) {
        CGRect caret = layout.caretRectForIndex(i);
        EXPECT_GT(caret.origin.x, prev);
        prev = caret.origin.x;
        EXPECT_EQ(layout.indexAtPoint({caret.origin.x + 0.5, 5}), i);
    }
    auto rects = layout.selectionRectsForRange({1, 3});
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_NEAR(rects[0].minX(), layout.caretRectForIndex(1).origin.x, 0.01);
    EXPECT_NEAR(rects[0].maxX(), layout.caretRectForIndex(4).origin.x, 0.01);
}

TEST(Typesetter, BreaksLinesAndReportsRuns) {
    UIFont f = UIFont::systemFontOfSize(16);
    TextAttributes a;
    a.font = f;
    NSMutableAttributedString s("hello world and more words\nnext", a);
    auto tag = std::make_shared<int>(1);
    s.addAttribute("tap", tag, {6, 5});  // "world"
    CTTypesetter ts(s);
    size_t n = ts.suggestLineBreak(0, 100);
    EXPECT_GT(n, 0u);
    EXPECT_LT(n, 27u);
    CTLine first = ts.createLine({0, n});
    EXPECT_LE(first.width(), 100.5);
    // Breaks end at the hard line break, which belongs to the line.
    size_t start = 0, lines = 0;
    bool endsAtBreak = false;
    while (start < s.length()) {
        size_t k = ts.suggestLineBreak(start, 100);
        ASSERT_GT(k, 0u);
        start += k;
        endsAtBreak |= start == 27;
        ++lines;
    }
    EXPECT_TRUE(endsAtBreak);
    EXPECT_GE(lines, 3u);
    EXPECT_EQ(ts.suggestLineBreak(0, 0), 27u);  // no width: the whole paragraph

    CTLine line = ts.createLine({0, 11});
    ASSERT_GE(line.glyphRuns().size(), 2u);
    const CTRun* tapped = nullptr;
    for (const auto& run : line.glyphRuns())
        if (run.attributes->customAttribute<int>("tap") == tag) tapped = &run;
    ASSERT_TRUE(tapped);
    EXPECT_EQ(tapped->range, (NSRange{6, 5}));
    EXPECT_NEAR(tapped->offset, line.offsetForStringIndex(6), 0.01);
    EXPECT_NEAR(tapped->offset + tapped->width, line.width(), 0.01);
    EXPECT_NEAR(tapped->ascent, f.ascender(), 0.01);
    EXPECT_NEAR(tapped->descent, -f.descender(), 0.01);
    CGFloat asc, desc, lead;
    EXPECT_NEAR(line.typographicBounds(&asc, &desc, &lead), line.width(), 1e-9);
    EXPECT_NEAR(line.penOffsetForFlush(0.5, line.width() + 20), 10, 0.01);
    EXPECT_EQ(line.stringIndexForPosition(line.offsetForStringIndex(6) + 0.1), 6u);
}

TEST(Typesetter, PlaceholdersTakeTheirSize) {
    TextAttributes a;
    a.font = UIFont::systemFontOfSize(16);
    NSMutableAttributedString s("ab", a);
    TextAttributes box = a;
    box.placeholder = TextPlaceholder{30, 25, -5};
    s.insertAttributedString(NSAttributedString(" ", box), 1);
    CTTypesetter ts(s);
    CTLine line = ts.createLine({0, 3});
    CGFloat asc, desc;
    line.typographicBounds(&asc, &desc, nullptr);
    EXPECT_NEAR(asc, 25, 0.01);
    EXPECT_NEAR(desc, a.font->descender() < -5 ? -a.font->descender() : 5, 0.01);
    EXPECT_NEAR(line.offsetForStringIndex(2) - line.offsetForStringIndex(1), 30, 0.01);
}

}  // namespace
}  // namespace pf
