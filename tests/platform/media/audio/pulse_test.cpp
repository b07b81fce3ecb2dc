// The desktop path against a real PulseAudio server. It runs under with_sound_server.sh, which
// starts a private one; anywhere else it is skipped, since tests must not need a sound server.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/dispatch/dispatch.h"
#include "platform/media/audio/audio_player.h"
#include "platform/media/audio/audio_recorder.h"
#include "tests/platform/media/audio/audio_fixture.h"

namespace {

using namespace std::chrono_literals;

struct Finish : pf::AudioPlayerDelegate {
    bool done = false, ok = false;
    void audioPlayerDidFinishPlaying(pf::AudioPlayer&, bool successfully) override {
        done = true;
        ok = successfully;
    }
    void audioPlayerDecodeErrorDidOccur(pf::AudioPlayer&, const std::string&) override {
        done = true;
    }
};

TEST(PulseAudio, RecordsAndPlaysThroughTheServer) {
    if (!std::getenv("TIDEMAR_NEED_SOUND_SERVER")) GTEST_SKIP() << "no sound server of its own";
    ASSERT_EQ(pf::currentAudioBackend(), pf::AudioBackend::PulseAudio);
    TempDir dir;
    auto& session = pf::AudioSession::sharedInstance();
    session.reset();
    session.setRecordPermission(pf::AudioSession::RecordPermission::Granted);
    session.setCategory(pf::AudioSession::Category::PlayAndRecord);
    pf::VirtualSpeaker::reset();

    auto recorder = pf::AudioRecorder::withPath(dir / "r.wav", {});
    ASSERT_TRUE(recorder->record()) << recorder->lastError();
    EXPECT_TRUE(pf::RunLoop::main().runUntil([&] { return recorder->currentTime() >= 0.2; }, 10s));
    recorder->stop();
    auto wav = pf::readWavFile(recorder->path(), nullptr);
    ASSERT_TRUE(wav);
    EXPECT_GE(wav->duration(), 0.2);

    ASSERT_TRUE(pf::writeWavFile(dir / "p.wav", {8000, tone(0.2, 440, 0.3)}));
    auto player = pf::AudioPlayer::withContentsOfFile(dir / "p.wav");
    ASSERT_TRUE(player);
    auto finish = std::make_shared<Finish>();
    player->setDelegate(finish);
    ASSERT_TRUE(player->play()) << player->lastError();
    EXPECT_TRUE(pf::RunLoop::main().runUntil(finish->done, 10s));
    EXPECT_TRUE(finish->ok);
    EXPECT_DOUBLE_EQ(player->currentTime(), 0);  // rewound for the next play
    EXPECT_EQ(pf::VirtualSpeaker::framesPlayed(), 0u);
}

}  // namespace
