// The segmented recorder on the scripted camera: holds become numbered segments, the next step
// joins them in numeric order once each has ended, the preview's send reaches the opener once,
// the automatic stop at 30,200 ms, deleting the newest segment, and leaving.
#include "client/media/video/TDXVCTakeVideo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "client/foundation/TDXThemeConfig.h"
#include "client/media/library/TDXPhotoPickerManager.h"
#include "client/media/video/TDXVCPreviewVideo.h"
#include "client/media/video/TDXVideoProgressView.h"
#include "client/shell/TDXNavigationController.h"
#include "platform/base/files.h"
#include "platform/media/video/AVAsset.h"
#include "platform/media/video/av_internal.h"
#include "tests/client/media/video/VideoFixture.h"

namespace fs = std::filesystem;
using namespace pf;

namespace {

struct Sent {
    int calls = 0;
    std::string path;
    std::shared_ptr<UIImage> thumb;
    double duration = 0;
    uint64_t size = 0;
};

class TakeVideoTest : public VideoTest {
protected:
    void open() {
        root_ = std::make_shared<UIViewController>();
        driver->showRoot(root_);
        take = std::make_shared<TDXVCTakeVideo>();
        take->videoPath = root + "/video";
        fs::create_directories(take->videoPath);
        std::ofstream(take->videoPath + "/7.mp4") << "left by an earlier visit";
        take->block = [this](const std::string& path, std::shared_ptr<UIImage> thumb,
                             double duration, uint64_t size) {
            ++sent.calls;
            sent.path = path;
            sent.thumb = thumb;
            sent.duration = duration;
            sent.size = size;
        };
        nav = std::make_shared<TDXNavigationController>(take);
        root_->presentViewController(nav, false);
        driver->settle();
    }
    // One hold of the record button lasting `seconds`.
    void hold(double seconds) {
        take->recordClickDown();
        take->recordClickBegan();
        driver->advance(seconds);
        take->recordClickEnded();
    }
    TDXVCPreviewVideo* preview() const {
        return dynamic_cast<TDXVCPreviewVideo*>(nav->topViewController().get());
    }
    // The grey index of each picture of a film.
    static std::vector<int> greys(const std::string& path) {
        std::vector<int> out;
        av::VideoReader reader;
        std::string error;
        if (!reader.open(path, error)) return out;
        av::SwsPtr cache;
        while (AVFrame* f = reader.next())
            if (auto image = av::imageFromFrame(f, 0, cache))
                out.push_back(test::indexOfGrey(image->pixelColor(4, 4)));
        return out;
    }

