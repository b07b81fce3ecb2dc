// The one-to-one event card: its sizes, the silver-fish claim and the dragon-boat race card
// (which the room board draws alike).
#include "client/messages/chat/TDXBoardPlayer.h"

#include <chrono>

#include "EventCards.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/messages/chat/TDXBoardDraw.h"
#include "client/messages/chat/TDXBoardRoom.h"
#include "client/messages/chat/TDXChatMetrics.h"
#include "platform/dispatch/clock.h"
#include "platform/ui/UILabel.h"

using namespace pf;

namespace {

uint32_t wallSeconds() {
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::seconds>(wallNow().time_since_epoch()).count());
}

}  // namespace

TEST_F(EventCardsTest, PlayerCardSizesFollowTheEventKind) {
    auto& t = TDXThemeConfig::sharedInstance();
    auto paperBoat = [&](uint8_t type) {
        auto m = playerEvent(kOther, 29, type);
        m->boatTeam = TDXData::init<TDXDataBoatTeam>();
        m->boatTeam->paperCode = 0x1234;
        return m;
    };
    struct Case {
        const char* what;
        TDXMsg msg;
        double width, height;
    };
    const double resultH = TDXBoardDraw::pictureSize("ic_board_boat_result").height + 5;
    const std::vector<Case> cases = {
        {"coin sent", playerEvent(kSelf, 16, 32), 45, 45},
        {"coin received", playerEvent(kOther, 16, 32), 45, 72},
        {"present without text", playerEvent(kOther, 16, 37), 195, 68},
        {"seal without text", playerEvent(kOther, 1, 39), 195, 68},
        {"silver fish", playerEvent(kOther, 16, 41), 195,
         TDXChatMetrics::lineOf(t.font_Text()) + 79.5},
        {"cub petting", playerEvent(kOther, 10, 41), 195, 86},
        {"other cub event", playerEvent(kOther, 10, 33), 195, 0},
        {"other gift event", playerEvent(kOther, 16, 35), 195, 0},
        {"boat stage", playerEvent(kOther, 29, 37), 195, 108},
        {"boat stage with paper", paperBoat(37), 195, 148},
        {"boat result", playerEvent(kOther, 29, 38), 195, resultH},
        {"boat invitation", playerEvent(kOther, 29, 39), 195, 149.5},
        {"boat game with paper", paperBoat(60), 195, 211.75},
        {"boat event without a card", playerEvent(kOther, 29, 41), 195, 0},
        {"unknown class", playerEvent(kOther, 77, 32), 195, 0},
    };
    for (auto& c : cases) {
        EXPECT_DOUBLE_EQ(TDXBoardPlayer::needHeightForBoard(*c.msg, peer()), c.height) << c.what;
        EXPECT_DOUBLE_EQ(c.msg->contentWidth, c.width) << c.what;
    }
    // A present with text grows with the text laid out for 195 - 23.
    auto text = playerEvent(kOther, 16, 37, "送你一条大鲤鱼，祝你天天钓到大鱼，年年有余");
    const double h = TDXBoardPlayer::needHeightForBoard(*text, peer());
    EXPECT_DOUBLE_EQ(h, text->text()->heightUsed + 5 + 68);
    EXPECT_GT(text->text()->heightUsed, 0);
    EXPECT_LE(text->text()->widthUsed, 172);
}

TEST_F(EventCardsTest, CoinCardShowsThePillOnlyToTheReceiver) {
    auto got = playerEvent(kOther, 16, 32);
    got->media()->fishWeight = 30;
    EXPECT_TRUE(shows(*cardOf<TDXBoardPlayer>(got, peer()), "您获得30g鱼"));
    auto sent = playerEvent(kSelf, 16, 32);
    EXPECT_TRUE(textsOf(*cardOf<TDXBoardPlayer>(sent, peer())).empty());
}

TEST_F(EventCardsTest, SilverFishClaimFollowsItsStateAndSevenDays) {
    const uint32_t now = wallSeconds();
    struct Case {
        const char* what;
        uint64_t from;
        uint8_t flag;
        uint32_t age;
        const char* button;
    };
    const std::vector<Case> cases = {
        {"fresh", kOther, 0, 10, "点击领取:1"},
        {"exactly seven days", kOther, 0, 604800, "点击领取:1"},
        {"a second later", kOther, 0, 604801, "已过期:0"},
        {"claimed", kOther, 1, 10, "已领取:0"},
        {"expired on the server", kOther, 2, 10, "已过期:0"},
        {"gone", kOther, 3, 10, "不存在:0"},
        {"other state", kOther, 9, 10, "鱼数不足:0"},
        {"own, unclaimed", kSelf, 0, 10, "未领取:0"},
        {"own, claimed", kSelf, 1, 10, "已领取:0"},
        {"own, expired", kSelf, 1, 700000, "已过期:0"},
    };
    for (auto& c : cases) {
        auto m = playerEvent(c.from, 16, 41, "银鱼");
        m->fishSaltSendTime = now - c.age;
        m->flagOperated = c.flag;
        auto card = cardOf<TDXBoardPlayer>(m, peer());
        EXPECT_EQ(buttonsOf(*card), std::vector<std::string>{c.button}) << c.what;
    }
    auto m = playerEvent(kOther, 16, 41, "银鱼");
    m->fishSaltSendTime = now;
    m->media()->fishWeight = 12;
    auto card = cardOf<TDXBoardPlayer>(m, peer());
    EXPECT_TRUE(shows(*card, "12g"));
    buttonOf(*card, 31)->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(delegate->calls, std::vector<std::string>{"board 31"});
    EXPECT_TRUE(m->isOnAction);
}

