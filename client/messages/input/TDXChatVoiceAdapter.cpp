// The chat plays voice messages through the one voice player of the input feature.
#include <memory>

#include "client/messages/chat/TDXVCChat.h"
#include "client/messages/input/AudioConverter.h"
#include "client/messages/input/VoicePlayer.h"

namespace {

class ChatVoiceAdapter final : public TDXChatVoicePlayer {
public:
    bool isPlaying() const override { return player()->isPlaying(); }
    void stopPlay() override { VoicePlayer::stopPlay(); }
    TDXMsg dataMsg() const override { return player()->dataMsg(); }
    void setDataMsg(const TDXMsg& msg) override { player()->setDataMsg(msg); }
    void playAudio() override { VoicePlayer::playAudio(); }
    // The player follows the proximity sensor itself; a route change is all the chat can ask.
    void setIsProxi(bool) override { VoicePlayer::updateVoiceModel(); }
    void updateVoiceModel() override { VoicePlayer::updateVoiceModel(); }
    int state() const override { return player()->state(); }
    int errorKind() const override { return player()->errorKind(); }

private:
    static std::shared_ptr<VoicePlayer> player() { return VoicePlayer::sharedInstance(); }
};

}  // namespace

void VoicePlayer::installForChat() {
    // A pulled voice message is decoded into the file the chat plays from.
    AudioConverter::installPullDecoder();
    if (!TDXChatVoicePlayer::shared())
        TDXChatVoicePlayer::shared() = std::make_shared<ChatVoiceAdapter>();
}
