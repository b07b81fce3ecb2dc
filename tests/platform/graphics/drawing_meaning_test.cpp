// The drawing calls mean what the phone's calls of the same names mean: the arc's clockwise
// flag, tight and control-point path bounds, tiled images, the image-context stack and the
// named-image cache.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <thread>

#include "platform/graphics/context.h"
#include "platform/graphics/font.h"
#include "platform/graphics/image.h"

namespace pf {
namespace {

constexpr double kPi = std::numbers::pi;

bool isClear(const UIColor& c) {
    return c.alpha < 0.05;
}
bool isRed(const UIColor& c) {
    return c.alpha > 0.95 && c.red > 0.9 && c.blue < 0.1;
}
bool isBlue(const UIColor& c) {
    return c.alpha > 0.95 && c.blue > 0.9 && c.red < 0.1;
}

// A pie from straight up to the right: on the image that quarter lies top-right when the arc
// runs clockwise, and the other three quarters are filled when it runs the other way.
TEST(DrawingMeaning, ContextArcWithFlagZeroRunsClockwiseOnTheImage) {
    UIGraphicsImageContext ic({40, 40}, false, 1);
    CGContext& ctx = ic.context();
    ctx.setFillColor(UIColor::redColor());
    ctx.moveToPoint({20, 20});
    ctx.addArc({20, 20}, 18, -kPi / 2, 0, false);
    ctx.closePath();
    ctx.fillPath();
    auto img = ic.image();
    EXPECT_TRUE(isRed(img->pixelColor(28, 12)));    // top right
    EXPECT_TRUE(isClear(img->pixelColor(12, 28)));  // bottom left
    EXPECT_TRUE(isClear(img->pixelColor(12, 12)));  // top left

    // The path object's flag reads the other way round: YES is clockwise on the image.
    UIGraphicsImageContext ic2({40, 40}, false, 1);
    UIBezierPath p;
    p.moveToPoint({20, 20});
    p.addArcWithCenter({20, 20}, 18, -kPi / 2, 0, true);
    p.closePath();
    ic2.context().setFillColor(UIColor::redColor());
    p.fill(ic2.context());
    auto img2 = ic2.image();
    EXPECT_TRUE(isRed(img2->pixelColor(28, 12)));
    EXPECT_TRUE(isClear(img2->pixelColor(12, 28)));
}

TEST(DrawingMeaning, PathBoundsWithAndWithoutCurveControlPoints) {
    UIBezierPath p;
    p.moveToPoint({0, 0});
    p.addCurveToPoint({10, 0}, {0, 10}, {10, 10});
    EXPECT_EQ(p.bounds(), CGRect(0, 0, 10, 10));
    CGRect tight = p.pathBoundingBox();
    EXPECT_NEAR(tight.origin.y, 0, 1e-9);
    EXPECT_NEAR(tight.size.width, 10, 1e-9);
    EXPECT_NEAR(tight.size.height, 7.5, 1e-9);  // the curve's top at t = 0.5

    UIBezierPath q;  // a quadratic bulging left of its ends
    q.moveToPoint({10, 0});
    q.addQuadCurveToPoint({10, 20}, {0, 10});
    EXPECT_NEAR(q.pathBoundingBox().origin.x, 5, 1e-9);
    EXPECT_NEAR(q.bounds().origin.x, 0, 1e-9);
    EXPECT_TRUE(UIBezierPath().pathBoundingBox().isNull());
}

// A 4 x 4 tile, red above and blue below.
std::shared_ptr<UIImage> twoBandTile() {
    UIGraphicsImageContext ic({4, 4}, false, 1);
    ic.context().setFillColor(UIColor::redColor());
    ic.context().fillRect({0, 0, 4, 2});
    ic.context().setFillColor(UIColor::blueColor());
    ic.context().fillRect({0, 2, 4, 2});
    return ic.image();
}

TEST(DrawingMeaning, TiledImageFlippedFromACornerStandsUprightFromThatCorner) {
    auto tile = twoBandTile();
    UIGraphicsImageContext ic({40, 40}, false, 1);
    CGContext& ctx = ic.context();
    ctx.saveGState();
    ctx.clipToRect({10, 11, 20, 20});
    ctx.scaleCTM(1, -1);
    ctx.drawTiledImage({10, -11, 4, 4}, *tile);
    ctx.restoreGState();
    auto img = ic.image();
    EXPECT_TRUE(isRed(img->pixelColor(10, 11)));  // the first copy's top row at the corner
    EXPECT_TRUE(isRed(img->pixelColor(13, 12)));
    EXPECT_TRUE(isBlue(img->pixelColor(11, 13)));  // its lower half
    EXPECT_TRUE(isRed(img->pixelColor(15, 15)));   // the next copy down and right
    EXPECT_TRUE(isClear(img->pixelColor(9, 11)));  // outside the clip
    EXPECT_TRUE(isClear(img->pixelColor(12, 10)));

    // Unflipped, the same call draws each copy upside down.
    UIGraphicsImageContext raw({8, 8}, false, 1);
    raw.context().drawTiledImage({0, 0, 4, 4}, *tile);
    auto r = raw.image();
    EXPECT_TRUE(isBlue(r->pixelColor(1, 0)));
    EXPECT_TRUE(isRed(r->pixelColor(1, 3)));
}

TEST(DrawingMeaning, ImageContextsStackPerThreadAndScaleZeroIsTheScreenScale) {
    EXPECT_EQ(UIGraphicsGetCurrentContext(), nullptr);
    EXPECT_EQ(UIGraphicsGetImageFromCurrentImageContext(), nullptr);
    UIGraphicsEndImageContext();  // nothing open: no effect

    UIGraphicsBeginImageContextWithOptions({10, 10}, false, 0);
    CGContext* outer = UIGraphicsGetCurrentContext();
    ASSERT_NE(outer, nullptr);
    outer->setFillColor(UIColor::redColor());
    outer->fillRect({0, 0, 10, 10});
    {
        UIGraphicsImageContextScope inner({5, 5}, false, 1);
        EXPECT_EQ(UIGraphicsGetCurrentContext(), &inner.context());
        inner.context().setFillColor(UIColor::blueColor());
        inner.context().fillRect({0, 0, 5, 5});
        EXPECT_EQ(UIGraphicsGetImageFromCurrentImageContext()->size(), (CGSize{5, 5}));
        // Another thread sees no context of this one.
        CGContext* seen = outer;
        std::thread([&] { seen = UIGraphicsGetCurrentContext(); }).join();
        EXPECT_EQ(seen, nullptr);
    }
    EXPECT_EQ(UIGraphicsGetCurrentContext(), outer);
    auto img = UIGraphicsGetImageFromCurrentImageContext();
    EXPECT_EQ(img->scale(), UIImage::screenScale());
    EXPECT_EQ(img->size(), (CGSize{10, 10}));
    EXPECT_TRUE(isRed(img->pixelColor(1, 1)));
    UIGraphicsEndImageContext();
    EXPECT_EQ(UIGraphicsGetCurrentContext(), nullptr);
}

// Text and images drawn between path calls leave the path alone: no stray line to where the
// text ended, and the path built before them is still there.
TEST(DrawingMeaning, TextAndImagesLeaveThePathUnderConstructionAlone) {
    UIGraphicsImageContext ic({60, 40}, false, 1);
    CGContext& ctx = ic.context();
    ctx.moveToPoint({5, 30});
    ctx.addLineToPoint({15, 30});
    ctx.drawText("x", UIFont::systemFontOfSize(12), UIColor::blackColor(), {40, 2});
    ctx.drawImage(*UIImage::imageWithColor(UIColor::blueColor(), {4, 4}), {50, 30, 4, 4});
    ctx.addArc({30, 30}, 5, 0, 2 * kPi, false);  // a new piece of the same path
    ctx.setStrokeColor(UIColor::redColor());
    ctx.setLineWidth(2);
    ctx.strokePath();
    auto img = ic.image();
    EXPECT_TRUE(isRed(img->pixelColor(10, 30)));    // the line drawn before the text
    EXPECT_TRUE(isClear(img->pixelColor(38, 18)));  // nothing from the text towards the arc
    EXPECT_TRUE(isClear(img->pixelColor(45, 30)));  // nor from the image
}

TEST(DrawingMeaning, NamedImageCacheKeepsDecodedImagesWithinItsLimit) {
    auto dir = std::filesystem::temp_directory_path() / "tidemar_named_cache_test";
    std::filesystem::create_directories(dir);
    for (const char* name : {"a", "b", "c"})
        UIImage::imageWithColor(UIColor::redColor(), {10, 10}, 1)
            ->writePNG((dir / (std::string(name) + ".png")).string());
    UIImage::setResourceFolders({dir.string()});
    UIImage::setNamedCacheLimit(2 * 10 * 10 * 4);  // two of them

    auto a = UIImage::imageNamed("a");
    auto b = UIImage::imageNamed("b");
    EXPECT_EQ(UIImage::imageNamed("a"), a);  // decoded once; "a" is now the newer
    auto c = UIImage::imageNamed("c");
    EXPECT_EQ(UIImage::namedCacheCount(), 2u);
    EXPECT_EQ(UIImage::imageNamed("a"), a);
    EXPECT_EQ(UIImage::imageNamed("c"), c);
    EXPECT_NE(UIImage::imageNamed("b"), b);  // the least recently used went, and comes back
    EXPECT_EQ(UIImage::namedCacheCount(), 2u);

    // A miss leaves what is cached alone.
    EXPECT_EQ(UIImage::imageNamed("missing"), nullptr);
    EXPECT_EQ(UIImage::namedCacheCount(), 2u);

    UIImage::setNamedCacheLimit(64u << 20);
    UIImage::setResourceFolders({});
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pf
