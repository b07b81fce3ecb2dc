// The drawer's entry, its canvas helpers and the procedures the pictures share.
#include "client/games/pictures/TDXPictureDrawer.h"

#include <gtest/gtest.h>

#include <numbers>

#include "client/core/TDXTLV.h"
#include "platform/ui/UIWindow.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Alpha at a point (in points) of an image of any scale.
double alphaAt(const TDXPictureImage& img, double x, double y) {
    return img->pixelColor(static_cast<int>(x * img->scale()), static_cast<int>(y * img->scale()))
        .alpha;
}

struct ScreenProfile {
    explicit ScreenProfile(const char* name) { pf::UIScreen::selectProfile(name); }
    ~ScreenProfile() { pf::UIScreen::selectProfile("375x667@2"); }
};

TEST(PictureDrawer, TypesOutsideTheTableGiveNothing) {
    auto omen = std::make_shared<TDXTLV>();
    for (int32_t type : {0, 2, 3, 65536, -1, -4, 789, 794, 5, 12, 384})
        EXPECT_TRUE(TDXPictureDrawer::imageWithPictureType(type, omen, omen, {}).empty()) << type;
}

TEST(PictureDrawer, BinaryDigits) {
    TDXPictureDrawer d(0, nullptr, nullptr, {});
    struct Case {
        int32_t value, minLength;
        std::vector<int> digits;
    };
    for (const Case& c :
         {Case{5, 4, {0, 1, 0, 1}}, Case{6, 0, {1, 1, 0}}, Case{0, 3, {0, 0, 0}}, Case{0, 0, {}},
          Case{-3, 2, {0, 0}}, Case{255, 4, {1, 1, 1, 1, 1, 1, 1, 1}}, Case{1, -2, {1}}})
        EXPECT_EQ(d.int2Binary(c.value, c.minLength), c.digits) << c.value << "/" << c.minLength;
}

TEST(PictureDrawer, FitsAnImageSizeToTheScreenOrTheTabletArea) {
    TDXPictureDrawer d(0, nullptr, nullptr, {});
    EXPECT_EQ(d.getFrameWithImageSize({750, 1334}), pf::CGRect(0, 0, 375, 667));
    pf::CGRect up = d.getFrameWithImageSize({100, 100});
    EXPECT_DOUBLE_EQ(up.origin.y, 146);
    EXPECT_DOUBLE_EQ(up.size.width, 375);
    EXPECT_FALSE(TDXPictureDrawer::isTablet());
    EXPECT_FALSE(TDXPictureDrawer::isSmallScreen());
    {
        ScreenProfile tablet("768x1024@2");
        EXPECT_TRUE(TDXPictureDrawer::isTablet());
        EXPECT_EQ(d.getFrameWithImageSize({414, 414}), pf::CGRect(0, 177, 414, 414));
    }
    ScreenProfile small("320x480@2");
    EXPECT_TRUE(TDXPictureDrawer::isSmallScreen());
}

TEST(PictureDrawer, TurnedImageCopiesKeepTheirSizeAndTurnClockwise) {
    TDXPictureDrawer d(0, nullptr, nullptr, {});
    // A 40 x 20 image with a red block at (10, 0, 10, 10).
    pf::UIGraphicsImageContextScope src({40, 20}, false, 1);
    src.context().setFillColor(pf::UIColor::redColor());
    src.context().fillRect({10, 0, 10, 10});
    auto image = src.image();

    auto same = d.imageWithImage(image, 0);
    EXPECT_EQ(same->size(), image->size());
    EXPECT_GT(alphaAt(same, 12, 2), 0.9);

    // A quarter turn clockwise about (20, 10) carries the block to (20, 0, 10, 10); the other
    // way it would land at (10, 10, 10, 10).
    auto turned = d.imageWithImage(image, kPi / 2);
    EXPECT_EQ(turned->size(), image->size());
    EXPECT_GT(alphaAt(turned, 25, 5), 0.9);
    EXPECT_LT(alphaAt(turned, 15, 15), 0.1);
    EXPECT_LT(alphaAt(turned, 2, 2), 0.1);  // uncovered corners are transparent
    // The caller's canvas is current again.
    EXPECT_EQ(pf::UIGraphicsGetCurrentContext(), &src.context());
}

TEST(PictureDrawer, CanvasTurnAndTurnBackLeavesLaterDrawingUnturned) {
    TDXPictureDrawer d(0, nullptr, nullptr, {});
    pf::UIGraphicsImageContextScope canvas({40, 40}, false, 1);
    pf::CGAffineTransform before = canvas.context().getCTM();
    d.rotateCanvasWithPoint({10, 30}, 0.7);
    EXPECT_NE(canvas.context().getCTM(), before);
    d.rotateCanvasWithPoint({10, 30}, -0.7);
    pf::CGAffineTransform after = canvas.context().getCTM();
    EXPECT_NEAR(after.a, before.a, 1e-12);
    EXPECT_NEAR(after.b, before.b, 1e-12);
    EXPECT_NEAR(after.tx, before.tx, 1e-9);
    EXPECT_NEAR(after.ty, before.ty, 1e-9);
}

TEST(PictureDrawer, RectanglesHeldAsTextReadBack) {
    pf::CGRect r{35.5, -450, 50, 1e-3};
    EXPECT_EQ(CGRectFromString(NSStringFromCGRect(r)), r);
    EXPECT_EQ(NSStringFromCGRect({1, 2, 3, 4}), "{{1, 2}, {3, 4}}");
    EXPECT_EQ(CGRectFromString("{{1, 2}, {3"), pf::CGRect());
    EXPECT_EQ(CGRectFromString("garbage"), pf::CGRect());
}

TEST(PictureDrawer, RecordsAreReadThroughTheirOwnCursor) {
    auto omen = std::make_shared<TDXTLV>();
    omen->addTagWithInt(25, 1);
    omen->addTagWithInt(7, 9);
    omen->addTagWithInt(25, 2);
    omen->seekTag(7);
    auto records = TDXPictureDrawer::recordsWithTag(omen, 25);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(TDXOmenRecord(records[1]).u32(0), 2u);
    EXPECT_EQ(omen->getAsInt(), 9u);  // the caller's position did not move
    EXPECT_FALSE(TDXPictureDrawer::recordWithTag(omen, 99));
    EXPECT_FALSE(TDXPictureDrawer::recordWithTag(nullptr, 25));

    TDXOmenRecord shortRecord({1, 2, 3});
    EXPECT_EQ(shortRecord.u16(1), 0x0302);
    EXPECT_EQ(shortRecord.u32(0), 0u);  // past the end reads 0
    EXPECT_EQ(shortRecord.u8(3), 0);
}

}  // namespace
