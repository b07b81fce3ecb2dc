// Salt fish operations, the fish tank and the sales server's figures through the peer: the
// request each command builds and what its answer changes locally.
#include <gtest/gtest.h>

#include <algorithm>

#include "share/drive/drive_bytes.h"
#include "tests/engine/cate/weel/weel_fixture.h"

namespace {

class WeelTankTest : public WeelTest {
protected:
    // Five salt fish stored from a server read, codes 1 to 5.
    void Seed_Salt() {
        CDriveTLV page;
        for (uint32_t i = 1; i <= 5; ++i) {
            uint8_t salt[32] = {};
            TD_Put64(salt, i);
            TD_Put32(salt + 12, 1000 + i);
            page.AddTLV(kTagWeel_Item, salt, sizeof salt);
        }
        Reply(_Ins_Fish_Ins_Salt, 0, page);
        CDriveTLV server = Source(kSource_Server);
        ASSERT_EQ(Cmd(_Cmd_Weel_GetSalt, velto, &server).status, 0u);
    }
    std::vector<uint64_t> Local_Salt() {
        CDriveTLV t = Source(kSource_Local);
        std::vector<uint64_t> out;
        for (auto& e : Elements(Cmd(_Cmd_Weel_GetSalt, velto, &t), kTagWeel_Item))
            out.push_back(TD_Get64(e.GetBuf()));
        std::sort(out.begin(), out.end());
        return out;
    }
    Answer Tank(uint32_t op, uint32_t source = 0, uint64_t fish = 0) {
        CDriveTLV t;
        t.AddInt(0x2C0, op);
        t.AddInt(kTagWeel_Source, source);
        t.AddLargeInt(kTagWeel_Fish, fish);
        return Cmd(_Cmd_Fish_Tank_All, velto, &t);
    }
    static std::array<uint8_t, 32> Growth(uint64_t address, uint32_t fish, uint64_t sender) {
        std::array<uint8_t, 32> g{};
        TD_Put64(g.data(), address);
        TD_Put32(g.data() + 16, fish);
        TD_Put64(g.data() + 24, sender);
        return g;
    }
};

TEST_F(WeelTankTest, PresentedSaltFishLeavesTheTableOnlyOnSuccess) {
    Seed_Salt();
    CDriveTLV t;
    t.AddInt(kTagWeel_Kind, 4);
    t.AddLargeInt(0x8417, 99);
    t.AddLargeInt(0x32, 3);
    t.AddLargeInt(0x7C, marlo);
    Reply(_Ins_Fish_Ins_SaltEx, 574);
    EXPECT_EQ(Cmd(_Cmd_Fish_Ins_SaltEx, velto, &t).status, 574u);
    EXPECT_EQ(Local_Salt(), (std::vector<uint64_t>{1, 2, 3, 4, 5}));
    Reply(_Ins_Fish_Ins_SaltEx, 0);
    EXPECT_EQ(Cmd(_Cmd_Fish_Ins_SaltEx, velto, &t).status, 0u);
    EXPECT_EQ(Local_Salt(), (std::vector<uint64_t>{1, 2, 4, 5}));
    auto req = Sent(_Ins_Fish_Ins_SaltEx).back();
    EXPECT_EQ(req.nParam, 4u);
    EXPECT_EQ(Tags(req.body), (std::vector<uint16_t>{0x8417, 0x32, 0x7C}));
    EXPECT_EQ(req.nCode, velto);
}

TEST_F(WeelTankTest, PlacingSaltFishStopsAtTheFirstEmptyCode) {
    Reply(_Ins_Fish_Ins_SaltEx, 0);
    CDriveTLV t;
    t.AddInt(kTagWeel_Kind, 1);
    t.AddLargeInt(0x600, marlo);
    t.AddInt(0x313, 1700000000);
    for (uint64_t c : {11, 12, 0, 13}) t.AddLargeInt(0x2A5, c);
    ASSERT_EQ(Cmd(_Cmd_Fish_Ins_SaltEx, velto, &t).status, 0u);
    CDriveTLV body = Only(_Ins_Fish_Ins_SaltEx).body;
    EXPECT_EQ(Tags(body), (std::vector<uint16_t>{0x600, 0x313, 0x2A5, 0x2A5}));
    EXPECT_EQ(body.SeekLargeInt(0x600), marlo);

    CDriveTLV other;
    other.AddInt(kTagWeel_Kind, 2);
    other.AddLargeInt(0x600, marlo);
    ASSERT_EQ(Cmd(_Cmd_Fish_Ins_SaltEx, velto, &other).status, 0u);
    auto req = Sent(_Ins_Fish_Ins_SaltEx).back();
    EXPECT_EQ(req.nParam, 2u);
    EXPECT_EQ(req.body.GetLen(), 0u);
}

TEST_F(WeelTankTest, FetchingAPresentAsksThePresenter) {
    CDriveTLV body;
    body.AddInt(0x2BA, 50);
    Reply(_Ins_Fish_Ins_SaltGet, 0, body);
    CDriveTLV t;
    t.AddLargeInt(0x800A, marlo);
    t.AddInt(kTagWeel_Time, 1700000000);
    t.AddLargeInt(0x2B3, 4242);
    Answer a = Cmd(_Cmd_Fish_SaltReceive, velto, &t);
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(a.Tlv().SeekInt(0x2BA), 50u);
    auto req = Only(_Ins_Fish_Ins_SaltGet);
    EXPECT_EQ(req.nCode, marlo);
    EXPECT_EQ(Tags(req.body), (std::vector<uint16_t>{kTagWeel_Time, 0x2B3}));
}

TEST_F(WeelTankTest, GrowthRecordsAnswerFromTheTableOrTheServer) {
    const uint64_t fish = 0x123456;
    CDriveTLV body;
    auto g = Growth(900, fish, marlo);
    body.AddTLV(kTagWeel_Item, g.data(), 32);
    Reply(_Ins_Fish_Tank_List, 0, body);

    // Nothing stored: the fallback asks the server, which answers and is kept.
    Answer a = Tank(3, kSource_Fallback, fish);
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(Tags(a.Tlv()), (std::vector<uint16_t>{kTagWeel_From_Server, kTagWeel_Item}));
    EXPECT_EQ(Sent(_Ins_Fish_Tank_List).size(), 1u);
    EXPECT_EQ(Sent(_Ins_Fish_Tank_List)[0].body.SeekLargeInt(kTagWeel_Fish), fish);

    // Stored now: the fallback answers locally and sends nothing.
    a = Tank(3, kSource_Fallback, fish);
    EXPECT_EQ(a.status, 0u);
    ASSERT_EQ(Elements(a, kTagWeel_Item).size(), 1u);
    EXPECT_EQ(TD_Get64(Elements(a, kTagWeel_Item)[0].GetBuf()), 900u);
    EXPECT_EQ(Sent(_Ins_Fish_Tank_List).size(), 1u);

    // Both (also source 0): the stored records first, then the server's.
    for (uint32_t source : {uint32_t{kSource_Both}, 0u}) {
        std::vector<Answer> partial;
        CDriveTLV t;
        t.AddInt(0x2C0, 3);
        t.AddInt(kTagWeel_Source, source);
        t.AddLargeInt(kTagWeel_Fish, fish);
        a = Cmd(_Cmd_Fish_Tank_All, velto, &t, &partial);
        ASSERT_EQ(partial.size(), 1u) << source;
        EXPECT_EQ(partial[0].status, kStatusLocal);
        EXPECT_EQ(Elements(partial[0], kTagWeel_Item).size(), 1u);
        EXPECT_EQ(a.Tlv().SeekChar(kTagWeel_From_Server), 1u);
    }
    EXPECT_EQ(Elements(Tank(3, kSource_Local, fish), kTagWeel_Item).size(), 1u)
        << "the same record is replaced, not added";
    EXPECT_TRUE(Elements(Tank(3, kSource_Local, fish + 1), kTagWeel_Item).empty());

    a = Tank(5);
    EXPECT_EQ(a.status, 0u);
    EXPECT_EQ(a.body.size(), 0u);
}

TEST_F(WeelTankTest, ViewingATankGivesOwnerTaggedRecords) {
    CDriveTLV body;
    uint8_t shortFish[20] = {};
    TD_Put64(shortFish, 700);
    TD_Put32(shortFish + 8, 25u << 1);
    body.AddTLV(kTagWeel_Item, shortFish, sizeof shortFish);
    body.AddInt(0x29D, 1);
    Reply(_Ins_Fish_Tank_Fish, 0, body);
    CDriveTLV t;
    t.AddInt(0x2C0, 2);
    t.AddLargeInt(kTagWeel_Account, marlo);
    Answer a = Cmd(_Cmd_Fish_Tank_All, velto, &t);
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(Tags(a.Tlv()), (std::vector<uint16_t>{kTagWeel_Item, kTagWeel_From_Server}));
    CDriveTLV rec = Elements(a, kTagWeel_Item)[0];
    ASSERT_EQ(rec.GetLen(), 48u);
    EXPECT_EQ(TD_Get64(rec.GetBuf()), marlo);
    EXPECT_EQ(TD_Get64(rec.GetBuf() + 16), 700u);
    for (uint32_t i = 36; i < 48; ++i) EXPECT_EQ(rec.GetBuf()[i], 0u) << i;
    EXPECT_EQ(Only(_Ins_Fish_Tank_Fish).nCode, marlo);

    // The direct path passes the server's answer as it came.
    a = Cmd(_Cmd_Weel_TankFish | kServerBit, velto, &t);
    EXPECT_EQ(a.body, std::string(reinterpret_cast<const char*>(body.GetBuf()), body.GetLen()));
}

TEST_F(WeelTankTest, AVisitingFishShowsInTheFriendsTank) {
    CDriveTLV send;
    send.AddInt(0x2C0, 1);
    send.AddLargeInt(0x600, marlo);
    send.AddInt(kTagWeel_Fish_Number, 31);
    send.AddInt(0x2BA, 120);
    Answer a = Cmd(_Cmd_Fish_Tank_All, velto, &send);
    ASSERT_EQ(a.status, 0u);
    EXPECT_NE(a.Tlv().SeekLargeInt(kTagWeel_Fish), 0u);
    EXPECT_EQ(Tags(Only(_Ins_Fish_Ins_Tank).body),
              (std::vector<uint16_t>{0x2BA, 0x600, kTagWeel_Fish_Number}));

    CDriveTLV view;
    view.AddInt(0x2C0, 2);
    view.AddLargeInt(kTagWeel_Account, marlo);
    auto fish = Elements(Cmd(_Cmd_Fish_Tank_All, velto, &view), kTagWeel_Item);
    ASSERT_EQ(fish.size(), 1u);
    EXPECT_EQ(TD_Get64(fish[0].GetBuf()), marlo);
    EXPECT_EQ(TD_Get32(fish[0].GetBuf() + 24) >> 1, 120u);
    EXPECT_EQ(TD_Get64(fish[0].GetBuf() + 40), velto);
    CDriveTLV own;
    own.AddInt(0x2C0, 2);
    own.AddLargeInt(kTagWeel_Account, velto);
    EXPECT_TRUE(Elements(Cmd(_Cmd_Fish_Tank_All, velto, &own), kTagWeel_Item).empty());

    send.SetInt(0x2BA, 0);
    EXPECT_EQ(Cmd(_Cmd_Fish_Tank_All, velto, &send).status, kWeel_No_Fish);
}

TEST_F(WeelTankTest, SalesRequestsFollowTheirKindAndChoice) {
    struct Case {
        uint32_t cmd, which, kind;
        uint32_t ins;
        std::vector<uint16_t> body;
        uint32_t param;
    } cases[] = {
        {_Cmd_Weel_SetPoolAndPort, 0, 1, _Ins_Pall_Sale_SetPort, {0x91, 0x33}, 1},
        {_Cmd_Weel_SetPoolAndPort, 1, 1, _Ins_Pall_Sale_SetPool, {0x29D, 0x33}, 1},
        {_Cmd_Weel_GetPoolAndPort, 0, 2, _Ins_Pall_Sale_GetPool, {0x290}, 2},
        {_Cmd_Weel_GetPoolAndPort, 1, 2, _Ins_Pall_Sale_GetPort, {0x91, 0x290}, 2},
        {_Cmd_Weel_GetSysPool_Port_Profit, 0, 3, _Ins_Pall_Sale_GetSysPool, {}, 3},
        {_Cmd_Weel_GetSysPool_Port_Profit, 0, 1, _Ins_Pall_Sale_GetSysPool, {0x287, 0x29D}, 1},
        {_Cmd_Weel_GetSysPool_Port_Profit, 1, 2, _Ins_Pall_Sale_GetSysPort, {0x91}, 2},
        {_Cmd_Weel_GetUserDaily, 0, 2, _Ins_Pall_Sale_GetFishPortProfit, {0x29E, 0x29F}, 0},
        {_Cmd_weel_GetDaily, 0, 0, _Ins_Pall_Sale_GetDaily, {0x29E, 0x29F, 0x287, 0x29D}, 0},
        {_Cmd_weel_SetDaily, 0, 4, _Ins_Pall_Sale_SetDaily, {0x29E, 0x29F}, 4},
    };
    CDriveTLV answer;
    answer.AddInt(0x29D, 3);
    for (const Case& c : cases) {
        Reply(c.ins, 0, answer);
        CDriveTLV t;
        t.AddLargeInt(kTagWeel_Account, marlo);
        t.AddInt(kTagWeel_Kind, c.kind);
        t.AddInt(0x294, c.which);
        Answer a = Cmd(c.cmd | kServerBit, velto, &t);
        EXPECT_EQ(a.status, 0u) << std::hex << c.cmd;
        EXPECT_EQ(a.Tlv().SeekInt(0x29D), 3u);
        auto sent = Sent(c.ins);
        ASSERT_FALSE(sent.empty()) << std::hex << c.cmd;
        EXPECT_EQ(Tags(sent.back().body), c.body) << std::hex << c.cmd;
        EXPECT_EQ(sent.back().nParam, c.param) << std::hex << c.cmd;
        EXPECT_EQ(sent.back().nCode, marlo);
        EXPECT_EQ(Cmd(c.cmd, velto, &t).status, kStatusNotSupport) << "direct path only";
    }
    // A choice no instruction answers to is not sent.
    size_t before = peer.Requests().size();
    CDriveTLV t;
    t.AddInt(0x294, 2);
    EXPECT_EQ(Cmd(_Cmd_Weel_GetPoolAndPort | kServerBit, velto, &t).status, kStatusNotSupport);
    EXPECT_EQ(peer.Requests().size(), before);
}

}  // namespace
