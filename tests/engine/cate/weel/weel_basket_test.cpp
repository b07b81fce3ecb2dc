// The basket through the peer: the list from the tables and page by page from the fish server,
// harvesting, the settlement figures and the bills with their sync time.
#include <gtest/gtest.h>

#include <algorithm>

#include "share/drive/drive_bytes.h"
#include "tests/engine/cate/weel/weel_fixture.h"

namespace {

class WeelBasketTest : public WeelTest {
protected:
    // `n` fish whose times count up from `t0`, codes from 1.
    void Seed_Fish(uint64_t user, uint32_t n, uint32_t t0 = 1000) {
        std::vector<std::array<uint8_t, 96>> fish;
        for (uint32_t i = 0; i < n; ++i) fish.push_back(CPeerWeel::Fish(i + 1, t0 + i));
        weel->Seed_Basket(user, fish);
    }
    Answer List(uint32_t source, uint32_t index = 0, uint32_t count = 0, uint32_t from = 0,
                std::vector<Answer>* partial = nullptr) {
        CDriveTLV t = Source(source);
        t.AddInt(kTagWeel_Time, from);
        t.AddInt(kTagWeel_Index, index);
        t.AddInt(kTagWeel_Count, count);
        return Cmd(_Cmd_Weel_List, velto, &t, partial);
    }
    static std::vector<uint64_t> Codes(const Answer& a) {
        std::vector<uint64_t> out;
        for (auto& e : Elements(a, kTagWeel_Record)) out.push_back(TD_Get64(e.GetBuf()));
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::array<uint8_t, 64> Bill(uint64_t code, uint32_t time, uint64_t party) {
        std::array<uint8_t, 64> b{};
        TD_Put64(b.data(), code);
        TD_Put32(b.data() + 12, time);
        TD_Put64(b.data() + 24, party);
        TD_Put64(b.data() + 32, 100);
        return b;
    }
};

TEST_F(WeelBasketTest, ServerListPagesIntoTheBasketAndKeepsTheLastTime) {
    Seed_Fish(velto, 2500);
    weel->Set_Time(5000);
    std::vector<Answer> partial;
    Answer a = List(kSource_Both, 0, 0, 0, &partial);
    ASSERT_EQ(a.status, 0u);
    ASSERT_EQ(partial.size(), 3u) << "the local list, then two pages that have more";
    for (auto& p : partial) EXPECT_EQ(p.status, kStatusLocal);
    EXPECT_TRUE(Codes(partial[0]).empty());
    EXPECT_EQ(Codes(partial[1]).size(), 1000u);
    EXPECT_EQ(partial[1].Tlv().SeekChar(kTagWeel_From_Server), 1u);
    EXPECT_EQ(Codes(a).size(), 500u);
    auto sent = Sent(_Ins_Fish_Ins_Weel);
    ASSERT_EQ(sent.size(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(sent[i].body.SeekInt(kTagWeel_Index), i * 1000);
        EXPECT_EQ(sent[i].body.SeekInt(kTagWeel_Time), 0u);
        EXPECT_TRUE(sent[i].bTcp);
        EXPECT_EQ(sent[i].nCode, velto);
    }
    EXPECT_EQ(Codes(List(kSource_Local)).size(), 2500u);

    // The next list asks from the last page's time; a count ends paging after one page.
    List(kSource_Both);
    EXPECT_EQ(Sent(_Ins_Fish_Ins_Weel)[3].body.SeekInt(kTagWeel_Time), 5000u);
    Seed_Fish(velto, 1500, 6000);
    a = List(kSource_Server, 0, 20, 6000);
    EXPECT_EQ(Codes(a).size(), 20u);
    EXPECT_EQ(Sent(_Ins_Fish_Ins_Weel).size(), 5u);
}

TEST_F(WeelBasketTest, LocalListSkipsByIndexAndStopsAtCount) {
    Seed_Fish(velto, 7);
    ASSERT_EQ(List(kSource_Server).status, 0u);
    struct Case {
        uint32_t index, count, from;
        size_t expected;
    };
    for (auto c : {Case{2, 3, 0, 3}, Case{2, 0, 0, 5}, Case{0, 0, 1002, 5}, Case{9, 0, 0, 0},
                   Case{1, 2, 1005, 1}}) {
        Answer a = List(kSource_Local, c.index, c.count, c.from);
        EXPECT_EQ(Codes(a).size(), c.expected) << c.index << " " << c.count << " " << c.from;
    }
    // Fallback with fish stored asks nothing.
    List(kSource_Fallback);
    EXPECT_EQ(Sent(_Ins_Fish_Ins_Weel).size(), 1u);
}

TEST_F(WeelBasketTest, HarvestMovesTheFishAndKeepsTheNewFigures) {
    Seed_Fish(velto, 3);
    ASSERT_EQ(List(kSource_Server).status, 0u);
    CDriveTLV h;
    h.AddLargeInt(kTagWeel_Fish, 2);
    h.AddInt(kTagWeel_Option, 7);
    Answer a = Cmd(_Cmd_Weel_Harvest, velto, &h);
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(a.Tlv().SeekLargeInt(kTagWeel_Fish), 2u);
    EXPECT_EQ(Only(_Ins_Fish_Ins_Harvest).body.SeekInt(kTagWeel_Option), 7u);
    EXPECT_EQ(Codes(List(kSource_Local)), (std::vector<uint64_t>{1, 3}));
    EXPECT_EQ(Codes(List(0)), std::vector<uint64_t>{2});
    CDriveTLV settle = Source(kSource_Local);
    Answer s = Cmd(_Cmd_Weel_GetSettle, velto, &settle);
    CDriveTLV figures = s.Tlv();
    uint32_t len = 0;
    const unsigned char* block = figures.SeekData(kTagWeel_Item, &len);
    ASSERT_TRUE(block);
    ASSERT_EQ(len, 56u);
    EXPECT_EQ(TD_Get64(block), 1500u) << "the seeded surplus and the harvested fish's weight";

    // The same fish again: the server no longer has it.
    EXPECT_EQ(Cmd(_Cmd_Weel_Harvest, velto, &h).status, kWeel_No_Fish);
    // A fish the server dropped leaves the basket table too.
    Reply(_Ins_Fish_Ins_Harvest, kWeel_No_Fish);
    CDriveTLV gone;
    gone.AddLargeInt(kTagWeel_Fish, 3);
    EXPECT_EQ(Cmd(_Cmd_Weel_Harvest, velto, &gone).status, kWeel_No_Fish);
    EXPECT_EQ(Codes(List(kSource_Local)), std::vector<uint64_t>{1});
}

TEST_F(WeelBasketTest, SettlementKindsKeepTheirOwnBlocks) {
    Seed_Fish(velto, 1);
    CDriveTLV props = Source(kSource_Local);
    props.AddInt(kTagWeel_Kind, 1);
    EXPECT_FALSE(Cmd(_Cmd_Weel_GetSettle, velto, &props).Tlv().SeekTLV(kTagWeel_Item));
    CDriveTLV fallback = Source(kSource_Fallback);
    fallback.AddInt(kTagWeel_Kind, 1);
    ASSERT_EQ(Cmd(_Cmd_Weel_GetSettle, velto, &fallback).status, 0u);
    EXPECT_EQ(Only(_Ins_Settle_Ins_GetSettle).nParam, 1u);
    EXPECT_EQ(Only(_Ins_Settle_Ins_GetSettle).nCode, velto);
    Cmd(_Cmd_Weel_GetSettle, velto, &fallback);
    EXPECT_EQ(Sent(_Ins_Settle_Ins_GetSettle).size(), 1u) << "the props figures are kept";
    EXPECT_TRUE(Cmd(_Cmd_Weel_GetSettle, velto, &props).Tlv().SeekTLV(kTagWeel_Item));
    CDriveTLV settle = Source(kSource_Local);
    EXPECT_FALSE(Cmd(_Cmd_Weel_GetSettle, velto, &settle).Tlv().SeekTLV(kTagWeel_Item))
        << "the settlement figures are a block of their own";
}

// The sync time is kept and read under the bills' own kind, and the request's window starts
// from it in the tag the request carries.
TEST_F(WeelBasketTest, BillsSyncFromTheStoredTimeOfTheirKind) {
    weel->Seed_Bills(velto, {Bill(11, 100, 7), Bill(12, 200, 8), Bill(13, 300, 7)});
    weel->Set_Time(400);
    auto bills = [&](uint32_t source, uint32_t kind, uint32_t until = 0,
                     std::vector<Answer>* partial = nullptr) {
        CDriveTLV t = Source(source);
        t.AddInt(kTagWeel_Kind, kind);
        t.AddInt(kTagWeel_Until, until);
        return Cmd(_Cmd_Weel_GetFecord, velto, &t, partial);
    };
    std::vector<Answer> partial;
    Answer a = bills(kSource_Both, 2, 0, &partial);
    ASSERT_EQ(a.status, 0u);
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_FALSE(partial[0].Tlv().SeekTLV(kTagWeel_Item));
    auto got = Elements(a, kTagWeel_Item);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(TD_Get64(got[0].GetBuf()), 13u) << "newest first";
    EXPECT_EQ(Sent(_Ins_Record_Ins_Fecord)[0].body.SeekInt(kTagWeel_Begin), 0u);
    EXPECT_EQ(Sent(_Ins_Record_Ins_Fecord)[0].nParam, 2u);

    weel->Seed_Bills(velto, {Bill(14, 450, 7)});
    a = bills(kSource_Both, 2);
    EXPECT_EQ(Sent(_Ins_Record_Ins_Fecord)[1].body.SeekInt(kTagWeel_Begin), 400u);
    EXPECT_EQ(Elements(a, kTagWeel_Item).size(), 4u);

    // A window that ends before the sync time is answered from the table alone.
    a = bills(kSource_Both, 2, 350);
    EXPECT_EQ(Sent(_Ins_Record_Ins_Fecord).size(), 2u);
    EXPECT_EQ(Elements(a, kTagWeel_Item).size(), 3u);

    // Party filter, index and count over the window.
    CDriveTLV t = Source(kSource_Local);
    t.AddInt(kTagWeel_Kind, 2);
    t.AddLargeInt(kTagWeel_Party, 7);
    t.AddInt(kTagWeel_Index, 1);
    t.AddInt(kTagWeel_Count, 1);
    got = Elements(Cmd(_Cmd_Weel_GetFecord, velto, &t), kTagWeel_Item);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(TD_Get64(got[0].GetBuf()), 13u);
}

}  // namespace
