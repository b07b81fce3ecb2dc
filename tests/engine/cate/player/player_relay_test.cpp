// The brush, fish-car and honours requests: what goes out and what comes back.
#include <gtest/gtest.h>

#include "tests/engine/cate/player/player_fixture.h"

namespace {

using PlayerRelayTest = PlayerTest;

TEST_F(PlayerRelayTest, BrushRequestsCarryTheCommandAndShapeTheirAnswers) {
    CDriveTLV water;
    water.AddTLV(1285, std::string(290, 'w').data(), 290);
    Reply(_Ins_Wave_Trip_Water, 0, water);
    Answer a = Cmd(_Cmd_Wave_Trip_Water, User());
    ASSERT_EQ(a.status, 0u);
    CDriveTLV got = a.Tlv();
    ASSERT_EQ(got.CountTag(_Tag_Data), 1u);
    EXPECT_EQ(Value(got, _Tag_Data), Bytes(water.GetBuf(), water.GetLen()));

    // Accepting fish: the first sender is the target, a second one stays in the body.
    Reply(_Ins_Fish_Trip_Accept, 0);
    CDriveTLV accept;
    accept.AddLargeInt(_Tag_Code, User(5));
    accept.AddLargeInt(_Tag_Code, User(6));
    accept.AddInt(778, 9);
    EXPECT_EQ(Cmd(_Cmd_Fish_Trip_Accept, User(), &accept).status, 0u);
    PeerRequest r = Only(_Ins_Fish_Trip_Accept);
    EXPECT_EQ(r.nCode, User(5));
    EXPECT_EQ(r.body.SeekLargeInt(_Tag_Code), User(6));
    EXPECT_EQ(Tags(r.body), (std::vector<uint16_t>{_Tag_Code, 778}));
}

TEST_F(PlayerRelayTest, FishCarsAreNeverOnTheDevice) {
    CDriveTLV local;
    local.AddInt(_Tag_Get_Type, 1);
    EXPECT_EQ(Cmd(_Cmd_Player_Get_Moto, User(), &local).status, 0x10100u);
    EXPECT_TRUE(Sent(_Ins_Collect_Get_List).empty());

    CDriveTLV cars;
    cars.AddTLV(_Tag_Data, std::string(24, 'c').data(), 24);
    Reply(_Ins_Collect_Get_List, 0, cars);
    std::vector<Answer> partial;
    Answer a = Cmd(_Cmd_Player_Get_Moto, User(), nullptr, &partial);
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_EQ(partial[0].status, 0x10065u);
    EXPECT_EQ(a.status, 0u);
    EXPECT_EQ(a.Tlv().CountTag(_Tag_Data), 1u);
    EXPECT_TRUE(Only(_Ins_Collect_Get_List).bTcp);
}

TEST_F(PlayerRelayTest, HonoursSendTheirDefaultsAndTheHamletListAnswersOneFlag) {
    Reply(_Ins_Annual_Ins_Gas, 0);
    EXPECT_EQ(Cmd(_Cmd_Player_Annual_Gas, User()).status, 0u);
    EXPECT_EQ(Only(_Ins_Annual_Ins_Gas).body.SeekLargeInt(_Tag_Entity), 0u);

    Reply(_Ins_Annual_Ins_Public, 0);
    EXPECT_EQ(Cmd(_Cmd_Player_Get_Famous, User()).status, 0u);
    EXPECT_EQ(Only(_Ins_Annual_Ins_Public).nCode, User());

    CDriveTLV list;
    list.AddTLV(_Tag_Data, "x", 1);
    Reply(_Ins_Collect_Get_List, 0, list);
    CDriveTLV ask;
    ask.AddShort(_Tag_Role, 3);
    Answer a = Cmd(_Cmd_Player_Get_HamletList, User(), &ask);
    EXPECT_EQ(a.status, 0u);
    EXPECT_EQ(Tags(a.Tlv()), (std::vector<uint16_t>{_Tag_Flag}));
    EXPECT_EQ(a.Tlv().SeekInt(_Tag_Flag), 0u);
    EXPECT_EQ(Only(_Ins_Collect_Get_List).nParam, 4u);
}

}  // namespace
