#include "client/feeds/circle/TDXFishLetterVoice.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataError.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/feeds/circle/TDXFishLetter.h"
#include "client/foundation/TDXAppSettings.h"
#include "client/foundation/TDXBundle.h"
#include "client/messages/input/VoicePlayer.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"

namespace {

bool voiceAtHand(const TDXDataMedia& m) {
    if (m.mediaData && !m.mediaData->empty()) return true;
    auto file = m.fileName();
    std::error_code ec;
    return file && std::filesystem::exists(*file, ec);
}

}  // namespace

TDXFishLetterVoice::TDXFishLetterVoice(Posts posts, Redraw redraw)
    : posts_(std::move(posts)), redraw_(std::move(redraw)) {}

std::shared_ptr<TDXFishLetterVoice> TDXFishLetterVoice::make(Posts posts, Redraw redraw) {
    std::shared_ptr<TDXFishLetterVoice> v(
        new TDXFishLetterVoice(std::move(posts), std::move(redraw)));
    std::weak_ptr<TDXFishLetterVoice> weak = v;
    v->token_ = pf::NotificationCenter::defaultCenter().addObserver(
        Notification_VoiceStatus_Changed, nullptr, [weak](const pf::Notification& n) {
            if (auto s = weak.lock()) s->handleVoiceStatusChanged(n);
        });
    return v;
}

TDXFishLetterVoice::~TDXFishLetterVoice() {
    if (token_) pf::NotificationCenter::defaultCenter().removeObserver(token_);
}

bool TDXFishLetterVoice::isListed(const TDXCircle& letter) const {
    if (!posts_) return false;
    const auto list = posts_();
    return std::find(list.begin(), list.end(), letter) != list.end();
}

void TDXFishLetterVoice::playAudio(const TDXCircle& letterIn) {
    // Held by value: a caller's reference may be msgAudio itself, which a stop notice clears.
    const TDXCircle letter = letterIn;
    if (!letter) return;
    auto voice = TDXFishLetter::voiceItem(*letter);
    if (!voice) return;
    if (msgAudio) {
        if (TDXFishLetter::sameVoice(*msgAudio, *letter)) {
            VoicePlayer::stopPlay();
            TDXFishLetter::setVoicePlaying(*letter, false);
            if (redraw_) redraw_(letter);
            TDXHUD::showWithText(std::string("暂停播放"));
            return;
        }
        // By value: the player's stop notice clears msgAudio before stopAudio returns.
        const TDXCircle playing = msgAudio;
        stopAudio(playing);
        TDXHUD::showWithText(std::string("停止播放上一个，然后播放当前的"));
    }
    const auto& media = voice->media();
    if (voiceAtHand(*media)) {
        msgAudio = letter;
        VoicePlayer::sharedInstance()->setDataMsg(voice);
        TDXFishLetter::setVoicePlaying(*letter, true);
        VoicePlayer::playAudio();
        if (redraw_) redraw_(letter);
        return;
    }
    // The pull answers later: it plays only for a screen that is still here and still lists
    // the letter it was asked for.
    std::weak_ptr<TDXFishLetterVoice> weak = weak_from_this();
    TDXLAPIMsg::msgMediaPull(voice, media, 0, [weak, letter, media](const TDXDataErrorPtr& e) {
        auto s = weak.lock();
        if (!s || !s->isListed(letter)) return;
        if (voiceAtHand(*media)) {
            s->playAudio(letter);
        } else if (e && !TDXDataError::isSuccessStatus(e->errStatus)) {
            TDXHUD::showWithText(e->errDesc());
        }
    });
}

void TDXFishLetterVoice::stopAudio(const TDXCircle& letterIn) {
    const TDXCircle letter = letterIn;
    if (!letter || !TDXFishLetter::voiceItem(*letter)) return;
    if (!TDXFishLetter::isVoicePlaying(*letter)) return;
    if (!VoicePlayer::sharedInstance()->dataMsg()) return;
    VoicePlayer::stopPlay();
    TDXFishLetter::setVoicePlaying(*letter, false);
    if (redraw_) redraw_(letter);
}

void TDXFishLetterVoice::handleVoiceStatusChanged(const pf::Notification& n) {
    auto player = VoicePlayer::sharedInstance();
    if (!n.sender || n.sender != player.get() || !player->dataMsg()) return;
    const bool ended = player->errorKind() == 1 || player->state() == VoicePlayer::kStateStopped ||
                       player->state() == VoicePlayer::kStateFinished;
    if (!ended || !posts_) return;
    const std::string md5 = player->dataMsg()->media()->mediaMD5;
    if (md5.empty()) return;
    for (const auto& letter : posts_()) {
        if (!letter || !TDXFishLetter::isVoicePlaying(*letter)) continue;
        auto voice = TDXFishLetter::voiceItem(*letter);
        if (!voice || voice->media()->mediaMD5 != md5) continue;
        TDXFishLetter::setVoicePlaying(*letter, false);
        if (msgAudio && TDXFishLetter::sameVoice(*msgAudio, *letter)) msgAudio = nullptr;
        if (redraw_) redraw_(letter);
        return;
    }
}

void TDXFishLetterVoice::deleteLetter(const TDXCircle& letter, TDXResultBlock done) {
    if (!letter) return;
    const char* title = letter->isSendBySelf()
                            ? "删除该信息，将退还该信息未被确认的鱼数"
                            : "删除该信息，后续将不再收到与此条信息有关的任何消息";
    TDXAlertView::alertWithTitle(std::string(title), std::vector<std::string>{"取消", "确定"},
                                 [letter, done = std::move(done)](int64_t index, bool) {
                                     if (index != 1) return;
                                     TDXAlertView::dismissWhileComfirm(true);
                                     const bool revoke =
                                         letter->msgSender == TDXClientEnv::loginAccountCode();
                                     TDXLAPIMsg::msgDelete(letter, revoke, done);
                                 });
}

std::string TDXFishLetterVoice::offeredModeText() {
    auto settings = TDXAppSettings::sharedInstance();
    const bool micro = settings && settings->isMicro;
    return TDXBundle::localizedString(micro ? "actPlayLoud" : "actPlayMicro") + "模式";
}

void TDXFishLetterVoice::changeVoiceMode(std::function<void()> changed) {
    const std::string option = offeredModeText();
    TDXAlertView::actionSheetWithTitle(std::string(), {option, "取消"},
                                       [option, changed = std::move(changed)](int64_t index, bool) {
                                           if (index != 0) return;
                                           auto settings = TDXAppSettings::sharedInstance();
                                           if (!settings) return;
                                           settings->setValueForKey("isMicro", !settings->isMicro);
                                           TDXHUD::showWithText("当前为" + option);
                                           VoicePlayer::updateVoiceModel();
                                           if (changed) changed();
                                       });
}
