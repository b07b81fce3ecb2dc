#include "engine/gable/gable_rank.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/bridge/TDEngineNames.h"
#include "platform/base/date.h"
#include "tests/share/drive/drive_cell_fixture.h"

namespace {

class RankTest : public CellRootTest {
protected:
    void SetUp() override {
        CellRootTest::SetUp();
        zone_ = pf::defaultTimeZone();
        ASSERT_TRUE(pf::setDefaultTimeZone("Asia/Shanghai"));
    }
    void TearDown() override {
        pf::setDefaultTimeZone(zone_);
        CellRootTest::TearDown();
    }
    std::string zone_;
};

// 2026-03-10 00:00:00 in Shanghai (UTC+8).
constexpr uint32_t kMidnight = 1773072000;

Cecord_FiveRank Rank(uint64_t t) {
    Cecord_FiveRank r{};
    r.nTime = t;
    r.n662 = static_cast<uint32_t>(t);
    return r;
}

TEST_F(RankTest, RedownloadReplacesByTimeAndKind) {
    Gable_YuGou_FiveRank t(cell_.get(), 31);
    uint32_t base = 0;
    for (int round = 0; round < 2; ++round) {
        if (round == 1) {
            t.Flush();
            base = cell_->Pool()->Units_In_Use();
        }
        for (uint32_t k = 0; k < 5; ++k) {
            Cecord_FiveRank r = Rank(kMidnight);
            std::string body = "body" + std::to_string(round) + std::to_string(k);
            ASSERT_EQ(t.Insert_FiveRank(&r, body.data(), static_cast<uint32_t>(body.size()), k), 1);
        }
    }
    EXPECT_EQ(t.Get_Count(), 5u);
    // The replaced bodies went back to the pool.
    t.Flush();
    EXPECT_EQ(cell_->Pool()->Units_In_Use(), base);
    int calls = 0;
    ASSERT_EQ(
        t.Get_FiveRank_TLV(
            kMidnight,
            [&](CDriveTLV& tlv) {
                ++calls;
                EXPECT_EQ(tlv.SeekLargeInt(_Tag_Time), kMidnight);
                EXPECT_STREQ(
                    std::string(reinterpret_cast<const char*>(tlv.SeekCharArray(653)), 6).c_str(),
                    "body12");
            }),
        1);
    EXPECT_EQ(calls, 1);
}

TEST_F(RankTest, RankingsAreGroupedByTimeNewestFirst) {
    Gable_YuGou_FiveRank t(cell_.get(), 31);
    // A ranking with three elements, then a complete one a day later.
    for (uint32_t k = 0; k < 3; ++k) {
        Cecord_FiveRank r = Rank(kMidnight);
        ASSERT_EQ(t.Insert_FiveRank(&r, "a", 1, k), 1);
    }
    for (uint32_t k = 0; k < 5; ++k) {
        Cecord_FiveRank r = Rank(kMidnight + 86400);
        ASSERT_EQ(t.Insert_FiveRank(&r, "b", 1, k), 1);
    }
    std::vector<std::pair<uint64_t, uint32_t>> got;
    auto collect = [&](CDriveTLV& tlv) {
        uint32_t n = 0;
        for (uint16_t tag = 651; tag <= 655; ++tag) n += tlv.CountTag(tag);
        got.emplace_back(tlv.SeekLargeInt(_Tag_Time), n);
    };
    ASSERT_EQ(t.Select_FiveRank(10, collect), 1);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], (std::pair<uint64_t, uint32_t>{kMidnight + 86400, 5}));
    EXPECT_EQ(got[1], (std::pair<uint64_t, uint32_t>{kMidnight, 3}));
    got.clear();
    ASSERT_EQ(t.Select_FiveRank(1, collect), 1);
    EXPECT_EQ(got.size(), 1u);
    // Age: exactly seven days stays, one second more goes.
    Cecord_FiveRank late = Rank(kMidnight + 604800);
    ASSERT_EQ(t.Insert_FiveRank(&late, "c", 1, 0), 1);
    EXPECT_EQ(t.Get_Count(), 9u);
    Cecord_FiveRank later = Rank(kMidnight + 604801);
    ASSERT_EQ(t.Insert_FiveRank(&later, "c", 1, 0), 1);
    EXPECT_EQ(t.Get_Count(), 7u);
}

