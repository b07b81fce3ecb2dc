#include "platform/media/audio/audio_recorder.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/base/files.h"
#include "platform/media/audio/amr.h"
#include "platform/media/audio/wav.h"
#include "tests/platform/media/audio/audio_fixture.h"

namespace {

using namespace std::chrono_literals;

class AudioRecorderTest : public AudioTest {
protected:
    std::shared_ptr<pf::AudioRecorder> make(const std::string& name) {
        std::string error;
        auto r = pf::AudioRecorder::withPath(dir / name, {}, &error);
        EXPECT_TRUE(r) << error;
        return r;
    }
};

TEST_F(AudioRecorderTest, RecordingOnTheClockRoundTripsThroughAmr) {
    allowRecording();
    pf::VirtualMicrophone::setTone(440, 0.5);
    auto recorder = make("voice.wav");
    ASSERT_TRUE(recorder->prepareToRecord());
    ASSERT_TRUE(recorder->record()) << recorder->lastError();
    recorder->setMeteringEnabled(true);
    clock.advance(1300ms);
    EXPECT_DOUBLE_EQ(recorder->currentTime(), 1.3);
    recorder->updateMeters();
    EXPECT_NEAR(recorder->peakPowerForChannel(0), -6.02, 0.1);     // half of full scale
    EXPECT_NEAR(recorder->averagePowerForChannel(0), -9.03, 0.2);  // a sine's RMS is 3 dB lower
    clock.advance(700ms);
    recorder->stop();
    EXPECT_FALSE(recorder->isRecording());
    clock.advance(1s);  // nothing is heard once stopped
    EXPECT_DOUBLE_EQ(recorder->currentTime(), 2.0);

    std::string error;
    auto wav = pf::readWavFile(recorder->path(), &error);
    ASSERT_TRUE(wav) << error;
    EXPECT_EQ(wav->sampleRate, 8000u);
    EXPECT_DOUBLE_EQ(wav->duration(), 2.0);

    const std::string amr = pf::encodeAmr(wav->samples);
    ASSERT_TRUE(pf::writeFileAtomic(dir / "voice.amr", amr));
    pf::PcmAudio back;
    ASSERT_TRUE(pf::decodeAmr(bytesOf(*pf::readFile(dir / "voice.amr")), back.samples, &error))
        << error;
    ASSERT_TRUE(pf::writeWavFile(dir / "back.wav", back));
    auto played = pf::readWavFile(dir / "back.wav", &error);
    ASSERT_TRUE(played) << error;
    EXPECT_DOUBLE_EQ(played->duration(), 2.0);
    EXPECT_NEAR(rms(played->samples) / rms(wav->samples), 1.0, 0.25);
}

TEST_F(AudioRecorderTest, MicrophonePlaysAFixtureThenSilenceAndPauseHoldsTime) {
    allowRecording();
    pf::PcmAudio fixture{8000, tone(0.5, 300, 0.25)};
    ASSERT_TRUE(pf::writeWavFile(dir / "fixture.wav", fixture));
    ASSERT_TRUE(pf::VirtualMicrophone::setWavFile(dir / "fixture.wav", nullptr));

    auto recorder = make("take.wav");
    recorder->setMeteringEnabled(true);
    ASSERT_TRUE(recorder->record());
    clock.advance(200ms);
    recorder->pause();
    clock.advance(5s);
    EXPECT_DOUBLE_EQ(recorder->currentTime(), 0.2);
    ASSERT_TRUE(recorder->record());
    clock.advance(800ms);
    recorder->updateMeters();
    recorder->stop();

    auto wav = pf::readWavFile(recorder->path(), nullptr);
    ASSERT_TRUE(wav);
    ASSERT_EQ(wav->samples.size(), 8000u);
    // Each start hears the fixture from its beginning; after its end, silence.
    EXPECT_EQ(std::vector<int16_t>(wav->samples.begin(), wav->samples.begin() + 1600),
              std::vector<int16_t>(fixture.samples.begin(), fixture.samples.begin() + 1600));
    EXPECT_EQ(rms(std::span(wav->samples).subspan(1600 + 4000)), 0);
    EXPECT_GT(recorder->peakPowerForChannel(0), -13);

    EXPECT_TRUE(recorder->deleteRecording());
    EXPECT_FALSE(pf::fileExists(recorder->path()));
}

TEST_F(AudioRecorderTest, SilenceMetersAtTheFloor) {
    allowRecording();
    auto recorder = make("quiet.wav");
    recorder->setMeteringEnabled(true);
    ASSERT_TRUE(recorder->record());
    clock.advance(300ms);
    recorder->updateMeters();
    EXPECT_EQ(recorder->peakPowerForChannel(0), -160);
    EXPECT_EQ(recorder->averagePowerForChannel(0), -160);
}

TEST_F(AudioRecorderTest, RefusesWithoutPermissionOrARecordingCategory) {
    auto& session = pf::AudioSession::sharedInstance();
    auto recorder = make("no.wav");
    EXPECT_FALSE(recorder->record());  // not asked yet
    session.setRecordPermission(pf::AudioSession::RecordPermission::Denied);
    EXPECT_FALSE(recorder->record());
    session.setRecordPermission(pf::AudioSession::RecordPermission::Granted);
    session.setCategory(pf::AudioSession::Category::Playback);
    EXPECT_FALSE(recorder->record());
    EXPECT_FALSE(recorder->lastError().empty());
    EXPECT_FALSE(recorder->isRecording());

    std::string error;
    EXPECT_FALSE(pf::AudioRecorder::withPath(dir / "x.wav", {8000, 1, 24}, &error));
    EXPECT_FALSE(pf::AudioRecorder::withPath("", {}, &error));
    session.setCategory(pf::AudioSession::Category::Record);
    auto nowhere = pf::AudioRecorder::withPath(dir / "missing/folder.wav", {});
    EXPECT_FALSE(nowhere->record());
}

TEST_F(AudioRecorderTest, DeviceIsVirtualUnderTheClockOrWithoutASoundServer) {
    EXPECT_EQ(pf::currentAudioBackend(), pf::AudioBackend::Virtual);
    const char* old = std::getenv("PULSE_SERVER");
    const std::string saved = old ? old : "";
    ::setenv("PULSE_SERVER", ("unix:" + (dir / "no-server")).c_str(), 1);
    EXPECT_FALSE(pf::pulseAudioAvailable());
    if (old)
        ::setenv("PULSE_SERVER", saved.c_str(), 1);
    else
        ::unsetenv("PULSE_SERVER");
}

}  // namespace
