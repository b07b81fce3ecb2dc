// The input bar end to end: velto types and sends a text, holds the speak button for five seconds
// on the virtual microphone and sends the voice message, the local service keeps it for marlo,
// the clip marlo would pull plays through the voice player, and a recording held past sixty
// seconds is stopped and sent by the clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>

#include "client/messages/chat/TDXVCChat.h"
#include "client/messages/input/TDXVChatInput.h"
#include "client/messages/input/TDXVoiceHud.h"
#include "client/messages/input/VoicePlayer.h"
#include "client/messages/model/TDXDataMedia.h"
#include "platform/device/device.h"
#include "platform/media/audio/amr.h"
#include "platform/media/audio/audio_device.h"
#include "platform/media/audio/audio_session.h"
#include "tests/support/msg_e2e_fixture.h"

namespace {

class InputEndToEnd : public MsgEndToEnd {
protected:
    InputEndToEnd() : MsgEndToEnd("tdx_input") {}

    void TearDown() override {
        VoicePlayer::resetForTesting();
        MsgEndToEnd::TearDown();
        pf::AudioSession::sharedInstance().reset();
        pf::VirtualMicrophone::setSilence();
        pf::VirtualSpeaker::reset();
    }
    std::vector<TDXMsg> voices() const { return shownOf(TDXDataMedia::kVoice); }
    static std::array<uint8_t, 16> digestOf(const std::string& hex) {
        std::array<uint8_t, 16> d{};
        for (size_t i = 0; i < 16; ++i)
            d[i] = uint8_t(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
        return d;
    }
};

TEST_F(InputEndToEnd, TypesRecordsSendsAndPlaysAVoiceMessage) {
    pf::Device::setRequestAnswer(pf::PermissionKind::Microphone, true);
    pf::AudioSession::sharedInstance().setRecordPermission(
        pf::AudioSession::RecordPermission::Granted);
    pf::VirtualMicrophone::setTone(440, 0.5);
    logInAndOpen();
    auto* bar = chat->chatInput();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->type(), 1);

    // A text, typed and sent with the return key.
    driver->typeText("hello marlo", bar->growingTextView()->internalTextView());
    driver->pressReturn();
    ASSERT_TRUE(
        pumpUntil([&] { return shown("hello marlo") && shown("hello marlo")->isSendSuccess(); }));
    EXPECT_EQ(bar->currentText(), "");

    // Five seconds held on the speak button.
    driver->settle();  // the keyboard comes to rest before the finger moves on
    driver->tap(bar->btnAudio());
    driver->settle();
    ASSERT_FALSE(bar->btnSpeak()->isHidden());
    bar->btnSpeak()->sendActionsForControlEvents(pf::UIControlEventTouchDown);
    driver->runUntilIdle();
    ASSERT_TRUE(bar->isRecording());
    driver->advance(5.0);
    driver->settle(0.01);
    driver->snapshot((std::filesystem::temp_directory_path() / "tdx_input_recording.png").string());
    bar->btnSpeak()->sendActionsForControlEvents(pf::UIControlEventTouchUpInside);
    ASSERT_TRUE(pumpUntil([&] { return voices().size() == 1 && voices()[0]->isSendSuccess(); }));
    auto voice = voices()[0];
    EXPECT_TRUE(voice->isSendBySelf());
    EXPECT_EQ(voice->media()->timeSpan, 5u);
    EXPECT_EQ(messages->Count(code, marlo), 2u);

    // The service keeps the clip for marlo; what marlo pulls is the AMR clip of five seconds.
    const std::string md5 = voice->media()->mediaMD5;
    ASSERT_TRUE(TDXDataMedia::isMD5(md5));
    std::vector<uint8_t> pulled;
    for (int part = 0; part < 3 && pulled.empty(); ++part)
        messages->Part(digestOf(md5), part, pulled);
    ASSERT_FALSE(pulled.empty());
    EXPECT_EQ(pf::amrFrameCount(pulled), 250u);
    EXPECT_EQ(TDXDataMedia::getMediaMD5(pulled), md5);

    // Played as marlo's copy: decoded into the MD5-named cache, heard to the end.
    auto received = TDXDataMsg::init();
    received->msgSender = code;
    auto media = TDXDataMedia::initWithMediaClass(TDXDataMedia::kVoice, 0);
    media->mediaMD5 = md5;
    media->mediaData = std::make_shared<const TDXBytes>(pulled);
    received->setMedia(media);
    pf::VirtualSpeaker::reset();
    auto player = VoicePlayer::sharedInstance();
    player->setDataMsg(received);
    VoicePlayer::playAudio();
    EXPECT_EQ(player->state(), VoicePlayer::kStatePlaying);
    driver->advance(5.2);
    EXPECT_EQ(player->state(), VoicePlayer::kStateFinished);
    EXPECT_EQ(player->errorKind(), 0);
    EXPECT_GE(pf::VirtualSpeaker::framesPlayed(), 40000u);
    EXPECT_GT(pf::VirtualSpeaker::peak(), 4000);

    // Held past the limit: the clock stops the recording at sixty seconds and sends it.
    bar->btnSpeak()->sendActionsForControlEvents(pf::UIControlEventTouchDown);
    driver->runUntilIdle();
    driver->advance(60.0);
    EXPECT_FALSE(bar->isRecording());
    EXPECT_EQ(bar->voiceHud()->labelTitle()->text(), "语音录取\n最多60S");
    ASSERT_TRUE(pumpUntil([&] { return voices().size() == 2 && voices()[1]->isSendSuccess(); }));
    // The chat counts whole seconds, truncated: the clip the limit stops is just under or at 60 s.
    EXPECT_GE(voices()[1]->media()->timeSpan, 59u);
    EXPECT_LE(voices()[1]->media()->timeSpan, 60u);
    EXPECT_EQ(messages->Count(code, marlo), 3u);
    bar->btnSpeak()->sendActionsForControlEvents(pf::UIControlEventTouchUpInside);
    driver->runUntilIdle();
    EXPECT_EQ(voices().size(), 2u);
}

}  // namespace
