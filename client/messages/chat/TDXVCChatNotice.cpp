// The chat screen's side channels: the @-me notice bar, media transfer progress, the automatic
// playing of received voices one after another, the sound of room events, and the end of a
// room or a friendship while the chat is open.
#include <algorithm>
#include <string>

#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/UIHelper.h"
#include "client/messages/chat/TDXBoardMedia.h"
#include "client/messages/chat/TDXVCChat.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/messages/model/TDXDataSession.h"
#include "client/messages/model/TDXMsgTags.h"
#include "client/shell/TDXShellNotifications.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "platform/base/files.h"
#include "platform/ui/UIGestureRecognizer.h"

namespace {

// What a media progress reports as its variant.
enum : uint8_t { kFlagThumb = 0, kFlagNormal = 1, kFlagRaw = 2 };

bool chatNoticeFlag(const TDXDataMsg& m, const char* key) {
    auto it = m.mDicCache.find(key);
    auto* on = it == m.mDicCache.end() ? nullptr : std::any_cast<bool>(&it->second);
    return on && *on;
}

void chatMarkMention(const TDXMsg& m) {
    m->flagOperatedAT = 1;
    m->updateExtend(TDXMsgTag::kOperatedAT, int64_t{1}, 1);
}

}  // namespace

bool TDXVCChat::mentionsMe(TDXDataMsg& msg) const {
    return msg.hasMediaObject() && msg.media()->isATMe && !msg.isSendBySelf() &&
           msg.flagOperatedAT == 0;
}

void TDXVCChat::setupNotice() {
    auto& t = TDXThemeConfig::sharedInstance();
    const double W = view()->bounds().size.width;
    cellNotice_ = std::make_shared<pf::UIView>(pf::CGRect{0, noticeHideY, W, 50});
    cellNotice_->setBackgroundColor(pf::UIColor::whiteColor());
    cellNotice_->setHidden(true);
    noticeTitle_ = std::make_shared<pf::UILabel>(pf::CGRect{12, 5, W - 100, 20});
    noticeTitle_->setFont(t.font_14());
    noticeText_ = std::make_shared<pf::UILabel>(pf::CGRect{12, 26, W - 100, 18});
    noticeText_->setFont(t.font_12());
    noticeText_->setTextColor(t.color_999999());
    noticeCount_ = std::make_shared<pf::UILabel>(pf::CGRect{W - 84, 15, 40, 20});
    noticeCount_->setFont(t.font_12());
    noticeCount_->setTextAlignment(pf::NSTextAlignment::Right);
    auto close = std::make_shared<pf::UIButton>(pf::CGRect{W - 40, 5, 40, 40});
    close->setTitle("×", pf::UIControlStateNormal);
    close->setTitleColor(t.color_999999(), pf::UIControlStateNormal);
    std::weak_ptr<TDXVCChat> weak = self();
    close->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto s = weak.lock()) s->cleanNotice(true);
    });
    cellNotice_->addGestureRecognizer(std::make_shared<pf::UITapGestureRecognizer>([weak](auto&) {
        if (auto s = weak.lock()) s->cleanNotice(false);
    }));
    for (auto v : std::initializer_list<std::shared_ptr<pf::UIView>>{noticeTitle_, noticeText_,
                                                                     noticeCount_, close})
        cellNotice_->addSubview(v);
    view()->addSubview(cellNotice_);
}

// --- The @-me notice bar ---

void TDXVCChat::deelNotice(const TDXMsg& msg, bool isDel) {
    if (!msg) return;
    if (!isDel) {
        if (auto s = session.lock(); s && s->msgRelate && s->msgRelate->isEqualMsg(*msg))
            s->msgRelate.reset();
        // Oldest first: one merge inserts its messages newest first.
        auto at = std::find_if(mArrRelated.begin(), mArrRelated.end(), [&](const TDXMsg& m) {
            return m->msgTimeMicro() > msg->msgTimeMicro();
        });
        mArrRelated.insert(at, msg);
        hideNotice();
        return;
    }
    auto it = std::find_if(mArrRelated.begin(), mArrRelated.end(),
                           [&](const TDXMsg& m) { return m->isEqualMsg(*msg); });
    if (it != mArrRelated.end()) {
        chatMarkMention(*it);
        mArrRelated.erase(it);
    }
    hideNotice();
}

