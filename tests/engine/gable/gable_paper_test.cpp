#include "engine/gable/gable_paper.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/bridge/TDEngineNames.h"
#include "platform/base/date.h"
#include "share/drive/drive_clock.h"
#include "tests/share/drive/drive_cell_fixture.h"

namespace {

class PaperTest : public CellRootTest {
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
    // Engine seconds until the next Shanghai midnight.
    static uint32_t To_Midnight() {
        uint32_t now = Drive_Now_Sec();
        return 86400 - (now + 8 * 3600) % 86400;
    }
    std::string zone_;
};

Cecord_Paper_Title_New Title(uint64_t code, uint64_t group, uint32_t order1, uint32_t order2) {
    Cecord_Paper_Title_New t{};
    t.nCode = code;
    t.nGroup = group;
    t.nOrder1 = order1;
    t.nOrder2 = order2;
    return t;
}

TEST_F(PaperTest, ReadTitlesCountAsReadTodayUntilLocalMidnight) {
    Gable_Paper_Title t(cell_.get(), 29);
    // Read one second before the local midnight.
    uint32_t left = To_Midnight();
    if (left > 1) Drive_Clock_Advance_Ms(static_cast<uint64_t>(left - 1) * 1000);
    Cecord_Paper_Title_New a = Title(1, 9, 5, 0);
    EXPECT_EQ(t.Insert_Paper_Title(&a, "body", 4), 1);
    EXPECT_EQ(t.Insert_Paper_Title(&a, "body", 4), 1);  // still unread
    EXPECT_EQ(t.Touch_Paper_Title(1), 1);
    EXPECT_EQ(t.Insert_Paper_Title(&a, "body2", 5), 2);
    Drive_Clock_Advance_Ms(1000);  // the next local day begins
    EXPECT_EQ(t.Insert_Paper_Title(&a, "body2", 5), 0);
    EXPECT_EQ(t.Get_Count(), 1u);
}

TEST_F(PaperTest, TitlesOfAGroupComeInOrderOfTheirValue) {
    Gable_Paper_Title t(cell_.get(), 29);
    Cecord_Paper_Title_New a = Title(1, 9, 5, 0), b = Title(2, 9, 0, 3), c = Title(3, 8, 1, 0),
                           d = Title(4, 9, 3, 0);
    for (auto* p : {&a, &b, &c, &d}) ASSERT_EQ(t.Insert_Paper_Title(p, "x", 1), 1);
    std::vector<uint64_t> got;
    EXPECT_EQ(
        t.Select_Paper_Title(0, 9,
                             [&](const Cecord_Paper_Title_New* r, const uint8_t*, uint32_t n) {
                                 uint64_t code = r->nCode;
                                 got.push_back(code);
                                 EXPECT_EQ(n, 1u);
                             }),
        3u);
    // b and d share the order value 3: the later in walk order is handed.
    EXPECT_EQ(got, (std::vector<uint64_t>{4, 1}));
}

TEST_F(PaperTest, TowerKeepsTwentyHandsAndPhoneFormsMatch) {
    Gable_Tower tower(cell_.get(), 8);
    for (uint64_t i = 1; i <= 21; ++i) {
        Cecord_Tower h{};
        h.nMsgCode = i;
        ASSERT_EQ(tower.Insert_Tower(&h), 1);
    }
    EXPECT_EQ(tower.Get_Count(), 20u);
    CDriveTLV out;
    EXPECT_EQ(tower.Select_Tower(&out), 20u);
    EXPECT_EQ(out.CountTag(_Tag_Data), 20u);

    EXPECT_EQ(Gable_Phone_Number("13800138000"), 8613800138000ull);
    EXPECT_EQ(Gable_Phone_Number("+8613800138000"), 8613800138000ull);
    EXPECT_EQ(Gable_Phone_Number("138-0013"), 0u);
    Gable_Phone phone(cell_.get(), 9);
    Record_Phonebook p{};
    p.nNumber = 8613800138000ull;
    p.nKeep = 5;
    ASSERT_EQ(phone.Insert_Phone(&p), 1);
    p.nKeep = 6;
    ASSERT_EQ(phone.Insert_Phone(&p), 1);
    ASSERT_NE(phone.Get_Phone("13800138000"), nullptr);
    EXPECT_EQ(phone.Get_Phone("+8613800138000")->nKeep, 5u);
    EXPECT_EQ(phone.Get_Phone("+8613800138000")->nState & 1u, 1u);

    Gable_ProductLogistics lg(cell_.get(), 28);
    Cecord_Logistics l{4, 0x11};
    ASSERT_EQ(lg.Insert_ProductLogistics(&l), 1);
    CDriveTLV o;
    ASSERT_EQ(lg.Select_ProductLogistics(&o, 4), 1);
    uint32_t n = 0;
    const unsigned char* v = o.SeekData(_Tag_Data, &n);
    ASSERT_EQ(n, 16u);
    uint64_t value;
    std::memcpy(&value, v + 8, 8);
    EXPECT_EQ(value, 0x10u);
}

}  // namespace
