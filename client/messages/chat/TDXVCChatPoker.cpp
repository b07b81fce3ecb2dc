// The room poker in the chat: starting or resuming the user's game from the "more" panel, the
// poker window that plays it (opened through the screen registry), and the window's reports of
// cards played, another round, the end of the game and its closing.
#include <any>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXLModeChatMore.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/messages/chat/TDXVCChat.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/messages/model/TDXMsgEventRecords.h"
#include "client/messages/model/TDXMsgTags.h"
#include "client/rooms/TDXDataRoom.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"

namespace {

constexpr uint32_t kPokerRunning = 527;
constexpr uint32_t kNotDelivered = 0x10066;

bool pokerStatusIn(uint32_t s, std::initializer_list<uint32_t> list) {
    for (uint32_t v : list)
        if (s == v) return true;
    return false;
}

TDXDataMsgRoom* pokerGame(const TDXMsg& m) {
    return dynamic_cast<TDXDataMsgRoom*>(m.get());
}

std::string pokerButton(const char* key) {
    return TDXBundle::localizedString(key);
}

}  // namespace

uint64_t TDXVCChat::pokerRoomCode() const {
    return dataRoom ? dataRoom->code : 0;
}

uint64_t TDXVCChat::pokerSponsor() const {
    return msgAction ? msgAction->msgSender : TDXClientEnv::loginAccountCode();
}

void TDXVCChat::pokerStart(const std::shared_ptr<TDXLModeChatMore>& item) {
    hideKeyBoard();
    TDXHUD::show();
    std::weak_ptr<TDXVCChat> weak = self();
    TDXLAPIMsg::pokerInitWithRoomCode(
        pokerRoomCode(),
        [weak, item](bool exists, uint64_t room, uint64_t start, uint8_t, uint8_t canContinue,
                     uint8_t showed, uint32_t level, const TDXDataErrorPtr& e) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            if (!exists) {
                if (!e->succeed()) {
                    TDXHUD::showWithText(e->errDesc());
                    return;
                }
                TDXHUD::dismiss();
                s->pokerOfferStart(item);
                return;
            }
            TDXHUD::dismiss();
            if (room != 0 && room != s->pokerRoomCode())
                s->pokerOfferMove(room);
            else
                s->pokerOfferResume(item, start, canContinue != 0, showed == 1, uint8_t(level));
        });
}

void TDXVCChat::pokerOfferStart(const std::shared_ptr<TDXLModeChatMore>& item) {
    std::weak_ptr<TDXVCChat> weak = self();
    TDXAlertView::alertWithView(
        alertPokerStart(item ? item->title : std::string(), 0),
        std::vector<std::string>{pokerButton("actCancel"), pokerButton("actStart")},
        [weak](int64_t index, bool) {
            auto s = weak.lock();
            if (!s || index != 1) return;
            TDXAlertView::dismiss();
            s->pokerStartNew();
        });
}

void TDXVCChat::pokerStartNew() {
    TDXHUD::show();
    std::weak_ptr<TDXVCChat> weak = self();
    TDXLAPIMsg::pokerStartWithRoomCode(
        pokerRoomCode(),
        [weak](uint64_t start, TDXLAPIMsg::TowerPtr data, const TDXDataErrorPtr& e) {
            auto s = weak.lock();
            if (!s) return;
            if (!e->succeed()) {
                TDXHUD::showWithText(e->errDesc());
                return;
            }
            TDXHUD::dismiss();
            s->openPokerWindow(data, start);
        });
}

void TDXVCChat::pokerOfferMove(uint64_t otherRoom) {
    auto& t = TDXThemeConfig::sharedInstance();
    auto text = TDXDataText::init();
    text->addText("您在群");
    text->addCode(otherRoom, "", tdxColorFromColor(t.color_16a8ef()));
    text->addText("已发起牌局，点击“继续”将在本群发起新的牌局，并结束原有牌局");
    std::weak_ptr<TDXVCChat> weak = self();
    TDXAlertView::alertWithDataText(
        text, std::vector<std::string>{pokerButton("actCancel"), pokerButton("actContinue")},
        [weak](int64_t index, bool) {
            auto s = weak.lock();
            if (!s || index != 1) return;
            TDXAlertView::dismiss();
            TDXHUD::show();
            // The game running elsewhere ends first; only then may this room start one.
            TDXLAPIMsg::pokerFinalWithSponsorCode(
                TDXClientEnv::loginAccountCode(), s->pokerRoomCode(),
                [weak](uint64_t, TDXLAPIMsg::TowerPtr, const TDXDataErrorPtr& e) {
                    auto c = weak.lock();
                    if (!c) return;
                    if (!e->succeed()) {
                        TDXHUD::showWithText(e->errDesc());
                        return;
                    }
                    c->pokerStartNew();
                });
        });
}

