// The room event card: its sizes, and the buttons and figures of each card kind.
#include "client/messages/chat/TDXBoardRoom.h"

#include <cmath>

#include "EventCards.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/messages/chat/TDXBoardDraw.h"
#include "client/messages/chat/TDXChatMetrics.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

using namespace pf;

namespace {

// A poker round block: seats' codes, totals, round points and thirteen cards each.
TDXBytes pokerBlock(const std::vector<uint64_t>& codes, uint32_t cycle,
                    const std::vector<int32_t>& totals = {},
                    const std::vector<int32_t>& points = {}) {
    TDXBytes b(160, 0);
    auto put = [&b](size_t at, uint64_t v, size_t n) {
        for (size_t k = 0; k < n; ++k) b[at + k] = static_cast<uint8_t>(v >> (8 * k));
    };
    put(8, cycle << 1, 4);
    for (size_t i = 0; i < codes.size() && i < 4; ++i) {
        put(64 + 8 * i, codes[i], 8);
        if (i < totals.size()) put(32 + 4 * i, static_cast<uint32_t>(totals[i]), 4);
        if (i < points.size()) put(48 + 4 * i, static_cast<uint32_t>(points[i]), 4);
        for (size_t c = 0; c < 13; ++c)
            b[96 + 13 * i + c] = static_cast<uint8_t>((c << 2) | (c % 4));
    }
    return b;
}

}  // namespace

class RoomCardsTest : public EventCardsTest {
protected:
    std::shared_ptr<TDXDataMsgRoom> poker(uint64_t from, uint8_t type,
                                          const std::vector<uint64_t>& codes,
                                          const std::vector<int32_t>& totals = {},
                                          const std::vector<int32_t>& points = {}) {
        auto m = roomEvent(from, 2, type);
        m->pokerDetail =
            TDXData::initWithData<TDXDataPokerDetail>(pokerBlock(codes, 4, totals, points));
        return m;
    }
    double L() const {
        return TDXChatMetrics::lineOf(TDXThemeConfig::sharedInstance().font_Chat_Desc());
    }
};

TEST_F(RoomCardsTest, SizesOfEveryKind) {
    auto& t = TDXThemeConfig::sharedInstance();
    const double L10 = TDXChatMetrics::lineOf(t.font_10());
    auto with = [](std::shared_ptr<TDXDataMsgRoom> m, auto set) {
        set(*m);
        return m;
    };
    auto award = [&](uint64_t from, uint8_t flag) {
        return with(roomEvent(from, 16, 36), [flag](TDXDataMsgRoom& m) { m.flagOperated = flag; });
    };
    struct Case {
        const char* what;
        TDXMsg msg;
        double width, height;
    };
    const std::vector<Case> cases = {
        {"fish sent", roomEvent(kOther, 16, 32), 195, 68},
        {"fish drop", roomEvent(kOther, 16, 35), 195, 68 + L()},
        {"foodie fish", roomEvent(kOther, 16, 45), 195, 79.5},
        {"award, member", award(kOther, 0), 195, 78 + 2 * L()},
        {"award, sender", award(kSelf, 0), 195, 105 + 2 * L()},
        {"award, sender, closed", award(kSelf, 1), 195, 110 + 3 * L()},
        {"cub", roomEvent(kOther, 10, 33), 195, 100 + L10},
        {"ticket", roomEvent(kOther, 202, 33), 225, 139.5},
        {"ticket of another type", roomEvent(kOther, 202, 40), 225, 139.5},
        {"amount ticket",
         with(roomEvent(kOther, 202, 33), [](TDXDataMsgRoom& m) { m.ticketType = 1; }), 225, 164.5},
        {"pond type 42", roomEvent(kOther, 6, 42), 225, 23},
        {"bit fish", roomEvent(kOther, 200, 56, "很长的说明文字不影响比特鱼卡片的高度"), 195,
         172.5},
        {"welcome", roomEvent(kOther, 200, 54, "欢迎光临"), 225, 111},
        {"car arrival", roomEvent(kOther, 200, 44), 195, 91},
        {"car arrival with paper",
         with(roomEvent(kOther, 200, 44), [](TDXDataMsgRoom& m) { m.paperCode = 9; }), 195, 159},
        {"poker joined", roomEvent(kOther, 2, 36), 195, 27},
        {"poker start", roomEvent(kOther, 2, 35), 195, 88},
        {"poker final, three", poker(kOther, 39, {5, 6, 7}), 195, 197.5},
        {"poker final, first seats only", poker(kOther, 39, {5, 0, 7}), 195, 23 + 90 + 24.5},
        {"poker round, three with the user", poker(kOther, 42, {5, kSelf, 7}), 195, 362.5},
        {"trace", roomEvent(kOther, 26, 43), 195, 100},
        {"boat result", roomEvent(kOther, 29, 38), 195,
         TDXBoardDraw::pictureSize("ic_board_boat_result").height + 5},
        {"boat stage", roomEvent(kOther, 29, 37), 195, 131},
        {"boat game", roomEvent(kOther, 29, 40), 195, 155.25},
        {"mission notice", roomEvent(kOther, 18, 49), 195, 89},
        {"unknown", roomEvent(kOther, 77, 1), 195, 23},
    };
    for (auto& c : cases) {
        EXPECT_NEAR(TDXBoardRoom::needHeightForBoard(*c.msg, room()), c.height, 1e-4) << c.what;
        EXPECT_DOUBLE_EQ(c.msg->contentWidth, c.width) << c.what;
    }
    EXPECT_EQ(TDXBoardRoom::pokerSeatCount(*poker(kOther, 42, {5, 0, 7})), 1u);
    EXPECT_EQ(TDXBoardRoom::pokerSeatCount(*roomEvent(kOther, 2, 42)), 0u);
}

