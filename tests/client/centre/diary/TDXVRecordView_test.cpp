// The voice-note panel and its round button: the tap state machine on the manual clock, the
// recording on the virtual microphone, its AMR media record and its playback.
#include "client/feeds/centre/TDXVRecordView.h"

#include <filesystem>
#include <string>

#include "client/widgets/TDXHUD.h"
#include "platform/base/approot.h"
#include "platform/device/device.h"
#include "platform/media/audio/amr.h"
#include "platform/media/audio/audio_device.h"
#include "tests/client/centre/diary/CentreFixture.h"

namespace {

namespace fs = std::filesystem;

class RecordViewTest : public CentreTest {
protected:
    void make() {
        const auto b = screen->view()->bounds();
        panel =
            TDXVRecordView::initWithFrame(pf::CGRect{0, b.size.height - 140, b.size.width, 140});
        screen->view()->addSubview(panel);
        driver->runUntilIdle();
    }
    // One touch on `view` as the panel sees it, without running the queues.
    void touch(pf::UIView* view) {
        pf::UITouch t;
        t.view = view->sharedView();
        panel->touchesBegan({&t}, nullptr);
    }
    void tapButton() {
        touch(panel->recordButton());
        driver->runUntilIdle();
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) driver->advance(0.1);
    }
    std::string count() const { return panel->labCount()->text(); }

    std::shared_ptr<TDXVRecordView> panel;
};

TEST_F(RecordViewTest, TheButtonShowsEachStateAndRestartsTheRingOnEveryPlayback) {
    auto button = TDXVRecordButton::initWithFrame(pf::CGRect{0, 0, 70, 70});
    screen->view()->addSubview(button);
    EXPECT_EQ(button->layerButtonBounds(), (pf::CGRect{0, 0, 62, 62}));

    struct Case {
        int32_t status;
        bool ring, pause;
        const char* key;
        double side, corner;
    };
    const Case cases[] = {
        {ERecord_Begin, false, false, "ERecord_Begin", 25, 5},
        {ERecord_End, false, true, "ERecord_End", 10, 5},
        {ERecord_Init, false, false, "ERecord_Init", 62, 31},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        button->layoutForRecordStatus(c.status);
        driver->advance(0.25);
        EXPECT_EQ(button->layerProgress().hidden, !c.ring);
        EXPECT_EQ(button->layerPause().hidden, !c.pause);
        EXPECT_FALSE(button->layerBorder().hidden);
        ASSERT_TRUE(button->layerButton().animationForKey(c.key));
        auto bounds = button->layerButton().presentationValue("bounds");
        ASSERT_TRUE(bounds);
        EXPECT_DOUBLE_EQ(bounds->rect().size.width, c.side);
        EXPECT_DOUBLE_EQ(button->layerButton().presentationValue("cornerRadius")->number(),
                         c.corner);
    }
    // The recording shape is drawn as a rounded square: its corner region is blue, where a disc
    // of the same width would leave it white.
    button->layoutForRecordStatus(ERecord_Begin);
    driver->advance(0.25);
    const pf::CGRect onScreen = driver->frameOnScreen(button.get());
    const pf::UIColor corner = driver->colorAt({onScreen.midX() + 10, onScreen.midY() + 10});
    EXPECT_GT(corner.blue, 0.8);
    EXPECT_LT(corner.red, 0.3);
    button->layoutForRecordStatus(ERecord_Init);
    driver->advance(0.25);

    // Out of range: nothing changes.
    button->layoutForRecordStatus(7);
    EXPECT_TRUE(button->layerProgress().hidden);

    // Playback of 5 s fills the ring clockwise from empty, every time.
    button->setRecordCount(5);
    button->layoutForRecordStatus(ERecord_Play);
    EXPECT_FALSE(button->layerProgress().hidden);
    EXPECT_TRUE(button->layerPause().hidden);
    driver->advance(2.5);
    EXPECT_NEAR(button->layerProgress().presentationValue("strokeEnd")->number(), 0.5, 1e-6);
    button->layoutForRecordStatus(ERecord_End);
    EXPECT_TRUE(button->layerProgress().hidden);
    EXPECT_FALSE(button->layerPause().hidden);
    button->layoutForRecordStatus(ERecord_Play);
    EXPECT_NEAR(button->layerProgress().presentationValue("strokeEnd")->number(), 0, 1e-6);
    driver->advance(5.1);
    EXPECT_NEAR(button->layerProgress().presentationValue("strokeEnd").value_or(1).number(), 1,
                1e-6);
}

