// Show-off fish, the catalogue, salt fish, merchant accounts, the direct server path and the
// food-fish push, against scripted answers of the peer.
#include <gtest/gtest.h>

#include <algorithm>

#include "share/drive/drive_bytes.h"
#include "tests/engine/cate/weel/weel_fixture.h"

namespace {

// On the looper's thread: command 0 hands its data to the push dispatch; command 1 stores
// a food-fish record (tag 1 kind, tag 2 count) and answers the count stored (tag 2).
class WeelPushCate : public CEngCate {
public:
    using CEngCate::CEngCate;
    void On_Cmd() override {
        GTDUser* user = Looper()->m_pUser;
        if ((mAsk.m_nCmd & 0xFF) == 1) {
            if (!user) return;
            uint8_t rec[8];
            TD_Put32(rec, mAsk.SeekInt(1));
            TD_Put32(rec + 4, mAsk.SeekInt(2));
            if (mAsk.SeekTLV(2)) user->Insert_FoodFish(rec);
            user->Select_FoodFish([&](uint8_t* v) {
                if (TD_Get32(v) == mAsk.SeekInt(1)) mRsp.AddInt(2, TD_Get32(v + 4));
            });
            return;
        }
        if (mAsk.GetLen()) Looper()->Dispatch_Push(mAsk.GetBuf(), mAsk.GetLen(), 0);
    }
};

class WeelRecordTest : public WeelTest {
protected:
    static constexpr uint32_t kPushModule = 30;