TEST_F(RoomCardsTest, EveryCardFitsItsBubble) {
    std::vector<TDXMsg> all;
    for (uint8_t type : {32, 35, 36, 45}) {
        all.push_back(roomEvent(kOther, 16, type));
        all.push_back(roomEvent(kSelf, 16, type));
    }
    auto closed = roomEvent(kSelf, 16, 36);
    closed->flagOperated = 1;
    all.push_back(closed);
    all.push_back(roomEvent(kOther, 10, 33, "求喂养"));
    // Every player count of the round card, with and without the user seated.
    const std::vector<std::vector<uint64_t>> seats = {
        {}, {5}, {5, kSelf}, {kSelf}, {5, 6, kSelf}, {5, 6, 7, kSelf}, {5, 6, 7, 8}};
    for (auto& s : seats) all.push_back(poker(kOther, 42, s));
    all.push_back(poker(kOther, 39, {5, 6, 7, 8}));
    all.push_back(poker(kSelf, 35, {}));
    for (uint8_t type : {32, 38, 39, 40}) all.push_back(roomEvent(kOther, 6, type, "钓到一条鱼"));
    for (uint8_t type : {43, 44, 50}) all.push_back(roomEvent(kOther, 26, type, "张三开始了"));
    for (uint8_t type : {37, 38, 39, 40, 60}) all.push_back(roomEvent(kOther, 29, type));
    all.push_back(roomEvent(kOther, 200, 54, "欢迎"));
    all.push_back(roomEvent(kOther, 200, 56));
    all.push_back(roomEvent(kOther, 202, 33));
    all.push_back(roomEvent(kOther, 18, 49));
    for (auto& m : all) {
        auto card = cardOf<TDXBoardRoom>(m, room());
        const double H = card->frame().size.height, W = card->frame().size.width;
        for (auto& v : card->subviews()) {
            if (!std::dynamic_pointer_cast<UIButton>(v)) continue;
            EXPECT_LE(v->frame().maxY(), H + 0.01)
                << int(m->msgClass) << "/" << int(m->msgType) << " " << v->accessibilityText();
            EXPECT_LE(v->frame().maxX(), W + 0.01) << int(m->msgClass) << "/" << int(m->msgType);
        }
    }
}

TEST_F(RoomCardsTest, FishCardButtons) {
    struct Case {
        const char* what;
        uint64_t from;
        uint8_t type, flag;
        std::vector<std::string> buttons;
    };
    const std::vector<Case> cases = {
        {"drop from a member", kOther, 35, 0, {"抢:1"}},
        {"own drop", kSelf, 35, 0, {}},
        {"grabbed drop", kOther, 35, 1, {"抢:0"}},
        {"fish sent", kOther, 32, 0, {}},
        {"foodie fish", kOther, 45, 0, {"享:1"}},
        {"award, member", kOther, 36, 0, {"报:1"}},
        {"award, sender", kSelf, 36, 0, {"停止报名:1"}},
        {"award, sender, closed", kSelf, 36, 1, {"                        >:1", "报名结束:0"}},
    };
    for (auto& c : cases) {
        auto m = roomEvent(c.from, 16, c.type);
        m->flagOperated = c.flag;
        m->joinCount = 3;
        m->media()->fishCount = 5;
        auto card = cardOf<TDXBoardRoom>(m, room());
        EXPECT_EQ(buttonsOf(*card), c.buttons) << c.what;
        if (c.type == 36) {
            EXPECT_TRUE(shows(*card, "3/5")) << c.what;
        }
        EXPECT_EQ(shows(*card, "颁奖者"), c.type == 36 && c.flag != 0) << c.what;
    }
    EXPECT_TRUE(shows(*cardOf<TDXBoardRoom>(roomEvent(kOther, 16, 45), room()), "吃货鱼"));
    // The codes reach the chat screen: grab 12, register 10, stop 9, pick the winners 8.
    auto drop = roomEvent(kOther, 16, 35);
    buttonOf(*cardOf<TDXBoardRoom>(drop, room()), 12)
        ->sendActionsForControlEvents(UIControlEventTouchUpInside);
    auto closed = roomEvent(kSelf, 16, 36);
    closed->flagOperated = 1;
    buttonOf(*cardOf<TDXBoardRoom>(closed, room()), 8)
        ->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"board 12", "board 8"}));
}

