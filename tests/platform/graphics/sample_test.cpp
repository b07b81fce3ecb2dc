// Renders one sample of everything the library draws; with TIDEMAR_SNAPSHOT_DIR
// set, the picture is written there to be looked at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/graphics/attributed_string.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image.h"
#include "platform/graphics/typesetter.h"

namespace pf {
namespace {

std::shared_ptr<UIImage> drawSample() {
    UIGraphicsImageContext ic({375, 400}, true, 2);
    CGContext& c = ic.context();
    c.setFillColor(UIColor::colorWithHex("#f2f2f2").value());
    c.fillRect(CGRect(0, 0, 375, 400));

    // Shapes: a rounded card with a shadow, a dashed circle, an even-odd ring, a curve.
    c.saveGState();
    c.setShadow({0, 4}, 8, UIColor{0, 0, 0, 0.4});
    c.setFillColor(UIColor::whiteColor());
    c.fillPath(UIBezierPath::bezierPathWithRoundedRect(CGRect(15, 15, 160, 90), 12));
    c.restoreGState();
    c.setStrokeColor(UIColor::colorWithHex("#1aad19").value());
    c.setLineWidth(3);
    c.setLineDash(0, {8, 4});
    c.strokeEllipseInRect(CGRect(30, 30, 60, 60));
    c.setLineDash(0, {});
    UIBezierPath ring = UIBezierPath::bezierPathWithOvalInRect(CGRect(105, 30, 60, 60));
    ring.appendPath(UIBezierPath::bezierPathWithOvalInRect(CGRect(120, 45, 30, 30)));
    ring.usesEvenOddFillRule = true;
    c.setFillColor(UIColor::colorWithHex("#ff6a00").value());
    c.fillPath(ring);
    UIBezierPath wave;
    wave.moveToPoint({190, 90});
    wave.addCurveToPoint({360, 30}, {240, 0}, {300, 120});
    wave.addQuadCurveToPoint({360, 100}, {400, 60});
    wave.lineWidth = 4;
    wave.lineCapStyle = CGLineCap::Round;
    c.setStrokeColor(UIColor::colorWithHex("#2f80ed").value());
    c.strokePath(wave);

    // Gradients.
    CGGradient g = CGGradient::make(
        {UIColor::colorWithHex("#ff5f6d").value(), UIColor::colorWithHex("#ffc371").value(),
         UIColor::colorWithHex("#2f80ed").value()},
        {0, 0.5, 1});
    c.saveGState();
    c.clipToPath(UIBezierPath::bezierPathWithRoundedRect(CGRect(15, 120, 170, 60), 8));
    c.drawLinearGradient(g, {15, 120}, {185, 180});
    c.restoreGState();
    c.saveGState();
    c.clipToRect(CGRect(200, 120, 160, 60));
    c.drawRadialGradient(g, {280, 150}, 0, {280, 150}, 80, kCGGradientDrawsAfterEndLocation);
    c.restoreGState();

    // Text: CJK, emoji, bold, underline, colour, wrapping.
    NSMutableAttributedString text("渔获日记 Tidemar 🎣🐟 今天钓到三条鲈鱼，", {});
    text.setFont(UIFont::systemFontOfSize(17), {0, text.length()});
    text.setFont(UIFont::boldSystemFontOfSize(17), {0, 4});
    text.setForegroundColor(UIColor::colorWithHex("#1aad19").value(), {5, 7});
    TextAttributes more;
    more.font = UIFont::systemFontOfSize(15);
    more.foregroundColor = UIColor::darkGrayColor();
    more.underlineStyle = NSUnderlineStyleSingle;
    text.appendAttributedString(
        NSAttributedString("最大的一条有两斤重。Long words wrap at the edge.", more));
    TextLayoutOptions options;
    options.width = 345;
    TextLayout layout(text, options);
    c.setFillColor(UIColor::whiteColor());
    c.fillRect(CGRect(15, 195, 345, layout.size().height));
    layout.draw(c, {15, 195});

    // A CoreText line in a flipped space, as rich text views draw.
    TextAttributes small;
    small.font = UIFont::systemFontOfSize(14);
    NSAttributedString line("倒置坐标中的一行 ✓", small);
    CTTypesetter ts(line);
    CTLine l = ts.createLine({0, line.length()});
    c.saveGState();
    c.translateCTM(0, 400);
    c.scaleCTM(1, -1);
    l.draw(c, {15, 400 - 290});
    c.restoreGState();

    // Images: a tinted, blurred and nine-sliced picture.
    UIGraphicsImageContext pic({40, 40}, false, 2);
    pic.context().setFillColor(UIColor::colorWithHex("#2f80ed").value());
    pic.context().fillEllipseInRect(CGRect(0, 0, 40, 40));
    pic.context().setFillColor(UIColor::whiteColor());
    pic.context().fillRect(CGRect(15, 5, 10, 30));
    auto icon = pic.image();
    c.drawImage(*icon, CGRect(15, 310, 40, 40));
    c.drawImage(*icon->tintedWithColor(UIColor::redColor()), CGRect(65, 310, 40, 40));
    c.drawImage(*icon->boxBlurred(3), CGRect(115, 310, 40, 40));
    auto bubble = icon->resizableImageWithCapInsets({18, 18, 18, 18});
    c.drawImage(*bubble, CGRect(165, 310, 190, 60));
    c.setAlpha(0.5);
    c.drawText("半透明 50%", UIFont::systemFontOfSize(12), UIColor::blackColor(), {15, 375});
    return ic.image();
}

TEST(Sample, RendersShapesGradientsShadowsTextAndImages) {
    auto img = drawSample();
    ASSERT_TRUE(img);
    EXPECT_EQ(img->pixelWidth(), 750);
    if (const char* dir = std::getenv("TIDEMAR_SNAPSHOT_DIR")) {
        EXPECT_TRUE(img->writePNG(std::string(dir) + "/graphics_sample.png"));
    }
    // The card's shadow darkens the background below it, not above it.
    EXPECT_LT(img->pixelColor(190, 216).red, img->pixelColor(190, 24).red);
}

}  // namespace
}  // namespace pf
