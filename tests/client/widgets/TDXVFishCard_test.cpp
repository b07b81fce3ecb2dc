#include "client/widgets/TDXVFishCard.h"

#include "client/core/TDXDataText.h"
#include "client/core/TDXRichTextView.h"
#include "client/widgets/TDXDataNetHarvest.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "tests/client/widgets/WidgetsFixture.h"

namespace {

std::vector<uint8_t> haul(uint64_t code, uint32_t bits, uint32_t grams, uint64_t land, int32_t lon,
                          int32_t lat) {
    std::vector<uint8_t> b(32);
    auto put = [&](size_t off, uint64_t v, size_t n) {
        for (size_t k = 0; k < n; ++k) b[off + k] = static_cast<uint8_t>(v >> (8 * k));
    };
    put(0, code, 8);
    put(8, bits, 4);
    put(12, grams, 4);
    put(16, land, 8);
    put(24, static_cast<uint32_t>(lon), 4);
    put(28, static_cast<uint32_t>(lat), 4);
    return b;
}

TEST(TDXDataNetHarvest, ReadsTheBitWordAndZeroFillsAShortValue) {
    // class 5, number 0x9AB, owner kind 3, sex 2; bits 0 and 25-31 set but not read.
    uint32_t bits = 1u | (5u << 1) | (0x9ABu << 5) | (3u << 17) | (2u << 22) | (0x7Fu << 25);
    auto full = haul(0x1122334455667788ull, bits, 1250, 99, 121473701, -31230416);
    auto h = TDXData::initWithData<TDXDataNetHarvest>(full);
    EXPECT_EQ(h->harvestCode, 0x1122334455667788ull);
    EXPECT_EQ(h->harvestClass, 5);
    EXPECT_EQ(h->harvestNumber, 0x9AB);
    EXPECT_EQ(h->harvestObjClass, 3);
    EXPECT_EQ(h->playerSex, 2);
    EXPECT_EQ(h->harvestFish, 1250u);
    EXPECT_EQ(h->harvestLandCode, 99u);
    EXPECT_EQ(h->harvestLongitude, 121473701);
    EXPECT_EQ(h->harvestLatitude, -31230416);

    auto cut = TDXData::initWithData<TDXDataNetHarvest>(std::span<const uint8_t>(full.data(), 14));
    EXPECT_EQ(cut->harvestCode, 0x1122334455667788ull);
    EXPECT_EQ(cut->harvestFish, 1250u & 0xFFFF);
    EXPECT_EQ(cut->harvestLandCode, 0u);
    EXPECT_EQ(cut->harvestLatitude, 0);
}

TEST(TDXDataNetHarvest, NameEndsWithTheSexMark) {
    struct Case {
        uint8_t sex;
        const char* mark;
    } cases[] = {{1, "[男]"}, {2, "[女]"}, {0, nullptr}, {5, nullptr}};
    for (const auto& c : cases) {
        TDXDataNetHarvest h;
        h.harvestCode = 42;
        h.playerSex = c.sex;
        auto t = h.textName();
        EXPECT_EQ(t, h.textName()) << "kept after the first read";
        EXPECT_EQ(t->array.size(), c.mark ? 2u : 1u) << int(c.sex);
        if (c.mark) {
            EXPECT_EQ(t->array.back()->textShow(), c.mark);
        }
    }
}

class FishCardTest : public WidgetsTest {};

TEST_F(FishCardTest, FillingTwiceKeepsOneSetAndNoRecordLeavesItEmpty) {
    TDXVFishCard::devicePosition() = [] {
        return std::make_optional(std::make_pair(121473701, 31230416));
    };
    auto card = std::make_shared<TDXVFishCard>(pf::CGRect(0, 0, 300, 110));
    auto h = std::make_shared<TDXDataNetHarvest>();
    h->harvestFish = 800;
    h->harvestTime = 1700049600;              // 2023-11-15 noon UTC
    h->harvestLongitude = 121473701 + 10000;  // about a kilometre east
    h->harvestLatitude = 31230416;
    card->setupData(h);
    card->setupData(h);
    EXPECT_EQ(card->dataCard(), h);
    ASSERT_EQ(card->subviews().size(), 4u) << "name, sale, time and distance; no icon";
    EXPECT_EQ(card->labelTime()->text(), "2023.11.15");
    EXPECT_EQ(card->labelDistence()->text(), "距离：0.95km");
    EXPECT_EQ(card->labelDistence()->frame(), pf::CGRect(168, 83, 120, 20));
    EXPECT_EQ(card->textVName()->frame().size.width, 276);
    EXPECT_EQ(card->imgVIcon()->frame(), pf::CGRect(12, 12, 59, 59));
    EXPECT_EQ(card->subviews().size(), 5u);

    card->setupData(nullptr);
    EXPECT_TRUE(card->subviews().empty());
    EXPECT_EQ(card->dataCard(), nullptr);
    TDXVFishCard::devicePosition() = nullptr;
    EXPECT_EQ(TDXVFishCard::distanceText(*h), "距离：--km");
}

}  // namespace
