#include "client/foundation/TDXImageDraw.h"

#include "client/foundation/TDXColorExt.h"
#include "tests/client/foundation/Fixture.h"

using DrawTest = FoundationTest;
using namespace TDXImageDraw;

namespace {
std::string solidPng() {
    auto bytes = pf::UIImage::imageWithColor(pf::UIColor::redColor(), {2, 2})->pngData();
    return std::string(bytes.begin(), bytes.end());
}
}  // namespace

TEST_F(DrawTest, SolidGradientAndTint) {
    auto solid = imageWithColorString("#16a8ef", {0, 0, 10, 4});
    ASSERT_TRUE(solid);
    EXPECT_EQ(solid->pixelWidth(), 10);
    EXPECT_EQ(colorToString(solid->pixelColor(5, 2)), "#16A8EF");
    auto g = imageFromColors(std::vector<std::string>{"#000000", "#ffffff"}, 1, {100, 10});
    ASSERT_TRUE(g);
    EXPECT_LT(g->pixelColor(2, 5).red, 0.1);
    EXPECT_GT(g->pixelColor(97, 5).red, 0.9) << "type 1 runs left to right";
    EXPECT_FALSE(imageFromColors(std::vector<pf::UIColor>{}, {}, 0, {10, 10}));

    auto dot = cutToCircle(*pf::UIImage::imageWithColor(pf::UIColor::blackColor(), {20, 20}), true, 0,
                           pf::UIColor::whiteColor(), 0);
    auto tinted = imageWithTintColor(*dot, pf::UIColor::redColor());
    EXPECT_EQ(colorToString(tinted->pixelColor(tinted->pixelWidth() / 2, tinted->pixelHeight() / 2)), "#FF0000");
    EXPECT_LT(tinted->pixelColor(0, 0).alpha, 0.1) << "the shape's outside stays clear";
}

TEST_F(DrawTest, TilesFittingAndDataCheck) {
    auto plus = imageWithShape(0, {40, 40}, pf::UIColor::whiteColor(), pf::UIColor::blackColor(), 2, 8, 4, 0, false);
    auto minus = imageWithShape(1, {40, 40}, pf::UIColor::whiteColor(), pf::UIColor::blackColor(), 2, 8, 4, 0, false);
    double s = plus->scale();
    EXPECT_LT(plus->pixelColor(int(20 * s), int(12 * s)).red, 0.5) << "the plus has its vertical bar";
    EXPECT_GT(minus->pixelColor(int(20 * s), int(12 * s)).red, 0.5);
    auto fit = adaptSizeForImage(pf::UIImage::imageWithColor(pf::UIColor::redColor(), {200, 100}).get(), 100, 100);
    EXPECT_EQ(fit.width, 100);
    EXPECT_EQ(fit.height, 50);
    EXPECT_EQ(adaptSizeForImage(nullptr, 3, 4).width, 3);
    auto png = solidPng();
    EXPECT_TRUE(isValidImage(png));
    EXPECT_FALSE(isValidImage("RIFF"));
    EXPECT_FALSE(isValidImage(std::string("\x89PNG broken", 11)));
}

TEST_F(DrawTest, CornerMaskReshapesAndRoundsTheChosenCorners) {
    auto src = pf::UIImage::imageWithColor(pf::UIColor::redColor(), {200, 100}, 1.0);
    auto same = getCornerImageFromImage(src, {0, 0, 10, 10}, 0);
    EXPECT_EQ(same, src) << "radius 0 changes nothing";
    auto cut = getCornerImageFromImage(src, {5, 5, 100, 100}, 20, 1);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->size().width, 100) << "reshaped to the container's square aspect";
    EXPECT_EQ(cut->size().height, 100);
    double s = cut->scale();
    EXPECT_LT(cut->pixelColor(1, 1).alpha, 0.1) << "top-left rounded";
    EXPECT_GT(cut->pixelColor(int(99 * s), 1).alpha, 0.9) << "top-right stays sharp";
    EXPECT_FALSE(getCornerImageFromImage(nullptr, {0, 0, 1, 1}, 3));
}