    std::shared_ptr<UIViewController> root_;
    std::shared_ptr<TDXVCTakeVideo> take;
    std::shared_ptr<TDXNavigationController> nav;
    Sent sent;
};

TEST_F(TakeVideoTest, SegmentsJoinInNumericOrderAfterEachEndedAndSendReachesTheOpenerOnce) {
    open();
    EXPECT_FALSE(fs::exists(take->videoPath + "/7.mp4")) << "every visit starts empty";
    EXPECT_EQ(take->lblHint()->attributedText()->string(), "按住按钮，开始拍摄");
    // The first touch-down finds nothing to join.
    take->recordClickDown();
    driver->runUntilIdle();
    EXPECT_FALSE(take->isMerging());

    hold(1.0);
    EXPECT_EQ(take->lblHint()->attributedText()->string(), "换个场景，按住继续拍摄");
    hold(0.6);
    // Next at once: the second segment has not reported its end yet, so the join waits.
    take->nextStepClick();
    EXPECT_FALSE(take->isMerging());
    EXPECT_GT(take->pendingSegments(), 0);
    ASSERT_TRUE(waitFor([&] { return preview() != nullptr; }));
    EXPECT_EQ(take->timesArray().size(), 2u);
    EXPECT_TRUE(fs::exists(take->segmentPath(0)));
    EXPECT_TRUE(fs::exists(take->segmentPath(1)));

    // The joined film holds segment 0's pictures before segment 1's.
    const std::string merged = take->videoPath + "/" + TDXVCTakeVideo::kMergeName;
    auto g = greys(merged);
    ASSERT_GE(g.size(), 6u);
    const auto first0 = greys(take->segmentPath(0)).front();
    const auto first1 = greys(take->segmentPath(1)).front();
    EXPECT_EQ(g.front(), first0);
    EXPECT_NE(std::find(g.begin(), g.end(), first1), g.end());
    EXPECT_FALSE(fs::exists(take->videoPath + "/joined.tmp.mp4"));
    EXPECT_FALSE(TDXPhotoPickerManager::shareManager().imgV()) << "no loading view stays";

    driver->settle();
    auto* p = preview();
    EXPECT_EQ(p->videoPath, merged);
    p->btnSend()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    p->btnSend()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    driver->settle();
    EXPECT_EQ(sent.calls, 1);
    EXPECT_EQ(sent.path, merged);
    EXPECT_EQ(sent.size, uint64_t(*fileSize(merged)));
    EXPECT_NEAR(sent.duration, 1.6, 0.5);
    EXPECT_TRUE(sent.thumb);
    EXPECT_FALSE(root_->presentedViewController()) << "sending closes the whole stack";
}

TEST_F(TakeVideoTest, OneSegmentIsCompressedUnderTheSpinnerThatThenGoes) {
    open();
    hold(0.8);
    driver->runUntilIdle();
    take->nextStepClick();
    ASSERT_TRUE(waitFor([&] { return preview() != nullptr; }));
    driver->advance(1);
    EXPECT_FALSE(TDXHUD::isVisible()) << "no spinner stays";
    EXPECT_TRUE(take->thumbImage());
    EXPECT_TRUE(fs::exists(take->videoPath + "/merge.mp4"));

    // Back from the preview and next again: joined afresh, never into itself.
    nav->popViewController(false);
    driver->settle();
    take->nextStepClick();
    ASSERT_TRUE(waitFor([&] { return preview() != nullptr; }));
    driver->settle();
}

TEST_F(TakeVideoTest, AShortHoldClosesLaterAndTheNewestSegmentIsDeletedWithTwoPresses) {
    open();
    take->recordClickDown();
    take->recordClickBegan();
    driver->advance(0.35);
    take->recordClickEnded();
    EXPECT_TRUE(take->timesArray().empty()) << "closed 0.2 s after a short release";
    driver->advance(0.25);
    ASSERT_EQ(take->durationArray().size(), 1u);
    EXPECT_EQ(take->durationArray()[0], 350);
    ASSERT_TRUE(waitFor([&] { return take->pendingSegments() == 0; }));

    hold(0.5);
    ASSERT_TRUE(waitFor([&] { return take->pendingSegments() == 0; }));
    ASSERT_TRUE(fs::exists(take->segmentPath(1)));
    take->deleteClick();
    EXPECT_TRUE(take->isDeletable());
    take->recordClickDown();  // a touch-down cancels the mark
    EXPECT_FALSE(take->isDeletable());
    EXPECT_EQ(take->timesArray().size(), 2u);
    take->deleteClick();
    take->deleteClick();
    EXPECT_EQ(take->timesArray().size(), 1u);
    EXPECT_FALSE(fs::exists(take->segmentPath(1)));
    EXPECT_TRUE(fs::exists(take->segmentPath(0)));
    take->deleteClick();
    take->deleteClick();
    EXPECT_TRUE(take->timesArray().empty());
    EXPECT_EQ(take->progressViewIndictor()->location(), 0);
    EXPECT_FALSE(fs::exists(take->segmentPath(0)));
    take->deleteClick();
    take->deleteClick();  // nothing left: nothing removed
    EXPECT_TRUE(take->durationArray().empty());
}

TEST_F(TakeVideoTest, RecordingStopsByItselfAt30200MsAndGoesOnToThePreview) {
    open();
    const int32_t W = 375;
    take->recordClickDown();
    take->recordClickBegan();
    driver->advance(30.1);
    EXPECT_TRUE(take->timesArray().empty()) << "30,199 ms still records";
    driver->advance(0.15);
    ASSERT_EQ(take->timesArray().size(), 1u);
    EXPECT_EQ(take->timesArray()[0], W);
    EXPECT_GE(take->durationArray()[0], TDXVCTakeVideo::kMaxTotalMs);
    // The release that follows adds nothing.
    take->recordClickEnded();
    driver->advance(0.3);
    EXPECT_EQ(take->timesArray().size(), 1u);
    ASSERT_TRUE(waitFor([&] { return preview() != nullptr; }));
    EXPECT_NEAR(AVURLAsset::assetWithPath(take->videoPath + "/merge.mp4")->duration(), 30.2, 0.6);
    driver->settle();
}

TEST_F(TakeVideoTest, LeavingWithSegmentsAsksFirstAndCancelKeepsEverything) {
    open();
    take->dismissClick();
    driver->settle();
    EXPECT_FALSE(root_->presentedViewController()) << "nothing recorded: leaves at once";

    open();
    hold(0.6);
    ASSERT_TRUE(waitFor([&] { return take->pendingSegments() == 0; }));
    take->dismissClick();
    driver->settle();
    auto* cancel = driver->findByText("取消");
    ASSERT_TRUE(cancel);
    driver->tap(cancel);
    driver->settle();
    EXPECT_TRUE(root_->presentedViewController());
    EXPECT_TRUE(fs::exists(take->segmentPath(0)));
    take->dismissClick();
    driver->settle();
    driver->tap(driver->findByText("确定"));
    driver->settle();
    EXPECT_FALSE(root_->presentedViewController());
    EXPECT_TRUE(take->hadCleaned());
    EXPECT_EQ(sent.calls, 0);
}

TEST_F(TakeVideoTest, TheScreensAsShown) {
    open();
    hold(1.0);
    EXPECT_TRUE(take->picture()->image()) << "the picture area shows what the camera films";
    hold(0.7);
    ASSERT_TRUE(waitFor([&] { return take->pendingSegments() == 0; }));
    take->deleteClick();
    driver->settle();
    driver->snapshot((fs::temp_directory_path() / "med_take_video.png").string());
    take->recordClickDown();
    take->nextStepClick();
    ASSERT_TRUE(waitFor([&] { return preview() != nullptr; }));
    driver->settle();
    driver->snapshot((fs::temp_directory_path() / "med_preview_video.png").string());
}

}  // namespace
