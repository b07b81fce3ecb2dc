#include "engine/gable/gable_worktask.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "share/drive/drive_pool.h"
#include "tests/share/drive/drive_cell_fixture.h"

namespace {

class WorkTaskTest : public CellRootTest {};

Cecord_Work_Task Task(uint64_t company, uint64_t identity, uint16_t kind = 0x100) {
    Cecord_Work_Task t{};
    t.nCompany = company;
    t.nTask = 1;
    t.nIdentity = identity;
    t.nKind = kind;
    return t;
}

TEST_F(WorkTaskTest, BodiesEmptyBodiesAndStorageFailure) {
    Gable_Work_Task t(cell_.get(), 11);
    Cecord_Work_Task a = Task(5, 100);
    std::string body(48, 'b');
    EXPECT_EQ(t.Insert_Work_Task(&a, body.data(), 40), 0);
    EXPECT_EQ(t.Insert_Work_Task(&a, body.data(), 48), 0);  // same task: one record
    EXPECT_EQ(t.Get_Count(), 1u);
    // An empty body is stored without a chunk and handed out as a zero word.
    Cecord_Work_Task e = Task(5, 101);
    t.Flush();
    uint32_t units = cell_->Pool()->Units_In_Use();
    EXPECT_EQ(t.Insert_Work_Task(&e, nullptr, 0), 0);
    t.Flush();
    EXPECT_EQ(t.Get_Count(), 2u);
    // A body the pool cannot take is a failure and stores nothing.
    Cecord_Work_Task big = Task(5, 102);
    EXPECT_EQ(t.Insert_Work_Task(&big, body.data(), 0x2000001), kWork_Task_No_Body_Space);
    EXPECT_EQ(t.Get_Count(), 2u);
    EXPECT_EQ(t.Insert_Work_Task(nullptr, nullptr, 0), -1);
    Cecord_Work_Task none = Task(5, 103);
    none.nTask = 0;
    EXPECT_EQ(t.Insert_Work_Task(&none, nullptr, 0), -2);

    std::vector<std::pair<uint64_t, std::vector<uint8_t>>> got;
    Cecord_Work_Task q = Task(5, 0);
    EXPECT_EQ(t.Select_Work_Task(&q,
                                 [&](const uint8_t* p, uint32_t n) {
                                     Cecord_Work_Task r;
                                     std::memcpy(&r, p, sizeof r);
                                     got.emplace_back(r.nIdentity, std::vector<uint8_t>(
                                                                       p + sizeof r,
                                                                       p + sizeof r + (n ? n : 4)));
                                 }),
              2u);
    ASSERT_EQ(got.size(), 2u);
    for (auto& g : got) {
        if (g.first == 100) {
            EXPECT_EQ(g.second, std::vector<uint8_t>(48, 'b'));
        }
        if (g.first == 101) {
            EXPECT_EQ(g.second, std::vector<uint8_t>(4, 0));
        }
    }
    q.nKind = 5;
    EXPECT_EQ(t.Select_Work_Task(&q, [](const uint8_t*, uint32_t) {}), 0u);
    (void)units;
    EXPECT_EQ(t.Delete_Work_Task_NoCode(&q), 2u);
}

TEST_F(WorkTaskTest, TimesTargetsAndDevices) {
    Gable_Target_Time tt(cell_.get(), 42);
    uint64_t code = 9;
    uint32_t zero = 0, t1 = 100, k1 = 1, k2 = 2;
    tt.Set_Time(code, zero, k1);
    EXPECT_EQ(tt.Get_Count(), 0u);
    tt.Set_Time(code, t1, k1);
    EXPECT_EQ(tt.Get_Time(code, k1), 100u);
    EXPECT_EQ(tt.Get_Time(code, k2), 0u);

    Gable_Work_TargetGet tg(cell_.get(), 19);
    Cecord_Work_TargetGet g{};
    g.nCompany = 4;
    EXPECT_EQ(tg.Insert_Work_TargetGet(&g), 0);
    EXPECT_EQ(tg.Insert_Work_TargetGet(&g), 0);
    EXPECT_EQ(tg.Get_Count(), 2u);
    EXPECT_EQ(tg.Select_Work_TargetGet(&g, nullptr), 2u);
    EXPECT_EQ(tg.Get_Count(), 0u);

    Gable_WorkDevice dev(cell_.get(), 29, 0);
    std::vector<uint8_t> data(64, 1);
    uint64_t dc = 77;
    std::memcpy(data.data(), &dc, 8);
    uint64_t key = 3;
    uint32_t len = 64;
    EXPECT_EQ(dev.Set_Device(key, data.data(), len), 1);
    EXPECT_EQ(dev.Select_Device_List(
                  key, [](int stage, uint8_t*, uint32_t) { return stage == 0 ? 1u : 20u; }),
              1);
    uint32_t seen = 0;
    dev.Select_Device_List(key, [&](int stage, uint8_t*, uint32_t n) {
        if (stage == 1) seen = n;
        return 1u;
    });
    EXPECT_EQ(seen, 20u);
    uint64_t all = 0;
    EXPECT_EQ(dev.Delete_Device(key, all), 0);
    EXPECT_EQ(dev.Get_Count(), 0u);
}

TEST_F(WorkTaskTest, OverTimeKeepsTasksStampedAheadOfNow) {
    Gable_Work_Task t(cell_.get(), 11);
    Cecord_Work_Task old = Task(5, 100), ahead = Task(5, 101);
    old.nTime = 1000;
    old.nTime2 = 1000;
    ahead.nTime = 5000;   // stamped by a server clock ahead of the device's
    ahead.nTime2 = 9000;  // an end still to come
    ASSERT_EQ(t.Insert_Work_Task(&old, nullptr, 0), 0);
    ASSERT_EQ(t.Insert_Work_Task(&ahead, nullptr, 0), 0);
    EXPECT_EQ(t.Delete_Work_Task_NoCode_OverTime(2000, 500), 1);
    EXPECT_EQ(t.Get_Count(), 1u);
    EXPECT_EQ(t.Delete_Work_Task_OverTime(2000, 0), 0);
    EXPECT_EQ(t.Get_Count(), 1u);
}

}  // namespace
