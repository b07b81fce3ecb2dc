// Fish rankings read from their packed 64-byte value: empty slots left out, a short value read as
// if padded with zero bytes, and a missing buffer keeping what was there.
#include <gtest/gtest.h>

#include "client/contacts/players/TDXPlayerRecords.h"
#include "tests/client/centre/main/CentreFixture.h"

namespace {

using centre_test::putLE;

TDXBytes ranking(const std::vector<uint64_t>& codes) {
    TDXBytes b(64, 0);
    for (size_t k = 0; k < codes.size(); ++k) {
        putLE<uint64_t>(b, 16 * k, codes[k]);
        putLE<uint32_t>(b, 16 * k + 8, 1000 + uint32_t(k));
        putLE<uint32_t>(b, 16 * k + 12, 50 * uint32_t(k + 1));
    }
    return b;
}

std::vector<uint64_t> codesOf(const TDXDataFishRank& r) {
    std::vector<uint64_t> out;
    for (const auto& e : r.aryData) out.push_back(e->code);
    return out;
}

TEST(FishRank, EmptySlotsAreLeftOutInSlotOrder) {
    struct Case {
        std::vector<uint64_t> codes;
        std::vector<uint64_t> want;
    };
    for (const auto& c :
         std::vector<Case>{{{0, 0, 0, 0}, {}}, {{7, 0, 9, 11}, {7, 9, 11}}, {{0, 0, 0, 5}, {5}}}) {
        auto r = TDXData::initWithTlv<TDXDataFishRank>(std::span<const uint8_t>(ranking(c.codes)));
        EXPECT_EQ(codesOf(*r), c.want);
        EXPECT_EQ(r->isEntity, 0u) << "parsing never sets the entity flag";
    }
    auto r = TDXData::initWithTlv<TDXDataFishRank>(std::span<const uint8_t>(ranking({7, 0, 9})));
    ASSERT_EQ(r->aryData.size(), 2u);
    EXPECT_EQ(r->aryData[1]->updataTime, 1002u);
    EXPECT_EQ(r->aryData[1]->value, 150u);
}

TEST(FishRank, ShortValuesReadAsZeroPaddedAndMissingOnesKeepTheList) {
    // 20 bytes: one whole entry and four bytes of the next slot's code.
    TDXBytes shortValue = ranking({7, 0x01020304});
    shortValue.resize(20);
    auto r = TDXData::initWithTlv<TDXDataFishRank>(std::span<const uint8_t>(shortValue));
    ASSERT_EQ(r->aryData.size(), 2u);
    EXPECT_EQ(r->aryData[0]->value, 50u);
    EXPECT_EQ(r->aryData[1]->code, 0x01020304u);
    EXPECT_EQ(r->aryData[1]->updataTime, 0u) << "bytes past the value read as zero";

    TDXTLV none;
    r->updateWithTlv(&none);
    EXPECT_EQ(codesOf(*r), (std::vector<uint64_t>{7, 0x01020304}));
    r->updateWithTlv(nullptr);
    EXPECT_EQ(r->aryData.size(), 2u);
    TDXTLV other(ranking({9}));
    r->updateWithTlv(&other);
    EXPECT_EQ(codesOf(*r), (std::vector<uint64_t>{9})) << "a second value replaces the list";

    // A value longer than four entries: the extra bytes are ignored.
    TDXBytes longValue = ranking({1, 2, 3, 4});
    longValue.resize(96, 0xFF);
    r = TDXData::initWithTlv<TDXDataFishRank>(std::span<const uint8_t>(longValue));
    EXPECT_EQ(codesOf(*r), (std::vector<uint64_t>{1, 2, 3, 4}));
}

TEST(FishRank, AnEntryReadsOnlyTheBytesItIsGiven) {
    TDXBytes twelve;
    putLE<uint64_t>(twelve, 0, 0x1122334455667788);
    putLE<uint32_t>(twelve, 8, 77);
    auto e = TDXData::initWithTlv<TDXDataFishRankEx>(std::span<const uint8_t>(twelve));
    EXPECT_EQ(e->code, 0x1122334455667788u);
    EXPECT_EQ(e->updataTime, 77u);
    EXPECT_EQ(e->value, 0u);
    auto blank = TDXData::initWithTlv<TDXDataFishRankEx>(nullptr);
    EXPECT_EQ(blank->code + blank->updataTime + blank->value, 0u);
}

}  // namespace