TEST_F(RecordViewTest, OnlyTheRoundButtonCountsAndTheFirstTickComesAtOnce) {
    allowMicrophone();
    make();
    EXPECT_EQ(count(), "点击录音");
    EXPECT_TRUE(panel->btnDelete()->isHidden());
    EXPECT_TRUE(panel->imgVVol()->isHidden());
    touch(panel->labCount());
    touch(panel.get());
    EXPECT_EQ(panel->recordStatus, ERecord_Init);

    // Through the window, as a finger does.
    ASSERT_TRUE(driver->tap(panel->recordButton()));
    EXPECT_EQ(panel->recordStatus, ERecord_Begin);
    EXPECT_FLOAT_EQ(panel->timeCount, 0.1f);
    EXPECT_EQ(count(), "00:00");
    EXPECT_FALSE(panel->imgVVol()->isHidden());
    EXPECT_FALSE(panel->imgVVol1()->isHidden());
    EXPECT_TRUE(panel->btnDelete()->isHidden());
}

TEST_F(RecordViewTest, ARecordingOfNineTicksIsDiscardedAndOneOfTenKept) {
    allowMicrophone();
    make();
    struct Case {
        int ticks;
        int32_t status;
    };
    for (const Case c : {Case{8, ERecord_Init}, Case{9, ERecord_End}}) {
        SCOPED_TRACE(c.ticks);
        tapButton();  // the first tick comes with the tap
        ticks(c.ticks);
        tapButton();
        EXPECT_EQ(panel->recordStatus, c.status);
        EXPECT_EQ(panel->btnDelete()->isHidden(), c.status == ERecord_Init);
        EXPECT_EQ(panel->dataMedia() != nullptr, c.status == ERecord_End);
        if (c.status == ERecord_Init) {
            EXPECT_EQ(count(), "点击录音");
            EXPECT_TRUE(TDXHUD::isVisible());
        }
    }
    EXPECT_GT(panel->timeCount, 1.0f);
}

TEST_F(RecordViewTest, RecordingStopsByItselfAtSixtySecondsAndAfterwardsOnlyDeleteStartsAgain) {
    allowMicrophone();
    make();
    tapButton();
    ticks(602);
    EXPECT_EQ(panel->recordStatus, ERecord_Begin);
    ticks(1);  // the 604th tick, counting the one at the tap
    EXPECT_EQ(panel->recordStatus, ERecord_End);
    EXPECT_EQ(count(), "01:00");
    EXPECT_FALSE(panel->btnDelete()->isHidden());
    EXPECT_TRUE(panel->imgVVol()->isHidden());
    ticks(5);
    EXPECT_EQ(count(), "01:00");  // the counter stopped with it
    ASSERT_TRUE(panel->dataMedia());
    EXPECT_EQ(panel->lastDataMedia()->timeSpan, 60u);

    ASSERT_TRUE(driver->tap(panel->btnDelete()));
    EXPECT_EQ(panel->recordStatus, ERecord_Init);
    EXPECT_FALSE(panel->dataMedia());
    EXPECT_TRUE(panel->recordPath().empty());
}

