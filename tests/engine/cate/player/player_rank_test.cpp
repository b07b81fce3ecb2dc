// Omen rankings: the stored record, the day's road count merged into it, and likes.
#include <gtest/gtest.h>

#include "engine/transmit/drive_addr.h"
#include "tests/engine/cate/player/player_fixture.h"

namespace {

using PlayerRankTest = PlayerTest;

CDriveTLV Omen_Answer(uint32_t today, uint8_t omen) {
    std::string block(376, '\0');
    std::memcpy(block.data() + 16, &today, 4);
    CDriveTLV t;
    t.AddTLV(_Tag_Data, block.data(), 376);
    std::string p1(48, char(omen));
    t.AddTLV(_Tag_P1, p1.data(), 48);
    return t;
}

uint32_t Stored_Today(const Answer& a) {
    CDriveTLV t = a.Tlv();
    uint32_t len = 0, v = 0;
    const unsigned char* b = t.SeekData(_Tag_Data, &len);
    if (b && len >= 20) std::memcpy(&v, b + 16, 4);
    return v;
}

TEST_F(PlayerRankTest, TheWalkingCountIsTheLargerOfServerAndDeviceUntilANewDay) {
    g_nMainAccountCode = User();
    ASSERT_NE(Open_User(), nullptr);
    CDrive_Roads* roads = CDrive_Roads::Instance(User());
    roads->Current().nDayStart = Drive_Now_Sec();
    roads->Current().nRoadDaily = 800;

    CDriveTLV server;
    server.AddInt(_Tag_Get_Type, 2);
    server.AddLargeInt(_Tag_Player, User(2));
    CDriveTLV local;
    local.AddInt(_Tag_Get_Type, 1);
    local.AddLargeInt(_Tag_Player, User(2));

    Reply(_Ins_Omen_Ins_Rank, 0, Omen_Answer(500, 1));
    Answer a = Cmd(_Cmd_Player_Get_OmenRank, User(), &server);
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(Stored_Today(a), 500u);  // the client gets the server's value
    Answer stored = Cmd(_Cmd_Player_Get_OmenRank, User(), &local);
    EXPECT_EQ(Stored_Today(stored), 800u);
    EXPECT_EQ(Value(stored.Tlv(), _Tag_P1), std::string(48, char(1)));

    // A later day: the count starts again from 0; only the rank block is replaced.
    roads->Current().nDayStart = Drive_Now_Sec() - 2 * 86400;
    Reply(_Ins_Omen_Ins_Rank, 0, Omen_Answer(900, 2));
    Cmd(_Cmd_Player_Get_OmenRank, User(), &server);
    stored = Cmd(_Cmd_Player_Get_OmenRank, User(), &local);
    EXPECT_EQ(Stored_Today(stored), 0u);
    EXPECT_EQ(roads->Current().nRoadDaily, 0u);
    EXPECT_EQ(Value(stored.Tlv(), _Tag_P1), std::string(48, char(1)));
}

TEST_F(PlayerRankTest, ALikeGivenTwiceIsStoredOnceAndReadBackAsGiven) {
    g_nMainAccountCode = User();
    Reply(_Ins_Omen_Ins_Up, 0);
    uint32_t day = Drive_Now_Sec();
    CDriveTLV like;
    like.AddInt(_Tag_Mode, 0);
    like.AddLargeInt(_Tag_Friend, User(2));
    like.AddChar(_Tag_Type, 3);
    like.AddInt(_Tag_Time, day);
    EXPECT_EQ(Cmd(_Cmd_Player_Get_OmenUp, User(), &like).status, 0u);
    EXPECT_EQ(Cmd(_Cmd_Player_Get_OmenUp, User(), &like).status, 0u);
    auto sent = Sent(_Ins_Omen_Ins_Up);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(Tags(sent[0].body), (std::vector<uint16_t>{_Tag_Friend, _Tag_Type, _Tag_Time}));

    CDriveTLV given;
    given.AddChar(_Tag_Get_Type, 1);
    given.AddLargeInt(_Tag_Time, day);
    given.AddChar(_Tag_Mode, 3);
    Answer a = Cmd(_Cmd_Player_Get_FiveRank_Up, User(), &given);
    EXPECT_EQ(a.status, 0u);
    EXPECT_EQ(a.Tlv().SeekInt(_Tag_Count), 1u);
}

TEST_F(PlayerRankTest, ALikeThroughThePeerShowsInTheOtherPlayersRanking) {
    players->Seed({User(), User(2)});
    CDriveTLV like;
    like.AddLargeInt(_Tag_Friend, User(2));
    like.AddChar(_Tag_Type, 0);
    like.AddInt(_Tag_Time, Drive_Now_Sec());
    EXPECT_EQ(Cmd(_Cmd_Player_Get_OmenUp, User(), &like).status, 0u);
    CDriveTLV mine;
    mine.AddLargeInt(_Tag_Friend, User());
    EXPECT_EQ(Cmd(_Cmd_Player_Get_OmenUp, User(), &mine).status, 2u);

    CDriveTLV read;
    read.AddInt(_Tag_Get_Type, 2);
    read.AddLargeInt(_Tag_Player, User(2));
    Answer a = Cmd(_Cmd_Player_Get_OmenRank, User(), &read);
    ASSERT_EQ(a.status, 0u);
    CDriveTLV t = a.Tlv();
    uint32_t len = 0, likes = 0;
    const unsigned char* block = t.SeekData(_Tag_Data, &len);
    ASSERT_EQ(len, 376u);
    std::memcpy(&likes, block + 24, 4);
    EXPECT_EQ(likes, 1u);
}

}  // namespace
