#include <gtest/gtest.h>

#include "MsgFixture.h"
#include "client/core/TDXCode.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/messages/model/TDXMsgEventRecords.h"

namespace {

std::shared_ptr<TDXDataMsgRoom> event(uint8_t cls, uint8_t type, const TDXTLV& ext,
                                      uint64_t code = 10) {
    TDXCode room;
    room.setType(5);
    TDXTLV t = messageTlv({.code = code,
                           .flags = flagsOf(cls, type),
                           .receiver = 0x71,
                           .sender = 0x70,
                           .from = static_cast<uint64_t>(room.data())},
                          ext);
    return TDXDataMsg::initWithTlv<TDXDataMsgRoom>(&t);
}

std::string plainWords(const std::shared_ptr<TDXDataText>& t) {
    std::string s;
    for (auto& p : t->array)
        if (p->code == 0) s += p->textShow();
    return s;
}

TDXBytes le(std::initializer_list<std::pair<uint64_t, int>> fields) {
    TDXBytes b;
    for (auto [v, n] : fields)
        for (int k = 0; k < n; ++k) b.push_back(static_cast<uint8_t>(v >> (8 * k)));
    return b;
}

}  // namespace

using RoomGames = MsgTest;

TEST_F(RoomGames, FishGiftsAndDrops) {
    auto gift = [](uint32_t count, uint32_t weight) {
        TDXTLV n;
        n.addTagWithInt(0x2C2, 12);
        n.addTagWithInt(0x2C6, weight);
        n.addTagWithInt(0x29D, count);
        n.addTagWithString(0x292, "大鱼");
        TDXTLV ext;
        ext.addTagWithData(0x304, n.data());
        return ext;
    };
    for (auto [grabbed, done] : {std::pair{3, 1}, {2, 0}}) {
        TDXTLV ext = gift(3, 100);
        ext.addTagWithShort(0x29D, static_cast<uint16_t>(grabbed));
        auto drop = event(16, 36, ext);
        EXPECT_EQ(drop->joinCount, uint32_t(grabbed));
        EXPECT_EQ(drop->flagOperated, done);
        EXPECT_EQ(drop->media()->atMeDesc, "[有人发鱼]");
        EXPECT_EQ(drop->media()->fishDesc->showText(), "大鱼");
    }
    EXPECT_EQ(plainWords(event(16, 42, gift(1, 25))->text()), "给的爱车送2份平安");

    auto sent = event(16, 32, gift(1, 300));
    EXPECT_EQ(plainWords(sent->text()), "送给一条300g");
    EXPECT_EQ(sent->media()->fishType, 12u);
    EXPECT_NE(sent->media()->fishDesc, nullptr);

    for (auto [fish, words] : {std::pair{173u, "领取了的"}, {175u, "得到一条"}}) {
        TDXTLV ext;
        ext.addTagWithInt(0x2C2, fish);
        ext.addTagWithLargeInt(0x123, 0x72);
        ext.addTagWithLargeInt(0x122, 0x73);
        EXPECT_EQ(plainWords(event(16, 34, ext)->text()), words);
    }
}

TEST_F(RoomGames, FishCubs) {
    for (auto [times, count, words] :
         {std::tuple{19u, 1u, "亲了的Pombi"}, {20u, 2u, "亲了的Pombix2次"}}) {
        TDXTLV ext;
        ext.addTagWithInt(0x2BA, times);
        ext.addTagWithLargeInt(0x33, 0x72);
        auto hug = event(10, 42, ext, 10);  // an even second: a kiss
        EXPECT_EQ(hug->media()->fishCount, count);
        EXPECT_EQ(plainWords(hug->text()), words);
        ASSERT_NE(hug->gift, nullptr);
        EXPECT_EQ(hug->gift->ownerCode, 0x72u);
    }
    auto hungry = event(10, 33, TDXTLV());
    EXPECT_EQ(hungry->msgDesc, "小伙伴们，帮忙喂我的小崽崽吧.....");
    EXPECT_EQ(plainWords(hungry->text()), hungry->msgDesc);
}

