// The chat screen opening what a card shows (pictures, voice, video, documents, previews,
// places, links and name cards), the names and runs inside cards, voice playback, and the
// long-press operations that leave the conversation: forward, fish for the sender, voice mode.
#include <map>
#include <string>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXCode.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/core/TDXRichText.h"
#include "client/foundation/TDXAppSettings.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/messages/chat/TDXBoardMedia.h"
#include "client/messages/chat/TDXVCChat.h"
#include "client/messages/chat/TDXVCChatPreview.h"
#include "client/messages/chat/TDXVCDocumentExplorer.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/messages/model/TDXDataMsgCircle.h"
#include "client/messages/model/TDXDataSession.h"
#include "client/messages/model/TDXMsgEventRecords.h"
#include "client/messages/model/TDXMsgTags.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "platform/base/files.h"
#include "platform/dispatch/dispatch.h"
#include "platform/ui/UIWindow.h"

std::shared_ptr<TDXChatVoicePlayer>& TDXChatVoicePlayer::shared() {
    static std::shared_ptr<TDXChatVoicePlayer> player;
    return player;
}

namespace {

bool chatVoiceFlag(const TDXDataMsg& m) {
    auto it = m.mDicCache.find(TDXBoardMedia::kVoicePlay);
    auto* on = it == m.mDicCache.end() ? nullptr : std::any_cast<bool>(&it->second);
    return on && *on;
}

}  // namespace

void TDXVCChat::actionWithFullBoard(const TDXMsg& msg) {
    if (!msg) return;
    if (msg->dispType() != 0) {
        if (msg->msgClass == 10 && msg->msgType == 41)
            openScreen("TDXVCGiftDetail", {}, msg);
        else if (msg->msgClass == 18 && msg->msgType == 49)
            openUrl(msg, std::nullopt);
        return;
    }
    if (!msg->hasMediaObject()) return;
    auto& media = msg->media();
    switch (msg->mediaClass()) {
        case TDXDataMedia::kPicture: {
            auto list = std::make_shared<std::vector<std::shared_ptr<TDXData>>>();
            int64_t current = 0;
            for (size_t i = 0; i < msgCount(); ++i) {
                auto m = msgAt(i);
                if (m->dispType() != 0 || m->mediaClass() != TDXDataMedia::kPicture) continue;
                if (m->isEqualMsg(*msg)) current = int64_t(list->size());
                list->push_back(m);
            }
            std::map<std::string, std::any> params{{"currentPhotoIndex", current}};
            if (auto f = msg->mDicCache.find("imgFrame"); f != msg->mDicCache.end())
                params["imgFrame"] = f->second;
            auto vc = TDXScreenRegistry::create("TDXVCImageBrowser");
            if (auto base = std::dynamic_pointer_cast<TDXViewController>(vc)) {
                base->mArrData = list;
                base->mDicParam = std::make_shared<std::map<std::string, std::any>>(params);
            }
            picker_ = vc;
            presentViewController(vc, true);
            return;
        }
        case TDXDataMedia::kVoice:
            playAudio(msg);
            return;
        case TDXDataMedia::kVideo: {
            auto raw = msg->mediaRaw();
            auto file = raw ? raw->fileName() : std::nullopt;
            if (file && pf::fileExists(*file)) {
                hideKeyBoard();
                openVideoPlayer(msg, *file);
                return;
            }
            // The full film arrives as progress; the screen opens it once it has ended.
            TDXLAPIMsg::msgMediaPull(msg, raw, 2, [](const TDXDataErrorPtr&) {});
            return;
        }
        case TDXDataMedia::kDocument: {
            auto vc = std::make_shared<TDXVCDocumentExplorer>();
            vc->setMsg(msg);
            if (auto nav = navigationController()) nav->pushViewController(vc, true);
            return;
        }
        case TDXDataMedia::kText:
        case TDXDataMedia::kSticker: {
            hideKeyBoard();
            auto vc = std::make_shared<TDXVCChatPreview>();
            vc->setMsg(msg);
            std::weak_ptr<TDXVCChat> weak = self();
            vc->onOpenUrl = [weak, msg](const std::string& url) {
                if (auto s = weak.lock()) s->openUrl(msg, url);
            };
            vc->onOpenPlayer = [weak](uint64_t code) {
                if (auto s = weak.lock()) s->actionWithCode(code);
            };
            preview_ = vc;
            TDXAlertView::autoCorner(false);
            TDXAlertView::alertWithView(vc->view(), [](int64_t, bool) {});
            return;
        }
        case TDXDataMedia::kLocation:
            openScreen("TDXVCLocationPreview", {{"longitude", media->longitude},
                                                {"latitude", media->latitude},
                                                {"desc", media->locDesc}});
            return;
        case TDXDataMedia::kLink:
            openUrl(msg, std::nullopt);
            return;
        case TDXDataMedia::kCard: {
            const uint64_t code = media->cardCode();
            switch (media->cardType) {
                case 0: {
                    auto v = msg->mDicCache.find("isVisitor");
                    auto* visitor =
                        v == msg->mDicCache.end() ? nullptr : std::any_cast<bool>(&v->second);
                    openScreen("TDXVCDetailPlayer",
                               {{"playerCode", code}, {"isVisitor", visitor && *visitor}});
                    return;
                }
                case 1:
                    openScreen("TDXVCWorkApplyDetail",
                               {{"entityCode", code}, {"msgSenderCode", msg->msgSender}});
                    return;
                default: {
                    const int type = media->cardType == 2 ? 2 : media->cardType == 4 ? 3 : 0;
                    openScreen("TDXVCDetailEntity", {{"entityCode", code}, {"type", type}});
                    return;
                }
            }
        }
        default:
            return;
    }
}

