#include "engine/gable/gable_work.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/bridge/TDEngineNames.h"
#include "platform/base/date.h"
#include "tests/share/drive/drive_cell_fixture.h"

namespace {

class WorkTest : public CellRootTest {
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

constexpr uint32_t kMidnight = 1773072000;  // 2026-03-10 00:00 in Shanghai

TEST_F(WorkTest, SubmissionsAreOnePerLocalDay) {
    Gable_Work_BranchSubmit t(cell_.get(), 4);
    Cecord_Work_BranchSubmit late{1, 5, 0, kMidnight - 1, 0, 0, 0},
        early{1, 3, 0, kMidnight, 0, 0, 0};
    ASSERT_EQ(t.Update_Work_BranchSubmit(&late, "yesterday", 9), 1);
    ASSERT_EQ(t.Update_Work_BranchSubmit(&early, "today", 5), 1);
    EXPECT_EQ(t.Get_Count(), 2u);
    Cecord_Work_BranchSubmit again{1, 3, 0, kMidnight + 86399, 0, 0, 0};
    ASSERT_EQ(t.Update_Work_BranchSubmit(&again, "today2", 6), 1);
    EXPECT_EQ(t.Get_Count(), 2u);
    std::string got;
    EXPECT_EQ(t.Get_Work_BranchSubmit(1, 3, 0, kMidnight + 3600,
                                      [&](const uint8_t* p, uint32_t n) {
                                          got.assign(reinterpret_cast<const char*>(p), n);
                                      }),
              1);
    EXPECT_EQ(got, "today2");
    EXPECT_EQ(t.Get_Work_BranchSubmit(1, 3, 0, kMidnight - 3600, nullptr), 0);
    EXPECT_EQ(t.Get_Work_BranchSubmit(1, 5, 0, kMidnight - 3600, nullptr), 1);
}

TEST_F(WorkTest, EmployeesBranchesAndParticipants) {
    Gable_Work_Employee e(cell_.get(), 1);
    Cecord_Work_Employee a{};
    a.nCompany = 9;
    a.nPerson = 4;
    a.nFlag = 3u << 1;
    EXPECT_EQ(e.Insert_Work_Employee(&a), 0);
    a.nFlag = 5u << 1;
    EXPECT_EQ(e.Insert_Work_Employee(&a), 0);
    EXPECT_EQ(e.Get_Count(), 1u);
    a.nPerson = 0;
    EXPECT_EQ(e.Insert_Work_Employee(&a), -2);
    EXPECT_EQ(e.Update_Work_Employee_State(9, 4, 2, 0, 1), 1);
    uint32_t state = 0;
    e.Select_Work_Employee(9, 4,
                           [&](const Cecord_Work_Employee* r) { state = (r->nFlag >> 1) & 7; });
    EXPECT_EQ(state, 2u);

    Gable_Work_Branch b(cell_.get(), 0);
    Cecord_Work_Branch br{};
    br.nCompany = 9;
    br.nBranch = 70;
    br.nTime = 500;
    EXPECT_EQ(b.Insert_Work_Branch(&br), 0);
    br.nTime = 0;
    EXPECT_EQ(b.Insert_Work_Branch(&br), 0);
    uint32_t t = 0;
    EXPECT_EQ(b.Select_Work_Branch(9, 0, 500, [&](const Cecord_Work_Branch* r) { t = r->nTime; }),
              1u);
    EXPECT_EQ(t, 500u);
    EXPECT_EQ(b.Select_Work_Branch(9, 0, 501, [](const Cecord_Work_Branch*) {}), 0u);

    Gable_Work_Gamer g(cell_.get(), 12);
    Cecord_Work_Gamer q{};
    q.nCompany = 9;
    q.nC = 1;
    q.nWord40 = 2u << 29;
    EXPECT_EQ(g.Insert_Work_Gamer(&q), 0);
    EXPECT_EQ(g.Select_Work_Gamer(&q, [](const Cecord_Work_Gamer*) {}), 0u);

    Gable_Work_LuckyFish lf(cell_.get(), 3);
    Cecord_Work_LuckyFish f1{8, 1}, f2{8, 2};
    lf.Insert_Work_LuckyFish(&f1);
    lf.Insert_Work_LuckyFish(&f2);
    lf.Insert_Work_LuckyFish(&f2);
    CDriveTLV out;
    EXPECT_EQ(lf.Get_Work_LuckyFish(8, &out), 1);
    EXPECT_EQ(out.CountTag(_Tag_Code), 2u);
    EXPECT_EQ(lf.Get_Work_LuckyFish(7, &out), 0);
}

}  // namespace
