// The shared voice player: the MD5-named cache, its states and notifications, the route by the
// proximity sensor, and every way a clip that cannot play ends in the error state.
#include "client/messages/input/VoicePlayer.h"

#include <gtest/gtest.h>

#include "client/foundation/TDXThemeConfig.h"
#include "client/messages/model/TDXDataMedia.h"
#include "platform/base/files.h"
#include "platform/media/audio/audio_device.h"
#include "platform/media/audio/audio_session.h"
#include "tests/client/messages/input/InputFixture.h"

namespace {

class VoicePlayerTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        token = pf::NotificationCenter::defaultCenter().addObserver(
            Notification_VoiceStatus_Changed, nullptr, [this](const pf::Notification& n) {
                auto* p = static_cast<const VoicePlayer*>(n.sender);
                seen.push_back(p->state());
            });
    }
    void TearDown() override {
        pf::NotificationCenter::defaultCenter().removeObserver(token);
        InputTest::TearDown();
    }
    std::shared_ptr<VoicePlayer> player() { return VoicePlayer::sharedInstance(); }
    std::string folder() { return TDXThemeConfig::path_TempAudioPlay(); }

    pf::ObserverToken token = 0;
    std::vector<int32_t> seen;
};

TEST_F(VoicePlayerTest, DecodesIntoTheMD5NamedCacheAndAnnouncesEverySecondUntilTheEnd) {
    auto msg = voiceMsg(amrClip(2.5));
    const std::string md5 = msg->media()->mediaMD5;
    player()->setDataMsg(msg);
    VoicePlayer::playAudio();
    EXPECT_EQ(player()->state(), VoicePlayer::kStatePlaying);
    EXPECT_TRUE(player()->isPlaying());
    EXPECT_TRUE(pf::fileExists(folder() + "/" + md5 + ".wav"));
    EXPECT_FALSE(pf::fileExists(folder() + "/" + md5 + ".temp"));
    EXPECT_EQ(seen, (std::vector<int32_t>{VoicePlayer::kStateReady}));  // the very first play

    seen.clear();
    driver->advance(2.1);
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 1}));
    driver->advance(1.0);
    EXPECT_FALSE(player()->isPlaying());
    // The end is announced twice: by the state change and once more.
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 1, 3, 3}));
    EXPECT_GT(pf::VirtualSpeaker::framesPlayed(), 19000u);

    // Played again from the cache, without touching the clip.
    auto cached = voiceMsg("", md5);
    cached->media()->mediaData.reset();
    player()->setDataMsg(cached);
    seen.clear();
    VoicePlayer::playAudio();
    EXPECT_EQ(player()->state(), VoicePlayer::kStatePlaying);
    EXPECT_TRUE(seen.empty());  // 3 -> 0 -> 1 announces nothing until the first second
}

TEST_F(VoicePlayerTest, PlayWhilePlayingEndsItAsFinishedAndStopEndsItAsStopped) {
    player()->setDataMsg(voiceMsg(amrClip(3)));
    VoicePlayer::playAudio();
    seen.clear();
    VoicePlayer::playAudio();
    EXPECT_FALSE(player()->isPlaying());
    EXPECT_EQ(seen, (std::vector<int32_t>{3, 3}));

    VoicePlayer::playAudio();
    seen.clear();
    VoicePlayer::stopPlay();
    EXPECT_EQ(player()->state(), VoicePlayer::kStateStopped);
    EXPECT_EQ(seen, (std::vector<int32_t>{2, 2}));
    seen.clear();
    VoicePlayer::stopPlay();  // idle: nothing
    driver->advance(2);
    EXPECT_TRUE(seen.empty());
}

TEST_F(VoicePlayerTest, AClipThatCannotPlayEndsInTheErrorStateNeverPlaying) {
    const std::string clip = amrClip(1);
    std::string damaged = clip.substr(0, 6) + std::string(clip.size() - 6, '\x7f');
    struct Case {
        const char* name;
        TDXMsg msg;
    } cases[] = {
        {"bytes that do not match the MD5", voiceMsg(clip, std::string(32, 'a'))},
        {"a name that is not an MD5", voiceMsg(clip, "../../escape")},
        {"no clip and no cache",
         [] {
             auto m = voiceMsg("x", std::string(32, 'b'));
             m->media()->mediaData.reset();
             return m;
         }()},
        {"a clip that does not decode", voiceMsg(damaged)},
        {"no message", nullptr},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        VoicePlayer::resetForTesting();
        seen.clear();
        player()->setDataMsg(c.msg);
        VoicePlayer::playAudio();
        driver->advance(1.5);
        EXPECT_EQ(player()->state(), VoicePlayer::kStateStopped);
        EXPECT_EQ(player()->errorKind(), 1);
        EXPECT_FALSE(player()->errorInfo().empty());
        EXPECT_FALSE(player()->isPlaying());
        EXPECT_EQ(std::count(seen.begin(), seen.end(), VoicePlayer::kStatePlaying), 0);
        EXPECT_FALSE(pf::ProximitySensor::sharedInstance().isMonitoringEnabled());
    }
    EXPECT_FALSE(pf::fileExists(dir / "escape.wav"));
    // Nothing unverified was left in the cache.
    EXPECT_FALSE(pf::fileExists(folder() + "/" + std::string(32, 'a') + ".wav"));

    // The same error text again announces nothing; a new one does, once.
    seen.clear();
    player()->setErrorInfo(player()->errorInfo());
    EXPECT_TRUE(seen.empty());
    player()->setErrorInfo("another");
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(VoicePlayerTest, RoutesToTheReceiverAtTheEarAndBackToTheSpeaker) {
    auto& session = pf::AudioSession::sharedInstance();
    auto& sensor = pf::ProximitySensor::sharedInstance();
    player()->setDataMsg(voiceMsg(amrClip(5)));
    VoicePlayer::playAudio();
    EXPECT_TRUE(sensor.isMonitoringEnabled());
    EXPECT_EQ(session.currentRoute(), pf::AudioSession::Route::Speaker);
    sensor.setNear(true);
    EXPECT_TRUE(player()->isProxi());
    EXPECT_EQ(session.currentRoute(), pf::AudioSession::Route::Receiver);
    sensor.setNear(false);
    EXPECT_FALSE(player()->isProxi());
    EXPECT_EQ(session.currentRoute(), pf::AudioSession::Route::Speaker);
    VoicePlayer::stopPlay();
    EXPECT_FALSE(sensor.isMonitoringEnabled());
}

}  // namespace