void TDXVCChat::actionWithCode(uint64_t code) {
    const uint8_t type = TDXCode::dataWithCode(code)->type();
    if (type == 2) {
        openScreen("TDXVCDetailEntity", {{"entityCode", code}});
        return;
    }
    if (type != 0) return;
    auto s = session.lock();
    if (isFimaly && dataPlayer && dataPlayer->playerCode == code) return;
    if (s && s->isFile()) return;
    openScreen("TDXVCDetailPlayer", {{"playerCode", code}});
}

void TDXVCChat::actionRichRun(const TDXMsg& msg, const TDXRun& run) {
    if (!run) return;
    switch (run->textType) {
        case 16: {
            alertOprChanged(true);
            const std::string number = run->originalText;
            std::weak_ptr<TDXVCChat> weak = self();
            TDXAlertView::actionSheetWithTitle(
                "“" + number + "”可能是一个电话号码，你可以", {"呼叫", "发信息"},
                [weak, number](int64_t index, bool cancel) {
                    auto s = weak.lock();
                    if (!s) return;
                    if (!cancel && (index == 0 || index == 1))
                        pf::UIApplication::sharedApplication().openURL(
                            std::string(index == 0 ? "telprompt" : "sms") + "://" + number);
                    s->alertOprChanged(false);
                });
            return;
        }
        case 8:
            openUrl(msg, run->originalText);
            return;
        case 2:
            if (run->code >= 1) actionWithCode(uint64_t(run->code));
            return;
        default:
            return;
    }
}

void TDXVCChat::chatSetting() {
    if (chatInput_) {
        chatInput_->setWillDisapear(true);
        chatInput_->hideKeyBoard(false);
    }
    if (!mArrDrop.empty()) {
        // The menu's choices are not acted on here.
        TDXHUD::menuDropWithItems(mArrDrop, 2, nullptr);
        return;
    }
    openScreen("TDXVCChatSetting", {}, receiver);
}

void TDXVCChat::actionMissionShared(const TDXMsg& msg) {
    if (!msg || !msg->hasMediaObject() || msg->media()->urlLink.empty()) {
        TDXHUD::showWithText(std::string("链接为空！"));
        return;
    }
    std::weak_ptr<TDXVCChat> weak = self();
    TDXAlertView::actionSheetWithTitle("", {"微信好友", "微信朋友圈", "朋友圈"},
                                       [weak, msg](int64_t index, bool cancel) {
                                           auto s = weak.lock();
                                           TDXAlertView::dismiss();
                                           if (!s || cancel) return;
                                           if (index == 0 || index == 1) {
                                               s->actionShareToWeChat(msg, index == 0 ? 1 : 2);
                                               return;
                                           }
                                           if (index != 2) return;
                                           auto post = TDXData::init<TDXDataMsgCircle>();
                                           post->msgFrom = TDXClientEnv::loginAccountCode();
                                           post->circleType = 1;
                                           post->msgType = 32;
                                           post->zoneType = 0;
                                           post->setMedia(msg->media());
                                           TDXLAPIMsg::msgSend(post, [](const TDXDataErrorPtr& e) {
                                               if (e->succeed())
                                                   TDXHUD::showWithType(0, std::string("分享成功"));
                                               else
                                                   TDXHUD::showWithText(e->errDesc());
                                           });
                                       });
}

void TDXVCChat::actionShareToWeChat(const TDXMsg&, uint8_t) {
    // This platform has no WeChat app to hand a page to.
    TDXHUD::showWithText(std::string("您未安装微信，请先下载微信"));
}

// --- Voice ---

