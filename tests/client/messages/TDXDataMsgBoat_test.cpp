#include <gtest/gtest.h>

#include "MsgFixture.h"
#include "client/messages/model/TDXMsgEventRecords.h"

namespace {

TDXMsg boatEvent(uint8_t type, const TDXTLV& ext, uint64_t sender = 0x70) {
    return parseMsg(messageTlv({.code = 5, .flags = flagsOf(29, type), .sender = sender}, ext));
}

std::string plain(const std::shared_ptr<TDXDataText>& t) {
    std::string s;
    for (auto& p : t->array)
        if (p->code == 0) s += p->textShow();
    return s;
}

}  // namespace

using BoatRace = MsgTest;

TEST_F(BoatRace, CheersJoinsAndResults) {
    TDXTLV cheer;
    cheer.addTagWithLargeInt(0x335, 0x99);
    auto own = boatEvent(32, cheer, kSelf);
    EXPECT_EQ(plain(own->text()), "您为呐喊助威");
    EXPECT_EQ(own->text()->array.at(2)->code, 0x99u) << "no member: the helmsman is cheered";
    ASSERT_NE(own->boatTeam, nullptr);

    TDXTLV joined;
    joined.addTagWithByte(0x2A8, 1);
    EXPECT_EQ(boatEvent(33, joined)->flagOperated, 2);

    for (uint8_t quiet : {35, 36, 41}) {
        auto m = boatEvent(quiet, TDXTLV());
        EXPECT_EQ(m->boatTeam, nullptr) << int(quiet);
    }

    TDXTLV result;
    result.addTagWithInt(0x309, 3);
    TDXBytes boats(16, 0);
    boats[0] = 7;
    boats[8] = 0xFF;
    for (int k = 9; k < 16; ++k) boats[k] = 0xFF;
    result.addTagWithData(0x2B8, boats);
    result.addTagWithData(0x2B9, TDXBytes{0xFF});
    auto final = boatEvent(38, result);
    EXPECT_EQ(plain(final->text()), "龙舟赛事结果报告:您取得了第3名");
    auto& team = *final->boatTeam;
    ASSERT_EQ(team.mArrBoats.size(), 8u);
    EXPECT_EQ(team.mArrBoats[0], (std::pair<int64_t, int64_t>{7, -1}));
    EXPECT_EQ(team.mArrBoats[7], (std::pair<int64_t, int64_t>{0, 0}));
    EXPECT_EQ(team.mArrTeams.size(), 16u);
    ASSERT_EQ(team.mArrrank.size(), 8u);
    EXPECT_EQ(team.mArrrank[0], -1);
}

TEST_F(BoatRace, InvitationsNameTheirReward) {
    struct Case {
        uint8_t reward, salt;
        const char* line;
    };
    for (auto c : {Case{0, 0, "快来参加龙舟比赛！\n奖励克数：720g [金鱼]"},
                   Case{2, 1, "快来参加龙舟比赛！\n奖励克数：79920g [银鱼]"},
                   Case{5, 0, "快来参加龙舟比赛！\n奖励克数：0g [金鱼]"}}) {
        TDXTLV ext;
        ext.addTagWithByte(0x2E1, c.reward);
        ext.addTagWithByte(0x314, c.salt);
        ext.addTagWithLargeInt(0x32, 0x44);
        auto m = boatEvent(39, ext);
        EXPECT_EQ(plain(m->text()), c.line);
        EXPECT_EQ(m->codeFrom, 0x44u);
        EXPECT_EQ(m->flagOperated, 0);
    }
    EXPECT_EQ(boatEvent(60, TDXTLV(), kSelf)->flagOperated, 1);
}
