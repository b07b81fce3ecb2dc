#include "client/foundation/TDXImageThumb.h"

#include "tests/client/foundation/Fixture.h"

using ThumbTest = FoundationTest;

namespace {
std::shared_ptr<pf::UIImage> picture(double w, double h) {
    return pf::UIImage::imageWithColor(pf::UIColor::colorWithRGB255(22, 168, 239), {w, h});
}
}  // namespace

TEST_F(ThumbTest, KindsAndCrops) {
    struct Case {
        double w, h;
        uint8_t kind;
        int tw, th;
    } cases[] = {{400, 300, 7, 120, 120},
                 {400, 300, 3, 288, 216},
                 {100, 500, 1, 216, 216},
                 {1000, 100, 9, 200, 200},
                 {300, 300, 200, 216, 216}};
    for (auto& c : cases) {
        auto t = TDXImageThumb::getThumbImageByType(*picture(c.w, c.h), c.kind, true);
        ASSERT_TRUE(t) << int(c.kind);
        EXPECT_EQ(t->pixelWidth(), c.tw) << int(c.kind);
        EXPECT_EQ(t->pixelHeight(), c.th) << int(c.kind);
    }
    auto msg = TDXImageThumb::getThumbImageForMessage(*picture(100, 600));
    EXPECT_EQ(msg->pixelWidth(), 162);
    EXPECT_EQ(msg->pixelHeight(), 486) << "a tall long picture is cut at the long-picture length";
    auto other = TDXImageThumb::getThumbImageForOther(*picture(500, 300));
    EXPECT_EQ(other->pixelWidth(), 162);
    EXPECT_EQ(other->pixelHeight(), 162);
}

TEST_F(ThumbTest, StretchingAtScaleOneOrTheScreenScale) {
    TDXBundle::setMainScreenScale(3.0);
    auto flat = TDXImageThumb::scaleToSize(*picture(40, 10), {20, 20});
    auto sharp = TDXImageThumb::adaptToSize(*picture(40, 10), {20, 20});
    EXPECT_EQ(flat->pixelWidth(), 20);
    EXPECT_EQ(sharp->size(), (pf::CGSize{20, 20}));
    EXPECT_EQ(sharp->pixelWidth(), 60);
    EXPECT_EQ(sharp->pixelHeight(), 60);
}

TEST_F(ThumbTest, MediumAndRawDataStayWithinTheirLimits) {
    auto big = picture(3000, 2000);
    auto medium = TDXImageThumb::getMediumImage(*big);
    EXPECT_EQ(medium->pixelHeight(), 750);
    EXPECT_EQ(medium->pixelWidth(), 1125);
    auto data = TDXImageThumb::getMediumImageData(*big);
    EXPECT_FALSE(data.empty());
    EXPECT_LE(data.size(), 716800u);
    std::vector<uint8_t> jpeg;
    auto t = TDXImageThumb::getThumbImageBySize(*big, {120, 120}, false, 40, &jpeg);
    ASSERT_TRUE(t);
    EXPECT_LE(jpeg.size() / 1024, 40u);
}
