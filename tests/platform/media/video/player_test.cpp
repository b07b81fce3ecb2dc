#include <gtest/gtest.h>

#include "platform/base/notification.h"
#include "platform/dispatch/dispatch.h"
#include "platform/media/video/AVPlayer.h"
#include "tests/platform/media/video/film_fixture.h"

namespace pf {
namespace {

using namespace std::chrono_literals;

// Ten frames at ten per second, each a grey that tells its index.
class AVPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::writeFilm(path, 32, 16, 10, 10, test::paintGrey));
        endToken = NotificationCenter::defaultCenter().addObserver(
            AVPlayerItemDidPlayToEndTimeNotification, nullptr, [this](const Notification& n) {
                if (n.sender == player.get()) ++endNotes;
            });
        player = AVPlayer::playerWithPath(path);
        ASSERT_EQ(player->status(), AVPlayerStatus::ReadyToPlay) << player->error();
    }
    void TearDown() override { NotificationCenter::defaultCenter().removeObserver(endToken); }

    int shownIndex() const {
        auto image = player->currentImage();
        return image ? test::indexOfGrey(image->pixelColor(8, 8)) : -1;
    }

    ManualClock clock;
    test::ScratchFolder dir;
    std::string path = dir.file("grey.mp4");
    std::shared_ptr<AVPlayer> player;
    ObserverToken endToken = 0;
    int endNotes = 0;
};

TEST_F(AVPlayerTest, ShowsEachPictureWhenTheClockReachesIt) {
    EXPECT_EQ(shownIndex(), 0);  // the poster before playing
    EXPECT_NEAR(player->duration(), 1.0, 0.01);
    player->play();
    clock.advance(350ms);
    EXPECT_EQ(shownIndex(), 3);
    EXPECT_NEAR(player->currentTime(), 0.35, 1e-6);

    player->pause();
    clock.advance(2s);
    EXPECT_EQ(shownIndex(), 3);
    EXPECT_NEAR(player->currentTime(), 0.35, 1e-6);

    player->play();
    clock.advance(300ms);
    EXPECT_EQ(shownIndex(), 6);
    EXPECT_EQ(endNotes, 0);
    clock.advance(350ms);
    EXPECT_EQ(shownIndex(), 9);
    EXPECT_EQ(endNotes, 1);
    EXPECT_FALSE(player->isPlaying());
    clock.advance(5s);
    EXPECT_EQ(endNotes, 1);
    player->play();  // at the end nothing starts again by itself
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(AVPlayerTest, LoopsBySeekingToZeroAtTheEnd) {
    int ends = 0;
    player->onPlayedToEnd = [this, &ends] {
        ++ends;
        player->seekToZero();
        player->play();
    };
    player->setVolume(0);
    player->play();
    clock.advance(1s);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(shownIndex(), 0);
    EXPECT_TRUE(player->isPlaying());
    clock.advance(1250ms);
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(shownIndex(), 2);
    EXPECT_EQ(endNotes, 2);
    EXPECT_EQ(player->volume(), 0);
}

TEST_F(AVPlayerTest, TheLayerRedrawsOnEachPictureAndStretchesToFill) {
    auto layer = AVPlayerLayer::playerLayerWithPlayer(player);
    layer->videoGravity = AVLayerVideoGravity::Resize;
    int redraws = 0;
    layer->setOwnerInvalidate([&] { ++redraws; });
    player->play();
    clock.advance(250ms);
    EXPECT_EQ(redraws, 2);

    UIGraphicsImageContext ctx(CGSize{40, 60}, true, 1);
    layer->drawInContext(ctx.context(), CGRect(0, 0, 40, 60), 0, 1);
    auto drawn = ctx.image();
    for (CGPoint p : {CGPoint{1, 1}, CGPoint{38, 58}, CGPoint{20, 30}})
        EXPECT_EQ(test::indexOfGrey(drawn->pixelColor(int(p.x), int(p.y))), 2);

    // A 32x16 picture in a 100x100 layer under each gravity.
    const CGRect bounds(0, 0, 100, 100);
    layer->videoGravity = AVLayerVideoGravity::ResizeAspect;
    EXPECT_EQ(layer->videoRectInBounds(bounds), CGRect(0, 25, 100, 50));
    layer->videoGravity = AVLayerVideoGravity::ResizeAspectFill;
    EXPECT_EQ(layer->videoRectInBounds(bounds), CGRect(-50, 0, 200, 100));

    layer.reset();  // a layer gone stops listening
    clock.advance(250ms);
}

}  // namespace
}  // namespace pf

namespace pf {
namespace {

TEST_F(AVPlayerTest, SeeksForwardAndBackShowingThePictureDueThen) {
    player->seekToTime(0.55);
    EXPECT_EQ(shownIndex(), 5);
    EXPECT_NEAR(player->currentTime(), 0.55, 1e-9);
    player->seekToTime(0.25);
    EXPECT_EQ(shownIndex(), 2);
    player->play();
    player->seekToTime(0.8);
    EXPECT_TRUE(player->isPlaying());
    clock.advance(std::chrono::milliseconds(110));
    EXPECT_EQ(shownIndex(), 9);
    player->seekToTime(50);
    EXPECT_NEAR(player->currentTime(), player->duration(), 1e-9);
}

}  // namespace
}  // namespace pf
