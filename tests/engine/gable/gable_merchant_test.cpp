#include "engine/gable/gable_merchant.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/bridge/TDEngineNames.h"
#include "engine/gable/gable_gift.h"
#include "tests/share/drive/drive_cell_fixture.h"

namespace {

class MerchantTest : public CellRootTest {};

Cecord_Topic_Grid Grid(uint64_t item, uint32_t latMicro, uint32_t low, uint32_t high,
                       uint32_t scope = 0) {
    Cecord_Topic_Grid g{};
    g.nCode = 1;
    g.nLng = 120000000;
    g.nLat = latMicro;
    g.nScope = scope;
    g.nLow = low;
    g.nHigh = high;
    g.nItem = item;
    return g;
}

TEST_F(MerchantTest, GridsNearAPlaceByScope) {
    // About 50 m and 150 m north of the filter point (one micro-degree of latitude is 0.111 m).
    Gable_Grid t(cell_.get(), 17);
    Cecord_Topic_Grid near = Grid(1, 30000449, 12, 500, 100), far = Grid(2, 30001347, 12, 500, 100),
                      zero = Grid(3, 30000100, 0, 0, 0);
    EXPECT_NEAR(Gable_Grid::Distance(30.000449, 120, 30, 120), 50.0, 0.5);
    ASSERT_EQ(t.Insert_Grid(&near), 1);
    ASSERT_EQ(t.Insert_Grid(&far), 1);
    ASSERT_EQ(t.Insert_Grid(&near), 1);
    ASSERT_EQ(t.Insert_Grid(&zero), 1);
    EXPECT_EQ(t.Get_Count(), 3u);
    struct Case {
        uint32_t scope;
        std::vector<uint64_t> handed;
    } cases[] = {{100, {1}}, {500, {}}, {0, {3}}};
    for (const Case& c : cases) {
        Cecord_Topic_Grid f = Grid(0, 30000000, 0, 0, c.scope);
        std::vector<uint64_t> got;
        t.Select_Grid(&f, [&](const Cecord_Topic_Grid* g) { got.push_back(g->nItem); });
        EXPECT_EQ(got, c.handed) << c.scope;
    }
    // Clearing at t = 500 keeps the near record (upper bound equals t), drops the others.
    Cecord_Topic_Grid f = Grid(0, 30000000, 0, 0, 500);
    EXPECT_EQ(t.Clear_Grid(&f), 2u);
    EXPECT_EQ(t.Get_Count(), 1u);
}

TEST_F(MerchantTest, HamletMarkerAndEntities) {
    Gable_Record_Hamlet h(cell_.get(), 33);
    Record_Hamlet r{};
    r.nCode = 5;
    r.nWord = 2u << 1;
    ASSERT_EQ(h.Insert_Record_Hamlet(reinterpret_cast<uint8_t*>(&r)), 1);
    r.nWord = 3u << 1;
    ASSERT_EQ(h.Insert_Record_Hamlet(reinterpret_cast<uint8_t*>(&r)), 1);
    EXPECT_EQ((r.nWord >> 10) & 3, 1u);
    ASSERT_EQ(h.Insert_Record_Hamlet(reinterpret_cast<uint8_t*>(&r)), 1);
    EXPECT_EQ((r.nWord >> 10) & 3, 0u);

    Gable_Entity e(cell_.get(), 7);
    Record_Entity en{9, 100, {}};
    e.Insert_Entity(100, &en);
    e.Insert_Entity(100, &en);
    CDriveTLV out;
    EXPECT_EQ(e.Select_Entity(100, &out), 2u);
}

TEST_F(MerchantTest, GiftsOrdersAndBaseData) {
    Gable_Gift second(cell_.get(), 14);
    Record_Gift g{};
    g.nCode = 1;
    g.nTime = 10;
    g.nFlag = 5u << 24;
    second.Insert_Gift_Second(&g);
    g.nCode = 2;
    g.nFlag = 4u << 24;
    second.Insert_Gift_Second(&g);
    g.nCode = 3;
    g.nTime = 5;
    second.Insert_Gift_Second(&g);
    CDriveTLV out;
    EXPECT_EQ(second.Select_Gift_ByTime(5, &out), 1);
    EXPECT_EQ(out.CountTag(_Tag_Data), 1u);

    Gable_Order o(cell_.get(), 18);
    Record_Order rec{};
    rec.nCode = 7;
    rec.nOrder = 3;
    CDriveTLV body;
    body.AddString(_Tag_NickName, "收件人");
    ASSERT_EQ(o.Insert_Order(&rec, body.GetBuf(), body.GetLen()), 1);
    CDriveTLV a, b;
    EXPECT_EQ(o.Select_Order_ByCode(7, &a), 1);
    EXPECT_EQ(o.Select_Order(1, &b), 1);
    ASSERT_EQ(a.GetLen(), b.GetLen());
    EXPECT_EQ(std::memcmp(a.GetBuf(), b.GetBuf(), a.GetLen()), 0);
    uint32_t n = 0;
    const unsigned char* v = a.SeekData(_Tag_Data, &n);
    CDriveTLV inner(v, static_cast<int>(n));
    EXPECT_EQ(inner.CountTag(_Tag_NickName), 1u);
    EXPECT_EQ(inner.CountTag(_Tag_Data), 1u);
    uint32_t nName = 0;
    const unsigned char* name = inner.SeekData(_Tag_NickName, &nName);
    ASSERT_EQ(nName, 10u);
    EXPECT_EQ(std::memcmp(name, "收件人", 10), 0);

    Gable_BaseData bd(cell_.get(), 11);
    Record_BaseData d{};
    d.nCode = 4;
    std::memset(d.aData, 0x11, sizeof d.aData);
    ASSERT_EQ(bd.Insert_BaseData(0xF, &d), 1);
    std::memset(d.aData, 0x22, sizeof d.aData);
    ASSERT_EQ(bd.Insert_BaseData(2, &d), 1);
    Record_BaseData got{};
    bd.Select_BaseData(&d, [&](const Record_BaseData* r) { got = *r; });
    EXPECT_EQ(got.aData[16 - 16], 0x11);   // group 0
    EXPECT_EQ(got.aData[192 - 16], 0x22);  // group 1
    EXPECT_EQ(got.aData[224 - 16], 0x11);  // group 2
}

}  // namespace
