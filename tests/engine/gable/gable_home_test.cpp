#include "engine/gable/gable_home.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "tests/share/drive/drive_cell_fixture.h"

namespace {

class HomeTest : public CellRootTest {};

TEST_F(HomeTest, ResidentsByLandWithFilterAndReplacedBodies) {
    Gable_Home_Player t(cell_.get(), 38);
    Cecord_Resident_Person a{};
    a.nLand = 7;
    a.nPerson = 100;
    CDriveTLV body;
    body.AddInt(5378, 42);
    ASSERT_EQ(t.Insert_Player(&a, body.GetBuf(), body.GetLen()), 1);
    std::string big(100, 'z');
    ASSERT_EQ(t.Insert_Player(&a, reinterpret_cast<const uint8_t*>(big.data()), 100),
              1);  // replaced, one record
    a.nPerson = 101;
    ASSERT_EQ(t.Insert_Player(&a, body.GetBuf(), body.GetLen()), 1);
    EXPECT_EQ(t.Get_Count(), 2u);
    int all = 0, filtered = 0;
    EXPECT_EQ(
        t.Select_Player(7, [&](const Cecord_Resident_Person*, const uint8_t*, int) { ++all; }), 1);
    EXPECT_EQ(t.Select_Player(7, 42,
                              [&](const Cecord_Resident_Person* r, const uint8_t*, int) {
                                  filtered += r->nPerson == 101;
                              }),
              1);
    EXPECT_EQ(all, 2);
    EXPECT_EQ(filtered, 1);
    EXPECT_EQ(t.Select_Player(
                  7, 43, [&](const Cecord_Resident_Person*, const uint8_t*, int) { ++filtered; }),
              1);
    EXPECT_EQ(filtered, 1);
    EXPECT_EQ(t.Delete_Player(&a, 0), 1);
    EXPECT_EQ(t.Get_Count(), 0u);
}

TEST_F(HomeTest, ActivitiesNewestFirstAndLinks) {
    Gable_Home_Message t(cell_.get(), 40);
    for (uint64_t c : {1, 2, 3}) {
        Cecord_Resident_Message m{};
        m.nLand = 5;
        m.nCode = c;
        m.nOrder = c == 3 ? 20 : static_cast<uint32_t>(10 + c);  // 11, 12, 20
        ASSERT_EQ(t.Insert_Message(&m, reinterpret_cast<const uint8_t*>("b"), 1), 1);
    }
    Resident_Message_Filter f{};
    std::vector<uint64_t> got;
    EXPECT_EQ(t.Select_Message({1, 2, 3}, &f,
                               [&](const Cecord_Resident_Message* r, const uint8_t*, int) {
                                   uint64_t c = r->nCode;
                                   got.push_back(c);
                               }),
              1);
    EXPECT_EQ(got, (std::vector<uint64_t>{3, 2, 1}));
    Cecord_Resident_Message u{};
    u.nCode = 2;
    EXPECT_EQ(t.Update_Message(&u, 2), 1);
    EXPECT_EQ(t.Delete_Message({1, 3}), 1);
    EXPECT_EQ(t.Get_Count(), 1u);

    Gable_Home_ActParentAndSons links(cell_.get(), 43);
    Cecord_Resident_ActP_Sub l1{9, 1, 0, 4, 4}, l2{9, 1, 0, 5, 4};
    EXPECT_EQ(links.Insert_Link(&l1), 1);
    EXPECT_EQ(links.Insert_Link(&l1), 0);
    EXPECT_EQ(links.Insert_Link(&l2), 1);
    std::set<uint64_t> codes;
    EXPECT_EQ(links.Delete_Links(0, 4, 1, codes), 1);
    EXPECT_TRUE(codes.empty());
    EXPECT_EQ(links.Insert_Link(&l1), 1);
    EXPECT_EQ(links.Delete_Links(0, 4, 1, codes), 1);
    EXPECT_EQ(codes, (std::set<uint64_t>{0}));
}

}  // namespace
