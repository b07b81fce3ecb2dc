// The real-time paths: threads, the timer thread and the main loop's waits.
// Each waits a few milliseconds at most when things work.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/dispatch/dispatch.h"

namespace pf {
namespace {

using namespace std::chrono_literals;

constexpr Duration kGenerous = 10s;  // only reached when something is broken

TEST(RealClock, DelayedCallOnTheMainQueueRunsWhenDue) {
    ASSERT_FALSE(manualClockInstalled());
    // Running the loop makes this the main thread.
    TimePoint start = now();
    bool done = false;
    mainQueue()->after(5ms, [&] {
        EXPECT_TRUE(mainQueue()->isCurrent());
        done = true;
    });
    EXPECT_TRUE(RunLoop::main().runUntil(done, kGenerous));
    EXPECT_GE(now() - start, 5ms);
}

TEST(RealClock, RunUntilTimesOut) {
    TimePoint start = now();
    std::atomic<bool> never{false};
    EXPECT_FALSE(RunLoop::main().runUntil(never, 20ms));
    EXPECT_GE(now() - start, 20ms);
}

TEST(RealClock, SerialQueueKeepsOrderAndSyncWaits) {
    auto serial = makeSerialQueue("s");
    std::vector<int> seen;
    for (int i = 0; i < 1000; ++i) serial->async([&, i] { seen.push_back(i); });
    std::thread::id worker;
    serial->sync([&] {
        worker = std::this_thread::get_id();
        serial->sync([&] { seen.push_back(-1); });  // the current queue: runs in place
    });
    ASSERT_EQ(seen.size(), 1001u);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(seen[i], i);
    EXPECT_NE(worker, std::this_thread::get_id());
}

TEST(RealClock, SyncToTheMainQueueFromAWorkerRunsOnTheMainThread) {
    RunLoop::main().bindToCurrentThread();
    auto serial = makeSerialQueue("s");
    std::atomic<bool> done{false};
    std::thread::id ranOn;
    serial->async([&] {
        mainQueue()->sync([&] {
            ranOn = std::this_thread::get_id();
            EXPECT_TRUE(serial->isCurrent());
            serial->sync([] {});  // the waiting caller's queue: no deadlock
        });
        done = true;
    });
    EXPECT_TRUE(RunLoop::main().runUntil(done, kGenerous));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(RealClock, GlobalPoolRunsWorkOffTheMainThread) {
    std::atomic<int> count{0};
    for (auto prio : {QueuePriority::Default, QueuePriority::Low})
        for (int i = 0; i < 50; ++i)
            globalQueue(prio)->async([&, prio] {
                EXPECT_TRUE(globalQueue(prio)->isCurrent());
                EXPECT_FALSE(isMainThread());
                ++count;
            });
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return count == 100; }, kGenerous));
}

TEST(RealClock, RepeatingTimerAndWakeup) {
    RunLoop::main().bindToCurrentThread();
    std::atomic<int> wakes{0};
    RunLoop::main().setWakeup([&] { ++wakes; });
    int ticks = 0;
    Timer::scheduled(2ms, true, [&](Timer& t) {
        if (++ticks == 3) t.invalidate();
    });
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return ticks == 3; }, kGenerous));
    EXPECT_GT(wakes.load(), 0);
    RunLoop::main().setWakeup(nullptr);
}

TEST(RealClock, DroppedSerialQueueStillRunsItsWork) {
    std::atomic<bool> done{false};
    {
        auto serial = makeSerialQueue("short-lived");
        serial->async([&] {
            std::this_thread::yield();
            done = true;
        });
    }
    EXPECT_TRUE(RunLoop::main().runUntil(done, kGenerous));
}

TEST(RealClock, RunReturnsOnStopAndRunOnceIgnoresOtherThreads) {
    RunLoop::main().bindToCurrentThread();
    auto serial = makeSerialQueue("s");
    bool ranHere = false;
    mainQueue()->async([&] {
        ranHere = true;
        serial->async([] { RunLoop::main().stop(); });
    });
    std::thread([] { RunLoop::main().runOnce(); }).join();  // not the main thread: runs nothing
    EXPECT_FALSE(ranHere);
    RunLoop::main().run();
    EXPECT_TRUE(ranHere);
}

TEST(RealClock, ShortLivedQueuesTearDownCleanlyOnAnyThread) {
    // Queues dropped while their work is pending, on their own threads and
    // on others, with sync and delayed calls in between.
    constexpr int kRounds = 40;
    std::atomic<int> done{0};
    for (int i = 0; i < kRounds; ++i) {
        globalQueue()->async([&done] {
            auto a = makeSerialQueue("a");
            auto b = makeSerialQueue("b");
            a->async([b, &done] {
                b->sync([] {});
                b->after(1ms, [&done] { ++done; });
            });
        });
    }
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return done == kRounds; }, kGenerous));
}

TEST(RealClock, OnceRunsOnceAcrossThreads) {
    OnceFlag flag;
    std::atomic<int> runs{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) threads.emplace_back([&] { once(flag, [&] { ++runs; }); });
    for (auto& t : threads) t.join();
    EXPECT_EQ(runs, 1);
}

TEST(RealClock, RecursiveLockIsReentrantForItsHolderOnly) {
    RecursiveLock lock;
    std::lock_guard outer(lock);
    {
        std::lock_guard inner(lock);
        bool other = true;
        std::thread([&] { other = lock.tryLock(); }).join();
        EXPECT_FALSE(other);
    }
}

}  // namespace
}  // namespace pf