TEST_F(RoomCardsTest, CubCardFeedingFigures) {
    auto cub = [&](uint64_t from, uint32_t deposit, uint32_t friends,
                   std::optional<uint32_t> need) {
        auto m = roomEvent(from, 10, 33);
        m->gift = TDXData::init<TDXDataGift>();
        m->gift->deposit = deposit;
        m->gift->friendFeed = friends;
        if (need) {
            m->gift->feedInfo = TDXData::init<TDXDataGiftFeed>();
            m->gift->feedInfo->feedFish = *need;
        }
        return m;
    };
    auto card = cardOf<TDXBoardRoom>(cub(kOther, 200, 50, 400), room());
    EXPECT_TRUE(shows(*card, "0.25%"));
    EXPECT_TRUE(shows(*card, "200/400"));
    EXPECT_EQ(buttonsOf(*card), (std::vector<std::string>{"喂:1", "产品详情:1", "Pombi详情:1"}));

    card = cardOf<TDXBoardRoom>(cub(kOther, 300, 0, 200), room());
    EXPECT_TRUE(shows(*card, "300/200"));
    EXPECT_EQ(buttonsOf(*card).front(), "喂:0") << "a fed cub takes no more";
    // The bar is full, never wider than its track.
    const double track = card->frame().size.width - 46;
    bool full = false;
    for (auto& v : card->subviews())
        if (v->frame().origin.x == 23 && std::abs(v->frame().size.width - track) < 1e-9 &&
            !std::dynamic_pointer_cast<UILabel>(v))
            full = true;
    EXPECT_TRUE(full);

    card = cardOf<TDXBoardRoom>(cub(kOther, 0, 0, std::nullopt), room());
    EXPECT_TRUE(shows(*card, "0.00%"));
    EXPECT_TRUE(shows(*card, "0/0"));
    EXPECT_EQ(buttonsOf(*card), (std::vector<std::string>{"喂:0", ":1", ":1"}));
    buttonOf(*card, 4)->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_TRUE(delegate->calls.empty()) << "untitled buttons do nothing";

    // The owner sees no feed button and a double separator.
    card = cardOf<TDXBoardRoom>(cub(kSelf, 10, 0, 100), room());
    EXPECT_EQ(buttonsOf(*card), (std::vector<std::string>{"产品详情:1", "Pombi详情:1"}));
}

TEST_F(RoomCardsTest, TicketCardAmountRow) {
    auto m = roomEvent(kOther, 202, 33);
    m->ticketType = 1;
    m->personCount = 8;
    m->media()->fishCount = 12345;
    auto card = cardOf<TDXBoardRoom>(m, room());
    EXPECT_TRUE(shows(*card, "123.45元"));
    EXPECT_TRUE(shows(*card, "8人"));
    const double withAmount = buttonOf(*card, 30)->frame().origin.y;
    m->ticketType = 0;
    card = cardOf<TDXBoardRoom>(m, room());
    EXPECT_FALSE(shows(*card, "消费金额"));
    EXPECT_DOUBLE_EQ(buttonOf(*card, 30)->frame().origin.y, withAmount - 25);
    EXPECT_EQ(buttonsOf(*card), std::vector<std::string>{"抢:1"});
}

