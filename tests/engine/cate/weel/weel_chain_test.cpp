// Chain bits through the peer: pages from the chain server into the local bit table, the local
// reads over it, and the sync time each list kind resumes from.
#include <gtest/gtest.h>

#include <algorithm>

#include "share/drive/drive_bytes.h"
#include "tests/engine/cate/weel/weel_fixture.h"

namespace {

class WeelChainTest : public WeelTest {
protected:
    // `n` bits of a kind, codes from `first`, sort values (their change times) from `t0`.
    void Seed(uint32_t kind, uint32_t n, uint64_t first = 1, uint32_t t0 = 1000) {
        std::vector<std::array<uint8_t, 32>> bits;
        for (uint32_t i = 0; i < n; ++i) {
            std::array<uint8_t, 32> b{};
            TD_Put64(b.data(), first + i);
            TD_Put32(b.data() + 12, t0 + i);
            b[31] = static_cast<uint8_t>(i);
            bits.push_back(b);
        }
        weel->Seed_Bits(velto, kind, bits);
    }
    Answer Read(uint32_t source, uint32_t kind, uint32_t index = 0, uint32_t count = 0,
                std::vector<Answer>* partial = nullptr) {
        CDriveTLV t = Source(source);
        t.AddInt(kTagWeel_Kind, kind);
        t.AddInt(kTagWeel_Index, index);
        t.AddInt(kTagWeel_Count, count);
        t.AddInt(kTagWeel_Time, 0);
        return Cmd(_Cmd_Fish_Ins_GetBitList, velto, &t, partial);
    }
    static std::vector<uint64_t> Codes(const Answer& a) {
        std::vector<uint64_t> out;
        for (auto& e : Elements(a, kTagWeel_Item)) {
            EXPECT_EQ(e.GetLen(), 32u);
            out.push_back(TD_Get64(e.GetBuf()));
        }
        return out;
    }
    static std::vector<uint64_t> Sorted(std::vector<uint64_t> v) {
        std::sort(v.begin(), v.end());
        return v;
    }
};

TEST_F(WeelChainTest, ServerReadStoresItemsAndTheSyncTimeOfItsKind) {
    Seed(1, 3);
    weel->Set_Time(5000);
    std::vector<Answer> partial;
    Answer a = Read(kSource_Server, 1, 0, 0, &partial);
    ASSERT_EQ(a.status, 0u);
    EXPECT_TRUE(partial.empty());
    EXPECT_EQ(Sorted(Codes(a)), (std::vector<uint64_t>{1, 2, 3}));
    auto req = Only(_Ins_Chain_Bit_List);
    EXPECT_TRUE(req.bTcp);
    EXPECT_EQ(req.nParam, 1u);

    // Stored in the kind's page, newest first; another kind's page is empty.
    EXPECT_EQ(Codes(Read(kSource_Local, 1, 0, 10)), (std::vector<uint64_t>{3, 2, 1}));
    EXPECT_TRUE(Codes(Read(kSource_Local, 2, 0, 10)).empty());

    // A combined read of the same kind asks only for what is newer; another kind has not
    // been read yet and asks from the start.
    partial.clear();
    a = Read(kSource_Both, 1, 0, 0, &partial);
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_EQ(partial[0].status, kStatusLocal);
    EXPECT_EQ(Codes(partial[0]).size(), 1u) << "the local part answers at least one item";
    EXPECT_EQ(Sent(_Ins_Chain_Bit_List).back().body.SeekInt(kTagWeel_Time), 5000u);
    Read(kSource_Both, 3);
    EXPECT_EQ(Sent(_Ins_Chain_Bit_List).back().body.SeekInt(kTagWeel_Time), 0u);
}

TEST_F(WeelChainTest, PagesAdvanceByTheItemsReceived) {
    Seed(1, 5);
    weel->Set_Bit_Page(2);
    std::vector<Answer> partial;
    Answer a = Read(kSource_Server, 1, 0, 0, &partial);
    ASSERT_EQ(a.status, 0u);
    ASSERT_EQ(partial.size(), 2u);
    for (auto& p : partial) {
        EXPECT_EQ(p.status, kStatusLocal);
        EXPECT_EQ(Codes(p).size(), 2u);
    }
    EXPECT_EQ(Codes(a), std::vector<uint64_t>{5});
    auto sent = Sent(_Ins_Chain_Bit_List);
    ASSERT_EQ(sent.size(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(sent[i].body.SeekInt(kTagWeel_Index), 2 * i);
        EXPECT_EQ(sent[i].body.SeekInt(kTagWeel_Count), 0u);
    }
    EXPECT_EQ(Sorted(Codes(Read(kSource_Local, 1, 0, 10))), (std::vector<uint64_t>{1, 2, 3, 4, 5}));
}

TEST_F(WeelChainTest, EndlessPagingStopsAtTheCapWithoutASyncTime) {
    Seed(1, kWeel_Bit_Page_Cap + 20);
    weel->Set_Bit_Page(1);
    weel->Set_Time(7000);
    Answer a = Read(kSource_Server, 1);
    EXPECT_EQ(a.status, 0u);
    EXPECT_EQ(Sent(_Ins_Chain_Bit_List).size(), kWeel_Bit_Page_Cap);
    Read(kSource_Both, 1, 0, 1);
    EXPECT_EQ(Sent(_Ins_Chain_Bit_List).back().body.SeekInt(kTagWeel_Time), 0u)
        << "an unfinished read is not a sync point";
}

TEST_F(WeelChainTest, PageWithoutItemsThatClaimsMoreEndsTheRead) {
    CDriveTLV body;
    body.AddInt(kTagWeel_More, 1);
    body.AddInt(kTagWeel_Time, 9000);
    Reply(_Ins_Chain_Bit_List, 0, body);
    EXPECT_EQ(Read(kSource_Server, 1).status, 0u);
    EXPECT_EQ(Sent(_Ins_Chain_Bit_List).size(), 1u);
}

TEST_F(WeelChainTest, LocalReadsSkipCountAndFallBack) {
    Seed(4, 5);
    ASSERT_EQ(Read(kSource_Server, 4).status, 0u);
    struct Case {
        uint32_t index, count;
        std::vector<uint64_t> expected;
    } cases[] = {{2, 0, {3}}, {0, 2, {5, 4}}, {4, 9, {1}}, {5, 1, {}}};
    for (const Case& c : cases)
        EXPECT_EQ(Codes(Read(kSource_Local, 4, c.index, c.count)), c.expected)
            << c.index << "/" << c.count;
    size_t asked = Sent(_Ins_Chain_Bit_List).size();
    EXPECT_EQ(Codes(Read(kSource_Fallback, 4, 0, 1)), std::vector<uint64_t>{5});
    EXPECT_EQ(Sent(_Ins_Chain_Bit_List).size(), asked);
    EXPECT_EQ(Read(kSource_Fallback, 5).status, 0u);
    EXPECT_EQ(Sent(_Ins_Chain_Bit_List).size(), asked + 1) << "nothing local: the server";
}

TEST_F(WeelChainTest, DirectListAnswersOnlyTheCountAndTime) {
    CDriveTLV body;
    std::array<uint8_t, 32> bit{};
    body.AddTLV(kTagWeel_Item, bit.data(), 32);
    body.AddInt(kTagWeel_More, 0);
    body.AddInt(kTagWeel_Time, 4321);
    Reply(_Ins_Chain_Bit_EntityList, 0, body);
    CDriveTLV t;
    t.AddInt(kTagWeel_Kind, 2);
    Answer a = Cmd(kCmd_Chain_Bit_EntityList | kServerBit, velto, &t);
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(Tags(a.Tlv()), (std::vector<uint16_t>{kTagWeel_More, kTagWeel_Time}));
    EXPECT_EQ(a.Tlv().SeekInt(kTagWeel_Time), 4321u);
    EXPECT_EQ(Only(_Ins_Chain_Bit_EntityList).nParam, 2u);
}

}  // namespace
