#include "platform/media/audio/audio_player.h"

#include <gtest/gtest.h>

#include "platform/base/files.h"
#include "tests/platform/media/audio/audio_fixture.h"

namespace {

using namespace std::chrono_literals;

struct Events : pf::AudioPlayerDelegate {
    std::vector<std::string> seen;
    void audioPlayerDidFinishPlaying(pf::AudioPlayer&, bool ok) override {
        seen.push_back(ok ? "finished" : "finished badly");
    }
    void audioPlayerDecodeErrorDidOccur(pf::AudioPlayer&, const std::string& error) override {
        seen.push_back("error: " + error);
    }
};

class AudioPlayerTest : public AudioTest {
protected:
    std::shared_ptr<pf::AudioPlayer> open(const std::string& path) {
        std::string error;
        auto p = pf::AudioPlayer::withContentsOfFile(path, &error);
        EXPECT_TRUE(p) << error;
        if (p) p->setDelegate(events);
        return p;
    }
    std::string wavFile(const std::string& name, double seconds, double amplitude = 0.5) {
        EXPECT_TRUE(pf::writeWavFile(dir / name, {8000, tone(seconds, 440, amplitude)}));
        return dir / name;
    }
    std::shared_ptr<Events> events = std::make_shared<Events>();
};

TEST_F(AudioPlayerTest, PlaysToTheEndWhenTheClockSays) {
    auto player = open(wavFile("a.wav", 1.0));
    ASSERT_TRUE(player);
    EXPECT_DOUBLE_EQ(player->duration(), 1.0);
    ASSERT_TRUE(player->play());
    EXPECT_TRUE(player->isPlaying());
    clock.advance(980ms);
    EXPECT_TRUE(events->seen.empty());
    EXPECT_DOUBLE_EQ(player->currentTime(), 0.98);
    clock.advance(20ms);
    EXPECT_EQ(events->seen, std::vector<std::string>{"finished"});
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(pf::VirtualSpeaker::framesPlayed(), 8000u);
    EXPECT_NEAR(pf::VirtualSpeaker::peak(), 16384, 2);

    // Played out, it starts again from the beginning.
    ASSERT_TRUE(player->play());
    EXPECT_DOUBLE_EQ(player->currentTime(), 0);
}

TEST_F(AudioPlayerTest, PauseHoldsThePlaceAndStopTellsNobody) {
    auto player = open(wavFile("a.wav", 1.0));
    player->play();
    clock.advance(400ms);
    player->pause();
    clock.advance(10s);
    EXPECT_DOUBLE_EQ(player->currentTime(), 0.4);
    player->play();
    clock.advance(300ms);
    player->stop();
    clock.advance(10s);
    EXPECT_DOUBLE_EQ(player->currentTime(), 0.7);
    EXPECT_TRUE(events->seen.empty());
    EXPECT_EQ(pf::VirtualSpeaker::framesPlayed(), 5600u);
}

TEST_F(AudioPlayerTest, VolumeScalesWhatIsPlayedAndRouteIsTheSessions) {
    pf::AudioSession::sharedInstance().setCategory(pf::AudioSession::Category::PlayAndRecord);
    auto player = open(wavFile("a.wav", 0.2));
    player->setVolume(0.25f);
    player->play();
    clock.advance(1s);
    EXPECT_NEAR(pf::VirtualSpeaker::peak(), 4096, 2);
    EXPECT_EQ(pf::VirtualSpeaker::lastRoute(), pf::AudioSession::Route::Receiver);
    player->setVolume(7);
    EXPECT_EQ(player->volume(), 1.0f);
}

TEST_F(AudioPlayerTest, PlaysAmrFiles) {
    ASSERT_TRUE(pf::writeFileAtomic(dir / "v.amr", pf::encodeAmr(tone(0.6, 300, 0.3))));
    auto player = open(dir / "v.amr");
    ASSERT_TRUE(player);
    EXPECT_DOUBLE_EQ(player->duration(), 0.6);
    player->play();
    clock.advance(600ms);
    EXPECT_EQ(events->seen, std::vector<std::string>{"finished"});
    EXPECT_GT(pf::VirtualSpeaker::peak(), 3000);
}

TEST_F(AudioPlayerTest, DecodeErrorEndsPlaybackWithAnError) {
    // Half a second of good frames, then a frame of no known type.
    std::string amr = pf::encodeAmr(tone(0.5, 300, 0.3));
    amr += std::string(1, char(12 << 3)) + std::string(40, '\x55');
    ASSERT_TRUE(pf::writeFileAtomic(dir / "bad.amr", amr));
    // Samples declared beyond the end of the file.
    std::string wav = *pf::readFile(wavFile("cut.wav", 0.5));
    wav.resize(wav.size() - 2000);

    ASSERT_TRUE(pf::writeFileAtomic(dir / "cut.wav", wav));
    for (const char* name : {"bad.amr", "cut.wav"}) {
        SCOPED_TRACE(name);
        events->seen.clear();
        auto player = open(dir / name);
        ASSERT_TRUE(player);
        player->play();
        clock.advance(2s);
        ASSERT_EQ(events->seen.size(), 1u);
        EXPECT_EQ(events->seen[0].rfind("error: ", 0), 0u) << events->seen[0];
        EXPECT_FALSE(player->isPlaying());
        EXPECT_FALSE(player->lastError().empty());
    }
}

TEST_F(AudioPlayerTest, RefusesBadFiles) {
    ASSERT_TRUE(pf::writeFileAtomic(dir / "text.wav", "hello, this is not a sound"));
    ASSERT_TRUE(pf::writeFileAtomic(dir / "magic.amr", "#!AMR\n"));
    ASSERT_TRUE(pf::writeFileAtomic(dir / "junk.amr", "#!AMR\n\x50\x01\x02"));
    std::string empty = pf::wavHeader(8000, 1, 0);
    ASSERT_TRUE(pf::writeFileAtomic(dir / "empty.wav", empty));
    for (const char* name : {"missing.wav", "text.wav", "magic.amr", "junk.amr", "empty.wav"}) {
        std::string error;
        EXPECT_FALSE(pf::AudioPlayer::withContentsOfFile(dir / name, &error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
    EXPECT_FALSE(pf::AudioPlayer::withContentsOfFile(dir.path, nullptr));
}

TEST_F(AudioPlayerTest, ReleasedWhilePlayingTellsNothing) {
    auto player = open(wavFile("a.wav", 0.5));
    player->play();
    clock.advance(100ms);
    player.reset();
    clock.advance(2s);
    EXPECT_TRUE(events->seen.empty());
}

}  // namespace