TEST_F(RoomCardsTest, PondCards) {
    struct Count {
        uint32_t count;
        const char* text;
        bool badge;
    };
    for (auto& c : std::vector<Count>{{0, "0", false},
                                      {9999, "9999", false},
                                      {10000, "10000", false},
                                      {10001, "1", true},
                                      {25999, "2", true},
                                      {4294967295u, "429496", true}}) {
        UILabel circle(CGRect(0, 0, 30, 30));
        TDXBoardRoom::deelPoolSub(circle, c.count);
        EXPECT_EQ(circle.text(), c.text) << c.count;
        EXPECT_EQ(circle.subviews().size(), c.badge ? 1u : 0u) << c.count;
        if (c.badge) {
            EXPECT_EQ(circle.subviews()[0]->frame(), CGRect(15, 20, 15, 10));
        }
    }

    auto start = roomEvent(kOther, 6, 32);
    start->fishGold = 300;
    start->fishSeliver = 200;
    start->msgDesc = "周末一起来钓鱼";
    auto card = cardOf<TDXBoardRoom>(start, room());
    EXPECT_TRUE(shows(*card, "500g"));
    EXPECT_EQ(buttonsOf(*card), std::vector<std::string>{"去占座:1"});
    start->msgSender = kSelf;
    EXPECT_EQ(buttonsOf(*cardOf<TDXBoardRoom>(start, room())), std::vector<std::string>{"查看:1"});

    struct Fishing {
        const char* what;
        uint8_t type;
        uint64_t from, owner;
        const char* title;
    };
    for (auto& f : std::vector<Fishing>{{"own pond, hooked", 38, kOther, kSelf, "查看:1"},
                                        {"own pond, result", 40, kOther, kSelf, "查看:1"},
                                        {"member hooked", 38, kOther, 9, "下杆:1"},
                                        {"user hooked", 38, kSelf, 9, "起杆:1"},
                                        {"result", 40, kSelf, 9, "下杆:1"}}) {
        auto m = roomEvent(f.from, 6, f.type, "钓到一条鲤鱼");
        m->poolOwn = f.owner;
        auto c = cardOf<TDXBoardRoom>(m, room());
        EXPECT_EQ(buttonsOf(*c), std::vector<std::string>{f.title}) << f.what;
        auto b = buttonOf(*c, 14);
        EXPECT_DOUBLE_EQ(b->frame().maxX(), c->frame().size.width - 11.5) << f.what;
        const bool orange = std::string(f.title) == "起杆:1";
        EXPECT_EQ(b->currentTitleColor(), orange
                                              ? TDXThemeConfig::sharedInstance().color_Btn_Orange()
                                              : TDXThemeConfig::sharedInstance().color_Btn_Blue())
            << f.what;
    }

    auto end = roomEvent(kOther, 6, 39);
    end->poolJoin = 12;
    end->poolFishWeight = 30000;
    auto c = cardOf<TDXBoardRoom>(end, room());
    EXPECT_TRUE(shows(*c, "12"));
    EXPECT_TRUE(shows(*c, "3"));
    EXPECT_TRUE(shows(*c, "钓鱼总克数"));
    EXPECT_EQ(buttonsOf(*c), std::vector<std::string>{"查看全部榜单:1"});
    // Without ranking data the six lines are still kept, so the card ends with its button.
    EXPECT_NEAR(buttonOf(*c, 15)->frame().maxY() + 11.5, c->frame().size.height, 1e-6);
}

