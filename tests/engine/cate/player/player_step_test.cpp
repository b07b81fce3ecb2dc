// Switches, vests and the seal query through the peer.
#include <gtest/gtest.h>

#include "engine/gable/gable_public.h"
#include "engine/grive/grive_public.h"
#include "engine/grive/grive_shared.h"
#include "tests/engine/cate/player/player_fixture.h"

namespace {

using PlayerStepTest = PlayerTest;

TEST_F(PlayerStepTest, SwitchesOfAKindAreSentStoredAndReadBack) {
    CDriveTLV set;
    set.AddInt(_Tag_Mode, 2);
    set.AddChar(293, 1);
    EXPECT_EQ(Cmd(_Cmd_Player_Set_Step, User(), &set).status, 0u);
    PeerRequest r = Only(_Ins_Chat_Set_Step);
    EXPECT_EQ(r.nParam, 2u);
    EXPECT_EQ(Tags(r.body), (std::vector<uint16_t>{293}));

    CDriveTLV part;
    part.AddInt(_Tag_Mode, 6);
    part.AddChar(_Tag_Flag, 1);
    EXPECT_EQ(Cmd(_Cmd_Player_Set_Step, User(), &part).status, 0u);

    CDriveTLV read;
    read.AddInt(_Tag_Access, 1);
    read.AddInt(_Tag_Mode, 1);
    CDriveTLV got = Cmd(_Cmd_Player_Get_Step, User(), &read).Tlv();
    EXPECT_EQ(got.SeekChar(293), 1u);
    EXPECT_EQ(got.SeekChar(294), 0u);
    EXPECT_EQ(got.SeekChar(698), 1u);        // the part-reply switch reads back under its own tag
    EXPECT_EQ(got.SeekChar(_Tag_Flag), 0u);  // 660 of a read is the phone-book switch

    // Kinds outside the table send nothing.
    CDriveTLV other;
    other.AddInt(_Tag_Mode, 300);
    EXPECT_EQ(Cmd(_Cmd_Player_Set_Step, User(), &other).status, 0u);
    EXPECT_EQ(Sent(_Ins_Chat_Set_Step).size(), 2u);

    // The server's copy replaces the device's; a record longer than 56 bytes is cut.
    CDriveTLV answer;
    std::string big(80, '\0');
    big[16] = 1 << 4;
    answer.AddTLV(644, big.data(), 80);
    Reply(_Ins_Chat_Get_Step, 0, answer);
    CDriveTLV server;
    server.AddInt(_Tag_Access, 2);
    server.AddInt(_Tag_Mode, 1);
    CDriveTLV fresh = Cmd(_Cmd_Player_Get_Step, User(), &server).Tlv();
    EXPECT_EQ(fresh.SeekChar(293), 1u);
    EXPECT_EQ(fresh.SeekChar(698), 0u);
}

TEST_F(PlayerStepTest, VestAnswerFillsAtMostThreeSlotsAndGivesTheClientCodesOnly) {
    ASSERT_NE(Open_User(), nullptr);
    Cecord_Account account{};
    account.nCode = User();
    Gable_Copy_Str(account.aName, sizeof account.aName, "velto");
    {
        CTDAutoLock g(GTD_Public()->Mutex(0));
        ASSERT_TRUE(GTD_Public()->Account()->Set_Working(&account));
    }
    CDriveTLV vests;
    const std::string secret(16, 'K');
    for (uint32_t n = 1; n <= 4; ++n) {
        CDriveTLV v;
        v.AddLargeInt(_Tag_Code, User(100 + n));
        v.AddTLV(_Tag_Data, secret.data(), 16);
        v.AddChar(_Tag_Start, 3);
        vests.AddTLV(_Tag_Vice, v.GetBuf(), v.GetLen());
    }
    Reply(_Ins_Operator_Ins_Vest, 0, vests);
    CDriveTLV ask;
    ask.AddString(_Tag_Name, "vest1");
    ask.AddString(_Tag_NickName, "副号");
    Answer a = Cmd(_Cmd_Player_Set_Vest, User(), &ask);
    ASSERT_EQ(a.status, 0u);
    auto sent = Sent(_Ins_Operator_Ins_Vest);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].nParam, 0u);
    EXPECT_EQ(sent[1].nParam, 1u);

    CDriveTLV got = a.Tlv();
    EXPECT_EQ(got.CountTag(_Tag_Vice), 3u);
    for (int ok = got.SeekTLV(_Tag_Vice); ok; ok = got.NextTLV()) EXPECT_EQ(got.GetTagLen(), 8u);
    EXPECT_EQ(got.SeekLargeInt(_Tag_Code), User(103));
    EXPECT_EQ(a.body.find(secret), std::string::npos);

    CTDAutoLock g(GTD_Public()->Mutex(0));
    Cecord_Account* working = GTD_Public()->Account()->Select_Working();
    ASSERT_NE(working, nullptr);
    uint64_t slots[3];
    std::memcpy(slots, working->aData, sizeof slots);
    EXPECT_EQ(slots[2], User(103));
    EXPECT_EQ(slots[0], 0u);
}

TEST_F(PlayerStepTest, SealQueryMarksTodayFromTheWeeklyMask) {
    uint32_t today = Player_Today_Week(Drive_Now_Sec());
    for (uint8_t mask : {uint8_t(1u << today), uint8_t(~(1u << today))}) {
        CDriveTLV answer;
        std::string week(8, '\0');
        week[5] = static_cast<char>(mask);
        answer.AddTLV(1287, week.data(), 8);
        Reply(_Ins_Chat_Get_General, 0, answer);
        CDriveTLV ask;
        ask.AddLargeInt(_Tag_Player, User(2));
        CDriveTLV got = Cmd(_Cmd_Player_Get_Fish, User(), &ask).Tlv();
        EXPECT_EQ(got.SeekChar(682), (mask >> today) & 1) << int(mask);
    }
    // A mask too short for the weekday byte answers without the mark.
    CDriveTLV shortAnswer;
    shortAnswer.AddTLV(1287, "abc", 3);
    Reply(_Ins_Chat_Get_General, 0, shortAnswer);
    CDriveTLV ask;
    ask.AddLargeInt(_Tag_Player, User(2));
    Answer a = Cmd(_Cmd_Player_Get_Fish, User(), &ask);
    EXPECT_EQ(a.status, 0u);
    EXPECT_FALSE(a.Tlv().SeekTLV(682));
}

}  // namespace