TEST_F(RoomGames, PokerRecordsReadShortBlocksAsZeros) {
    TDXTLV info;
    info.addTagWithData(0x28B, le({{0x72, 8}, {5, 8}, {0, 4}, {0, 4}, {0, 4}, {7, 4}, {0x70, 8}}));
    auto start = event(2, 40, info);
    ASSERT_NE(start->pokerInfo, nullptr);
    EXPECT_EQ(start->pokerInfo->cycle, 7u);
    EXPECT_EQ(start->pokerInfo->ownnerCode, 0x70u);
    EXPECT_EQ(plainWords(start->text()), "的第7局牌开始");

    TDXTLV shortInfo;
    shortInfo.addTagWithData(0x28B, TDXBytes{0x72});
    EXPECT_EQ(event(2, 37, shortInfo)->pokerInfo->playerCode, 0x72u);

    auto round = [](uint64_t seat) {
        TDXBytes b(160, 0);
        b[8] = 3 << 1;
        for (int k = 0; k < 8; ++k) b[64 + 8 + k] = static_cast<uint8_t>(seat >> (8 * k));
        TDXTLV ext;
        ext.addTagWithData(0x28B, b);
        return ext;
    };
    auto withMe = event(2, 42, round(kSelf));
    EXPECT_EQ(plainWords(withMe->text()), "的第3局结果已出");
    EXPECT_TRUE(withMe->pokerDetail->hasSelf);
    EXPECT_EQ(withMe->flagOperated_Poker, 0);
    EXPECT_EQ(event(2, 42, round(kOther))->flagOperated_Poker, 1);
    TDXTLV none;
    auto bare = event(2, 42, none);
    EXPECT_EQ(bare->pokerDetail->pokerCycle, 0u) << "no block: a round of zeros";
}

TEST_F(RoomGames, TracesTicketsAndMissions) {
    TDXTLV ended;
    ended.addTagWithData(0x28B, TDXBytes(30, 1));
    ended.addTagWithInt(0x2BD, 0x101);
    auto trace = event(26, 44, ended);
    ASSERT_NE(trace->trace, nullptr);
    EXPECT_EQ(trace->trace->mArrTecord.size(), 2u) << "the last 6 bytes are not a point";
    EXPECT_EQ(trace->flagOperated_Poker, 1);
    EXPECT_EQ(trace->trace->mArrTecord[1]->latitude, 0x01010101);

    TDXTLV ticket;
    ticket.addTagWithInt(0x29D, 4);
    auto bill = event(202, 33, ticket);
    EXPECT_EQ(bill->personCount, 4u);
    EXPECT_EQ(plainWords(bill->text()), "赠送了一张[鱼票]");

    struct Case {
        std::function<void(TDXTLV&)> tags;
        std::string words;
    };
    const Case cases[] = {
        {[](TDXTLV& e) { e.addTagWithInt(0x296, 2); },
         "的任务 轨迹未经过起点/轨迹未经过终点/行驶速度未达标/时间未达标，任务失败"},
        {[](TDXTLV& e) {
             e.addTagWithInt(0x296, 2), e.addTagWithInt(0x2B8, 1), e.addTagWithInt(0x2E1, 1);
             e.addTagWithInt(0x2B9, 1), e.addTagWithInt(0x2E2, 1);
         },
         "的任务 行驶速度未达标，任务失败"},
        {[](TDXTLV& e) { e.addTagWithInt(0x296, 1), e.addTagWithInt(0x29D, 5); },
         "完成轨迹,奖励分数+5分\n"},
        {[](TDXTLV& e) { e.addTagWithInt(0x29D, 5); }, "获得奖励分数5分"},
    };
    for (const auto& c : cases) {
        TDXTLV ext;
        ext.addTagWithLargeInt(0x30, 0x75);
        c.tags(ext);
        EXPECT_EQ(plainWords(event(18, 46, ext)->text()), c.words);
    }
    TDXTLV mine;
    mine.addTagWithLargeInt(0x30, kSelf);
    mine.addTagWithInt(0x343, static_cast<uint32_t>(-3));
    EXPECT_EQ(plainWords(event(18, 48, mine)->text()), "行走距离太短，未能获得里程积分!")
        << "mileage names the worker by code, even the own account";
    TDXThemeConfig::sharedInstance().setRuningMode(0);
    EXPECT_EQ(plainWords(event(202, 34, TDXTLV())->text()).rfind("class:", 0), 0u);
}