TEST_F(RoomCardsTest, PokerCards) {
    // The round block gives each seat its points and thirteen cards.
    auto detail =
        TDXData::initWithData<TDXDataPokerDetail>(pokerBlock({5, kSelf}, 3, {12, -7}, {0, 5}));
    ASSERT_EQ(detail->mArrPlayers.size(), 4u);
    EXPECT_EQ(detail->pokerCycle, 3u);
    EXPECT_TRUE(detail->hasSelf);
    EXPECT_EQ(detail->mArrPlayers[1]->playerPointTotal, -7);
    ASSERT_EQ(detail->mArrPlayers[0]->mArrCards.size(), 13u);
    EXPECT_EQ(detail->mArrPlayers[0]->mArrCards[8]->strCardNumber, "10");
    EXPECT_EQ(detail->mArrPlayers[0]->mArrCards[12]->strCardNumber, "A");
    EXPECT_EQ(detail->mArrPlayers[0]->mArrCards[5]->cardFlower, 1);
    auto odd = TDXData::init<TDXDataPokerCard>();
    odd->setCardOriginal(0x3F);
    EXPECT_EQ(odd->strCardNumber, "Na");

    // Start: the sponsor checks, others join.
    EXPECT_EQ(buttonsOf(*cardOf<TDXBoardRoom>(roomEvent(kSelf, 2, 35), room())),
              std::vector<std::string>{"查:1"});
    auto join = cardOf<TDXBoardRoom>(roomEvent(kOther, 2, 35), room());
    buttonOf(*join, 17)->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(delegate->calls, std::vector<std::string>{"board 17"});

    // Final: one row per seat up to the first empty one, totals always signed.
    auto final = cardOf<TDXBoardRoom>(poker(kOther, 39, {5, 6, 7}, {0, 12, -7}), room());
    EXPECT_TRUE(shows(*final, "游戏结束(共4局)"));
    EXPECT_TRUE(shows(*final, "总积分:+0L"));
    EXPECT_TRUE(shows(*final, "总积分:+12L"));
    EXPECT_TRUE(shows(*final, "总积分:-7L"));
    EXPECT_TRUE(buttonsOf(*final).empty());
    auto gap = cardOf<TDXBoardRoom>(poker(kOther, 39, {5, 0, 7}, {1, 2, 3}), room());
    EXPECT_FALSE(shows(*gap, "总积分:+3L"));

    // Round: scores signed only when above zero; seated users steer, others see the detail.
    auto round = poker(kOther, 42, {5, kSelf, 7}, {}, {0, 5, -3});
    auto card = cardOf<TDXBoardRoom>(round, room());
    EXPECT_TRUE(shows(*card, "0L"));
    EXPECT_TRUE(shows(*card, "+5L"));
    EXPECT_TRUE(shows(*card, "-3L"));
    EXPECT_EQ(buttonsOf(*card), (std::vector<std::string>{"结束:1", "继续:1", "详:1"}));
    round->flagOperated_Poker = 1;
    EXPECT_EQ(buttonsOf(*cardOf<TDXBoardRoom>(round, room())),
              (std::vector<std::string>{"结束:0", "查看:1", "详:1"}));
    EXPECT_EQ(buttonsOf(*cardOf<TDXBoardRoom>(poker(kOther, 42, {5, 6}), room())),
              std::vector<std::string>{"详:1"});

    // A seat's hand goes 3, 5 and 5 across.
    auto* seat = card->subviews().at(4).get();  // picture, heading, line, then the seats
    std::vector<CGRect> suits;
    for (auto& v : seat->subviews())
        if (std::dynamic_pointer_cast<UIImageView>(v)) suits.push_back(v->frame());
    ASSERT_EQ(suits.size(), 13u);
    EXPECT_DOUBLE_EQ(suits[3].origin.x, 5);
    EXPECT_GT(suits[3].origin.y, suits[2].origin.y);
    EXPECT_DOUBLE_EQ(suits[8].origin.x, 5);
    EXPECT_DOUBLE_EQ(suits[7].origin.x, 5 + 4 * 17.4);
}

TEST_F(RoomCardsTest, TraceAndMissionCards) {
    auto& t = TDXThemeConfig::sharedInstance();
    const uint8_t mode = t.runingMode();
    t.setRuningMode(0);
    auto endTrace = roomEvent(kOther, 26, 44);
    endTrace->trace = TDXData::init<TDXDataTrace>();
    endTrace->trace->traceDistance = 1234;
    endTrace->trace->traceTime = 3725;
    auto card = cardOf<TDXBoardRoom>(endTrace, room());
    EXPECT_TRUE(shows(*card, "公里数：1.23KM"));
    EXPECT_TRUE(shows(*card, "耗时：1时2分5秒"));
    EXPECT_TRUE(shows(*card, "结束"));
    EXPECT_EQ(buttonsOf(*card), std::vector<std::string>{"查:1"});
    t.setRuningMode(1);
    endTrace->trace->traceTime = 59;
    EXPECT_TRUE(shows(*cardOf<TDXBoardRoom>(endTrace, room()), "耗时：0时0分"));
    t.setRuningMode(mode);
    endTrace->trace.reset();
    EXPECT_TRUE(shows(*cardOf<TDXBoardRoom>(endTrace, room()), "公里数：0.00KM"));
    auto odd = cardOf<TDXBoardRoom>(roomEvent(kOther, 26, 50), room());
    EXPECT_EQ(buttonsOf(*odd), std::vector<std::string>{"查:1"});
    EXPECT_FALSE(shows(*odd, "开始"));
    EXPECT_FALSE(shows(*odd, "结束"));

    auto notice = roomEvent(kOther, 18, 49);
    notice->media()->urlLink = "https://example.com/m/1";
    card = cardOf<TDXBoardRoom>(notice, room());
    EXPECT_TRUE(shows(*card, "https://example.com/m/1"));
    EXPECT_TRUE(shows(*card, "快来分享链接赚积分"));
    EXPECT_EQ(buttonsOf(*card), std::vector<std::string>{"分享:1"});
    notice->media()->urlDesc = "分享得积分";
    EXPECT_TRUE(shows(*cardOf<TDXBoardRoom>(notice, room()), "分享得积分"));
    card->handleSingleTap();
    EXPECT_EQ(delegate->calls, std::vector<std::string>{"full"});
}
