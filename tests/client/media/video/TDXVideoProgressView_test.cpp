// The recording bar: growth, gaps, red marking, deletion and the full bar.
#include "client/media/video/TDXVideoProgressView.h"

#include <gtest/gtest.h>

#include "platform/graphics/image.h"
#include "platform/ui/UITestDriver.h"

using namespace pf;

namespace {

bool isBlue(const UIColor& c) {
    return c.blue > 0.85 && c.red < 0.3;
}
bool isWhite(const UIColor& c) {
    return c.red > 0.95 && c.green > 0.95 && c.blue > 0.95;
}
bool isRed(const UIColor& c) {
    return c.red > 0.95 && c.green < 0.05;
}

TEST(TDXVideoProgressView, SegmentsGrowCloseWithAGapAndTheNewestIsMarkedAndDeleted) {
    UITestDriver driver("375x667@2");
    auto bar = std::make_shared<TDXVideoProgressView>(CGRect(0, 0, 375, 9));
    // Nothing to mark before a segment: neither the image nor the end moves.
    bar->setRedLine();
    bar->deleteRedLine();
    bar->fillWithColor(UIColor(1, 0, 0, 1));
    EXPECT_FALSE(bar->image());
    EXPECT_EQ(bar->location(), 0);

    for (int i = 0; i < 10; ++i) bar->setTimes(1);
    bar->pause();
    for (int i = 0; i < 5; ++i) bar->setTimes(1);
    bar->pause();
    EXPECT_EQ(bar->linePointArray(), (std::vector<float>{10, 15}));
    auto px = [&](int x) { return bar->image()->pixelColor(x, 4); };
    EXPECT_TRUE(isBlue(px(0)));
    EXPECT_TRUE(isBlue(px(8)));
    EXPECT_FALSE(isBlue(px(9))) << "the gap closing the first segment";
    EXPECT_TRUE(isBlue(px(13)));

    bar->setRedLine();
    EXPECT_TRUE(isRed(px(10)));
    EXPECT_TRUE(isRed(px(13)));
    EXPECT_FALSE(isRed(px(14))) << "the newest gap stays white";
    EXPECT_TRUE(isBlue(px(8)));
    bar->setBlueLine();
    EXPECT_TRUE(isBlue(px(12)));

    bar->deleteRedLine();
    EXPECT_EQ(bar->location(), 10);
    EXPECT_EQ(bar->linePointArray(), (std::vector<float>{10}));
    EXPECT_FALSE(isBlue(px(12)));
    bar->setRedLine();
    EXPECT_TRUE(isRed(px(0)));
    EXPECT_TRUE(isRed(px(9))) << "the first segment's mark covers its own gap";
    bar->deleteRedLine();
    EXPECT_EQ(bar->location(), 0);
    EXPECT_TRUE(bar->linePointArray().empty());
    EXPECT_TRUE(isWhite(px(0)) || px(0).alpha < 0.01);

    // The full bar: its mark lies beyond the end, and it fills to the right edge.
    for (int i = 0; i < 20; ++i) bar->setTimes(1);
    bar->pause();
    for (int i = 0; i < 30; ++i) bar->setTimes(1);
    bar->setDone();
    bar->setTimes(1);
    bar->fillWithColor(TDXVideoProgressView::barBlue());
    EXPECT_EQ(bar->linePointArray().back(), 376);
    EXPECT_TRUE(isBlue(px(374)));
    EXPECT_FALSE(isBlue(px(19)));
}

}  // namespace
