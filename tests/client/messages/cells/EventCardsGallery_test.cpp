// Renders chat rows of every event card kind to PNG (TIDEMAR_CELLS_PNG names a folder to keep
// them), so their look can be checked by eye; also checks each row picked the right card.
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "EventCards.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/messages/chat/TDXBoardPlayer.h"
#include "client/messages/chat/TDXBoardRoom.h"
#include "platform/dispatch/clock.h"

using namespace pf;

class EventCardsGallery : public EventCardsTest {
protected:
    void SetUp() override {
        EventCardsTest::SetUp();
        screen->view()->setBackgroundColor(TDXThemeConfig::sharedInstance().color_Bg_VC());
        const char* dir = std::getenv("TIDEMAR_CELLS_PNG");
        folder = dir ? dir : root;
        std::filesystem::create_directories(folder);
    }
    void page(const std::string& name, const std::vector<std::pair<TDXMsg, bool>>& list) {
        for (auto& r : rows) r->removeFromSuperview();
        rows.clear();
        double y = 10;
        for (auto& [m, inRoom] : list) {
            auto cell = showRow(m, inRoom ? room() : std::shared_ptr<TDXData>(peer()), y);
            y += cell->cellHeight();
            auto* board = cell->vBoard().get();
            const bool right = inRoom ? dynamic_cast<TDXBoardRoom*>(board) != nullptr
                                      : dynamic_cast<TDXBoardPlayer*>(board) != nullptr;
            EXPECT_TRUE(right) << name << " " << int(m->msgClass) << "/" << int(m->msgType);
        }
        driver->settle(0.5);
        ASSERT_TRUE(driver->snapshot(folder + "/" + name + ".png"));
    }
    std::shared_ptr<TDXDataBoatTeam> team(uint64_t paper = 0) {
        auto t = TDXData::init<TDXDataBoatTeam>();
        t->crtRank = 2;
        t->leftTime = 5025;
        t->paperCode = paper;
        t->mArrTeams = {{7, 0}};
        t->mArrBoats = {{7, 812300}};
        t->teamOther = 7;
        t->game = TDXData::init<TDXDataBoatGame>();
        t->game->fishReward = 1;
        return t;
    }
    std::string folder;
};

TEST_F(EventCardsGallery, OneToOneEvents) {
    auto coin = playerEvent(kOther, 16, 32);
    coin->media()->fishWeight = 30;
    auto present = playerEvent(kOther, 16, 37, "送你一条鲤鱼，祝你年年有余");
    auto salt = playerEvent(kOther, 16, 41, "送你一份银鱼");
    salt->media()->fishWeight = 20;
    salt->fishSaltSendTime = static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::seconds>(wallNow().time_since_epoch()).count());
    auto ownSalt = playerEvent(kSelf, 16, 41, "你送出了一份银鱼");
    ownSalt->fishSaltSendTime = salt->fishSaltSendTime;
    auto pet = playerEvent(kOther, 10, 41, "抱了你的Pombi");
    pet->media()->dataText = TDXDataText::initWithText("小金鱼Pombi");
    page("events_player_gifts", {{coin, false},
                                 {playerEvent(kSelf, 16, 32), false},
                                 {present, false},
                                 {salt, false},
                                 {ownSalt, false},
                                 {pet, false}});
    auto stage = playerEvent(kOther, 29, 37);
    stage->boatTeam = team();
    auto result = playerEvent(kOther, 29, 38);
    result->boatTeam = team();
    auto game = playerEvent(kOther, 29, 60);
    game->boatTeam = team(0x1234);
    page("events_player_boat", {{stage, false}, {result, false}, {game, false}});
}