TEST_F(EventCardsTest, CubPettingCardSizesWithTheScreen) {
    auto m = playerEvent(kOther, 10, 41, "抱了你的Pombi");
    auto card = cardOf<TDXBoardPlayer>(m, peer());
    EXPECT_DOUBLE_EQ(card->deltaY, 11.5 + 45 + 10);
    EXPECT_TRUE(shows(*card, "抱了你的Pombi"));
    card->handleSingleTap();
    EXPECT_EQ(delegate->calls, std::vector<std::string>{"full"});
    TDXBundle::setMainScreenScale(3);
    EXPECT_DOUBLE_EQ(cardOf<TDXBoardPlayer>(m, peer())->deltaY, 11.5 + 48 + 10);
    EXPECT_DOUBLE_EQ(TDXBoardPlayer::needHeightForBoard(*m, peer()), 86);
}

TEST_F(EventCardsTest, BoatStageAndResultTexts) {
    auto stage = playerEvent(kOther, 29, 37);
    stage->boatTeam = TDXData::init<TDXDataBoatTeam>();
    stage->boatTeam->crtRank = 3;
    stage->boatTeam->leftTime = 90061;
    auto card = cardOf<TDXBoardPlayer>(stage, peer());
    EXPECT_TRUE(shows(*card, "您目前排名第三"));
    EXPECT_TRUE(shows(*card, "剩余时间：25：01：01"));
    EXPECT_EQ(buttonsOf(*card), std::vector<std::string>{"查:1"});
    stage->boatTeam->leftTime = 0;
    stage->boatTeam->crtRank = 11;
    card = cardOf<TDXBoardPlayer>(stage, peer());
    EXPECT_TRUE(shows(*card, "剩余时间：00：00：00"));
    EXPECT_TRUE(shows(*card, "您目前排名第"));

    auto result = playerEvent(kOther, 29, 38);
    auto& team = result->boatTeam = TDXData::init<TDXDataBoatTeam>();
    team->crtRank = 1;
    team->mArrTeams = {{7, 0}};
    team->mArrBoats = {{7, 99}, {8, 5000}, {7, 12345}};
    team->teamOther = 7;
    card = cardOf<TDXBoardPlayer>(result, peer());
    EXPECT_TRUE(shows(*card, "恭喜本队获得第一名"));
    EXPECT_TRUE(shows(*card, "总行程：123m")) << "the later pair of the own team counts";
    EXPECT_TRUE(shows(*card, "最佳技术奖"));
    auto* rank = dynamic_cast<UILabel*>(card->subviews()[1].get());
    ASSERT_NE(rank, nullptr);
    EXPECT_DOUBLE_EQ(rank->frame().origin.y, 90);
    team->teamOther = 8;
    team->mArrBoats = {{7, 99}};
    card = cardOf<TDXBoardPlayer>(result, peer());
    EXPECT_TRUE(shows(*card, "总行程：0m"));
    EXPECT_FALSE(shows(*card, "最佳技术奖"));
    EXPECT_DOUBLE_EQ(card->subviews()[1]->frame().origin.y, 100);
    ASSERT_NE(buttonOf(*card, 24), nullptr);
}

TEST_F(EventCardsTest, BoatGameButtonsOnBothBoards) {
    struct Case {
        const char* what;
        uint8_t type;
        uint8_t flag, flag1;
        uint64_t leader;
        bool ordered;
        bool room;
        std::vector<std::string> buttons;
    };
    const std::vector<Case> cases = {
        {"grab, one-to-one", 39, 0, 0, 0, false, false, {"抢龙舟:1"}},
        {"grab done, one-to-one", 39, 1, 0, 0, false, false, {"抢龙舟:0"}},
        {"grab, room", 39, 0, 0, 0, false, true, {"抢龙舟:1"}},
        {"grab done, room", 39, 1, 0, 0, false, true, {"查看:1"}},
        {"team race, leader", 40, 0, 0, kSelf, false, false, {"查看:1", "加油:1"}},
        {"team race, member", 40, 0, 0, kOther, false, false, {"赛龙舟:1", "加油:1"}},
        {"open race", 60, 0, 0, 0, false, false, {"赛龙舟:1", "加油:1"}},
        {"joined", 60, 1, 0, 0, false, false, {"查看:1", "加油:1"}},
        {"full", 60, 2, 0, 0, false, false, {"人满:0", "加油:1"}},
        {"cheered", 60, 0, 1, 0, false, false, {"赛龙舟:1", "加油:0"}},
        {"ordered race from a member", 60, 0, 0, 0x300000001, true, true, {"加油:1"}},
    };
    for (auto& c : cases) {
        auto m = c.room ? TDXMsg(roomEvent(kOther, 29, c.type))
                        : TDXMsg(playerEvent(kOther, 29, c.type));
        m->flagOperated = c.flag;
        m->flagOperated_1 = c.flag1;
        m->boatTeam = TDXData::init<TDXDataBoatTeam>();
        m->boatTeam->leaderCode = c.leader;
        m->boatTeam->isOrdered = c.ordered;
        m->boatTeam->game = TDXData::init<TDXDataBoatGame>();
        m->boatTeam->game->fishReward = 1;
        std::shared_ptr<TDXBoardBase> card;
        if (c.room)
            card = cardOf<TDXBoardRoom>(m, room());
        else
            card = cardOf<TDXBoardPlayer>(m, peer());
        EXPECT_EQ(buttonsOf(*card), c.buttons) << c.what;
        EXPECT_TRUE(shows(*card, "7920")) << c.what << ": the level's total reward";
        for (auto& b : card->subviews())
            EXPECT_LE(b->frame().maxY(), card->frame().size.height + 0.01) << c.what;
    }
}
