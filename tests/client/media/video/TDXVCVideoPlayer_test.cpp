// The shared player: shown over the window with its film, the end of the film, a tap closing
// it, the long-press sheet, saving, the time texts, and observers that follow the film shown.
#include "client/media/video/TDXVCVideoPlayer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "client/core/TDXEnginePort.h"
#include "client/media/library/TDXPhotoPickerManager.h"
#include "client/messages/model/TDXDataMedia.h"
#include "platform/media/video/AVPlayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "tests/client/media/video/VideoFixture.h"

namespace fs = std::filesystem;
using namespace pf;

namespace {

// The engine's video folder, under the test's root.
class VideoFolderEngine : public ScriptedEngine {
public:
    std::string folder;
    std::string EngineGetPath(int) override { return folder; }
};

class PlayerTest : public VideoTest {
protected:
    void SetUp() override {
        VideoTest::SetUp();
        auto e = std::make_shared<VideoFolderEngine>();
        e->folder = root + "/tidemar2.0/data/video";
        fs::create_directories(e->folder);
        TDXEngine::setPort(e);
        opener = std::make_shared<TDXViewController>();
        driver->showRoot(opener);
        library = std::make_shared<PHPhotoLibrary>(root + "/Pictures", root + "/Saved");
        library->setAuthorizationStatus(PHAuthorizationStatus::Authorized);
        TDXPhotoPickerManager::shareManager().setPhotoLibrary(library);
    }
    void TearDown() override {
        auto player = TDXVCVideoPlayer::sharePlayer();
        if (player->isShow()) player->dismiss();
        player->dimissCompleteBlock = nullptr;
        TDXPhotoPickerManager::shareManager().setPhotoLibrary(nullptr);
        VideoTest::TearDown();
    }
    // A video message whose full film (ten pictures at ten a second) is on the device.
    std::shared_ptr<TDXDataMsg> videoMsg(const std::string& md5) {
        auto msg = std::make_shared<TDXDataMsg>();
        auto media = TDXDataMedia::initWithMediaClass(TDXDataMedia::kVideo, 3);
        media->mediaMD5 = md5;
        msg->setMedia(media);
        auto file = msg->mediaRaw()->fileName();
        EXPECT_TRUE(file);
        EXPECT_TRUE(test::writeFilm(*file, 64, 48, 10, 10, test::paintGrey));
        return msg;
    }
    std::shared_ptr<TDXVCVideoPlayer> show(const std::shared_ptr<TDXDataMsg>& msg) {
        auto player = TDXVCVideoPlayer::sharePlayer();
        player->setMsg(msg);
        player->showInWindow(opener);
        driver->settle();
        return player;
    }
    std::shared_ptr<TDXViewController> opener;
    std::shared_ptr<PHPhotoLibrary> library;
};

TEST_F(PlayerTest, TimeTextsAndFileChecks) {
    const std::pair<double, const char*> cases[] = {
        {75.9, "01:15"}, {3725, "02:05"}, {std::nan(""), "00:00"}, {-3, "00:00"}};
    for (auto [t, text] : cases) EXPECT_EQ(TDXVCVideoPlayer::timeText(t), text);
    EXPECT_EQ(TDXVCVideoPlayer::getFileSize(root + "/missing.mp4"), TDXVCVideoPlayer::kUnknownSize);
    std::ofstream(root + "/notes.mp4") << "not a film";
    EXPECT_FALSE(TDXVCVideoPlayer::isVideo(root + "/notes.mp4"));
    auto msg = videoMsg(std::string(32, 'a'));
    EXPECT_TRUE(TDXVCVideoPlayer::isVideo(*msg->mediaRaw()->fileName()));
}

TEST_F(PlayerTest, PlaysOverTheWindowStopsAtTheEndAndATapCloses) {
    auto msg = videoMsg(std::string(32, 'b'));
    int closed = 0;
    auto player = TDXVCVideoPlayer::sharePlayer();
    player->dimissCompleteBlock = [&] { ++closed; };
    show(msg);
    ASSERT_TRUE(player->isShow());
    EXPECT_TRUE(player->isPlaying()) << "plays once the backdrop has faded in";
    EXPECT_EQ(player->observerCount(), 1u);
    EXPECT_EQ(player->bgView()->superview(), driver->window().get());

    // A second showing or message while shown changes nothing.
    auto other = videoMsg(std::string(32, 'c'));
    player->setMsg(other);
    player->showInWindow(opener);
    EXPECT_EQ(player->msg(), msg);

    driver->advance(1.0);
    player->updateProgressBar();
    EXPECT_EQ(player->lblTotalTime()->text(), "00:01");
    driver->advance(0.5);
    driver->settle();
    EXPECT_FALSE(player->isPlaying()) << "does not loop";
    EXPECT_EQ(player->lblCurTime()->text(), "00:00");
    EXPECT_EQ(player->slider()->value(), 0);
    EXPECT_GT(player->imgVCover()->alpha(), 0.99) << "the cover is back";

    // Play again, then a tap on the film closes at once, leaving no observer behind.
    player->play();
    EXPECT_TRUE(player->isPlaying());
    ASSERT_TRUE(driver->tap(player->movieView()));
    EXPECT_FALSE(player->isShow());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(player->observerCount(), 0u);
    EXPECT_EQ(player->moviePlayer(), nullptr);

    // Shown again with another film: it follows the new film only.
    show(other);
    EXPECT_EQ(player->observerCount(), 1u);
    EXPECT_EQ(player->msg(), other);
}

TEST_F(PlayerTest, ALongPressPausesAndOffersForwardSaveAndCancel) {
    auto player = show(videoMsg(std::string(32, 'd')));
    ASSERT_TRUE(driver->longPress(player->movieView(), 0.8));
    driver->settle();
    EXPECT_TRUE(player->isShow()) << "a long press does not close";
    EXPECT_FALSE(player->isPlaying());
    ASSERT_TRUE(driver->findByText("发送给好友"));
    ASSERT_TRUE(driver->findByText("保存到手机"));
    driver->snapshot((fs::temp_directory_path() / "med_video_player_sheet.png").string());
    driver->tap(driver->findByText("取消"));
    driver->settle();
    EXPECT_TRUE(player->isPlaying()) << "cancel resumes";

    ASSERT_TRUE(driver->longPress(player->movieView(), 0.8));
    driver->settle();
    driver->tap(driver->findByText("保存到手机"));
    driver->advance(0.3);
    EXPECT_EQ(hudText(), "已保存到本地");
    ASSERT_TRUE(fs::exists(root + "/Saved"));
    EXPECT_FALSE(fs::is_empty(root + "/Saved"));
    EXPECT_TRUE(player->isPlaying());
}

}  // namespace
