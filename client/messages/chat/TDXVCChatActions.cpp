// The chat screen's dispatcher of card buttons: a button reports its action type, the card
// marks its message busy, and the screen opens a screen, asks, or posts a command; the outcome
// is stored on the message so that a reloaded card shows it done.
#include <initializer_list>
#include <string>

#include "client/core/TDXCode.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/foundation/TDXLModeChatMore.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/messages/chat/TDXVCChat.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/messages/model/TDXMsgEventRecords.h"
#include "client/messages/model/TDXMsgTags.h"
#include "client/rooms/TDXDataRoom.h"
#include "client/shell/TDXShellNotifications.h"
#include "client/shell/web/TDXVCWeb.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"

namespace {

bool chatActionIn(uint32_t status, std::initializer_list<uint32_t> list) {
    for (auto v : list)
        if (status == v) return true;
    return false;
}

void chatActionMark(const TDXMsg& m) {
    m->flagOperated = 1;
    m->updateExtend(TDXMsgTag::kOperated, int64_t{1}, 1);
}

}  // namespace

void TDXVCChat::actionFinish(const TDXMsg& msg, bool needReload) {
    if (msg) {
        msg->isOnAction = false;
        if (needReload)
            deelPrepared(msg, 1);
        else
            postNotification(TDXVChatCell::kMessageChanged, msg);
    }
    msgAction.reset();
}

// The shown message equal to a referenced one, searched from the newest.
TDXMsg TDXVCChat::mirrorOf(const TDXMsg& msg) {
    std::lock_guard g(listLock_);
    for (size_t i = msgCount(); i-- > 0;)
        if (msgAt(i)->isEqualMsg(*msg)) return msgAt(i);
    return nullptr;
}

