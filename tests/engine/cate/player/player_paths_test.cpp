// The player module's two paths, the account-protection switch, and what pushes may store.
#include <gtest/gtest.h>

#include "tests/engine/cate/player/player_fixture.h"

namespace {

using PlayerPathTest = PlayerTest;

TEST_F(PlayerPathTest, EachPathRefusesTheCodesItDoesNotHandle) {
    struct Case {
        uint32_t cmd;
        bool direct;
    };
    for (Case c : {Case{0x308, false}, Case{0x319, false}, Case{0x325, false}, Case{0x300, false},
                   Case{0x300, true}, Case{0x301, false}, Case{0x301, true}, Case{0x33B, true},
                   Case{0x33F, false}, Case{0x343, false}, Case{0x343, true},
                   Case{_Cmd_Get_PlayerInfo, true}, Case{_Cmd_Player_Get_FiveRank, true}}) {
        uint32_t code = c.cmd | (c.direct ? kServerBit : 0);
        EXPECT_EQ(Cmd(code, User()).status, 0x10068u) << std::hex << code;
    }
    EXPECT_TRUE(peer.Requests().empty());
}

TEST_F(PlayerPathTest, DirectPathSendsOneRequestAndAnswersWithItsOwnAnswer) {
    CDriveTLV summary;
    summary.AddString(_Tag_NickName, "渔夫");
    Reply(_Ins_Chat_Get_General, 0, summary);
    CDriveTLV ask;
    ask.AddLargeInt(_Tag_Player, User(2));
    ask.AddInt(_Tag_Mode, 7);
    Answer a = Cmd(_Cmd_Player_Get_General | kServerBit, User(), &ask);
    EXPECT_EQ(a.status, 0u);
    EXPECT_STREQ(a.Tlv().SeekString(_Tag_NickName), "渔夫");
    PeerRequest r = Only(_Ins_Chat_Get_General);
    EXPECT_EQ(r.nCode, User(2));
    EXPECT_EQ(r.nParam, 7u);
}

// The client's switch commands carry no direct bit; they still reach the server's switch.
TEST_F(PlayerPathTest, AccountProtectionSwitchIsSetAndReadThroughTheSafetyInstruction) {
    CDriveTLV set;
    set.AddInt(_Tag_Mode, 5);
    set.AddChar(_Tag_Safe, 1);
    EXPECT_EQ(Cmd(_Cmd_Player_Set_Safe, User(), &set).status, 0u);
    PeerRequest r = Only(_Ins_Chat_Set_Step);
    EXPECT_EQ(r.nParam, 5u);
    EXPECT_EQ(Tags(r.body), (std::vector<uint16_t>{_Tag_Safe}));
    EXPECT_EQ(r.body.SeekChar(_Tag_Safe), 1u);
    EXPECT_EQ(players->Get_Profile(User()).bSafe, 1u);

    Answer read = Cmd(_Cmd_Player_Get_PlayerSafe, User());
    EXPECT_EQ(read.status, 0u);
    EXPECT_EQ(read.Tlv().SeekChar(_Tag_Safe), 1u);
    EXPECT_EQ(Only(_Ins_Chat_Get_Step).nParam, 1u);

    // The same code on the direct path sends the switch as given.
    set.DeleteTag(_Tag_Safe);
    set.AddChar(_Tag_Safe, 0);
    EXPECT_EQ(Cmd(_Cmd_Player_Set_Safe | kServerBit, User(), &set).status, 0u);
    EXPECT_EQ(players->Get_Profile(User()).bSafe, 0u);
}

// A message record of the push dispatch: head of 56 bytes, then the body.
std::string Push_Record(uint8_t cls, uint8_t type, uint32_t time, uint64_t sender,
                        const CDriveTLV& body) {
    std::string rec(56, '\0');
    std::memcpy(rec.data(), &time, 4);
    rec[14] = static_cast<char>(cls);
    rec[15] = static_cast<char>(type);
    std::memcpy(rec.data() + 24, &sender, 8);
    rec.append(reinterpret_cast<const char*>(body.GetBuf()), body.GetLen());
    return rec;
}

TEST_F(PlayerPathTest, RolePushesStoreOnlyWhatAServerSentAndTheClientCannotPostTheSave) {
    CEngLooper* l = Open_User();
    ASSERT_NE(l, nullptr);
    int32_t filter[4] = {0x300, kPushSystem, -1, 0};
    l->Register(filter);
    uint64_t merchant = Code(2, 40);
    CDriveTLV role;
    role.AddChar(678, 0);
    role.AddInt(_Tag_Role, 3);
    role.AddLargeInt(_Tag_Link, merchant);

    // From another player: nothing is stored.
    std::string fake = Push_Record(kPushSystem, 43, 100, User(2), role);
    l->Dispatch_Push(fake.data(), static_cast<uint32_t>(fake.size()), 0);
    CDriveTLV local;
    local.AddInt(_Tag_Get_Type, 1);
    EXPECT_EQ(Cmd(_Cmd_Player_Get_MyBusinessList, User(), &local).status, 0x10100u);

    // The client cannot post the save itself.
    CDriveTLV direct(role);
    direct.AddChar(_Tag_Get_Type, 2);
    EXPECT_EQ(Cmd(_Cmd_Player_MsgDoLocal, User(), &direct).status, 0x10068u);
    EXPECT_EQ(Cmd(_Cmd_Player_Get_MyBusinessList, User(), &local).status, 0x10100u);

    CTDCode system;
    system.SetServer(129);
    std::string real = Push_Record(kPushSystem, 43, 100, system.GetData(), role);
    l->Dispatch_Push(real.data(), static_cast<uint32_t>(real.size()), 0);
    Answer a = Cmd_Until(_Cmd_Player_Get_MyBusinessList, local,
                         [](const Answer& x) { return x.status == 0; });
    ASSERT_EQ(a.status, 0u);
    CDriveTLV roles = a.Tlv();
    uint32_t len = 0;
    const unsigned char* v = roles.SeekData(_Tag_Data, &len);
    ASSERT_EQ(len, 32u);
    uint64_t link = 0;
    uint32_t word = 0;
    std::memcpy(&word, v + 8, 4);
    std::memcpy(&link, v + 24, 8);
    EXPECT_EQ(link, merchant);
    EXPECT_EQ(word >> 16, 3u);
    EXPECT_EQ(Companies(), (std::vector<uint64_t>{merchant}));
}

TEST_F(PlayerPathTest, RankingPushesKeepOneGroupPerDayAndDropRepeats) {
    CEngLooper* l = Open_User();
    ASSERT_NE(l, nullptr);
    int32_t filter[4] = {0x300, kPushRank, -1, 0};
    l->Register(filter);
    auto day = [&](uint32_t time, std::initializer_list<uint16_t> kinds) {
        CDriveTLV b;
        b.AddTLV(790, "day", 3);
        for (uint16_t k : kinds) {
            std::string entry = std::string(24, char(k)) + Le(User(3), 8);
            b.AddTLV(k, entry.data(), 32);
        }
        std::string rec = Push_Record(kPushRank, 32, time, 0, b);
        l->Dispatch_Push(rec.data(), static_cast<uint32_t>(rec.size()), 0);
    };
    uint32_t t1 = 1800000000, t2 = t1 + 86400;
    day(t1, {651, 652, 653, 654, 655});
    day(t1, {651});  // the same time again: ignored
    day(t2, {651, 653});
    day(t1 - 10, {652});  // older than the latest: ignored

    CDriveTLV ask;
    ask.AddInt(_Tag_Get_Type, 0);
    ask.AddInt(_Tag_Index, 5);
    Answer a = Cmd_Until(_Cmd_Player_Get_FiveRank, ask,
                         [](const Answer& x) { return x.Tlv().CountTag(_Tag_P2) == 2; });
    ASSERT_EQ(a.status, 0u);
    CDriveTLV groups = a.Tlv();
    ASSERT_EQ(groups.CountTag(_Tag_P2), 2u);
    uint32_t len = 0;
    const unsigned char* v = groups.SeekData(_Tag_P2, &len);
    CDriveTLV newest(v, static_cast<int>(len));
    EXPECT_EQ(newest.SeekLargeInt(_Tag_Time), t2);
    EXPECT_EQ(newest.CountTag(651) + newest.CountTag(653), 2u);
    ASSERT_TRUE(groups.NextTLV());
    v = groups.GetData(&len);
    CDriveTLV older(v, static_cast<int>(len));
    EXPECT_EQ(older.SeekLargeInt(_Tag_Time), t1);
    for (uint16_t k = 651; k <= 655; ++k) EXPECT_EQ(older.CountTag(k), 1u) << k;
}

}  // namespace
