#include "engine/gable/gable_land.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/share/drive/drive_cell_fixture.h"

namespace {

class LandTest : public CellRootTest {};

TEST_F(LandTest, UpdateCopiesOnlyTheMaskedGroups) {
    Gable_Land t(cell_.get(), 1);
    Cecord_Land in{};
    in.nCode = 77;
    in.nFlag = 0xFFFFFFF8u;
    in.nGroup0 = 1;
    in.aGroup7[0] = 7;
    in.aGroup5[0] = 5;
    ASSERT_EQ(t.Update_Land(&in, 0x001), 1);
    Cecord_Land got{};
    auto read = [&] { return t.Get_Land(&in, [&](const Cecord_Land* l) { got = *l; }); };
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(got.nGroup0, 1u);
    EXPECT_EQ(got.aGroup7[0], 0);
    EXPECT_EQ(got.nFlag & ~1u, 1u << 3);
    ASSERT_EQ(t.Update_Land(&in, 0x080), 1);
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(got.aGroup7[0], 7);
    EXPECT_EQ(got.nGroup0, 1u);
    EXPECT_EQ(got.nFlag & ~1u, (1u << 3) | (1u << 10));
    ASSERT_EQ(t.Update_Land(&in, 0x040), 1);  // bit 6 names no group
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(got.aGroup5[0], 0);
}

TEST_F(LandTest, SpecsByProductAndCode) {
    Gable_Specs t(cell_.get(), 1);
    Cecord_Specs a{}, b{};
    a.nCode = b.nCode = 9;
    a.nSpecs = 1;
    b.nSpecs = 2;
    a.aData[0] = 'a';
    b.aData[0] = 'b';
    ASSERT_EQ(t.Insert_Specs(&a), 1);
    ASSERT_EQ(t.Insert_Specs(&b), 1);
    a.aData[0] = 'A';
    ASSERT_EQ(t.Insert_Specs(&a), 1);
    EXPECT_EQ(t.Get_Count(), 2u);
    char seen = 0;
    ASSERT_EQ(
        t.Get_Specs(9, 1, [&](const Cecord_Specs* s) { seen = static_cast<char>(s->aData[0]); }),
        1);
    EXPECT_EQ(seen, 'A');
    EXPECT_EQ(t.Get_Specs(9, 3, nullptr), 0);
}

}  // namespace
