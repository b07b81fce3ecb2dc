// The input bar end to end: velto types and sends a text, picks a sticker, holds the speak button
// past sixty seconds (the clock stops and sends the recording) and then for five seconds on the
// virtual microphone. Velto logs out and marlo logs in on the same app: the five-second voice
// message arrives from the local service and marlo plays it from its card.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>

#include "client/foundation/FileHelper.h"
#include "client/foundation/TDXFoundationSetup.h"
#include "client/foundation/TDXLModeChatMore.h"
#include "client/messages/chat/TDXVCChat.h"
#include "client/messages/chat/TDXVChatCell.h"
#include "client/messages/input/TDXFaceBoard.h"
#include "client/messages/input/TDXFaceBoardPage.h"
#include "client/messages/input/TDXVChatInput.h"
#include "client/messages/input/TDXVoiceHud.h"
#include "client/messages/input/VoicePlayer.h"
#include "client/messages/model/TDXDataMedia.h"
#include "platform/base/files.h"
#include "platform/device/device.h"
#include "platform/media/audio/amr.h"
#include "platform/media/audio/audio_device.h"
#include "platform/media/audio/audio_session.h"
#include "tests/support/msg_e2e_fixture.h"

namespace {

class InputEndToEnd : public MsgEndToEnd {
protected:
    InputEndToEnd() : MsgEndToEnd("tdx_input") {}

    void SetUp() override {
        MsgEndToEnd::SetUp();
        // What the app installs at start for the bar's boards and the chat's voice player.
        TDXFoundationSetup::installExpressionSources();
        FileHelper::copyExpressionImageToGloble();
        TDXFaceBoard::cleanSelf();
        TDXFaceBoard::installForInputBar();
        VoicePlayer::installForChat();
    }
    void TearDown() override {
        TDXFaceBoard::cleanSelf();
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

TEST_F(InputEndToEnd, TextStickerAndVoiceReachAnotherAccountThatPlaysTheVoice) {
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

    // A sticker: the emoji board, the sticker pack's tab, its first sticker.
    driver->settle();
    driver->tap(bar->btnEmoji());
    driver->settle();
    auto* board = dynamic_cast<TDXFaceBoard*>(bar->board(TDXVChatInput::kModeEmoji));
    ASSERT_TRUE(board && board->hasLoadedData());
    ASSERT_GE(board->mArrItem().size(), 2u);
    board->fbcItemClicked(board->mArrItem()[1]);
    driver->settle();
    auto* page = dynamic_cast<TDXFaceBoardPage*>(board->viewPageScroll()->centerView().get());
    ASSERT_TRUE(page && !page->mArrBtn().empty());
    auto* sticker = page->mArrBtn()[0].get();
    ASSERT_EQ(sticker->mode()->eType, 101);
    const std::string stickerTitle = sticker->mode()->title;
    page->btnClicked(*sticker);
    auto stickers = [&] { return shownOf(TDXDataMedia::kSticker); };
    ASSERT_TRUE(
        pumpUntil([&] { return stickers().size() == 1 && stickers()[0]->isSendSuccess(); }));
    EXPECT_EQ(stickers()[0]->media()->text, stickerTitle);
    bar->hideKeyBoard();

    // Held past the limit: the clock stops the recording at sixty seconds and sends it.
    driver->settle();
    driver->tap(bar->btnAudio());
    driver->settle();
    ASSERT_FALSE(bar->btnSpeak()->isHidden());
    bar->btnSpeak()->sendActionsForControlEvents(pf::UIControlEventTouchDown);
    driver->runUntilIdle();
    driver->advance(60.0);
    EXPECT_FALSE(bar->isRecording());
    EXPECT_EQ(bar->voiceHud()->labelTitle()->text(), "语音录取\n最多60S");
    ASSERT_TRUE(pumpUntil([&] { return voices().size() == 1 && voices()[0]->isSendSuccess(); }));
    // The chat counts whole seconds, truncated: the clip the limit stops is just under or at 60 s.
    EXPECT_GE(voices()[0]->media()->timeSpan, 59u);
    EXPECT_LE(voices()[0]->media()->timeSpan, 60u);
    EXPECT_EQ(messages->Count(code, marlo), 3u);
    bar->btnSpeak()->sendActionsForControlEvents(pf::UIControlEventTouchUpInside);
    driver->runUntilIdle();
    EXPECT_EQ(voices().size(), 1u);

    // Five seconds held on the speak button.
    bar->btnSpeak()->sendActionsForControlEvents(pf::UIControlEventTouchDown);
    driver->runUntilIdle();
    ASSERT_TRUE(bar->isRecording());
    driver->advance(5.0);
    driver->settle(0.01);
    driver->snapshot((std::filesystem::temp_directory_path() / "tdx_input_recording.png").string());
    bar->btnSpeak()->sendActionsForControlEvents(pf::UIControlEventTouchUpInside);
    ASSERT_TRUE(pumpUntil([&] { return voices().size() == 2 && voices()[1]->isSendSuccess(); }));
    auto voice = voices()[1];
    EXPECT_TRUE(voice->isSendBySelf());
    EXPECT_EQ(voice->media()->timeSpan, 5u);
    EXPECT_EQ(messages->Count(code, marlo), 4u);

    // The service keeps the AMR clip of five seconds under its digest.
    const std::string md5 = voice->media()->mediaMD5;
    ASSERT_TRUE(TDXDataMedia::isMD5(md5));
    std::vector<uint8_t> stored;
    for (int part = 0; part < 3 && stored.empty(); ++part)
        messages->Part(digestOf(md5), part, stored);
    ASSERT_FALSE(stored.empty());
    // Give or take the few frames the microphone's last buffer holds.
    EXPECT_NEAR(double(pf::amrFrameCount(stored)), 250, 3);

    // Marlo, on the same app after velto logged out: the conversation opens on its newest
    // message, the voice message.
    logOut();
    logInAs("marlo2026", marlo);
    open(code, "velto2026");
    ASSERT_TRUE(pumpUntil([&] { return !voices().empty(); }));
    auto heard = voices().back();
    EXPECT_FALSE(heard->isSendBySelf());
    EXPECT_EQ(heard->msgSender, code);
    EXPECT_EQ(heard->media()->timeSpan, 5u);
    EXPECT_EQ(heard->media()->mediaMD5, md5);

    // A tap on the voice card pulls the clip, checks it against its digest and plays it to the
    // end on the speaker.
    pf::VirtualSpeaker::reset();
    auto player = VoicePlayer::sharedInstance();
    TDXVChatCell* cell = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        driver->settle();
        cell = nullptr;
        for (size_t i = 0; auto* c = driver->findByClass<TDXVChatCell>(i); ++i)
            if (c->msg.lock() == heard) cell = c;
        return cell && cell->vBoard();
    }));
    ASSERT_TRUE(driver->tap(cell->vBoard().get()));
    // The player plays its own copy of the message.
    ASSERT_TRUE(pumpUntil([&] {
        return player->dataMsg() && player->dataMsg()->isEqualMsg(*heard) &&
               player->state() == VoicePlayer::kStateFinished;
    }));
    EXPECT_EQ(player->errorKind(), 0);
    EXPECT_GE(pf::VirtualSpeaker::framesPlayed(), 40000u);
    EXPECT_GT(pf::VirtualSpeaker::peak(), 4000);
    driver->settle();
    driver->snapshot((std::filesystem::temp_directory_path() / "tdx_input_received.png").string());
}

}  // namespace