TEST_F(EventCardsGallery, RoomGiftsTicketsAndWelcome) {
    auto drop = roomEvent(kOther, 16, 35);
    drop->media()->fishDesc = TDXDataText::initWithText("张三在群里撒了100g鱼");
    auto award = roomEvent(kSelf, 16, 36);
    award->joinCount = 3;
    award->media()->fishCount = 5;
    auto closed = roomEvent(kSelf, 16, 36);
    closed->flagOperated = 1;
    auto foodie = roomEvent(kOther, 16, 45);
    page("events_room_fish", {{drop, true},
                              {roomEvent(kOther, 16, 36), true},
                              {award, true},
                              {closed, true},
                              {foodie, true}});
    auto cub = roomEvent(kOther, 10, 33, "快来喂我的Pombi吧");
    cub->msgDesc = "快来喂我的Pombi吧";
    cub->gift = TDXData::init<TDXDataGift>();
    cub->gift->deposit = 120;
    cub->gift->friendFeed = 30;
    cub->gift->feedInfo = TDXData::init<TDXDataGiftFeed>();
    cub->gift->feedInfo->feedFish = 200;
    auto ticket = roomEvent(kOther, 202, 33);
    ticket->ticketType = 1;
    ticket->personCount = 10;
    ticket->media()->fishCount = 12345;
    ticket->dataBill = TDXData::init<TDXDataBill>();
    ticket->dataBill->limit = 1800000000;
    page("events_room_cub_ticket", {{cub, true},
                                    {ticket, true},
                                    {roomEvent(kOther, 200, 56), true},
                                    {roomEvent(kOther, 200, 54, "欢迎光临本店"), true}});
}

TEST_F(EventCardsGallery, RoomGames) {
    auto start = roomEvent(kOther, 6, 32);
    start->fishGold = 300;
    start->fishSeliver = 200;
    start->poolActNumber = 1800000000;
    start->poolSetCount = 6;
    start->msgDesc = "周末一起来钓鱼，先到先得";
    auto end = roomEvent(kOther, 6, 39);
    end->poolJoin = 12;
    end->poolPodCount = 35000;
    end->poolFishCount = 48;
    end->poolFishWeight = 9600;
    for (uint32_t g = 0; g < 6; ++g) {
        auto list = std::make_shared<TDXDataRankList>();
        auto rank = TDXData::init<TDXDataPoolGameRank>();
        rank->playerCode = g % 2 ? kSelf : kOther;
        rank->type = g;
        rank->roomCode = kRoomCode;
        list->ranks.push_back(rank);
        end->mArrObject.push_back(list);
    }
    auto fishing = roomEvent(kSelf, 6, 38, "你钓到了一条鱼");
    // The parser marks the pond events that get a card of their own.
    for (auto& m : {start, end, fishing}) m->isBigFish = true;
    page("events_room_pond", {{start, true}, {end, true}, {fishing, true}});

    auto block = [](std::vector<uint64_t> codes) {
        TDXBytes b(160, 0);
        for (size_t i = 0; i < codes.size(); ++i) {
            for (size_t k = 0; k < 8; ++k)
                b[64 + 8 * i + k] = static_cast<uint8_t>(codes[i] >> (8 * k));
            b[32 + 4 * i] = static_cast<uint8_t>(10 * i);
            b[48 + 4 * i] = static_cast<uint8_t>(i);
            for (size_t c = 0; c < 13; ++c)
                b[96 + 13 * i + c] = static_cast<uint8_t>(((c + i) % 13) << 2 | (c % 4));
        }
        b[8] = 3 << 1;
        return b;
    };
    auto final = roomEvent(kOther, 2, 39);
    final->pokerDetail = TDXData::initWithData<TDXDataPokerDetail>(block({5, 6, kSelf}));
    auto round = roomEvent(kOther, 2, 42);
    round->pokerDetail = TDXData::initWithData<TDXDataPokerDetail>(block({5, 6, kSelf}));
    page("events_room_poker", {{roomEvent(kOther, 2, 35), true}, {final, true}, {round, true}});

    auto traceStart = roomEvent(kOther, 26, 43, "张三开始了巡逻轨迹记录");
    auto traceEnd = roomEvent(kOther, 26, 44);
    traceEnd->trace = TDXData::init<TDXDataTrace>();
    traceEnd->trace->traceDistance = 5230;
    traceEnd->trace->traceTime = 3725;
    auto notice = roomEvent(kOther, 18, 49);
    notice->media()->urlTitle = "社区安全宣传周：分享这篇文章到朋友圈，可获得积分奖励";
    auto boat = roomEvent(kOther, 29, 39);
    boat->boatTeam = team();
    page("events_room_trace_mission_boat",
         {{traceStart, true}, {traceEnd, true}, {notice, true}, {boat, true}});
}
