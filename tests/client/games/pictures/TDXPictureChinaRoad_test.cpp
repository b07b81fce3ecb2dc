// The China road picture (fitted to every kind of screen) and the road diagram.
#include <gtest/gtest.h>

#include "client/core/TDXTLV.h"
#include "picture_pixels.h"

namespace {

namespace pt = picturetest;

const pf::UIColor kOutline = pt::hex(0xc5edf4);
const pf::UIColor kOrange = pt::hex(0xff9800);

TDXPictureImage chinaRoad() {
    return TDXPictureDrawer::imageWithPictureType(TDXPictureType::BailuChina, nullptr, nullptr, {})
        .image(TDXPictureResult::kMain);
}

TEST(ChinaRoadPicture, IsTheSameWhateverTheInputs) {
    auto omen = std::make_shared<TDXTLV>();
    auto a = TDXPictureDrawer::imageWithPictureType(TDXPictureType::BailuChina, omen, omen,
                                                    {std::string("李")});
    ASSERT_EQ(a.images.size(), 1u);
    auto b = chinaRoad();
    ASSERT_TRUE(b);
    EXPECT_EQ(a.image(TDXPictureResult::kMain)->pngData(), b->pngData());
    pt::savedCopy(b, "china_road");
}

TEST(ChinaRoadPicture, DrawsItsLayersOnAClearCanvas) {
    auto img = chinaRoad();
    ASSERT_EQ(img->size(), (pf::CGSize{375, 667}));
    EXPECT_TRUE(pt::near(pt::colourAt(img, 10, 10), pt::kClear));  // outside the country
    EXPECT_TRUE(pt::near(pt::colourAt(img, 150, 350), kOutline));  // inside, off the roads
    EXPECT_TRUE(
        pt::near(pt::colourAt(img, 262.5, 416.5), pf::UIColor::redColor()));  // the start, on top
    EXPECT_TRUE(pt::near(pt::colourAt(img, 239.02 + 4, 420.29 + 4), pf::UIColor::greenColor()));
    // An orange stop is a disc: its centre is orange, its square's corner is not.
    EXPECT_TRUE(pt::near(pt::colourAt(img, 72.93 + 6, 266.21 + 6), kOrange));
    EXPECT_FALSE(pt::near(pt::colourAt(img, 72.93 + 12.6, 266.21 + 0.6), kOrange, 0.2));
    // The dashed road shows gaps: along its first leg some points are road, some are not.
    int green = 0, other = 0;
    for (double t = 0.2; t < 0.5; t += 0.01) {
        pf::UIColor c = pt::colourAt(img, 67.5 + (78.95 - 67.5) * t, 291.5 + (271.42 - 291.5) * t);
        (c.green > 0.9 && c.red < 0.3 ? green : other)++;
    }
    EXPECT_GT(green, 3);
    EXPECT_GT(other, 3);
}

TEST(ChinaRoadPicture, FitsEveryScreen) {
    struct Case {
        const char* profile;
        pf::CGSize size;
        double scale, dx, dy;
    };
    const Case cases[] = {
        {"320x568@2", {320, 568}, 568.0 / 667, (320 - 375 * 568.0 / 667) / 2, 0},
        {"768x1024@2", {414, 768}, 414.0 / 375, 0, (768 - 667 * 414.0 / 375) / 2},
    };
    for (const Case& c : cases) {
        pt::ScreenProfile screen(c.profile);
        auto img = chinaRoad();
        ASSERT_EQ(img->size(), c.size) << c.profile;
        auto at = [&](double x, double y) {
            return pt::colourAt(img, c.dx + x * c.scale, c.dy + y * c.scale);
        };
        EXPECT_TRUE(pt::near(at(262.5, 416.5), pf::UIColor::redColor(), 0.05)) << c.profile;
        EXPECT_TRUE(pt::near(at(150, 350), kOutline)) << c.profile;
        // The bands the fitting leaves stay clear.
        EXPECT_TRUE(pt::near(pt::colourAt(img, c.size.width / 2, c.dy / 2), pt::kClear))
            << c.profile;
        pt::savedCopy(img, std::string("china_road_") + c.profile);
    }
}

TEST(RoadDiagram, DotsSevenRingsAboveTwoButtons) {
    TDXPictureDrawer drawer(0, nullptr, nullptr, {});
    auto page = drawer.drawRoadDiagram();
    ASSERT_EQ(page->size(), (pf::CGSize{375, 667}));
    pt::savedCopy(page, "road_diagram");
    const pf::UIColor grey = pt::hex(0xd7d7d7);
    const double step = 327.0 / 14;
    // The outer ring's corners: (187.5, 314) +- 7 steps. Just inside the ring's line, a dot
    // shows at the corner and every second step, and not between.
    const double left = 187.5 - 7 * step, top = 314 - 7 * step;
    EXPECT_TRUE(pt::near(pt::colourAt(page, left + 0.5, top + 3), grey));
    EXPECT_TRUE(pt::near(pt::colourAt(page, left + 2 * step, top + 3), grey));
    EXPECT_TRUE(pt::near(pt::colourAt(page, left + step, top + 3), pt::kClear));
    // The innermost ring has only its corners.
    EXPECT_TRUE(pt::near(pt::colourAt(page, 187.5 + step, 314 + step - 3), grey));
    EXPECT_TRUE(pt::near(pt::colourAt(page, 187.5, 314 - step + 3), pt::kClear));
    EXPECT_TRUE(pt::near(pt::colourAt(page, 187.5, 314), pt::kClear));

    // Buttons at (g, t) and (2g + 70, t) with g = 235 / 3 and t = 541.5: blue ring, white rim.
    const double g = 235.0 / 3, t = 541.5;
    for (double x : {g, 2 * g + 70}) {
        EXPECT_TRUE(pt::near(pt::colourAt(page, x + 35, t + 35 - 31), pt::hex(0x77c8f0)));
        EXPECT_TRUE(
            pt::near(pt::colourAt(page, x + 35, t + 35 - 33.9), pf::UIColor::whiteColor(), 0.05));
        EXPECT_TRUE(pt::near(pt::colourAt(page, x + 35 - 25, t + 35), pf::UIColor::whiteColor()));
        EXPECT_TRUE(pt::near(pt::colourAt(page, x + 1, t + 1), pt::kClear));
    }

    pt::ScreenProfile small("320x480@2");
    auto wide = drawer.drawRoadDiagram();
    EXPECT_EQ(wide->size(), (pf::CGSize{445, 667}));
    // The road's centre sits at x 225.5, not the canvas middle: its outer ring starts 23 + 4 in.
    EXPECT_TRUE(pt::near(pt::colourAt(wide, 27.5, 111.5 + 4 + 3), grey));
}

TEST(RoadDiagram, ButtonsUseTheShorterSide) {
    TDXPictureDrawer drawer(0, nullptr, nullptr, {});
    auto button = drawer.drawButtonImageWithTitle("里程", {120, 70});
    ASSERT_EQ(button->size(), (pf::CGSize{120, 70}));
    // r = 33 about (60, 35): blue at 31 from the centre, clear well outside the circle.
    EXPECT_TRUE(pt::near(pt::colourAt(button, 60 + 31, 35), pt::hex(0x77c8f0)));
    EXPECT_TRUE(pt::near(pt::colourAt(button, 60 + 40, 35), pt::kClear));
}

}  // namespace
