// The bridge picture: its reflection turned and faded, the ornament's two halves, the grids.
#include <gtest/gtest.h>

#include "picture_pixels.h"

namespace {

namespace pt = picturetest;

TEST(BridgePicture, IsFixedWithBirdsAboveAndClearEdges) {
    pt::PictureAssets assets;
    auto img = TDXPictureDrawer::imageWithPictureType(TDXPictureType::Baiqiao, nullptr, nullptr, {})
                   .image(TDXPictureResult::kMain);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->size(), (pf::CGSize{400, 600}));
    TDXPictureDrawer drawer(0, nullptr, nullptr, {});
    EXPECT_EQ(img->pngData(), drawer.drawBaiqiaoDiagram()->pngData());
    pt::savedCopy(img, "bridge");
    // Above the backdrop only the grid's cells show; between columns it stays clear.
    EXPECT_TRUE(pt::near(pt::colourAt(img, 5, 5), pt::kClear));
    EXPECT_TRUE(pt::near(pt::colourAt(img, 46.25 + 17.5, 30), pt::kClear));
    // The middle post stands on the bridge's canvas at y 180, its emblem on top.
    EXPECT_TRUE(pt::near(pt::colourAt(img, 200 - 4, 180 + 25), pt::hex(0xff7573)));
}

TEST(BridgePicture, ReflectionIsTheBareBridgeTurnedAndFaded) {
    TDXPictureDrawer drawer(0, nullptr, nullptr, {});
    auto bridge = drawer.drawBridge(false);
    auto reflection = drawer.drawBridge(true);
    ASSERT_EQ(reflection->size(), (pf::CGSize{400, 200}));
    pt::savedCopy(bridge, "bridge_only");
    // The middle post is at the top of the bridge and at the bottom of the reflection.
    EXPECT_TRUE(pt::near(pt::colourAt(bridge, 197, 20), pt::hex(0xff7573)));
    EXPECT_TRUE(pt::near(pt::colourAt(bridge, 200, 198), pt::kClear));
    EXPECT_TRUE(pt::near(pt::colourAt(reflection, 200, 2), pt::kClear));
    pf::UIColor faded = pt::colourAt(reflection, 203, 180);
    // At a tenth of full alpha the stored colour keeps only a few bits.
    EXPECT_NEAR(faded.alpha, 0.1, 2.0 / 255);
    EXPECT_TRUE(pt::near(faded.colorWithAlphaComponent(0.1), pt::hex(0x627583, 0.1), 0.05));
    // The left post's ornament hangs over the arch's opening on the bridge; the reflection has
    // none at the mirrored place.
    EXPECT_GT(pt::colourAt(bridge, 46.25, 110).alpha, 0.9);
    EXPECT_LT(pt::colourAt(reflection, 400 - 46.25, 200 - 110).alpha, 0.2);
}

TEST(BridgePicture, OrnamentIsDarkAboveAndRedBelowTilted) {
    TDXPictureDrawer drawer(0, nullptr, nullptr, {});
    auto oval = drawer.bradgeOval();
    ASSERT_EQ(oval->size(), (pf::CGSize{40, 40}));
    pt::savedCopy(oval, "bridge_ornament");
    EXPECT_TRUE(pt::near(pt::colourAt(oval, 20, 20), pt::hex(0xff7573)));
    // The slivers the face leaves, turned 10 degrees anticlockwise about the centre: the upper
    // one (dark) moves left, the lower one (red) right.
    auto sliver = [&](double dy) {
        const double a = -10 * 3.14159265358979 / 180;
        return pt::colourAt(oval, 20 - dy * std::sin(a), 20 + dy * std::cos(a));
    };
    pf::UIColor top = sliver(-19.6), bottom = sliver(19.6);
    EXPECT_GT(top.alpha, 0.5);
    EXPECT_GT(bottom.alpha, 0.5);
    EXPECT_LT(top.red, 0.6);
    EXPECT_GT(bottom.red, 0.8);
    EXPECT_LT(bottom.green, 0.45);
    EXPECT_TRUE(pt::near(pt::colourAt(oval, 0.5, 0.5), pt::kClear));
}

}  // namespace
