// Shrinking a room picture: quality first, down to its floor, then the sides, always under the
// limit.
#include "client/rooms/ui/TDXRoomPicture.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/graphics/context.h"
#include "platform/graphics/image.h"

namespace {

// A picture of random 2-point blocks: JPEG cannot squeeze it much.
std::shared_ptr<pf::UIImage> noise(double w, double h) {
    pf::UIGraphicsImageContext ctx({w, h}, true, 1);
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> c(0, 255);
    for (double y = 0; y < h; y += 2)
        for (double x = 0; x < w; x += 2) {
            ctx.context().setFillColor(pf::UIColor::colorWithRGB255(c(rng), c(rng), c(rng)));
            ctx.context().fillRect({x, y, 2, 2});
        }
    return ctx.image();
}

TEST(RoomPicture, QualityDropsToTheFloorBeforeThePictureShrinks) {
    auto pic = noise(200, 200);
    const auto best = pic->jpegData(1.0);
    const auto floor = pic->jpegData(0.1);
    ASSERT_GT(best.size(), floor.size());

    // A limit between the two is met by quality alone: same sides, smaller bytes.
    const size_t between = (best.size() + floor.size()) / 2;
    auto mid = shrinkJpeg(pic, between);
    ASSERT_FALSE(mid.empty());
    EXPECT_LE(mid.size(), between);
    auto back = pf::UIImage::imageWithData(mid);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixelWidth(), 200);

    // Below what the floor quality gives, the sides go down until it fits.
    const size_t tight = floor.size() / 3;
    auto small = shrinkJpeg(pic, tight);
    ASSERT_FALSE(small.empty());
    EXPECT_LE(small.size(), tight);
    back = pf::UIImage::imageWithData(small);
    ASSERT_TRUE(back);
    EXPECT_LT(back->pixelWidth(), 200);

    // A picture that fits keeps the best quality.
    EXPECT_EQ(shrinkJpeg(pic, best.size()).size(), best.size());
}

TEST(RoomPicture, RoomPicturesEndUnderTheirLimits) {
    auto pics = roomPictures(noise(1500, 900));
    ASSERT_FALSE(pics.thumb.empty());
    ASSERT_FALSE(pics.middle.empty());
    EXPECT_LE(pics.middle.size(), kRoomMiddleLimit);
    auto thumb = pf::UIImage::imageWithData(pics.thumb);
    ASSERT_TRUE(thumb);
    EXPECT_EQ(thumb->pixelWidth(), 120);
    EXPECT_EQ(thumb->pixelHeight(), 120);
    auto middle = pf::UIImage::imageWithData(pics.middle);
    ASSERT_TRUE(middle);
    // Sides over 1334 points come down to a shorter side of 750.
    EXPECT_LE(middle->pixelHeight(), 750);
}

}  // namespace