void TDXVCChat::pokerOfferResume(const std::shared_ptr<TDXLModeChatMore>& item, uint64_t start,
                                 bool canContinue, bool showed, uint8_t level) {
    std::vector<std::string> titles =
        canContinue ? std::vector<std::string>{pokerButton("actOver"), pokerButton("actContinue")}
                    : std::vector<std::string>{pokerButton("actCancel"), pokerButton("actOver")};
    std::weak_ptr<TDXVCChat> weak = self();
    TDXAlertView::alertWithView(
        alertPokerStart(item ? item->title : std::string(), level), titles,
        [weak, canContinue, start, showed](int64_t index, bool) {
            auto s = weak.lock();
            if (!s) return;
            const bool over = canContinue ? index == 0 : index == 1;
            if (over) {
                TDXAlertView::dismiss();
                s->pokerWindowDidFinish(false);
                return;
            }
            if (!canContinue || index != 1) return;
            TDXAlertView::dismiss();
            TDXHUD::show();
            TDXLAPIMsg::pokerGetWithSponsorCode(
                TDXClientEnv::loginAccountCode(), start,
                [weak, start, showed](TDXLAPIMsg::TowerPtr data, const TDXDataErrorPtr& e) {
                    auto c = weak.lock();
                    if (!c) return;
                    if (!e->succeed()) {
                        TDXHUD::showWithText(e->errDesc());
                        return;
                    }
                    if (!data) {
                        TDXHUD::showWithText(std::string("没有获取到牌信息"));
                        return;
                    }
                    TDXHUD::dismiss();
                    data->hadShowedCard = showed;
                    c->openPokerWindow(data, start);
                });
        });
}

void TDXVCChat::openPokerWindow(const std::shared_ptr<TDXDataTowerPoker>& data, uint64_t start) {
    // The poker window comes with the tower poker game; until then the registry's stand-in
    // shows in its place.
    auto vc = TDXScreenRegistry::create("TDXVPokerWindow");
    if (auto base = std::dynamic_pointer_cast<TDXViewController>(vc)) {
        base->aData = data;
        base->mDicParam = std::make_shared<std::map<std::string, std::any>>(
            std::map<std::string, std::any>{{"pokerCode", start}, {"pokerMsg", msgAction}});
    }
    if (auto old = pokerWindow_.lock(); old && old->presentingViewController())
        old->dismissViewController(false);
    pokerWindow_ = vc;
    pokerStartTime = start;
    if (vc) presentViewController(vc, false);
}

void TDXVCChat::closePokerWindow() {
    auto vc = pokerWindow_.lock();
    if (vc && vc->presentingViewController()) vc->dismissViewController(true);
    pokerWindowDidDisapper();
}

void TDXVCChat::pokerMarkGame(const TDXMsg& msg, uint16_t tag) {
    if (!msg) return;
    if (tag == TDXMsgTag::kOperated)
        msg->flagOperated = 1;
    else if (auto* room = pokerGame(msg))
        room->flagOperated_Poker = 1;
    msg->updateExtend(tag, int64_t{1}, 1);
    actionFinish(msg, false);
}

