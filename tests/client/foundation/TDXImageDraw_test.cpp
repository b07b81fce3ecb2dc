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

    auto dot = cutToCircle(*pf::UIImage::imageWithColor(pf::UIColor::blackColor(), {20, 20}), true,
                           0, pf::UIColor::whiteColor(), 0);
    auto tinted = imageWithTintColor(*dot, pf::UIColor::redColor());
    EXPECT_EQ(
        colorToString(tinted->pixelColor(tinted->pixelWidth() / 2, tinted->pixelHeight() / 2)),
        "#FF0000");
    EXPECT_LT(tinted->pixelColor(0, 0).alpha, 0.1) << "the shape's outside stays clear";
}

TEST_F(DrawTest, TilesFittingAndDataCheck) {
    auto plus = imageWithShape(0, {40, 40}, pf::UIColor::whiteColor(), pf::UIColor::blackColor(), 2,
                               8, 4, 0, false);
    auto minus = imageWithShape(1, {40, 40}, pf::UIColor::whiteColor(), pf::UIColor::blackColor(),
                                2, 8, 4, 0, false);
    double s = plus->scale();
    EXPECT_LT(plus->pixelColor(int(20 * s), int(12 * s)).red, 0.5)
        << "the plus has its vertical bar";
    EXPECT_GT(minus->pixelColor(int(20 * s), int(12 * s)).red, 0.5);
    auto fit = adaptSizeForImage(
        pf::UIImage::imageWithColor(pf::UIColor::redColor(), {200, 100}).get(), 100, 100);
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

TEST_F(DrawTest, BadgesSitOnTheCircleAroundTheCentre) {
    auto green = pf::UIImage::imageWithColor(pf::UIColor::greenColor(), {100, 100});
    auto badged = imageAddShape(*green, 0, {20, 20}, pf::UIColor::whiteColor(),
                                pf::UIColor::redColor(), 8 | 16, true);
    ASSERT_TRUE(badged);
    EXPECT_EQ(badged->size(), (pf::CGSize{100, 100}));
    double s = badged->scale();
    auto at = [&](double x, double y) { return badged->pixelColor(int(x * s), int(y * s)); };
    // The plus signs cross at the tile centres: the picture's centre and 0.7071 R down-right.
    EXPECT_EQ(colorToString(at(50, 50)), "#FF0000");
    EXPECT_EQ(colorToString(at(50 + 35.36, 50 + 35.36)), "#FF0000");
    EXPECT_EQ(colorToString(at(50 + 35.36 - 5, 50 + 35.36 - 3)), "#FFFFFF")
        << "the tile's background";
    EXPECT_EQ(colorToString(at(14.64 + 2, 14.64 + 2)), "#00FF00") << "no tile top-left";
    EXPECT_LT(at(1, 1).alpha, 0.1) << "the round flag makes the square picture round";
}

TEST_F(DrawTest, CornerCutHasAMarginBorderAndOptionalShadow) {
    auto red = pf::UIImage::imageWithColor(pf::UIColor::redColor(), {100, 100});
    for (bool shadow : {false, true}) {
        auto cut = cutToCorner(*red, 10, {0, 0}, pf::UIColor::whiteColor(), 2,
                               shadow ? pf::CGSize{4, 4} : pf::CGSize{0, 0});
        ASSERT_TRUE(cut);
        EXPECT_EQ(cut->size(), (pf::CGSize{115, 115}));
        double s = cut->scale();
        auto at = [&](double x, double y) { return cut->pixelColor(int(x * s), int(y * s)); };
        EXPECT_EQ(colorToString(at(50, 50)), "#FF0000");
        EXPECT_EQ(colorToString(at(57.5, 14.5)), "#FFFFFF")
            << "the outer half of the border on the frame's top edge";
        EXPECT_LT(at(5, 5).alpha, 0.01) << "the margin stays clear";
        EXPECT_EQ(at(103, 60).alpha > 0.05, shadow) << "shadow below-right of the frame";
    }
    auto circle = cutToCircle(*pf::UIImage::imageWithColor(pf::UIColor::redColor(), {120, 90}),
                              true, 0, pf::UIColor::whiteColor(), 2, {3, 3});
    EXPECT_EQ(circle->size(), (pf::CGSize{90, 90}));
}
