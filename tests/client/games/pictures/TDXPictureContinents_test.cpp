// The continents picture: placed images cut to their rectangles, and the golf flag over China.
#include <gtest/gtest.h>

#include <fstream>

#include "picture_pixels.h"

namespace {

namespace pt = picturetest;

TDXPictureImage continents() {
    return TDXPictureDrawer::imageWithPictureType(TDXPictureType::Baigao, nullptr, nullptr, {})
        .image(TDXPictureResult::kMain);
}

TEST(ContinentsPicture, IsFixedAndLeavesTheTopClear) {
    pt::PictureAssets assets;
    auto a = continents();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->size(), (pf::CGSize{375, 667}));
    EXPECT_EQ(a->pngData(), continents()->pngData());
    for (double x : {5.0, 187.0, 370.0})
        EXPECT_TRUE(pt::near(pt::colourAt(a, x, 60), pt::kClear)) << x;
    pt::savedCopy(a, "continents");
}

TEST(ContinentsPicture, FlagLiesOverChina) {
    pt::PictureAssets assets;
    auto img = continents();
    // The flag at (35, 450): its red cloth, the pole's light stripe, the black hole.
    EXPECT_TRUE(pt::near(pt::colourAt(img, 35 + 4, 450 + 25), pf::UIColor::redColor()));
    EXPECT_TRUE(pt::near(pt::colourAt(img, 35 + 33, 450 + 30), pt::hex(0xdbe6c0)));
    EXPECT_TRUE(pt::near(pt::colourAt(img, 35 + 34.5, 450 + 30), pt::hex(0xd4b272)));
    // Left of the China image the flag is not cut off.
    EXPECT_TRUE(pt::near(pt::colourAt(img, 38, 460), pf::UIColor::redColor()));

    TDXPictureDrawer drawer(0, nullptr, nullptr, {});
    auto flag = drawer.golfData();
    EXPECT_EQ(flag->size(), (pf::CGSize{50, 50}));
    pf::UIColor hole = pt::colourAt(flag, 31, 41.8);  // beside the pole, above the grey
    EXPECT_TRUE(pt::near(hole, pf::UIColor::blackColor(), 0.1));
    EXPECT_TRUE(pt::near(pt::colourAt(flag, 33.5, 47), pf::UIColor::darkGrayColor()));
    EXPECT_TRUE(pt::near(pt::colourAt(flag, 10, 40), pt::kClear));
    // White figures on the cloth, from the top of their box.
    int white = 0;
    for (double y = 7; y < 22; y += 0.5)
        for (double x = 10; x < 24; x += 0.5)
            if (pt::near(pt::colourAt(flag, x, y), pf::UIColor::whiteColor(), 0.1)) ++white;
    EXPECT_GT(white, 10);
}

TEST(ContinentsPicture, StretchesEachImageIntoItsRectangleOnly) {
    // A folder where China is a plain 10 x 10 blue square and every other image is missing.
    auto dir = std::filesystem::temp_directory_path() / "continents_assets";
    std::filesystem::create_directories(dir);
    auto blue = pf::UIImage::imageWithColor(pf::UIColor::blueColor(), {10, 10});
    ASSERT_TRUE(blue->writePNG((dir / "ic_picture_baigao_china.png").string()));
    pt::PictureAssets assets;
    pt::PictureAssets::use(dir.string());

    auto img = continents();
    ASSERT_TRUE(img);
    EXPECT_TRUE(pt::near(pt::colourAt(img, 165.5, 539.5), pf::UIColor::blueColor()));
    EXPECT_TRUE(pt::near(pt::colourAt(img, 166.5, 500), pt::kClear));
    EXPECT_TRUE(pt::near(pt::colourAt(img, 100, 540.5), pt::kClear));
    EXPECT_TRUE(pt::near(pt::colourAt(img, 250, 200), pt::kClear));  // missing images draw nothing
    std::filesystem::remove_all(dir);
}

}  // namespace
