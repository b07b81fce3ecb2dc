#include "client/contacts/TDXDataOmen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> block(size_t size = TDXDataOmen::kBlockSize) {
    return std::vector<uint8_t>(size, 0);
}
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    std::memcpy(b.data() + at, &v, 4);
}
void put64(std::vector<uint8_t>& b, size_t at, uint64_t v) {
    std::memcpy(b.data() + at, &v, 8);
}
std::shared_ptr<TDXDataOmen> parse(const std::vector<uint8_t>& b) {
    return TDXData::initWithData<TDXDataOmen>(std::span<const uint8_t>(b));
}

}  // namespace

TEST(DataOmen, EveryFieldComesFromItsOffsetInItsEntry) {
    auto b = block();
    const size_t e3 = 3 * 72;
    put64(b, e3, 0x0102030405060708ull);
    put64(b, e3 + 8, 99);
    put32(b, e3 + 16, 0xFFFFFFFF);  // today: unsigned
    put32(b, e3 + 20, 20);
    put32(b, e3 + 24, 24);
    put32(b, e3 + 28, 28);
    put32(b, e3 + 32, 32);
    b[e3 + 36] = 3;  // envelop, then position: 03 00 07 00
    b[e3 + 38] = 7;
    put32(b, e3 + 40, 40);
    put32(b, e3 + 44, 0xFFFFFFFF);  // day 0: signed
    put32(b, e3 + 44 + 6 * 4, 123);
    put32(b, 360, 5);
    put32(b, 364, 1700000000);
    auto omen = parse(b);
    EXPECT_EQ(omen->omenCount, 5u);
    EXPECT_EQ(omen->omenSyncTime, 1700000000u);
    ASSERT_TRUE(omen->mArrOmenRank);
    ASSERT_EQ(omen->mArrOmenRank->size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ((*omen->mArrOmenRank)[i]->rankType, i);
    const auto& r = *(*omen->mArrOmenRank)[3];
    EXPECT_EQ(r.rankTopper, 0x0102030405060708ull);
    EXPECT_EQ(r.rankTotal, 99u);
    EXPECT_EQ(r.rankToday, 4294967295u);
    EXPECT_EQ(r.rankLeft, 20u);
    EXPECT_EQ(r.rankUp, 24u);
    EXPECT_EQ(r.rankTop, 28u);
    EXPECT_EQ(r.rankAverage, 32u);
    EXPECT_EQ(r.rankEnvelop, 3);
    EXPECT_EQ(r.rankPosition, 7);
    EXPECT_EQ(r.rankElement, 40u);
    EXPECT_EQ(r.mArrDays, (std::vector<int32_t>{-1, 0, 0, 0, 0, 0, 123}));
    // Neighbouring entries are untouched by entry 3's bytes.
    EXPECT_EQ((*omen->mArrOmenRank)[2]->rankTopper, 0u);
    EXPECT_EQ((*omen->mArrOmenRank)[4]->rankToday, 0u);
    EXPECT_EQ(omen->aData->size(), TDXDataOmen::kBlockSize);
}

TEST(DataOmen, ShortLongAndMissingBuffers) {
    // Missing: nothing parsed.
    auto none = TDXData::initWithData<TDXDataOmen>(TDXSharedBytes{});
    EXPECT_FALSE(none->mArrOmenRank);
    EXPECT_EQ(none->omenCount, 0u);

    // Short or empty: five entries of zeros, past the buffer's end.
    for (size_t size : {size_t{0}, size_t{10}}) {
        auto b = block(size);
        if (size) b[0] = 9;
        auto omen = parse(b);
        ASSERT_TRUE(omen->mArrOmenRank) << size;
        ASSERT_EQ(omen->mArrOmenRank->size(), 5u);
        EXPECT_EQ((*omen->mArrOmenRank)[0]->rankTopper, size ? 9u : 0u);
        for (auto& r : *omen->mArrOmenRank) EXPECT_EQ(r->mArrDays, std::vector<int32_t>(7, 0));
    }

    // Long: only the first 376 bytes count.
    auto longer = block(400);
    put32(longer, 360, 8);
    put32(longer, 376, 77);
    auto omen = parse(longer);
    EXPECT_EQ(omen->omenCount, 8u);
    EXPECT_EQ(omen->mArrOmenRank->size(), 5u);
}

TEST(DataOmen, ASecondBlockReplacesTheWholeList) {
    auto first = block();
    put32(first, 16, 500);
    auto omen = parse(first);
    auto before = (*omen->mArrOmenRank)[0];
    auto second = block();
    put32(second, 16, 900);
    omen->updateWithData(std::make_shared<const TDXBytes>(second.begin(), second.end()));
    ASSERT_EQ(omen->mArrOmenRank->size(), 5u);
    EXPECT_NE((*omen->mArrOmenRank)[0], before);
    EXPECT_EQ((*omen->mArrOmenRank)[0]->rankToday, 900u);
    EXPECT_EQ(before->rankToday, 500u);
    // A missing buffer afterwards keeps the parsed values.
    omen->updateWithData(nullptr);
    EXPECT_EQ((*omen->mArrOmenRank)[0]->rankToday, 900u);
}
