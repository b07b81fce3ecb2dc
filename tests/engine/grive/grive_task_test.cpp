#include "engine/grive/grive_task.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/bridge/TDEngineNames.h"
#include "tests/engine/grive/grive_fixture.h"

namespace {

std::vector<uint32_t> g_posted;
void Record_Post(void*, uint32_t cmd) {
    g_posted.push_back(cmd);
}

Cecord_Task Job(uint64_t code, uint32_t type, uint32_t cmd, bool data = false, uint32_t tries = 0) {
    Cecord_Task t{};
    t.nCode = code;
    t.nWord = (cmd << 16) | (type << 8) | (tries << 3) | (data ? 1u : 0u);
    t.nFieldA = 11;
    if (data) std::memset(t.aData, 0x5A, sizeof t.aData);
    return t;
}

class TaskTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        g_posted.clear();
        GTDTask::Set_Poster(&Record_Post);
        task_ = std::make_unique<GTDTask>(nullptr, 0x42);
    }
    void TearDown() override {
        task_.reset();
        GTDTask::Set_Poster(nullptr);
        StoreTest::TearDown();
    }
    std::unique_ptr<GTDTask> task_;
};

TEST_F(TaskTest, SameJobOnceAndOnlyNewJobsPost) {
    task_->Insert_Task(Job(7, 1, 0x900));
    task_->Insert_Task(Job(7, 2, 0x900));
    task_->Insert_Task(Job(7, 1, 0x900));
    EXPECT_EQ(g_posted, (std::vector<uint32_t>{_Cmd_Timer_Task, _Cmd_Timer_Task}));
    EXPECT_TRUE(Logged("任务重复了"));
    Cecord_Task a{}, b{}, c{};
    EXPECT_EQ(task_->Fetch_Task(a), 1);
    EXPECT_EQ(task_->Fetch_Task(b), 1);
    EXPECT_EQ(task_->Fetch_Task(c), 0);
    EXPECT_EQ(task_->Pending(), 0u);
}

TEST_F(TaskTest, FetchOrderDataAndEmptyStore) {
    Cecord_Task none{};
    EXPECT_EQ(task_->Fetch_Task(none), 0);
    EXPECT_EQ(task_->Pending(), 0u);
    task_->Insert_Task(Job(0x300000002ull, 1, 0x901));  // low half 2
    task_->Insert_Task(Job(5, 1, 0x902, true));
    task_->Insert_Task(Job(1, 1, 0x903));
    std::vector<uint64_t> order;
    Cecord_Task t;
    std::memset(&t, 0x33, sizeof t);
    while (task_->Fetch_Task(t)) {
        order.push_back(t.nCode);
        if (t.nCode == 5) {
            EXPECT_EQ(t.aData[255], 0x5A);
            EXPECT_EQ(t.nWord & 1u, 1u);
        }
        if (t.nCode == 1) {
            EXPECT_EQ(t.aData[0], 0x33);  // a job without data leaves the rest alone
        }
        EXPECT_EQ(t.nFieldA, 11u);
    }
    EXPECT_EQ(order, (std::vector<uint64_t>{1, 0x300000002ull, 5}));
}

TEST_F(TaskTest, RetriesUpToTheCallersLimitThenDrops) {
    task_->Insert_Task(Job(9, 1, 0x904));
    Cecord_Task t{};
    Cecord_Task limit = Job(9, 1, 0x904, false, 3);
    for (int i = 1; i <= 3; ++i) {
        ASSERT_EQ(task_->Fetch_Task(t), 1);
        EXPECT_EQ((t.nWord >> 3) & 31, static_cast<uint32_t>(i - 1));
        ASSERT_EQ(task_->Retry_Task(limit), 1);
    }
    ASSERT_EQ(task_->Fetch_Task(t), 1);
    EXPECT_EQ((t.nWord >> 3) & 31, 3u);
    ASSERT_EQ(task_->Retry_Task(limit), 1);  // fourth: marked for dropping
    EXPECT_EQ(task_->Fetch_Task(t), 0);
    EXPECT_TRUE(Logged("任务重试了超过次数了"));
    EXPECT_EQ(task_->Finish_Task(limit), 0);
}

TEST_F(TaskTest, RunningJobsRunAgainAfterRestart) {
    task_->Insert_Task(Job(3, 1, 0x905));
    Cecord_Task t{};
    ASSERT_EQ(task_->Fetch_Task(t), 1);
    EXPECT_EQ(task_->Fetch_Task(t), 0);  // running: skipped
    task_ = std::make_unique<GTDTask>(nullptr, 0x42);
    ASSERT_EQ(task_->Fetch_Task(t), 1);
    EXPECT_EQ(t.nCode, 3u);
    EXPECT_EQ(task_->Finish_Task(t), 1);
    EXPECT_EQ(task_->Fetch_Task(t), 0);
}

}  // namespace
