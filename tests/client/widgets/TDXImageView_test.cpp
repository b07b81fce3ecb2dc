#include "client/widgets/TDXImageView.h"

#include "platform/graphics/image.h"
#include "platform/ui/CALayer.h"
#include "tests/client/widgets/WidgetsFixture.h"

using namespace pf;

namespace {

class FrameAnimationTest : public WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        showScreen();
    }
};

struct Recorder : TDXImageViewDelegate {
    std::vector<int64_t> shown;
    void imageViewDidChangeToIndex(TDXImageView&, int64_t i) override { shown.push_back(i); }
    void layerAnimateDidChangeToIndex(TDXImageView&, int64_t i) override { shown.push_back(i); }
};

TEST_F(FrameAnimationTest, FileModeLoopsThroughTheFramesWithTheirOwnDurations) {
    auto v = TDXImageView::initWithFrameFileNameConfig(
        {0, 0, 40, 40}, "ic_animate001",
        {{"ic_animate001001", 100}, {"ic_animate001002", 200}, {"ic_animate001003", 300}});
    screen->view()->addSubview(v);
    auto rec = std::make_shared<Recorder>();
    v->setDelegate(rec);
    EXPECT_NE(v->image(), nullptr) << "the still uses the frame's own name";
    v->setCallStop(false);
    advance(0.1);  // first tick: frame 1 (the still index)
    // Ticks at 0.1, 0.2 (after 100 ms), 0.4 (after 200 ms), 0.7 (after 300 ms), 0.8 ...
    advance(0.1);
    advance(0.2);
    advance(0.3);
    advance(0.1);
    EXPECT_EQ(rec->shown, (std::vector<int64_t>{1, 2, 3, 1, 2}));

    v->setCallStop(true);
    advance(0.1 + 0.2);
    size_t ticks = rec->shown.size();
    advance(2);
    EXPECT_EQ(rec->shown.size(), ticks) << "a stopped view ticks no more";
}

TEST_F(FrameAnimationTest, SettingTheSameStopValueSchedulesNothing) {
    auto v = TDXImageView::initWithFrameFileNameConfig({0, 0, 40, 40}, "ic_animate002", {});
    screen->view()->addSubview(v);
    auto rec = std::make_shared<Recorder>();
    v->setDelegate(rec);
    v->setCallStop(true);
    advance(1);
    EXPECT_TRUE(rec->shown.empty());
}

TEST_F(FrameAnimationTest, ARemovedViewStopsTickingAndWaitsForANewStart) {
    auto v = TDXImageView::initWithFrameFileNameConfig(
        {0, 0, 40, 40}, "ic_animate001", {{"ic_animate001001", 100}, {"ic_animate001002", 100}});
    screen->view()->addSubview(v);
    auto rec = std::make_shared<Recorder>();
    v->setDelegate(rec);
    v->setCallStop(false);
    advance(0.25);
    v->removeFromSuperview();
    advance(0.1);
    size_t ticks = rec->shown.size();
    screen->view()->addSubview(v);
    advance(1);
    EXPECT_EQ(rec->shown.size(), ticks);
    v->setCallStop(true);
    v->setCallStop(false);
    advance(0.3);
    EXPECT_GT(rec->shown.size(), ticks);
}

TEST_F(FrameAnimationTest, ADescriptionWithoutDurationsStillTicksAtATenth) {
    auto v =
        TDXImageView::initWithFrameFileNameConfig({0, 0, 40, 40}, "x", {{"x001", 0}, {"x002", -5}});
    screen->view()->addSubview(v);
    auto rec = std::make_shared<Recorder>();
    v->setDelegate(rec);
    v->setCallStop(false);
    advance(0.35);
    EXPECT_EQ(rec->shown.size(), 3u);
}

TEST_F(FrameAnimationTest, KeyModeClampsTheStillAndCyclesItsFrames) {
    std::vector<TDXImageView::Frame> frames;
    for (int i = 0; i < 4; ++i)
        frames.push_back({UIImage::imageWithColor(UIColor::colorWithWhite(i / 4.0), {4, 4}), 50});
    TDXImageView::animationImagesProvider() = [frames](const std::string& key) {
        return key == "wheel" ? frames : std::vector<TDXImageView::Frame>{};
    };
    auto v = TDXImageView::initWithFrameKey({0, 0, 40, 40}, "wheel");
    auto none = TDXImageView::initWithFrameKey({0, 0, 40, 40}, "missing");
    TDXImageView::animationImagesProvider() = nullptr;
    v->setStopIndex(9);
    EXPECT_EQ(v->stopIndex(), 3);
    EXPECT_EQ(v->frameLayer()->contents, frames[3].image);
    v->setStopIndex(-1);
    EXPECT_EQ(v->stopIndex(), 3);

    screen->view()->addSubview(v);
    auto rec = std::make_shared<Recorder>();
    v->setDelegate(rec);
    v->setCallStop(false);
    advance(0.1);
    advance(0.05);
    advance(0.05);
    EXPECT_EQ(rec->shown, (std::vector<int64_t>{3, 0, 1}));

    screen->view()->addSubview(none);
    none->setCallStop(false);
    advance(0.2);
    EXPECT_EQ(none->frameLayer()->contents, nullptr);
}

}  // namespace