TEST_F(RecordViewTest, ANoteIsRecordedAsAmrInAPrivateFolderAndPlayedBack) {
    // A "wav" in the app root's path must survive the conversion: only the extension changes.
    const std::string root = dir / "wav-root";
    pf::setAppRoot(root);
    allowMicrophone();
    make();
    tapButton();
    ticks(24);  // 2.5 s counted
    const std::string wav = panel->recordPath();
    ASSERT_FALSE(wav.empty());
    tapButton();
    ASSERT_EQ(panel->recordStatus, ERecord_End);

    // The folder is the panel's own, under the app root, readable by its owner only.
    const fs::path folder = fs::path(wav).parent_path();
    EXPECT_EQ(folder.string(), panel->recordFolder());
    EXPECT_EQ(folder.parent_path().string(), pf::clientFolder());
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(panel->audioPath(), fs::path(wav).replace_extension("amr").string());
    EXPECT_NE(panel->audioPath().find("wav-root"), std::string::npos);

    auto media = panel->dataMedia();
    ASSERT_TRUE(media);
    EXPECT_EQ(media->mediaClass(), TDXDataMedia::kVoice);
    EXPECT_EQ(media->mediaSubType, 8);
    ASSERT_TRUE(media->mediaData);
    EXPECT_EQ(media->dataSize, fs::file_size(panel->audioPath()));
    EXPECT_EQ(media->mediaMD5, TDXDataMedia::getMediaMD5(*media->mediaData));
    EXPECT_EQ(std::string(media->mediaData->begin(), media->mediaData->begin() + 6),
              std::string(pf::kAmrMagic));
    EXPECT_GE(pf::amrFrameCount(*media->mediaData), 120u);
    EXPECT_EQ(media->timeSpan, 2u);
    EXPECT_NE(panel->dataMedia(), media);  // rebuilt on every read

    // Playback: the ring runs for the whole seconds, the counter past the counted length.
    pf::VirtualSpeaker::reset();
    tapButton();
    EXPECT_EQ(panel->recordStatus, ERecord_Play);
    EXPECT_EQ(panel->recordButton()->recordCount(), 2);
    ASSERT_TRUE(panel->audioPlayer());
    EXPECT_TRUE(panel->audioPlayer()->isPlaying());
    ticks(20);
    EXPECT_EQ(panel->recordStatus, ERecord_Play);
    EXPECT_GT(pf::VirtualSpeaker::framesPlayed(), 8000u);
    EXPECT_GT(pf::VirtualSpeaker::peak(), 8000);
    ticks(5);
    EXPECT_EQ(panel->recordStatus, ERecord_End);
    EXPECT_EQ(count(), "00:02");  // the player's own length

    // A second note gets a name of its own.
    ASSERT_TRUE(driver->tap(panel->btnDelete()));
    EXPECT_FALSE(fs::exists(wav));
    tapButton();
    ticks(15);
    EXPECT_NE(panel->recordPath(), wav);
    tapButton();
    EXPECT_TRUE(panel->dataMedia());

    // The files go with the panel.
    const std::string kept = panel->recordFolder();
    panel->removeFromSuperview();
    panel.reset();
    EXPECT_FALSE(fs::exists(kept));
}

TEST_F(RecordViewTest, ARefusedMicrophoneOrAStopBeforeTheAnswerRecordsNothing) {
    make();
    // Refused: the panel goes back to its first state.
    pf::Device::setRequestAnswer(pf::PermissionKind::Microphone, false);
    tapButton();
    EXPECT_EQ(panel->recordStatus, ERecord_Init);
    EXPECT_EQ(count(), "点击录音");
    EXPECT_TRUE(panel->imgVVol()->isHidden());
    EXPECT_FALSE(panel->audioRecorder());
    ticks(5);
    EXPECT_EQ(count(), "点击录音");
    TDXHUD::dismiss();

    // Stopped before the answer came: the answer starts nothing.
    pf::Device::reset();
    allowMicrophone();
    touch(panel->recordButton());
    touch(panel->recordButton());
    driver->runUntilIdle();
    EXPECT_FALSE(panel->audioRecorder());
    EXPECT_TRUE(panel->recordPath().empty());
    EXPECT_FALSE(panel->dataMedia());
}

TEST_F(RecordViewTest, PlaybackWithoutAFileSaysSoAndStillEnds) {
    make();
    pf::AudioSession::sharedInstance().failNext(pf::AudioSession::Operation::SetCategory, "busy");
    allowMicrophone();
    tapButton();
    ticks(30);
    tapButton();
    EXPECT_EQ(panel->recordStatus, ERecord_End);
    EXPECT_FALSE(panel->dataMedia());
    tapButton();
    EXPECT_EQ(panel->recordStatus, ERecord_Play);
    EXPECT_FALSE(panel->audioPlayer());
    EXPECT_TRUE(TDXHUD::isVisible());
    ticks(32);
    EXPECT_EQ(panel->recordStatus, ERecord_End);
}

TEST_F(RecordViewTest, ThePanelRendersItsStates) {
    allowMicrophone();
    make();
    snapshot("centre_record_idle");
    tapButton();
    ticks(32);
    driver->settle();
    snapshot("centre_record_recording");
    tapButton();
    driver->settle();
    snapshot("centre_record_recorded");
    tapButton();
    driver->advance(1.5);
    snapshot("centre_record_playing");
}

}  // namespace
