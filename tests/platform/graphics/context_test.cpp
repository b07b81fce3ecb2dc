#include "platform/graphics/context.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/graphics/image.h"

namespace pf {
namespace {

// Colours compare within one step of 8-bit rounding.
void expectColor(const UIColor& got, const UIColor& want, double tol = 2.5 / 255) {
    EXPECT_NEAR(got.red, want.red, tol);
    EXPECT_NEAR(got.green, want.green, tol);
    EXPECT_NEAR(got.blue, want.blue, tol);
    EXPECT_NEAR(got.alpha, want.alpha, tol);
}

// A transparent 2x canvas of 50x50 points.
struct Canvas {
    UIGraphicsImageContext ic{{50, 50}, false, 2};
    CGContext& ctx = ic.context();
    // Colour at a point (in points).
    UIColor at(double x, double y) const {
        auto img = ic.image();
        return img->pixelColor(static_cast<int>(x * 2), static_cast<int>(y * 2));
    }
};

TEST(Context, FillsInPointsOnAScaledDevice) {
    Canvas c;
    c.ctx.setFillColor(UIColor::redColor());
    c.ctx.fillRect(CGRect(10, 10, 10, 10));
    auto img = c.ic.image();
    EXPECT_EQ(img->pixelWidth(), 100);
    EXPECT_EQ(img->size(), (CGSize{50, 50}));
    expectColor(img->pixelColor(20, 20), UIColor::redColor());
    expectColor(img->pixelColor(39, 39), UIColor::redColor());
    expectColor(img->pixelColor(40, 40), UIColor::clearColor());
    expectColor(img->pixelColor(19, 19), UIColor::clearColor());
}

TEST(Context, StateStackRestoresTransformClipColourAndAlpha) {
    Canvas c;
    c.ctx.saveGState();
    c.ctx.translateCTM(25, 0);
    c.ctx.clipToRect(CGRect(0, 0, 5, 5));
    c.ctx.setAlpha(0.5);
    c.ctx.setFillColor(UIColor::blueColor());
    c.ctx.fillRect(CGRect(0, 0, 50, 50));
    EXPECT_EQ(c.ctx.getCTM(), CGAffineTransform::makeTranslation(25, 0));
    c.ctx.restoreGState();
    c.ctx.restoreGState();  // unbalanced: ignored
    EXPECT_TRUE(c.ctx.getCTM().isIdentity());
    expectColor(c.at(27, 2), UIColor{0, 0, 1, 0.5});
    expectColor(c.at(31, 2), UIColor::clearColor());  // clipped
    c.ctx.fillRect(CGRect(0, 40, 5, 5));              // black, full alpha again
    expectColor(c.at(2, 42), UIColor::blackColor());
}

TEST(Context, EvenOddFillLeavesTheHoleOpen) {
    for (bool evenOdd : {false, true}) {
        Canvas c;
        UIBezierPath p = UIBezierPath::bezierPathWithRect(CGRect(0, 0, 40, 40));
        p.appendPath(UIBezierPath::bezierPathWithRect(CGRect(10, 10, 20, 20)));
        p.usesEvenOddFillRule = evenOdd;
        c.ctx.setFillColor(UIColor::greenColor());
        c.ctx.fillPath(p);
        expectColor(c.at(20, 20), evenOdd ? UIColor::clearColor() : UIColor::greenColor());
        expectColor(c.at(5, 5), UIColor::greenColor());
        EXPECT_EQ(p.containsPoint({20, 20}), !evenOdd);
    }
}

TEST(Context, DestinationInMasksWhatIsThere) {
    Canvas c;
    c.ctx.setFillColor(UIColor::redColor());
    c.ctx.fillRect(CGRect(0, 0, 50, 50));
    c.ctx.setBlendMode(CGBlendMode::DestinationIn);
    c.ctx.setFillColor(UIColor{0, 0, 0, 0.5});
    c.ctx.fillRect(CGRect(0, 0, 25, 50));
    expectColor(c.at(10, 10), UIColor{1, 0, 0, 0.5});
    // Cairo's unbounded operators clear what lies outside the shape, as the platform does.
    expectColor(c.at(40, 10), UIColor::clearColor());
}

TEST(Context, BlendModesCompositeAsNamed) {
    const UIColor gray{0.5, 0.5, 0.5, 1};
    struct Case {
        CGBlendMode mode;
        UIColor under, want;
    } cases[] = {
        {CGBlendMode::Normal, gray, UIColor::blueColor()},
        {CGBlendMode::SourceIn, gray, UIColor::blueColor()},
        {CGBlendMode::SourceIn, UIColor::clearColor(), UIColor::clearColor()},
        {CGBlendMode::Overlay, gray, UIColor{0, 0, 1, 1}},
        {CGBlendMode::Multiply, gray, UIColor{0, 0, 0.5, 1}},
        {CGBlendMode::Clear, gray, UIColor::clearColor()},
        {CGBlendMode::DestinationOver, gray, gray},
        {CGBlendMode::Copy, gray, UIColor::blueColor()},
    };
    for (const auto& c : cases) {
        Canvas canvas;
        canvas.ctx.setFillColor(c.under);
        canvas.ctx.fillRect(CGRect(0, 0, 50, 50));
        canvas.ctx.setBlendMode(c.mode);
        canvas.ctx.setFillColor(UIColor::blueColor());
        canvas.ctx.fillRect(CGRect(10, 10, 20, 20));
        SCOPED_TRACE(static_cast<int>(c.mode));
        expectColor(canvas.at(20, 20), c.want);
    }
}

TEST(Context, ShadowIsOffsetAndSoft) {
    Canvas c;
    c.ctx.setShadow({10, 10}, 4, UIColor::blackColor());
    c.ctx.setFillColor(UIColor::whiteColor());
    c.ctx.fillRect(CGRect(10, 10, 20, 20));
    expectColor(c.at(20, 20), UIColor::whiteColor());  // the shape over its shadow
    EXPECT_GT(c.at(35, 35).alpha, 0.9);                // shadow inside the offset square
    double edge = c.at(40, 35).alpha;                  // at the shadow's edge: half
    EXPECT_GT(edge, 0.2);
    EXPECT_LT(edge, 0.8);
    EXPECT_LT(c.at(46, 35).alpha, 0.05);  // beyond the blur
    EXPECT_LT(c.at(5, 5).alpha, 0.05);    // nothing up-left of the shape
}

TEST(Context, ShadowOffsetIgnoresTheTransform) {
    Canvas c;
    c.ctx.translateCTM(25, 25);
    c.ctx.rotateCTM(M_PI / 4);
    c.ctx.scaleCTM(2, 2);
    c.ctx.setShadow({0, 10}, 0, UIColor::blackColor());
    c.ctx.setFillColor(UIColor::whiteColor());
    c.ctx.fillRect(CGRect(-2.5, -2.5, 5, 5));  // a diamond round (25, 25)
    expectColor(c.at(25, 25), UIColor::whiteColor());
    expectColor(c.at(25, 38), UIColor::blackColor());  // straight down on the screen
    EXPECT_LT(c.at(35, 25).alpha, 0.05);
}

// A turned image covers its own rectangle and nothing past its edges, whatever way it is drawn.
TEST(Context, TurnedImageCoversOnlyItsRectangle) {
    Canvas c;
    auto red = UIImage::imageWithColor(UIColor::redColor(), {10, 10}, 2);
    c.ctx.translateCTM(25, 25);
    c.ctx.rotateCTM(M_PI / 4);
    c.ctx.drawImage(*red, CGRect(-10, -5, 20, 10));  // a 20 x 10 bar turned round (25, 25)
    expectColor(c.at(25, 25), UIColor::redColor());
    expectColor(c.at(30, 30), UIColor::redColor());  // along the bar, down-right on the screen
    EXPECT_LT(c.at(30, 20).alpha, 0.05);             // across it, beyond its half-width
    EXPECT_LT(c.at(5, 45).alpha, 0.05);
    EXPECT_LT(c.at(40, 40).alpha, 0.05);  // past its end
}

TEST(Context, LinearGradientRunsBetweenItsPoints) {
    Canvas c;
    CGGradient g = CGGradient::make({UIColor::redColor(), UIColor::blueColor()});
    c.ctx.drawLinearGradient(g, {10, 0}, {40, 0});
    EXPECT_LT(c.at(5, 5).alpha, 0.01);  // no extension before the start
    expectColor(c.at(10.25, 5), UIColor::redColor(), 0.03);
    expectColor(c.at(25, 5), UIColor{0.5, 0, 0.5, 1}, 0.03);
    Canvas d;
    d.ctx.drawLinearGradient(
        g, {10, 0}, {40, 0},
        kCGGradientDrawsBeforeStartLocation | kCGGradientDrawsAfterEndLocation);
    expectColor(d.at(2, 5), UIColor::redColor());
    expectColor(d.at(48, 5), UIColor::blueColor());
}

TEST(Context, PatternColourTilesItsImageInPoints) {
    // A 2 by 2 point tile at scale 2: red left half, blue right half.
    UIGraphicsImageContext tc{{2, 2}, false, 2};
    tc.context().setFillColor(UIColor::redColor());
    tc.context().fillRect(CGRect(0, 0, 1, 2));
    tc.context().setFillColor(UIColor::blueColor());
    tc.context().fillRect(CGRect(1, 0, 1, 2));
    auto tile = tc.image();
    UIColor pattern = UIColor::colorWithPatternImage(tile);
    EXPECT_EQ(UIColor::colorWithPatternImage(tile), pattern) << "one entry per image";
    EXPECT_EQ(pattern.patternImage(), tile);

    Canvas c;
    c.ctx.setFillColor(pattern);
    c.ctx.fillRect(CGRect(0, 0, 10, 10));
    expectColor(c.at(0.5, 0.5), UIColor::redColor());
    expectColor(c.at(1.5, 0.5), UIColor::blueColor());
    expectColor(c.at(6.5, 9.5), UIColor::redColor());
    expectColor(c.at(7.5, 3.5), UIColor::blueColor());
    expectColor(c.at(12, 12), UIColor::clearColor());

    c.ctx.setAlpha(0.5);
    c.ctx.fillRect(CGRect(20, 0, 10, 10));
    expectColor(c.at(20.5, 0.5), UIColor::redColor().colorWithAlphaComponent(0.5));

    EXPECT_EQ(UIColor::colorWithPatternImage(nullptr), UIColor::clearColor());
}

TEST(Context, DashesLeaveGaps) {
    Canvas c;
    c.ctx.setStrokeColor(UIColor::blackColor());
    c.ctx.setLineWidth(4);
    c.ctx.setLineDash(0, {10, 10});
    c.ctx.moveToPoint({0, 10});
    c.ctx.addLineToPoint({50, 10});
    c.ctx.strokePath();
    EXPECT_GT(c.at(5, 10).alpha, 0.9);
    EXPECT_LT(c.at(15, 10).alpha, 0.1);
    EXPECT_GT(c.at(25, 10).alpha, 0.9);
    EXPECT_TRUE(c.ctx.isPathEmpty());
}

TEST(Path, ArcsRoundedRectsAndPacedPoints) {
    auto circle = UIBezierPath::bezierPathWithArcCenter({0, 0}, 10, 0, 2 * M_PI, true);
    EXPECT_NEAR(circle.length(), 2 * M_PI * 10, 0.1);
    CGPoint quarter = circle.pointAtLength(circle.length() / 4);
    EXPECT_NEAR(quarter.x, 0, 0.1);
    EXPECT_NEAR(quarter.y, 10, 0.1);  // clockwise on screen goes down first
    auto rr = UIBezierPath::bezierPathWithRoundedRect(CGRect(0, 0, 100, 50), 10);
    EXPECT_FALSE(rr.containsPoint({1, 1}));  // cut corner
    EXPECT_TRUE(rr.containsPoint({50, 1}));
    EXPECT_EQ(rr.bounds(), CGRect(0, 0, 100, 50));
    UIBezierPath line;
    line.moveToPoint({0, 0});
    line.addLineToPoint({30, 40});
    EXPECT_DOUBLE_EQ(line.length(), 50);
    EXPECT_EQ(line.pointAtLength(25), (CGPoint{15, 20}));
    EXPECT_EQ(line.pointAtLength(500), (CGPoint{30, 40}));
}

}  // namespace
}  // namespace pf
