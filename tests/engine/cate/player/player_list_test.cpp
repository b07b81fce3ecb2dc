// The personal list: paging of the stock records, its stops, and the shared entries.
#include <gtest/gtest.h>

#include "engine/grive/grive_player.h"
#include "engine/grive/grive_shared.h"
#include "tests/engine/cate/player/player_fixture.h"

namespace {

using PlayerListTest = PlayerTest;

// A server that always has one more page of one stock record.
void Endless_Pages(CTestPeer& peer) {
    peer.On(_Ins_Collect_Get_List, [](const PeerRequest& r) {
        PeerReply rep;
        CDriveTLV body(r.body);
        uint64_t code = 1000 + body.SeekInt(_Tag_Start);
        std::string rec(64, '\0');
        std::memcpy(rec.data(), &code, 8);
        rep.body.AddTLV(_Tag_Data, rec.data(), 64);
        rep.body.AddInt(_Tag_Pull, 1);
        return rep;
    });
}

CDriveTLV Stock_Ask(uint32_t size) {
    CDriveTLV t;
    t.AddInt(_Tag_Mode, 6);
    t.AddInt(_Tag_Start, 0);
    t.AddInt(_Tag_Count, size);
    return t;
}

TEST_F(PlayerListTest, PagesFollowUntilTheCapAndStopAtOnceWithoutAPageSize) {
    Endless_Pages(peer);
    CDriveTLV ask = Stock_Ask(20);
    std::vector<Answer> partial;
    Answer last = Cmd(_Cmd_Player_Get_PlayerSystemRole, User(), &ask, &partial);
    EXPECT_EQ(last.status, 0u);
    auto sent = Sent(_Ins_Collect_Get_List);
    ASSERT_EQ(sent.size(), CPlayerMain::kMaxListPages);
    EXPECT_EQ(sent[2].body.SeekInt(_Tag_Start), 40u);
    EXPECT_EQ(partial.size(), CPlayerMain::kMaxListPages - 1);
    for (const Answer& p : partial) EXPECT_EQ(p.status, 0x10065u);
    EXPECT_EQ(last.Tlv().CountTag(_Tag_Data), CPlayerMain::kMaxListPages);

    CDriveTLV noSize = Stock_Ask(0);
    partial.clear();
    EXPECT_EQ(Cmd(_Cmd_Player_Get_PlayerSystemRole, User(), &noSize, &partial).status, 0u);
    EXPECT_TRUE(partial.empty());
    EXPECT_EQ(Sent(_Ins_Collect_Get_List).size(), CPlayerMain::kMaxListPages + 1);
}

TEST_F(PlayerListTest, ClearingMarksOfAMissingStockRecordAnswers522AndSendsNothing) {
    ASSERT_NE(Open_User(), nullptr);
    CDriveTLV ask;
    ask.AddChar(35079, 1);
    ask.AddLargeInt(_Tag_Entity, Code(2, 99));
    EXPECT_EQ(Cmd(_Cmd_Player_Get_PlayerSystemRole, User(), &ask).status, 522u);
    EXPECT_TRUE(Sent(_Ins_Collect_Get_List).empty());
}

TEST_F(PlayerListTest, SharedEntriesAreAnsweredAndCachedShortOnesSkipped) {
    CDriveTLV body;
    for (uint64_t code : {uint64_t{7001}, uint64_t{7002}}) {
        std::string e = Le(code, 8) + std::string(2, '\0') + Le(5, 2) + Le(99, 4);
        body.AddTLV(_Tag_Data, e.data(), 16);
    }
    body.AddTLV(_Tag_Data, "short", 5);
    Reply(_Ins_Collect_Get_List, 0, body);
    CDriveTLV ask;
    ask.AddInt(_Tag_Mode, 4);
    Answer a = Cmd(_Cmd_Player_Get_PlayerSystemRole, User(), &ask);
    ASSERT_EQ(a.status, 0u);
    CDriveTLV got = a.Tlv();
    ASSERT_EQ(got.CountTag(_Tag_Data), 2u);
    uint32_t len = 0;
    const unsigned char* v = got.SeekData(_Tag_Data, &len);
    CDriveTLV first(v, static_cast<int>(len));
    EXPECT_EQ(first.SeekLargeInt(_Tag_Time), 7001u);
    EXPECT_EQ(first.SeekShort(_Tag_Role), 5u);
    EXPECT_EQ(first.SeekInt(699), 99u);
    uint8_t cached[16];
    EXPECT_EQ(GTD_Player()->Get_Gata(7002, 0, 1, cached, 16), 1u);
}

TEST_F(PlayerListTest, TasksComeFromTheServerWhenTheDeviceHasNoneAndKeepTheirTime) {
    CDriveTLV body;
    body.AddTLV(_Tag_Data, std::string(32, 't').data(), 32);
    body.AddTLV(_Tag_Data, std::string(20, 's').data(), 20);
    body.AddInt(_Tag_Time, 1234);
    Reply(_Ins_Collect_Get_List, 0, body);
    CDriveTLV ask;
    ask.AddInt(_Tag_Get_Type, 4);
    Answer a = Cmd(_Cmd_Player_Collect_Task, User(), &ask);
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(a.Tlv().SeekInt(_Tag_Count), 1u);
    EXPECT_EQ(Only(_Ins_Collect_Get_List).body.SeekInt(_Tag_Time), 0u);

    CDriveTLV local;
    local.AddInt(_Tag_Get_Type, 1);
    EXPECT_EQ(Cmd(_Cmd_Player_Collect_Task, User(), &local).Tlv().CountTag(_Tag_Data), 1u);
    CDriveTLV server;
    server.AddInt(_Tag_Get_Type, 2);
    Cmd(_Cmd_Player_Collect_Task, User(), &server);
    EXPECT_EQ(Sent(_Ins_Collect_Get_List).back().body.SeekInt(_Tag_Time), 1234u);
}

}  // namespace