void TDXVCChat::cleanNotice(bool closeAll) {
    if (closeAll) {
        for (auto& m : mArrRelated) chatMarkMention(m);
        mArrRelated.clear();
    } else if (!mArrRelated.empty()) {
        auto newest = mArrRelated.back();
        mArrRelated.pop_back();
        chatMarkMention(newest);
        scrollToMessagegAnimated(true, newest);
    }
    hideNotice();
}

void TDXVCChat::hideNotice() {
    if (!cellNotice_) return;
    auto bar = cellNotice_;
    auto f = bar->frame();
    if (mArrRelated.empty()) {
        if (f.origin.y == noticeHideY) return;
        f.origin.y = noticeHideY;
        pf::UIView::animate(
            0.25, [bar, f] { bar->setFrame(f); }, [bar](bool) { bar->setHidden(true); });
        return;
    }
    auto& newest = mArrRelated.back();
    auto name = newest->msgSenderName();
    noticeTitle_->setText(name ? name->showText() : std::string());
    auto text = newest->text();
    noticeText_->setText(text ? text->showText() : std::string());
    noticeText_->setNumberOfLines(1);
    noticeCount_->setText("(" + std::to_string(mArrRelated.size()) + ")");
    if (f.origin.y == noticeShowY) return;
    bar->setHidden(false);
    f.origin.y = noticeShowY;
    pf::UIView::animate(0.25, [bar, f] { bar->setFrame(f); });
}

// --- Voices ---

void TDXVCChat::checkMsgAudio(const TDXMsg& msg) {
    if (msg && msg->dispType() == 0 && msg->mediaClass() == TDXDataMedia::kVoice &&
        msg->flagOperated == 0 && !msg->isSendBySelf())
        mArrAudios.push_back(msg);
}

TDXVChatCell* TDXVCChat::getTargetVisiableCell(const TDXDataMsg& msg) const {
    if (!tableView_) return nullptr;
    TDXVChatCell* found = nullptr;
    for (auto& cell : tableView_->visibleCells())
        if (auto* c = dynamic_cast<TDXVChatCell*>(cell.get()))
            if (auto m = c->msg.lock(); m && m->isEqualMsg(msg)) found = c;
    return found;
}

void TDXVCChat::handleVoiceStatusChanged() {
    auto player = TDXChatVoicePlayer::shared();
    if (!player || !msgAudio) return;
    auto playing = player->dataMsg();
    if (!playing || !playing->isEqualMsg(*msgAudio)) return;
    const int state = player->state();
    if (!(player->errorKind() == 1 || state == 2 || state == 3)) return;
    // Only a playing this screen started goes on to the next voice.
    const bool started = chatNoticeFlag(*msgAudio, TDXBoardMedia::kVoicePlay) ||
                         (voiceStarted_ && voiceStarted_->isEqualMsg(*msgAudio));
    if (!started) return;
    msgAudio->mDicCache[TDXBoardMedia::kVoicePlay] = false;
    voiceStarted_.reset();

    auto queued = std::find_if(mArrAudios.begin(), mArrAudios.end(),
                               [&](const TDXMsg& m) { return m->isEqualMsg(*msgAudio); });
    TDXMsg next;
    if (state == 3 && player->errorKind() != 1 && queued != mArrAudios.end() &&
        mArrAudios.size() >= 2) {
        auto sorted = mArrAudios;
        std::stable_sort(sorted.begin(), sorted.end(), [](const TDXMsg& a, const TDXMsg& b) {
            return a->msgTimeMicro() < b->msgTimeMicro();
        });
        for (auto& m : sorted)
            if (m->msgTimeMicro() > msgAudio->msgTimeMicro()) {
                next = m;
                break;
            }
    }
    if (auto* cell = getTargetVisiableCell(*msgAudio)) cell->playAudio(false);
    if (queued != mArrAudios.end()) mArrAudios.erase(queued);
    if (!next) {
        player->setIsProxi(false);
        return;
    }
    playAudio(next);
    if (!getTargetVisiableCell(*next) && isFree) scrollToMessagegAnimated(true, next);
}

void TDXVCChat::startVoice(const TDXMsg& msg) {
    if (!msg) return;
    UIHelper::playSoundWithName("voice_car_09", "amr");
    msg->flagOperated_Drop = 1;
    msg->updateExtend(TDXMsgTag::kOperatedDrop, int64_t{1}, 1);
}