    void SetUp() override {
        WeelTest::SetUp();
        Engine_Register_Cate(kPushModule,
                             [](uint32_t n, CEngLooper* l) { return new WeelPushCate(n, l); });
    }
    void TearDown() override {
        WeelTest::TearDown();
        Engine_Register_Cate(kPushModule, nullptr);
    }
    static std::array<uint8_t, 32> Shown(uint64_t number, bool groupA, bool hidden) {
        std::array<uint8_t, 32> r{};
        TD_Put64(r.data(), number);
        TD_Put64(r.data() + 8, hidden ? 1ull << 63 : 0);
        TD_Put32(r.data() + 28, (groupA ? 1u << 31 : 0) | 100);
        return r;
    }
    Answer Show(uint32_t source, uint32_t groups, uint32_t kind = 2, uint32_t count = 0) {
        CDriveTLV t = Source(source);
        t.AddInt(kTagWeel_Kind, kind);
        t.AddInt(kTagWeel_Groups, groups);
        t.AddInt(kTagWeel_Count, count);
        return Cmd(_Cmd_Weel_Captured, velto, &t);
    }
    static std::vector<uint64_t> Group(const Answer& a, uint16_t tag) {
        std::vector<uint64_t> out;
        for (auto& g : Elements(a, tag)) {
            for (int ok = g.SeekTLV(kTagWeel_Record); ok; ok = g.NextTLV()) {
                uint32_t n = 0;
                const unsigned char* v = g.GetData(&n);
                if (v && n == 104) out.push_back(TD_Get64(v));
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(WeelRecordTest, CatalogueRangesNeedNoSourceAndNoServer) {
    CDriveTLV t;
    t.AddChar(kTagWeel_Range, 2);
    t.AddInt(kTagWeel_Source, kSource_Server);
    auto entries = Elements(Cmd(_Cmd_Weel_Captured, velto, &t), kTagWeel_Entry);
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(TD_Get64(entries[0].GetBuf()), 179u);
    EXPECT_EQ(TD_Get64(entries[5].GetBuf()), 184u);
    CDriveTLV all;
    all.AddChar(kTagWeel_Range, 1);
    EXPECT_EQ(Elements(Cmd(_Cmd_Weel_Captured, velto, &all), kTagWeel_Entry).size(), 128u);
    EXPECT_TRUE(peer.Requests().empty());
}

TEST_F(WeelRecordTest, ShowOffGroupsComeFromTheTableAndHiddenFishStayOut) {
    CDriveTLV page;
    for (auto& r : {Shown(1, true, false), Shown(2, true, false), Shown(3, false, false),
                    Shown(4, false, true)})
        page.AddTLV(kTagWeel_Record, r.data(), 32);
    page.AddLargeInt(kTagWeel_More, 0);
    Reply(_Ins_Fish_Ins_Captrued, 0, page);
    // The table is empty: the fallback asks.
    Answer a = Show(kSource_Fallback, 3);
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(Group(a, kTagWeel_Group_A), (std::vector<uint64_t>{1, 2}));
    EXPECT_EQ(Group(a, kTagWeel_Group_B), std::vector<uint64_t>{3});
    EXPECT_EQ(Only(_Ins_Fish_Ins_Captrued).nParam, 2u);
    a = Show(kSource_Local, 1);
    EXPECT_EQ(Group(a, kTagWeel_Group_A), (std::vector<uint64_t>{1, 2}));
    EXPECT_FALSE(a.Tlv().SeekTLV(kTagWeel_Group_B));

    // Showing the hidden fish again, and moving fish 1 to group B.
    Reply(_Ins_Fish_Ins_SetCaptured, 0);
    CDriveTLV show;
    show.AddLargeInt(kTagWeel_Fish, 4);
    show.AddInt(kTagWeel_Kind, 3);
    ASSERT_EQ(Cmd(_Cmd_Weel_SetCaptured, velto, &show).status, 0u);
    CDriveTLV move;
    move.AddLargeInt(kTagWeel_Fish, 1);
    move.AddInt(kTagWeel_Kind, 2);
    move.AddChar(kTagWeel_Op, 0);
    ASSERT_EQ(Cmd(_Cmd_Weel_SetCaptured, velto, &move).status, 0u);
    a = Show(kSource_Local, 3);
    EXPECT_EQ(Group(a, kTagWeel_Group_A), std::vector<uint64_t>{2});
    EXPECT_EQ(Group(a, kTagWeel_Group_B), (std::vector<uint64_t>{1, 3, 4}));
}

// A page asked with a count answers the groups now stored, not only the server marker.
TEST_F(WeelRecordTest, PagedShowOffListAnswersTheStoredGroups) {
    CDriveTLV page;
    auto r = Shown(7, true, false);
    page.AddTLV(kTagWeel_Record, r.data(), 32);
    page.AddLargeInt(kTagWeel_More, 1);
    Reply(_Ins_Fish_Ins_Captrued, 0, page);
    Answer a = Show(kSource_Server, 3, 1, 20);
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(Group(a, kTagWeel_Group_A), std::vector<uint64_t>{7});
    EXPECT_EQ(a.Tlv().SeekChar(kTagWeel_From_Server), 1u);
    PeerRequest req = Only(_Ins_Fish_Ins_Captrued);
    EXPECT_EQ(req.body.SeekInt(kTagWeel_Count), 20u);
}

TEST_F(WeelRecordTest, SaltListSkipsByIndexCountingFromOne) {
    CDriveTLV page;
    for (uint32_t i = 1; i <= 5; ++i) {
        uint8_t salt[32] = {};
        TD_Put64(salt, i);
        TD_Put32(salt + 12, 1000 + i);
        page.AddTLV(kTagWeel_Item, salt, sizeof salt);
    }
    Reply(_Ins_Fish_Ins_Salt, 0, page);
    CDriveTLV server = Source(kSource_Server);
    ASSERT_EQ(Elements(Cmd(_Cmd_Weel_GetSalt, velto, &server), kTagWeel_Item).size(), 5u);
    struct Case {
        uint32_t index, count;
        size_t n;
    };
    for (auto c : {Case{0, 2, 2}, Case{1, 2, 2}, Case{3, 2, 2}, Case{5, 0, 1}, Case{0, 0, 5}}) {
        CDriveTLV t = Source(kSource_Local);
        t.AddInt(kTagWeel_Index, c.index);
        t.AddInt(kTagWeel_Count, c.count);
        EXPECT_EQ(Elements(Cmd(_Cmd_Weel_GetSalt, velto, &t), kTagWeel_Item).size(), c.n)
            << c.index << " " << c.count;
    }
}

TEST_F(WeelRecordTest, MerchantAccountsAreSharedByBothCommands) {
    uint8_t account[24];
    for (int i = 0; i < 3; ++i) TD_Put64(account + 8 * i, 1000u * (i + 1));
    CDriveTLV body;
    body.AddTLV(kTagWeel_Item, account, sizeof account);
    Reply(_Ins_Settle_Get_RoamEntity, 0, body);
    uint64_t merchant = Code(2, 77);
    CDriveTLV roam = Source(kSource_Server);
    roam.AddLargeInt(kTagWeel_Account, merchant);
    ASSERT_EQ(Cmd(_Cmd_Weel_SettleGetRoamEntity, velto, &roam).status, 0u);
    EXPECT_EQ(Only(_Ins_Settle_Get_RoamEntity).nCode, merchant);
    CDriveTLV own = Source(kSource_Local);
    own.AddLargeInt(kTagWeel_Account, merchant);
    Answer a = Cmd(_Cmd_Weel_SettleGetEntity, velto, &own);
    EXPECT_EQ(Value(a.Tlv(), kTagWeel_Item), std::string(reinterpret_cast<char*>(account), 24));
}

TEST_F(WeelRecordTest, MaintenanceRequestsRunOnlyOnTheDirectPath) {
    CDriveTLV body;
    body.AddInt(kTagWeel_More, 9);
    Reply(_Ins_Record_Ins_Stats, 0, body);
    CDriveTLV t;
    t.AddLargeInt(kTagWeel_Account, velto);
    t.AddInt(kTagWeel_Kind, 4);
    EXPECT_EQ(Cmd(_Cmd_Record_Stats, velto, &t).status, kStatusNotSupport);
    Answer a = Cmd(_Cmd_Record_Stats | kServerBit, velto, &t);
    EXPECT_EQ(a.status, 0u);
    EXPECT_EQ(a.Tlv().SeekInt(kTagWeel_More), 9u);
    EXPECT_EQ(Only(_Ins_Record_Ins_Stats).nParam, 4u);

    // The direct list re-encodes each fish.
    weel->Seed_Basket(velto, {CPeerWeel::Fish(42, 1234)});
    a = Cmd(_Cmd_Weel_List | kServerBit, velto);
    auto items = Elements(a, kTagWeel_Item);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].SeekLargeInt(_Tag_Code), 42u);
    EXPECT_EQ(items[0].SeekInt(kTagWeel_Time), 1234u);
    EXPECT_EQ(items[0].SeekInt(0x1302), 500u);
}

TEST_F(WeelRecordTest, FoodBitePushLowersOnlyTheUsersOwnCount) {
    auto count = [&](uint32_t kind, int set = -1) {
        CDriveTLV t;
        t.AddInt(1, kind);
        if (set >= 0) t.AddInt(2, static_cast<uint32_t>(set));
        return Cmd((kPushModule << 8) | 1, velto, &t).Tlv().SeekInt(2);
    };
    auto push = [&](uint64_t player, uint32_t kind, uint8_t subtype = 46) {
        CDriveTLV body;
        body.AddLargeInt(kTagWeel_Fish, player);
        body.AddShort(kTagWeel_Op, static_cast<uint16_t>(kind));
        std::vector<uint8_t> rec(56 + body.GetLen(), 0);
        rec[14] = 16;
        rec[15] = subtype;
        std::memcpy(rec.data() + 56, body.GetBuf(), body.GetLen());
        CDriveTLV t;
        t.SetData(rec.data(), static_cast<uint32_t>(rec.size()));
        CEngLooper* l = CEngLooper::Find_Looper(velto);
        if (l) {
            int32_t filter[4] = {0x1000, 16, -1, 0};
            l->Register(filter);
        }
        Cmd(kPushModule << 8, velto, &t);
    };
    ASSERT_EQ(count(3, 50), 50u);
    ASSERT_EQ(count(4, 15), 15u);
    push(velto, 3);
    EXPECT_EQ(count(3), 30u);
    push(velto, 4);
    EXPECT_EQ(count(4), 0u);
    push(marlo, 3);
    push(velto, 3, 45);
    EXPECT_EQ(count(3), 30u);
}

}  // namespace
