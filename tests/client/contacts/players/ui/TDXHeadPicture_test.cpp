// The head picture's two uploads: the medium picture brought under its byte bound by quality and
// then by size, within a pass limit, and the round thumbnail.
#include "client/contacts/players/ui/TDXHeadPicture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "platform/graphics/context.h"
#include "platform/graphics/image.h"

namespace {

// Noise compresses badly, so the picture's JPEG size is easy to push over a bound.
std::shared_ptr<pf::UIImage> noise(int w, int h) {
    pf::UIGraphicsImageContext ctx(pf::CGSize{double(w), double(h)}, true, 1.0);
    std::mt19937 rng(7);
    for (int y = 0; y < h; y += 2)
        for (int x = 0; x < w; x += 2) {
            ctx.context().setFillColor(pf::UIColor{(rng() % 256) / 255.0, (rng() % 256) / 255.0,
                                                   (rng() % 256) / 255.0, 1});
            ctx.context().fillRect(pf::CGRect{double(x), double(y), 2, 2});
        }
    return ctx.image();
}

TEST(TDXHeadPicture, AMediumPictureThatFitsIsSentAsItsFirstEncoding) {
    auto img = noise(64, 64);
    const auto first = img->jpegData(1.0);
    ASSERT_LT(first.size(), TDXHeadPicture::kMediumMaxBytes);
    EXPECT_EQ(TDXHeadPicture::mediumJpeg(*img), first);
}

TEST(TDXHeadPicture, QualityStepsDownToTheFloorThenThePictureShrinks) {
    auto img = noise(400, 400);
    const auto atFloor = img->jpegData(0.3);
    // A bound below what the quality floor reaches can only be met by scaling down.
    const size_t bound = atFloor.size() / 3;
    const auto out = TDXHeadPicture::mediumJpeg(*img, bound);
    ASSERT_FALSE(out.empty());
    EXPECT_LE(out.size(), bound);
    auto decoded = pf::UIImage::imageWithData(out);
    ASSERT_TRUE(decoded);
    EXPECT_LT(decoded->size().width, 400);

    // A bound the quality alone reaches keeps the full size.
    const auto mid = TDXHeadPicture::mediumJpeg(*img, img->jpegData(0.5).size());
    auto same = pf::UIImage::imageWithData(mid);
    ASSERT_TRUE(same);
    EXPECT_EQ(same->size().width, 400);
}

TEST(TDXHeadPicture, AnUnreachableBoundEndsAfterThePassLimitWithTheSmallestEncoding) {
    auto img = noise(200, 200);
    TDXHeadPicture::ShrinkSteps steps;
    steps.maxPasses = 4;
    const auto out = TDXHeadPicture::mediumJpeg(*img, 1, steps);
    ASSERT_FALSE(out.empty());
    EXPECT_LT(out.size(), img->jpegData(1.0).size());
    EXPECT_TRUE(pf::UIImage::imageWithData(out));
}

TEST(TDXHeadPicture, TheThumbnailIsARound120PointPng) {
    auto img = noise(300, 200);
    for (const auto& png :
         {TDXHeadPicture::circleThumbPng(*img), TDXHeadPicture::roundedThumbPng(*img)}) {
        ASSERT_GT(png.size(), 8u);
        EXPECT_EQ(png[1], 'P');
        auto back = pf::UIImage::imageWithData(png);
        ASSERT_TRUE(back);
        EXPECT_NEAR(back->size().width * back->scale(), back->size().height * back->scale(), 1);
    }
}

}  // namespace