// --- Media progress ---

void TDXVCChat::handleMediaPull(const std::shared_ptr<TDXDataMedia>& media) {
    if (!media) return;
    const TDXDataMedia& progress = *media;
    auto owns = [&](const TDXMsg& m) {
        return m && (m->msgCode == progress.msgCode ||
                     (m->msgSendID != 0 && m->msgSendID == progress.msgCode));
    };
    TDXMsg msg;
    for (size_t i = 0; i < msgCount() && !msg; ++i)
        if (owns(msgAt(i))) msg = msgAt(i);
    for (size_t i = 0; i < mArrPrepared.size() && !msg; ++i)
        if (owns(mArrPrepared[i])) msg = mArrPrepared[i];
    if (!msg || !msg->hasMediaObject()) return;

    if (progress.receiveStatus != 0) {
        msg->media()->receiveStatus = progress.receiveStatus;
        if (TDXThemeConfig::sharedInstance().runingMode() == 0)
            TDXHUD::showWithText("获取失败，状态字" + std::to_string(progress.receiveStatus) +
                                 "，mediaClass：" + std::to_string(int(progress.mediaClass())) +
                                 ", mediaFlag：" + std::to_string(int(progress.mediaFlag)) +
                                 "，msgCode：" + std::to_string(int64_t(progress.msgCode)));
        deelPrepared(msg, 1);
        return;
    }
    const int8_t mc = msg->mediaClass();
    const bool picture = mc == TDXDataMedia::kPicture || mc == TDXDataMedia::kVideo;
    switch (progress.mediaFlag) {
        case kFlagThumb: {
            if (progress.isPullMedia() && progress.progress < msg->progressValue) return;
            msg->media()->progress = progress.progress;
            msg->progressValue = progress.progress;
            if (msg->media()->isPullMedia()) {
                if (picture) postNotification(TDXVChatCell::kProgressChanged, media);
                return;
            }
            if (msg->isSendBySelf() && msg->media()->mediaData) return;
            if (mc == TDXDataMedia::kVoice) {
                auto player = TDXChatVoicePlayer::shared();
                if (player && player->dataMsg() && player->dataMsg()->isEqualMsg(*msg))
                    playAudio(msg);
                return;
            }
            if (!picture) return;
            // The thumbnail is on disk now: the card reads it when its row is drawn again.
            msg->media()->isMediaLoaded = true;
            if (msg->msgSendID == 0) {
                msg->prepareUpdate();
                deelPrepared(msg, 1);
            } else {
                postNotification(TDXVChatCell::kProgressChanged, media);
            }
            return;
        }
        case kFlagNormal: {
            auto& normal = msg->mediaNormal();
            if (!normal) return;
            if (progress.isPullMedia() && progress.progress < normal->progress) return;
            normal->progress = progress.progress;
            return;
        }
        case kFlagRaw: {
            auto& raw = msg->mediaRaw();
            if (!raw) return;
            if (progress.isPullMedia() && progress.progress < raw->progress) return;
            raw->progress = progress.progress;
            if (!raw->isPullMedia() && mc == TDXDataMedia::kVideo) {
                auto file = raw->fileName();
                if (file && pf::fileExists(*file) && isActived) {
                    hideKeyBoard();
                    openVideoPlayer(msg, *file);
                }
            }
            if (mc == TDXDataMedia::kVideo || mc == TDXDataMedia::kDocument)
                postNotification(TDXVChatCell::kProgressChanged, media);
            return;
        }
        default:
            return;
    }
}

// --- A room or a friendship that ended ---

void TDXVCChat::handleMSGSystem(const TDXMsg& last) {
    if (!last) return;
    const bool friendEnded =
        last->msgClass == 1 && last->msgType == 34 && last->msgSender == receiverCode;
    // Room chats come with the room records; only a player conversation can end here so far.
    if (!friendEnded) return;
    isFree = false;
    std::weak_ptr<TDXVCChat> weak = self();
    TDXAlertView::alertWithTitle(std::string("你和对方已不是好友关系"),
                                 std::vector<std::string>{TDXBundle::localizedString("actConfirm")},
                                 [weak](int64_t, bool) {
                                     TDXAlertView::dismiss();
                                     auto s = weak.lock();
                                     if (!s) return;
                                     if (auto nav = s->navigationController())
                                         nav->popToRootViewController(true);
                                 });
}