Cecord_FiveRank_Up Praise(uint64_t t, uint64_t to, uint64_t from, uint32_t type) {
    return Cecord_FiveRank_Up{t, to, from, static_cast<uint32_t>(t), type};
}

TEST_F(RankTest, PraisesFollowTheLocalDayAtItsEdges) {
    Gable_FiveRank_Up t(cell_.get(), 33);
    Cecord_FiveRank_Up before = Praise(kMidnight - 1, 1, 2, 3), at = Praise(kMidnight, 1, 2, 3),
                       end = Praise(kMidnight + 86399, 1, 2, 3);
    EXPECT_EQ(t.Insert_FiveRank_Up(&before), 1);
    EXPECT_EQ(t.Insert_FiveRank_Up(&at), 1);
    EXPECT_EQ(t.Insert_FiveRank_Up(&at), 0);
    EXPECT_EQ(t.Insert_FiveRank_Up(&end), 1);
    EXPECT_EQ(t.Get_Count(), 3u);
    std::vector<uint64_t> got;
    auto keep = [&](const Cecord_FiveRank_Up* r) { got.push_back(r->nRankTime); };
    // Same local day as the midnight: the two of that day, not the second before.
    EXPECT_EQ(t.Select_Sent(kMidnight + 43200, 3, 2, keep), 1);
    EXPECT_EQ(got, (std::vector<uint64_t>{kMidnight + 86399, kMidnight}));
    got.clear();
    EXPECT_EQ(t.Select_Received(0, kMidnight, 1, keep), 1);
    EXPECT_EQ(got, (std::vector<uint64_t>{kMidnight + 86399, kMidnight}));
    got.clear();
    EXPECT_EQ(t.Select_Received(0, kMidnight - 1, 1, keep), 1);
    EXPECT_EQ(got, (std::vector<uint64_t>{kMidnight - 1}));
    // A marked praise no longer matches the plain type.
    EXPECT_EQ(t.Mark_Rank(kMidnight), 1);
    got.clear();
    EXPECT_EQ(t.Select_Sent(kMidnight, 3, 2, keep), 1);
    EXPECT_EQ(got, (std::vector<uint64_t>{kMidnight + 86399}));
}

TEST_F(RankTest, RolesOperatorRolesAndFriendRanking) {
    Gable_Role roles(cell_.get(), 2);
    Record_Role a{5, {1}}, b{5, {2}};
    EXPECT_EQ(roles.Insert_Role(&a), 0u);
    EXPECT_EQ(roles.Insert_Role(&b), 0u);
    EXPECT_EQ(roles.Insert_Role(nullptr), 0xFFFFFFFFu);
    uint8_t got = 0;
    EXPECT_EQ(roles.Select_Role(5, [&](const Record_Role* r) { got = r->aData[0]; }), 1u);
    EXPECT_EQ(got, 2);
    EXPECT_EQ(roles.Select_Role(0, nullptr), 0u);

    Gable_OperatorRole ops(cell_.get(), 4);
    Cecord_Operator o1{9, 0x00010001, {1}}, o2{9, 0x00010002, {2}};
    ops.Insert_OperatorRole(&o1);
    ops.Insert_OperatorRole(&o2);
    EXPECT_EQ(ops.Get_Count(), 1u);

    Gable_Roads_FriendRank fr(cell_.get(), 18);
    std::string data(300, 'x');
    EXPECT_EQ(fr.Insert_FriendRank(1ull << 6, data.data(), 0), 0);
    EXPECT_EQ(fr.Insert_FriendRank(1ull << 6, data.data(), 300), 1);
    std::string back;
    EXPECT_EQ(fr.Get_FriendRank(1ull << 6,
                                [&](const uint8_t* p, uint32_t n) {
                                    back.assign(reinterpret_cast<const char*>(p), n);
                                }),
              1);
    EXPECT_EQ(back, data);
}

}  // namespace
