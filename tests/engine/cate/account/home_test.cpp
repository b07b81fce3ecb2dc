// Home and earth lookups: what goes to the server and what comes back.
#include <gtest/gtest.h>

#include "engine/bridge/TDEngineNames.h"
#include "engine/main/engine_ins.h"
#include "tests/engine/cate/account/account_fixture.h"

namespace {

class HomeTest : public AccountEngineTest {};

TEST_F(HomeTest, TheTestMarkIsDroppedOnlyFromTextsOfThreeOrMore) {
    std::vector<std::string> sent;
    std::vector<uint64_t> targets;
    peer.On(_Ins_Element_Ins_Home, [&](const PeerRequest& r) {
        CDriveTLV body(r.body);
        sent.push_back(body.SeekString(_Tag_Phone));
        targets.push_back(r.nCode);
        PeerReply rep;
        rep.body.AddLargeInt(_Tag_Account, 42);
        return rep;
    });
    struct Case {
        std::string typed, sent;
    };
    const Case cases[] = {{"12345*", "12345"},
                          {"ab*", "ab"},
                          {"a*", "a*"},
                          {std::string(25, 'x') + "*", std::string(19, 'x')}};
    for (const Case& c : cases) {
        CDriveTLV t;
        t.AddString(_Tag_Account, c.typed.c_str());
        Answer a = Cmd(0x105 | kCmdServerBit, 0, &t);
        ASSERT_EQ(a.status, 0u);
        // No address record in the answer: the code alone.
        EXPECT_EQ(a.Tlv().SeekLargeInt(_Tag_Code), 42u);
        EXPECT_FALSE(a.Tlv().SeekTLV(_Tag_Host));
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back(), c.sent);
        CTDCode hashed(String_To_Code(c.sent.c_str(), nullptr));
        hashed.SetServer(129);
        EXPECT_EQ(targets.back(), hashed.GetData());
    }
}

TEST_F(HomeTest, TheHomeServerIsListedAndAnsweredAsAHost) {
    accounts->Add_Account("ivy", "pw");
    CDriveTLV t;
    t.AddString(_Tag_Account, "ivy");
    Answer a = Cmd(0x105 | kCmdServerBit, 0, &t);
    ASSERT_EQ(a.status, 0u);
    EXPECT_STREQ(a.Tlv().SeekString(_Tag_Host), "127.0.0.1");
    EXPECT_EQ(a.Tlv().SeekLargeInt(_Tag_Code), accounts->Code_Of("ivy"));
    Addr_Entry e{};
    EXPECT_TRUE(Drive_Addr_Get()->Get_Addr(kServer, e));
    EXPECT_EQ(e.nPort, peer.UdpPort());
    // The command entry does not serve a home lookup.
    EXPECT_EQ(Cmd(_Cmd_Acct_Home, 0, &t).status, 0x10068u);
}

TEST_F(HomeTest, EarthLookupTargetsThePositionsSquare) {
    std::vector<uint64_t> targets;
    bool withLord = false;
    peer.On(_Ins_Earth_Get_Land, [&](const PeerRequest& r) {
        targets.push_back(r.nCode);
        PeerReply rep;
        if (withLord) {
            rep.body.AddLargeInt(_Tag_P1, 0x5151);
            rep.body.AddLargeInt(_Tag_P2, 0x6161);
        }
        return rep;
    });
    CDriveTLV t;
    t.AddInt(_Tag_Longitude, 100000000);
    t.AddInt(_Tag_Latitude, 30000000);
    Answer bare = Cmd(_Cmd_Acct_Earth_Get_Land, 0, &t);
    ASSERT_EQ(bare.status, 0u);
    EXPECT_EQ(bare.Tlv().SeekLargeInt(_Tag_Land), 0u);
    EXPECT_TRUE(bare.Tlv().SeekTLV(_Tag_Land));
    EXPECT_FALSE(bare.Tlv().SeekTLV(_Tag_Lord));
    ASSERT_EQ(targets.size(), 1u);
    CTDCode c(targets[0]);
    EXPECT_EQ(c.GetCode(), 1696u);
    EXPECT_EQ(c.GetGate(), 48u);
    EXPECT_EQ(c.GetServer(), 135u);

    withLord = true;
    Answer full = Cmd(_Cmd_Acct_Earth_Get_Land, 0, &t);
    EXPECT_EQ(full.Tlv().SeekLargeInt(_Tag_Land), 0x5151u);
    EXPECT_EQ(full.Tlv().SeekLargeInt(_Tag_Lord), 0x6161u);
}

TEST_F(HomeTest, ElementLookupAnswersTheCodeOnlyThroughTheCommandEntry) {
    peer.On(_Ins_Element_Ins_Home, [](const PeerRequest& r) {
        PeerReply rep;
        rep.body.AddLargeInt(_Tag_Code, 0xABC);
        EXPECT_EQ(r.nParam, 3u);
        return rep;
    });
    CDriveTLV t;
    t.AddString(_Tag_Name, "friend-id");
    t.AddInt(_Tag_Mode, 3);
    EXPECT_EQ(Cmd(_Cmd_Element_Ins_Home, 0, &t).Tlv().SeekLargeInt(_Tag_Code), 0xABCu);
    Answer raw = Cmd(0x131 | kCmdServerBit, 0, &t);
    EXPECT_EQ(raw.status, 0u);
    EXPECT_TRUE(raw.body.empty());
}

TEST_F(HomeTest, AnUndeliveredLookupAnswers10066WithNoData) {
    peer.On(_Ins_Earth_Get_Land, [](const PeerRequest&) { return PeerReply::Silent(); });
    peer.Stop();
    CDriveTLV t;
    t.AddInt(_Tag_Longitude, 1);
    t.AddInt(_Tag_Latitude, 1);
    Answer a = Cmd_Over_Time(_Cmd_Acct_Earth_Get_Land, 0, &t);
    EXPECT_EQ(a.status, 0x10066u);
    EXPECT_TRUE(a.body.empty());
}

}  // namespace
