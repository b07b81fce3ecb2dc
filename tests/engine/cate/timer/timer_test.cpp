#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

#include "engine/bridge/TDEngineNames.h"
#include "engine/cate/timer/timer_main.h"
#include "engine/grive/grive_engine.h"
#include "engine/grive/grive_task.h"
#include "engine/main/engine_config.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_main.h"
#include "share/drive/drive_clock.h"
#include "tests/engine/main/engine_root.h"

namespace {

constexpr uint32_t kCmdQueue =
    0x310;  // tag 1: job command, tag 2: job code; queues a job for the user
constexpr uint32_t kCmdJob = 0x311;  // a job's own command
constexpr uint32_t kCmdCounters = 0x312;

struct Log {
    std::mutex m;
    std::condition_variable cv;
    std::vector<uint64_t> jobs;  // job codes as their command ran
    std::vector<uint32_t> jobLens;
    template <class P>
    bool wait(P p, int ms = 8000) {
        std::unique_lock<std::mutex> g(m);
        return cv.wait_for(g, std::chrono::milliseconds(ms), p);
    }
};
Log* g_log = nullptr;

class JobCate : public CEngCate {
public:
    using CEngCate::CEngCate;
    void On_Cmd() override {
        if (mAsk.m_nCmd == kCmdQueue) {
            Cecord_Task t{};
            t.nCode = mAsk.SeekLargeInt(2);
            t.nWord = mAsk.SeekInt(1) << 16;
            Looper()->m_pTask->Insert_Task(t);
        } else if (mAsk.m_nCmd == kCmdJob) {
            uint32_t len = 0;
            const unsigned char* v = mAsk.SeekData(651, &len);
            Cecord_Task t{};
            if (v && len == sizeof t) std::memcpy(&t, v, sizeof t);
            if (v && len == sizeof t) Looper()->m_pTask->Finish_Task(t);
            std::lock_guard<std::mutex> g(g_log->m);
            g_log->jobs.push_back(t.nCode);
            g_log->jobLens.push_back(len);
            g_log->cv.notify_all();
        } else if (mAsk.m_nCmd == kCmdCounters) {
            auto* timer = static_cast<CTimerMain*>(Looper()->Get_Cate(14 << 8));
            mRsp.AddInt(1, timer->m_nClearStage);
            mRsp.AddInt(2, timer->m_nClearStep);
            mRsp.AddInt(3, timer->m_nClearDay);
        } else {
            Not_Support_Cmd();
        }
    }
};

struct Answer {
    uint32_t status;
    std::string body;
};

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log = &log;
        root = Make_Engine_Root("timer");
        ASSERT_FALSE(root.empty());
        GTD_Install_Engine_Hooks();
        Timer_Install();
        Engine_Register_Cate(3, [](uint32_t n, CEngLooper* l) { return new JobCate(n, l); });
        Drive_Clock_Set_Scale(20.0);
        Engine_Init(4, 0, 100);
    }
    void TearDown() override {
        Engine_Shut();
        Engine_Register_Cate(3, nullptr);
        Engine_Register_Cate(14, nullptr);
        Timer_Set_Roads_Sender(nullptr);
        g_nMainAccountCode = 0;
        Drive_Clock_Set_Scale(1.0);
        std::filesystem::remove_all(root);
    }
    Answer Cmd(uint32_t cmd, uint64_t user, const CDriveTLV* tlv = nullptr) {
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
        Answer a{};
        Engine_Cmd(cmd, tlv ? tlv->GetBuf() : nullptr, tlv ? tlv->GetLen() : 0, user, 0, 0,
                   [&](uint32_t, int64_t, int32_t, uint64_t, uint32_t st, const unsigned char* d,
                       uint32_t n) {
                       std::lock_guard<std::mutex> g(m);
                       a.status = st;
                       a.body = d ? std::string(reinterpret_cast<const char*>(d), n) : "";
                       done = true;
                       cv.notify_all();
                   });
        std::unique_lock<std::mutex> g(m);
        EXPECT_TRUE(cv.wait_for(g, std::chrono::seconds(8), [&] { return done; })) << cmd;
        return a;
    }
    std::string root;
    Log log;
};

constexpr uint64_t kUser = 1001;

