// A segmented video end to end: velto opens the recorder from a chat, films two segments on
// the scripted camera, previews the joined film and sends it; the video message reaches the
// local service, which keeps the film under its digest.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "client/media/video/TDXVCPreviewVideo.h"
#include "client/media/video/TDXVCTakeVideo.h"
#include "client/media/video/TDXVideoScreens.h"
#include "client/messages/model/TDXDataMedia.h"
#include "platform/base/files.h"
#include "platform/graphics/image.h"
#include "platform/media/video/CameraCapture.h"
#include "platform/media/video/CameraSource.h"
#include "platform/ui/UIControl.h"
#include "tests/platform/media/video/film_fixture.h"
#include "tests/support/msg_e2e_fixture.h"

namespace {

class RecordSendEndToEnd : public MsgEndToEnd {
protected:
    RecordSendEndToEnd() : MsgEndToEnd("tdx_media_record") {}

    void SetUp() override {
        MsgEndToEnd::SetUp();
        TDXVideoScreens::registerScreens();
        pf::CameraCapture::permission().setStatus(pf::AVAuthorizationStatus::Authorized);
        camera = std::make_shared<pf::ScriptedCameraSource>(
            [](int i) { return pf::test::paint(64, 48, i % 12, pf::test::paintGrey); }, 5);
        TDXVCTakeVideo::cameraSource() = [this] { return camera; };
    }
    void TearDown() override {
        TDXVCTakeVideo::cameraSource() = [] { return pf::CameraCapture::defaultSource(); };
        MsgEndToEnd::TearDown();
    }
    static std::array<uint8_t, 16> digestOf(const std::string& hex) {
        std::array<uint8_t, 16> d{};
        for (size_t i = 0; i < 16; ++i)
            d[i] = uint8_t(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
        return d;
    }
    std::shared_ptr<pf::ScriptedCameraSource> camera;
};

TEST_F(RecordSendEndToEnd, ARecordedVideoIsJoinedPreviewedAndSentIntoTheChat) {
    logInAndOpen();
    chat->openVideoRecorder();
    driver->settle();
    auto recorderNav =
        std::dynamic_pointer_cast<pf::UINavigationController>(chat->presentedPicker());
    ASSERT_TRUE(recorderNav);
    auto take = std::dynamic_pointer_cast<TDXVCTakeVideo>(recorderNav->topViewController());
    ASSERT_TRUE(take);

    for (double seconds : {1.2, 0.8}) {
        take->recordClickDown();
        take->recordClickBegan();
        driver->advance(seconds);
        take->recordClickEnded();
    }
    take->nextStepClick();
    auto preview = [&] {
        return dynamic_cast<TDXVCPreviewVideo*>(recorderNav->topViewController().get());
    };
    ASSERT_TRUE(pumpUntil([&] { return preview() != nullptr; }, 60000));
    driver->settle();
    const std::string merged = preview()->videoPath;
    auto film = pf::readFile(merged);
    ASSERT_TRUE(film);
    preview()->btnSend()->sendActionsForControlEvents(pf::UIControlEventTouchUpInside);

    auto videos = [&] { return shownOf(TDXDataMedia::kVideo); };
    ASSERT_TRUE(pumpUntil([&] { return videos().size() == 1 && videos()[0]->isSendSuccess(); }));
    driver->settle();
    EXPECT_FALSE(recorderNav->presentingViewController()) << "the recorder's stack has closed";
    auto video = videos()[0];
    EXPECT_TRUE(video->isSendBySelf());
    EXPECT_EQ(video->media()->timeSpan, 2u);
    EXPECT_EQ(video->media()->dataSize, film->size());
    const std::string md5 = video->media()->mediaMD5;
    EXPECT_EQ(md5, TDXDataMedia::getMediaMD5(std::span<const uint8_t>(
                       reinterpret_cast<const uint8_t*>(film->data()), film->size())));
    EXPECT_EQ(messages->Count(code, marlo), 1u);
    std::vector<uint8_t> stored;
    for (int part = 0; part < 3 && stored.empty(); ++part)
        messages->Part(digestOf(md5), part, stored);
    EXPECT_FALSE(stored.empty()) << "the service keeps the film";
    driver->snapshot(
        (std::filesystem::temp_directory_path() / "med_chat_recorded_video.png").string());
}

}  // namespace