void TDXVCChat::pokerWindowDidShowCard(const TDXDataTowerPoker& hand) {
    pokerWindowResult = "正在出牌";
    const TDXMsg game = msgAction;
    std::weak_ptr<TDXVCChat> weak = self();
    TDXLAPIMsg::pokerPlayWithSponsorCode(
        pokerSponsor(), pokerStartTime, hand, [weak, game](const TDXDataErrorPtr& e) {
            auto s = weak.lock();
            if (!s) return;
            if (e->succeed()) {
                if (s->msgAction && s->msgAction->msgType == 35)
                    s->pokerMarkGame(s->msgAction, TDXMsgTag::kOperated);
                s->closePokerWindow();
                return;
            }
            if (pokerStatusIn(e->errStatus, {532, 522, kPokerRunning, 1792, 517})) {
                s->closePokerWindow();
                TDXHUD::showWithText(e->errDesc());
            } else {
                s->pokerWindowResult = e->errDesc();
            }
            if (e->errStatus == kPokerRunning && game && game->msgType == 35)
                s->pokerMarkGame(game, TDXMsgTag::kOperated);
        });
}

void TDXVCChat::pokerWindowDidContinue(bool fromWindow) {
    TDXHUD::show();
    const TDXMsg game = msgAction;
    if (fromWindow) {
        pokerWindowDidDisapper();
        if (auto* room = pokerGame(game); room && room->pokerDetail)
            pokerStartTime = room->pokerDetail->pokerCreateTime;
        else if (room && room->pokerInfo)
            pokerStartTime = room->pokerInfo->startTime;
    }
    const uint64_t sponsor = game ? game->msgSender : TDXClientEnv::loginAccountCode();
    std::weak_ptr<TDXVCChat> weak = self();
    TDXLAPIMsg::pokerContinueWithSponsorCode(
        sponsor, pokerRoomCode(),
        [weak, game](TDXLAPIMsg::TowerPtr data, uint64_t start, const TDXDataErrorPtr& e) {
            auto s = weak.lock();
            if (!s) return;
            if (e->succeed()) {
                TDXHUD::dismiss();
                if (data)
                    s->openPokerWindow(data, start);
                else
                    TDXHUD::showWithText(std::string("该局游戏已结束"));
            } else {
                TDXHUD::showWithText(e->errDesc());
            }
            if (e->errStatus != kNotDelivered && game) {
                s->pokerMarkGame(game, TDXMsgTag::kOperatedPoker);
                s->msgAction = game;
            }
        });
}

void TDXVCChat::pokerWindowDidFinish(bool fromWindow) {
    TDXHUD::show();
    const TDXMsg game = msgAction;
    std::weak_ptr<TDXVCChat> weak = self();
    TDXLAPIMsg::pokerFinalWithSponsorCode(
        pokerSponsor(), 0,
        [weak, game, fromWindow](uint64_t, TDXLAPIMsg::TowerPtr, const TDXDataErrorPtr& e) {
            auto s = weak.lock();
            if (!s) return;
            if (e->succeed())
                TDXHUD::dismiss();
            else
                TDXHUD::showWithText(e->errDesc());
            if ((e->succeed() || (e->errStatus != kNotDelivered && e->errStatus != 1794)) && game)
                s->pokerMarkGame(game, TDXMsgTag::kOperatedPoker);
            if (fromWindow) s->closePokerWindow();
        });
}

void TDXVCChat::pokerWindowDidDisapper() {
    pokerWindow_.reset();
    msgAction.reset();
    pokerStartTime = 0;
}

void TDXVCChat::btnPokerRobClicked(int64_t tag) {
    TDXAlertView::dismiss();
    const TDXMsg game = msgAction;
    if (tag == 1001) {
        if (game) actionBoard(game, 17, {});
        return;
    }
    if (tag == 1002) {
        auto* room = pokerGame(game);
        if (!room || !room->pokerInfo) return;
        const uint64_t start = room->pokerInfo->startTime;
        std::weak_ptr<TDXVCChat> weak = self();
        TDXLAPIMsg::pokerGetWithSponsorCode(
            game->msgSender, start,
            [weak, start](TDXLAPIMsg::TowerPtr data, const TDXDataErrorPtr& e) {
                auto s = weak.lock();
                if (!s) return;
                if (!e->succeed()) {
                    TDXHUD::showWithText(e->errDesc());
                    return;
                }
                if (!data) {
                    TDXHUD::showWithText(std::string("该局游戏已结束"));
                    return;
                }
                data->hadShowedCard = true;
                s->openPokerWindow(data, start);
            });
        return;
    }
    pokerWindowDidContinue(false);
}