TEST_F(TimerTest, QueuedJobsRunBackToBackThenTheCleanUpSteps) {
    for (uint64_t code : {11u, 12u}) {
        CDriveTLV t;
        t.AddInt(1, kCmdJob);
        t.AddLargeInt(2, code);
        EXPECT_EQ(Cmd(kCmdQueue, kUser, &t).status, 0u);
    }
    ASSERT_TRUE(log.wait([&] { return log.jobs.size() >= 2; }));
    // The task store decides the order; each job runs once.
    std::vector<uint64_t> jobs = log.jobs;
    std::sort(jobs.begin(), jobs.end());
    EXPECT_EQ(jobs, (std::vector<uint64_t>{11, 12}));
    EXPECT_EQ(log.jobLens, (std::vector<uint32_t>{288, 288}));
    // With nothing queued the looper's periodic 3601 only moves the clean-up counters.
    ASSERT_TRUE(log.wait([&] {
        Answer a = Cmd(kCmdCounters, kUser);
        CDriveTLV t(reinterpret_cast<const unsigned char*>(a.body.data()),
                    static_cast<int>(a.body.size()));
        return t.SeekInt(2) >= 1 && t.SeekInt(3) != 0;
    }));
    EXPECT_EQ(log.jobs.size(), 2u);
}

TEST_F(TimerTest, ClearStartsOverOnANewDay) {
    Cmd(_Cmd_Timer_Clear, kUser);
    Cmd(_Cmd_Timer_Clear, kUser);
    Answer before = Cmd(kCmdCounters, kUser);
    CDriveTLV b(reinterpret_cast<const unsigned char*>(before.body.data()),
                static_cast<int>(before.body.size()));
    EXPECT_GE(b.SeekInt(2), 2u);
    Drive_Clock_Advance_Ms(uint64_t(26) * 3600 * 1000);
    Cmd(_Cmd_Timer_Clear, kUser);
    Answer after = Cmd(kCmdCounters, kUser);
    CDriveTLV t(reinterpret_cast<const unsigned char*>(after.body.data()),
                static_cast<int>(after.body.size()));
    EXPECT_EQ(t.SeekInt(1), 0u);
    EXPECT_LE(t.SeekInt(2), 2u);  // restarted (a periodic step may have followed)
    EXPECT_GT(t.SeekInt(3), b.SeekInt(3));
}

TEST_F(TimerTest, CommandsWithoutWorkAreAnsweredAsTheyShould) {
    EXPECT_EQ(Cmd(_Cmd_Timer_Heart, kUser).status, 0x10068u);
    EXPECT_EQ(Cmd(_Cmd_Timer_Finish, kUser).status, 0u);
    EXPECT_EQ(Cmd(_Cmd_Timer_Again, kUser).status, 0u);
    EXPECT_EQ(Cmd(0xE7F, kUser).status, 0x10068u);
}

TEST_F(TimerTest, RoadsUploadPassesTheServerStatusAndNeverFakesSuccess) {
    CDriveTLV steps;
    steps.AddInt(669, 8000);
    // No main account: nothing can be sent.
    EXPECT_EQ(Cmd(_Cmd_Timer_Roads, kUser, &steps).status, 0x100FFu);
    g_nMainAccountCode = kUser;
    // No account module to send it.
    EXPECT_EQ(Cmd(_Cmd_Timer_Roads, kUser, &steps).status, 0x100FFu);

    // The request fails before it leaves.
    Timer_Set_Roads_Sender([](CEngLooper*, uint32_t, uint32_t, const CEngRspHandler& h) {
        h(kStatusNotSent, nullptr, nullptr);
        return 0u;
    });
    EXPECT_EQ(Cmd(_Cmd_Timer_Roads, kUser, &steps).status, 0x10066u);

    // Sent: the answer carries the server's status.
    uint32_t seenSteps = 0;
    Timer_Set_Roads_Sender([&](CEngLooper* l, uint32_t ui, uint32_t n, const CEngRspHandler& h) {
        seenSteps = n;
        l->Note_Sent(ui);
        CEngLooper::Answer_To_Looper(ui, 0, h, l->Code(), l->Generation(), 85, nullptr, 0);
        return 7u;
    });
    EXPECT_EQ(Cmd(_Cmd_Timer_Roads, kUser, &steps).status, 85u);
    EXPECT_EQ(seenSteps, 8000u);
}

}  // namespace
