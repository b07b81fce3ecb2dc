// The inline video player of autoplay video cards: muted, stretched, looping only itself.
#include "client/messages/chat/TDXVCAVPlayer.h"

#include <cstdlib>
#include <filesystem>

#include "CellsFixture.h"
#include "client/messages/chat/TDXBoardMedia.h"
#include "platform/graphics/image.h"
#include "platform/media/video/Mp4Writer.h"

using namespace pf;

namespace {

class AVPlayerTest : public CellsTest {
protected:
    // A film of `frames` pictures at 10 per second.
    std::string film(const std::string& name, int frames) {
        const std::string path = root + "/" + name;
        Mp4Writer w;
        Mp4WriterOptions o;
        o.width = 64;
        o.height = 48;
        o.frameRate = 10;
        EXPECT_TRUE(w.open(path, o)) << w.error();
        for (int i = 0; i < frames; ++i)
            w.appendImage(
                *UIImage::imageWithColor(UIColor::colorWithRGB255(20 * i, 80, 120), {64, 48}));
        EXPECT_TRUE(w.finish()) << w.error();
        return path;
    }
};

}  // namespace

TEST_F(AVPlayerTest, PlaysMutedStretchedAndLoopsOnlyItsOwnFilm) {
    auto shortFilm = film("short.mp4", 5);
    auto longFilm = film("long.mp4", 40);
    auto a = std::make_shared<TDXVCAVPlayer>();
    a->setURL(shortFilm);
    auto b = std::make_shared<TDXVCAVPlayer>();
    b->setURL(longFilm);
    ASSERT_TRUE(a->player && b->player);
    EXPECT_EQ(a->player->volume(), 0);
    EXPECT_TRUE(a->player->isPlaying());
    EXPECT_EQ(a->playerView->playerLayer()->videoGravity, AVLayerVideoGravity::Resize);
    EXPECT_EQ(a->playerView->player(), a->player);

    driver->advance(0.3);
    b->player->pause();
    const double bPaused = b->player->currentTime();
    // The short film ends and starts again; the other film stays where it was paused.
    driver->advance(0.6);
    driver->runUntilIdle();
    EXPECT_TRUE(a->player->isPlaying());
    EXPECT_LT(a->player->currentTime(), 0.5);
    EXPECT_FALSE(b->player->isPlaying());
    EXPECT_DOUBLE_EQ(b->player->currentTime(), bPaused);
}

TEST_F(AVPlayerTest, ASecondFileKeepsThePlayerAndAnUnreadableOneShowsNothing) {
    auto p = std::make_shared<TDXVCAVPlayer>();
    p->setURL(film("one.mp4", 5));
    auto first = p->player;
    p->setURL(film("two.mp4", 8));
    EXPECT_EQ(p->player, first);
    EXPECT_TRUE(p->player->isPlaying());

    auto broken = std::make_shared<TDXVCAVPlayer>();
    broken->setURL(root + "/missing.mp4");
    EXPECT_FALSE(broken->player);
    EXPECT_TRUE(broken->view());
    broken->cleanSelf();
    broken->cleanSelf();
}

TEST_F(AVPlayerTest, AutoplayVideoCardPlaysInlineAndStopsWhenDisposed) {
    auto video = mediaMsg(kOther, TDXDataMedia::kVideo);
    video->media()->isVideoAV = true;
    video->media()->width = 120;
    video->media()->height = 90;
    video->media()->mediaMD5 = std::string(32, 'c');
    auto path = video->media()->fileName();
    ASSERT_TRUE(path);
    std::filesystem::create_directories(std::filesystem::path(*path).parent_path());
    std::filesystem::copy_file(film("av.mp4", 5), *path);
    auto row = showRow(video, peer());
    auto card = std::dynamic_pointer_cast<TDXBoardMedia>(row->vBoard());
    ASSERT_TRUE(card && card->avPlayer() && card->avPlayer()->player);
    EXPECT_TRUE(row->vBubble()->isHidden()) << "an inline video draws no bubble";
    auto player = card->avPlayer()->player;
    if (const char* dir = std::getenv("TIDEMAR_CELLS_PNG"))
        driver->snapshot(std::string(dir) + "/cells_inline_video.png");
    EXPECT_TRUE(player->isPlaying());
    row->update();  // the old card is disposed
    EXPECT_FALSE(player->isPlaying());
}
