// The product module's region tree through the engine, against the loopback peer's regions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/cate/product/product_main.h"
#include "engine/grive/grive_public.h"
#include "engine/grive/grive_shared.h"
#include "tests/engine/cate/account/user_fixture.h"
#include "tests/peer/peer_public.h"

namespace {

struct Region {
    uint64_t code;
    std::string name;
    bool operator==(const Region&) const = default;
};

class ProductTest : public AccountUserTest {
protected:
    void SetUp() override {
        Product_Install();
        AccountUserTest::SetUp();
        regions = std::make_unique<CPeerPublic>(peer);
    }
    void TearDown() override {
        AccountUserTest::TearDown();
        Engine_Register_Cate(5, nullptr);
    }

    static uint64_t Place(uint32_t n, uint32_t p = 0, uint32_t c = 0) {
        return CPeerPublic::Region_Code(n, p, c);
    }
    Answer Geography(uint32_t kind, std::optional<uint64_t> region,
                     std::optional<uint64_t> ref = std::nullopt,
                     uint32_t cmd = _Cmd_Product_Geography) {
        CDriveTLV ask;
        ask.AddInt(_Tag_Mode, kind);
        if (region) ask.AddLargeInt(kProduct_Tag_Region, *region);
        if (ref) ask.AddLargeInt(_Tag_Code, *ref);
        return Cmd(cmd, User(1), &ask);
    }
    static std::vector<Region> Regions(const Answer& a) {
        CDriveTLV t = a.Tlv();
        std::vector<Region> out;
        for (int ok = t.SeekTLV(_Tag_Data); ok; ok = t.NextTLV()) {
            uint32_t len = 0;
            const unsigned char* v = t.GetData(&len);
            CDriveTLV e(v, static_cast<int>(len));
            out.push_back({e.SeekLargeInt(_Tag_Code), e.SeekString(_Tag_NickName)});
        }
        return out;
    }
    // The parents whose lists were downloaded, in order.
    std::vector<uint64_t> Downloads() {
        std::vector<uint64_t> out;
        for (auto& r : Sent(_Ins_Down_Ins_Geography))
            out.push_back(CDriveTLV(r.body).SeekLargeInt(_Tag_Code));
        return out;
    }
    std::unique_ptr<CPeerPublic> regions;
};

TEST_F(ProductTest, ListsDownloadOnceThenAnswerFromTheStore) {
    Answer nations = Geography(1, std::nullopt);
    ASSERT_EQ(nations.status, 0u);
    EXPECT_EQ(Regions(nations), (std::vector<Region>{{Place(1), "中国"}}));
    EXPECT_EQ(nations.Tlv().SeekInt(_Tag_Count), 1u);
    EXPECT_EQ(Downloads(), std::vector<uint64_t>{0});
    // The download goes to the download server for the user.
    CTDCode target(Only(_Ins_Down_Ins_Geography).nCode);
    EXPECT_EQ(target.GetServer(), 129u);

    Answer provinces = Geography(2, Place(1));
    EXPECT_EQ(
        Regions(provinces),
        (std::vector<Region>{{Place(1, 1), "浙江"}, {Place(1, 2), "广东"}, {Place(1, 3), "上海"}}));
    Answer cities = Geography(3, Place(1, 1));
    EXPECT_EQ(Regions(cities),
              (std::vector<Region>{{Place(1, 1, 1), "杭州"}, {Place(1, 1, 2), "宁波"}}));
    EXPECT_EQ(Downloads(), (std::vector<uint64_t>{0, Place(1), Place(1, 1)}));

    // All three again: the store answers, nothing more is asked.
    EXPECT_EQ(Regions(Geography(1, std::nullopt)).size(), 1u);
    EXPECT_EQ(Regions(Geography(2, Place(1))).size(), 3u);
    EXPECT_EQ(Regions(Geography(3, Place(1, 1))).size(), 2u);
    EXPECT_EQ(Downloads().size(), 3u);

    // A province without cities: asked once more, then an empty list with its count.
    Answer none = Geography(3, Place(1, 9));
    EXPECT_EQ(none.status, 0u);
    EXPECT_TRUE(Regions(none).empty());
    EXPECT_EQ(none.Tlv().SeekInt(_Tag_Count), 0u);
    EXPECT_EQ(Downloads().size(), 4u);
}

TEST_F(ProductTest, TheNameOfAnUnknownCityDownloadsEachMissingLevelUpward) {
    Answer a = Geography(0, Place(1, 2, 2));
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(Regions(a), (std::vector<Region>{{Place(1, 2, 2), "中国广东深圳"}}));
    EXPECT_EQ(Downloads(), (std::vector<uint64_t>{Place(1, 2), Place(1), 0}));
    // Everything stored now: answered at once.
    EXPECT_EQ(Regions(Geography(0, Place(1, 2, 2))).front().name, "中国广东深圳");
    EXPECT_EQ(Regions(Geography(0, Place(1, 2))).front().name, "中国广东");
    EXPECT_EQ(Downloads().size(), 3u);

    // A city the service does not know: its list is asked for once and the name lacks it.
    Answer partial = Geography(0, Place(1, 2, 7));
    EXPECT_EQ(Regions(partial), (std::vector<Region>{{Place(1, 2, 7), "中国广东"}}));
    EXPECT_EQ(Downloads().size(), 4u);
    // A reference of 0 asks for nothing: the names are whatever is stored (Hangzhou is not).
    EXPECT_EQ(Regions(Geography(0, Place(1, 1, 1), 0)).front().name, "中国浙江");
    EXPECT_EQ(Downloads().size(), 4u);
}

TEST_F(ProductTest, RefusalsLeaveTheStoreAsItWas) {
    struct Case {
        uint32_t kind;
        std::optional<uint64_t> region;
    };
    for (Case c : {Case{0, 0}, Case{0, uint64_t{0xFFFFFF}}, Case{4, Place(1)}}) {
        Answer a = Geography(c.kind, c.region);
        EXPECT_EQ(a.status, kStatusFailed) << c.kind;
        EXPECT_TRUE(a.body.empty());
    }
    EXPECT_TRUE(Downloads().empty());

    Reply(_Ins_Down_Ins_Geography, 7);
    Answer refused = Geography(1, std::nullopt);
    EXPECT_EQ(refused.status, 7u);
    EXPECT_TRUE(Regions(refused).empty());
    EXPECT_EQ(Geography(0, Place(1, 1, 1)).status, 7u);
    EXPECT_EQ(GTD_Public()->Select_Setting(kGeography_Loaded_Setting), 0u);
    EXPECT_EQ(GTD_Public()->Select_Geography(0, 0, nullptr), 0u);
}

TEST_F(ProductTest, ALongNameIsStoredWithoutHalfACharacter) {
    // 21 three-byte characters fill the server's 63 bytes; the store keeps whole ones.
    std::string longName;
    for (int i = 0; i < 21; ++i) longName += "鱼";
    regions->Set_Regions({{Place(2), longName}});
    std::vector<Region> got = Regions(Geography(1, std::nullopt));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FALSE(got[0].name.empty());
    EXPECT_EQ(longName.compare(0, got[0].name.size(), got[0].name), 0);
    EXPECT_EQ(got[0].name.size() % 3, 0u);
}

TEST_F(ProductTest, TheDirectPathForwardsTheServersList) {
    CDriveTLV ask;
    ask.AddLargeInt(_Tag_Code, Place(1));
    Answer a = Cmd(_Cmd_Product_Geography | kServerBit, User(1), &ask);
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(a.Tlv().SeekInt(_Tag_Count), 3u);
    EXPECT_EQ(a.Tlv().CountTag(_Tag_Data), 3u);
    // Nothing is stored on this path.
    EXPECT_EQ(GTD_Public()->Select_Geography(Place(1, 1), 1, nullptr), 0u);
    // Other product commands are not served.
    EXPECT_EQ(Cmd(0x507, User(1)).status, kStatusNotSupport);
}

}  // namespace