void TDXVCChat::playAudio(const TDXMsg& msg) {
    if (!msg || !msg->hasMediaObject()) return;
    auto player = TDXChatVoicePlayer::shared();
    const bool wasPlaying =
        chatVoiceFlag(*msg) || (voiceStarted_ && voiceStarted_->isEqualMsg(*msg));
    if (player && player->isPlaying()) {
        player->stopPlay();
        if (wasPlaying) return;
    }
    msgAudio = msg;
    if (player) player->setDataMsg(msg);
    if (msg->flagOperated == 0) {
        msg->updateExtend(TDXMsgTag::kOperated, int64_t{1}, 4);
        msg->flagOperated = 1;
        deelPrepared(msg, 1);
    }
    auto file = msg->media()->fileName();
    if (file && pf::fileExists(*file)) {
        msg->mDicCache[TDXBoardMedia::kVoicePlay] = true;
        voiceStarted_ = msg;
        if (player) player->playAudio();
        return;
    }
    std::weak_ptr<TDXVCChat> weak = self();
    TDXLAPIMsg::msgMediaPull(msg, msg->media(), 0, [weak, msg](const TDXDataErrorPtr& e) {
        auto s = weak.lock();
        if (!s || s->hadCleaned()) return;
        if (!e->succeed()) {
            if (TDXThemeConfig::sharedInstance().runingMode() == 0)
                TDXHUD::showWithText(e->errDesc());
            return;
        }
        // Only a pull that left the file behind plays; another pull would only ask again.
        auto f = msg->media()->fileName();
        if (f && pf::fileExists(*f)) s->playAudio(msg);
    });
}

// --- Menu operations that leave the conversation ---

void TDXVCChat::forwardMsg(const TDXMsg& msg) {
    if (!msg) return;
    std::weak_ptr<TDXVCChat> weak = self();
    presentPlayerPicker(
        {{"isSelfConsider", false},
         {"isMulti", true},
         {"maxSelCount", 9},
         {"selectType", 0},
         {"isPresent", true},
         {"needSelRoom", true}},
        [weak, msg](bool cancel, const std::vector<std::shared_ptr<TDXData>>& picked) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            if (cancel || picked.empty()) {
                s->dismissPicker();
                s->alertOprChanged(false);
                return;
            }
            std::vector<uint64_t> codes;
            for (auto& p : picked) {
                if (auto player = std::dynamic_pointer_cast<TDXDataPlayer>(p))
                    codes.push_back(player->playerCode);
                else if (auto room = std::dynamic_pointer_cast<TDXDataRoom>(p))
                    codes.push_back(room->code);
                if (codes.size() == 9) break;
            }
            std::string title;
            if (auto room = std::dynamic_pointer_cast<TDXDataRoom>(picked.front()))
                title = "确定转发消息到群‘" + std::to_string(room->code) + "’";
            else
                title = "确定转发消息给选中的" + std::to_string(codes.size()) + "个人";
            TDXAlertView::alertWithTitle(
                title, std::nullopt, [weak, msg, codes](int64_t, bool isCancel) {
                    auto c = weak.lock();
                    if (!c) return;
                    if (!isCancel) {
                        TDXLAPIMsg::msgSendOther(msg, 0, codes, [](const TDXDataErrorPtr& e) {
                            if (e->succeed())
                                TDXHUD::showWithType(0, std::string("转发成功"));
                            else
                                TDXHUD::showWithText(e->errDesc());
                        });
                        TDXAlertView::dismiss();
                        c->dismissPicker();
                    }
                    c->alertOprChanged(false);
                });
        });
}

void TDXVCChat::actionMenuOprMore(const TDXMsg& msg, int8_t menuType) {
    switch (menuType) {
        case 3:
            forwardMsg(msg);
            return;
        case 6: {
            alertOprChanged(true);
            std::weak_ptr<TDXVCChat> weak = self();
            pf::mainQueue()->after(pf::fromSeconds(0.5), [weak, msg] {
                auto s = weak.lock();
                if (!s || s->hadCleaned()) return;
                s->msgSend = msg;
                auto board = fishBoard() ? fishBoard()(s) : nullptr;
                if (!board) return;
                TDXAlertView::autoCorner(false);
                TDXAlertView::alertWithView(board, [weak](int64_t, bool) {
                    if (auto c = weak.lock()) c->alertOprChanged(false);
                });
                TDXAlertView::touchDismiss(true);
            });
            return;
        }
        case 7: {
            auto settings = TDXAppSettings::sharedInstance();
            if (!settings) return;
            const bool micro = !settings->isMicro;
            settings->setValueForKey("isMicro", micro);
            TDXHUD::showWithText(
                "当前为" + TDXBundle::localizedString(micro ? "actPlayMicro" : "actPlayLoud") +
                "模式");
            if (tableView_) tableView_->reloadData();
            if (auto player = TDXChatVoicePlayer::shared(); player && player->isPlaying())
                player->updateVoiceModel();
            return;
        }
        default:
            return;
    }
}

std::function<std::shared_ptr<pf::UIView>(const std::shared_ptr<TDXVCChat>&)>&
TDXVCChat::fishBoard() {
    static std::function<std::shared_ptr<pf::UIView>(const std::shared_ptr<TDXVCChat>&)> board;
    return board;
}