void TDXVCChat::actionBoard(const TDXMsg& msg, int64_t actionType, const std::any&) {
    if (!msg) return;
    if (actionType == 1) {
        pullMsg(msg);
        return;
    }
    hideKeyBoard();
    std::weak_ptr<TDXVCChat> weak = self();
    auto openSource = [&] {
        const uint64_t code = msg->codeFrom;
        const uint8_t type = TDXCode::dataWithCode(code)->type();
        if (type == 2)
            openScreen("TDXVCDetailEntity", {{"entityCode", code}});
        else if (type == 0)
            openScreen("TDXVCDetailPlayer", {{"playerCode", code}});
    };
    auto* room = dynamic_cast<TDXDataMsgRoom*>(msg.get());
    if (!room) {
        if (!dynamic_cast<TDXDataMsgPlayer*>(msg.get())) return;
        switch (actionType) {
            case 24:
                actionFinish(msg, false);
                openScreen("TDXVCBoat", {}, msg);
                return;
            case 29:
                actionFinish(msg, false);
                openScreen("TDXVCWeb", {{"webType", 8}}, msg);
                return;
            case 39:
                openSource();
                return;
            default:
                if (TDXThemeConfig::sharedInstance().runingMode() == 0)
                    TDXHUD::showWithText("消息点击未实现——class:" + std::to_string(msg->msgClass) +
                                         " type:" + std::to_string(msg->msgType));
                return;
        }
    }
    switch (actionType) {
        case 4:
            openScreen("TDXVCGiftDetail", {}, msg);
            return;
        case 5:
            openScreen("TDXVCWeb", {{"webType", 5}}, msg);
            return;
        case 17:
            actionFinish(msg, false);
            if (!room->pokerInfo) return;
            TDXHUD::show();
            TDXLAPIMsg::pokerJoinWithSponsorCode(
                room->pokerInfo->ownnerCode, room->pokerInfo->startTime,
                [weak, msg, start = room->pokerInfo->startTime](TDXLAPIMsg::TowerPtr data,
                                                                const TDXDataErrorPtr& e) {
                    auto s = weak.lock();
                    if (!s) return;
                    if (e->succeed() && data) {
                        TDXHUD::dismiss();
                        s->msgAction = msg;
                        s->openPokerWindow(data, start);
                        return;
                    }
                    if (e->succeed()) {
                        TDXHUD::showWithText(std::string("已加入或该局游戏已结束"));
                        chatActionMark(msg);
                        s->actionFinish(msg, false);
                        return;
                    }
                    TDXHUD::showWithText(e->errStatus == 1792 ? std::string("该局游戏已结束")
                                                              : e->errDesc());
                    // These say the user already sits at this game.
                    if (chatActionIn(e->errStatus, {532, 552, 527})) {
                        chatActionMark(msg);
                        s->actionFinish(msg, false);
                    }
                });
            return;
        case 18:
            TDXHUD::show();
            actionFinish(msg, false);
            if (!room->pokerInfo) return;
            TDXLAPIMsg::pokerInfoWithSponsorCode(
                msg->msgSender, room->pokerInfo->startTime,
                [weak, msg, start = room->pokerInfo->startTime](
                    std::shared_ptr<TDXDataPokerDetail> detail, const TDXDataErrorPtr& e) {
                    auto s = weak.lock();
                    if (!s) return;
                    if (!detail) {
                        TDXHUD::showWithText(e->errStatus == 1792 ? std::string("该局游戏已结束")
                                                                  : e->errDesc());
                        return;
                    }
                    TDXHUD::dismiss();
                    auto view = s->alertPokerResult(*detail);
                    TDXAlertView::alertWithView(view, [](int64_t, bool) {});
                    TDXAlertView::touchDismiss(true);
                    s->pokerStartTime = start;
                    s->msgAction = msg;
                });
            return;
        case 19: {
            if (!room->pokerDetail) return;
            room->pokerDetail->hadFinished = room->flagOperated_Poker != 0;
            // The details window of the game: the registry's stand-in until the game exists.
            openScreen("TDXVPokerWindow", {{"detail", true}}, room->pokerDetail);
            actionFinish(msg, false);
            if (room->flagOperated_Poker == 0) msgAction = msg;
            return;
        }
        case 20:
            TDXAlertView::alertWithTitle(std::string("是否结束该游戏？"), std::nullopt,
                                         [weak, msg](int64_t, bool cancel) {
                                             auto s = weak.lock();
                                             if (!s) return;
                                             s->actionFinish(msg, false);
                                             if (cancel) return;
                                             TDXAlertView::dismiss();
                                             s->msgAction = msg;
                                             s->pokerWindowDidFinish(false);
                                         });
            return;
        case 21:
            actionFinish(msg, false);
            msgAction = msg;
            if (room->pokerDetail) pokerStartTime = room->pokerDetail->pokerCreateTime;
            pokerWindowDidContinue(false);
            return;
        case 22: {
            actionFinish(msg, false);
            if (msg->msgType != 35) {
                // The user's own hand, already shown: the window plays from where it stands.
                auto hand = TDXData::init<TDXDataTowerPoker>();
                hand->hadShowedCard = true;
                openPokerWindow(hand, pokerStartTime);
                return;
            }
            TDXHUD::show();
            TDXLAPIMsg::pokerInitWithRoomCode(
                dataRoom ? dataRoom->code : 0,
                [weak, msg, mine = room->pokerInfo ? room->pokerInfo->startTime : 0](
                    bool, uint64_t, uint64_t start, uint8_t, uint8_t, uint8_t showed, uint32_t,
                    const TDXDataErrorPtr&) {
                    auto s = weak.lock();
                    if (!s || s->hadCleaned()) return;
                    // A newer game has replaced the one this card started.
                    if (mine == 0 || start != mine) {
                        TDXHUD::showWithText(std::string("牌局已结束"));
                        return;
                    }
                    TDXLAPIMsg::pokerGetWithSponsorCode(
                        msg->msgSender, start,
                        [weak, start, showed](TDXLAPIMsg::TowerPtr data, const TDXDataErrorPtr& e) {
                            auto c = weak.lock();
                            if (!c) return;
                            if (!e->succeed() || !data) {
                                TDXHUD::showWithText(e->errStatus == 1792
                                                         ? std::string("该局游戏已结束")
                                                         : e->errDesc());
                                return;
                            }
                            TDXHUD::dismiss();
                            data->hadShowedCard = showed == 1;
                            c->openPokerWindow(data, start);
                        });
                });
            return;
        }
        case 9:
        case 10: {
            const bool stop = actionType == 9;
            TDXLAPIMsg::msgAwardOpr(
                msg, stop ? 6 : 1,
                [weak, msg, stop](TDXLAPIMsg::OperatorList, const TDXDataErrorPtr& e) {
                    auto s = weak.lock();
                    if (!s) return;
                    if (!e->succeed()) TDXHUD::showWithText(e->errDesc());
                    // These statuses say the registration already is as asked.
                    const bool done = e->succeed() || chatActionIn(e->errStatus, {527, 574, 1697});
                    auto finish = [&](const TDXMsg& m) {
                        if (done) {
                            if (stop) m->prepareUpdate();
                            chatActionMark(m);
                        }
                        s->actionFinish(m, done && stop);
                    };
                    finish(msg);
                    if (done && msg->isRelatedMsg)
                        if (auto shown = s->mirrorOf(msg); shown && shown != msg) finish(shown);
                });
            return;
        }
        case 12: {
            TDXLAPIMsg::msgSend(msg, [weak, msg](const TDXDataErrorPtr& e) {
                auto s = weak.lock();
                if (!s) return;
                const bool done =
                    e->succeed() || chatActionIn(e->errStatus, {557, 522, 527, 564, 532});
                if (!e->succeed()) TDXHUD::showWithText(e->errDesc());
                if (done)
                    chatActionMark(msg);
                else
                    s->actionFinish(msg, false);
                if (msg->isRelatedMsg)
                    if (auto shown = s->mirrorOf(msg); shown && shown != msg) {
                        chatActionMark(shown);
                        s->actionFinish(shown, false);
                    }
            });
            return;
        }
        case 14:
        case 16:
            openScreen("TDXVCPond", {{"type", 3}}, msg);
            actionFinish(msg, false);
            return;
        case 15:
            openScreen("TDXVCCircleFishingRank", {}, msg);
            actionFinish(msg, false);
            return;
        case 24:
            actionFinish(msg, false);
            openScreen("TDXVCBoat", {}, msg);
            return;
        case 29:
            actionFinish(msg, false);
            openScreen("TDXVCWeb", {{"webType", 8}}, msg);
            return;
        case 30:
            actionFinish(msg, false);
            openScreen("TDXVCBillPlayerScan", {{"isFromChat", true}}, msg);
            return;
        case 32:
            actionFinish(msg, false);
            openScreen("TDXVCDetailPlayer", {{"playerCode", room->playerCode}});
            return;
        case 33:
            sendMsg(msg);
            return;
        case 34:
            if (msg->hasMediaObject())
                openScreen("TDXVCDetailEntity", {{"entityCode", msg->media()->entityCode()}});
            return;
        case 35:
            openScreen("TDXVCDetailEntity", {{"entityCode", room->code4s}});
            return;
        case 36:
            actionMissionShared(msg);
            actionFinish(msg, false);
            return;
        case 37: {
            auto owner = TDXData::init<TDXDataPlayer>();
            owner->playerCode = msg->msgSender;
            auto fish = std::make_shared<TDXLModeChatMoreFish>();
            fish->fishType = 50013;
            fish->fishWeight = 10;
            fish->fishWeightMax = 1000;
            sendFishEx({owner}, fish);
            return;
        }
        case 39:
            openSource();
            return;
        default:
            return;
    }
}
