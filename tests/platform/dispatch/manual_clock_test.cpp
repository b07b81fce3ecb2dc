#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/dispatch/dispatch.h"

namespace pf {
namespace {

using namespace std::chrono_literals;

class ManualClockTest : public ::testing::Test {
protected:
    ManualClock clock;
    TimePoint t0 = clock.now();

    // What ran, with the clock as it read at the time.
    std::vector<std::pair<std::string, Duration>> log;
    std::function<void()> note(std::string what) {
        return [this, what] { log.emplace_back(what, pf::now() - t0); };
    }
};

TEST_F(ManualClockTest, DelayedCallsAndTimersRunInDueOrderOnlyWhenDue) {
    mainQueue()->after(300ms, note("a300"));
    mainQueue()->after(100ms, note("b100"));
    Timer::scheduled(200ms, false, [this](Timer&) { note("timer200")(); });
    // Same due time: posting order decides.
    mainQueue()->after(100ms, note("c100"));
    mainQueue()->after(100ms, [this] {
        note("d100")();
        mainQueue()->after(50ms, note("e150"));  // falls due within the same advance
    });

    clock.advance(99ms);
    EXPECT_TRUE(log.empty());
    clock.advance(1ms);
    using L = decltype(log);
    EXPECT_EQ(log, (L{{"b100", 100ms}, {"c100", 100ms}, {"d100", 100ms}}));
    clock.advance(250ms);
    EXPECT_EQ(log, (L{{"b100", 100ms},
                      {"c100", 100ms},
                      {"d100", 100ms},
                      {"e150", 150ms},
                      {"timer200", 200ms},
                      {"a300", 300ms}}));
    EXPECT_EQ(clock.now() - t0, 350ms);
}

TEST_F(ManualClockTest, PostedWorkWaitsForTheTestAndRunsInPostingOrderAcrossQueues) {
    auto serial = makeSerialQueue("s");
    mainQueue()->async(note("main1"));
    serial->async(note("serial1"));
    globalQueue()->async(note("global"));
    globalQueue(QueuePriority::Low)->async(note("low"));
    mainQueue()->after(0ms, note("after0"));
    serial->async(note("serial2"));
    EXPECT_TRUE(log.empty());
    clock.runUntilIdle();
    std::vector<std::string> order;
    for (auto& [what, at] : log) order.push_back(what);
    EXPECT_EQ(order,
              (std::vector<std::string>{"main1", "serial1", "global", "low", "serial2", "after0"}));
    EXPECT_EQ(clock.now(), t0);
}

TEST_F(ManualClockTest, RepeatingTimerKeepsItsGridAndStopsWhenInvalidated) {
    auto held = std::make_shared<int>(0);
    int fired = 0;
    std::weak_ptr<Timer> weak = Timer::scheduled(1s, true, [&, held](Timer& t) {
        log.emplace_back("tick", pf::now() - t0);
        if (++fired == 4) t.invalidate();
    });
    clock.advance(3500ms);
    using L = decltype(log);
    EXPECT_EQ(log, (L{{"tick", 1s}, {"tick", 2s}, {"tick", 3s}}));
    clock.advance(10s);
    EXPECT_EQ(fired, 4);
    EXPECT_EQ(log.back().second, 4s);
    // The run loop let go of the timer and the timer of its callback.
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(held.use_count(), 1);
}

TEST_F(ManualClockTest, InvalidatedTimerNeverFiresAndOneShotEndsAfterFiring) {
    int fired = 0;
    auto repeating = Timer::scheduled(1s, true, [&](Timer&) { ++fired; });
    auto oneShot = Timer::scheduled(500ms, false, [&](Timer&) { fired += 100; });
    repeating->invalidate();
    EXPECT_FALSE(repeating->isValid());
    clock.advance(5s);
    EXPECT_EQ(fired, 100);
    EXPECT_FALSE(oneShot->isValid());
}

TEST_F(ManualClockTest, DefaultModeTimersHoldWhileTrackingCommonModeTimersDoNot) {
    int defaults = 0, commons = 0;
    Timer::scheduled(
        1s, true, [&](Timer&) { ++defaults; }, TimerMode::Default);
    Timer::scheduled(
        1s, true, [&](Timer&) { ++commons; }, TimerMode::Common);
    // Other queues have no tracking mode.
    int background = 0;
    auto serial = makeSerialQueue("bg");
    Timer::scheduled(
        1s, true, [&](Timer&) { ++background; }, TimerMode::Default, serial);

    RunLoop::main().setTracking(true);
    clock.advance(3500ms);
    EXPECT_EQ(defaults, 0);
    EXPECT_EQ(commons, 3);
    EXPECT_EQ(background, 3);

    // The missed ticks come as one late firing, then the grid resumes.
    RunLoop::main().setTracking(false);
    clock.runUntilIdle();
    EXPECT_EQ(defaults, 1);
    clock.advance(500ms);
    EXPECT_EQ(defaults, 2);
    EXPECT_EQ(commons, 4);
}

TEST_F(ManualClockTest, TrackingModeTimersFireOnlyWhileTracking) {
    int ticks = 0;
    Timer::scheduled(
        1s, true, [&](Timer&) { ++ticks; }, TimerMode::Tracking);
    clock.advance(3500ms);
    EXPECT_EQ(ticks, 0);
    // The held tick comes once tracking begins, then the grid runs while it lasts.
    RunLoop::main().setTracking(true);
    clock.runUntilIdle();
    EXPECT_EQ(ticks, 1);
    clock.advance(1s);
    EXPECT_EQ(ticks, 2);
    RunLoop::main().setTracking(false);
    clock.advance(5s);
    EXPECT_EQ(ticks, 2);
}

TEST_F(ManualClockTest, MovingTheFireDatePausesAndResumesARepeatingTimer) {
    int ticks = 0;
    auto timer = Timer::scheduled(30s, true, [&](Timer&) { ++ticks; });
    clock.advance(30s);
    EXPECT_EQ(ticks, 1);

    timer->setFireDate(Timer::distantFuture());
    clock.advance(std::chrono::hours(24));
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(timer->isValid());

    // A date in the past fires at once, and the rhythm counts from there.
    auto resumed = clock.now();
    timer->setFireDate(Timer::distantPast());
    clock.runUntilIdle();
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(timer->fireDate(), resumed + 30s);
    clock.advance(30s);
    EXPECT_EQ(ticks, 3);

    // A tick held by tracking does not come back after the date moved.
    RunLoop::main().setTracking(true);
    clock.advance(30s);
    timer->setFireDate(clock.now() + 10s);
    RunLoop::main().setTracking(false);
    clock.runUntilIdle();
    EXPECT_EQ(ticks, 3);
    clock.advance(10s);
    EXPECT_EQ(ticks, 4);

    timer->invalidate();
    timer->setFireDate(clock.now());
    clock.advance(1s);
    EXPECT_EQ(ticks, 4);
}

TEST_F(ManualClockTest, FiringByHandKeepsTheScheduleOfARepeatingTimer) {
    int repeating = 0, oneShot = 0;
    auto r = Timer::scheduled(10s, true, [&](Timer&) { ++repeating; });
    auto o = Timer::scheduled(10s, false, [&](Timer&) { ++oneShot; });
    clock.advance(4s);
    r->fire();
    o->fire();
    EXPECT_EQ(repeating, 1);
    EXPECT_EQ(oneShot, 1);
    EXPECT_FALSE(o->isValid());
    clock.advance(6s);
    EXPECT_EQ(repeating, 2);
    EXPECT_EQ(oneShot, 1);
}

TEST_F(ManualClockTest, RunUntilStopsAtTheFlagOrTheTimeout) {
    bool flag = false;
    mainQueue()->after(2s, [&] { flag = true; });
    EXPECT_FALSE(RunLoop::main().runUntil(flag, 1s));
    EXPECT_EQ(clock.now() - t0, 1s);
    EXPECT_TRUE(RunLoop::main().runUntil(flag, 5s));
    EXPECT_EQ(clock.now() - t0, 2s);
}

TEST_F(ManualClockTest, RunUntilIsReentrantFromMainQueueWork) {
    bool inner = false, outer = false;
    mainQueue()->async([&] {
        log.emplace_back("outer-start", pf::now() - t0);
        mainQueue()->after(1s, [&] { inner = true; });
        EXPECT_TRUE(RunLoop::main().runUntil(inner, 10s));
        log.emplace_back("outer-end", pf::now() - t0);
        outer = true;
    });
    EXPECT_TRUE(RunLoop::main().runUntil(outer, 10s));
    using L = decltype(log);
    EXPECT_EQ(log, (L{{"outer-start", 0s}, {"outer-end", 1s}}));
}

TEST_F(ManualClockTest, SyncRunsEarlierWorkFirstAndIsSafeOnTheCurrentQueue) {
    auto serial = makeSerialQueue("s");
    serial->async(note("a"));
    serial->sync([&] {
        note("b")();
        EXPECT_TRUE(serial->isCurrent());
        serial->sync(note("b-nested"));  // would deadlock without the current-queue check
        mainQueue()->sync([&] {
            // Inside a sync call made from `serial`, both count as current.
            EXPECT_TRUE(mainQueue()->isCurrent());
            EXPECT_TRUE(serial->isCurrent());
            serial->sync(note("b-via-main"));
        });
    });
    serial->async(note("c"));
    std::vector<std::string> order;
    for (auto& [what, at] : log) order.push_back(what);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "b-nested", "b-via-main"}));
    clock.runUntilIdle();
    EXPECT_EQ(log.back().first, "c");
}

TEST_F(ManualClockTest, CurrentQueueIdentifiesTheRunningQueue) {
    auto serial = makeSerialQueue("s");
    EXPECT_TRUE(isMainThread());
    EXPECT_EQ(currentQueue(), mainQueue());
    QueuePtr seen;
    serial->async([&] {
        seen = currentQueue();
        // Background work runs on the test thread here, but not as the main queue.
        EXPECT_FALSE(mainQueue()->isCurrent());
        EXPECT_FALSE(isMainThread());
    });
    clock.runUntilIdle();
    EXPECT_EQ(seen, serial);
    globalQueue()->async([&] { seen = currentQueue(); });
    clock.runUntilIdle();
    EXPECT_EQ(seen, globalQueue());
}

TEST_F(ManualClockTest, WallClockMovesWithTheManualClock) {
    WallTime pinned{std::chrono::seconds(1'700'000'000)};
    clock.setWallNow(pinned);
    EXPECT_EQ(wallNow(), pinned);
    clock.advance(90s);
    EXPECT_EQ(wallNow(), pinned + 90s);
    EXPECT_TRUE(manualClockInstalled());
}

TEST_F(ManualClockTest, HugeDelaysDoNotOverflow) {
    int ran = 0;
    mainQueue()->after(Duration::max(), [&] { ++ran; });
    Timer::scheduled(Duration::max(), true, [&](Timer&) { ++ran; });
    clock.advance(24h * 365 * 10);
    EXPECT_EQ(ran, 0);
    // Far enough to reach them; each goes off once.
    clock.advance(Duration::max());
    clock.advance(Duration::max());
    EXPECT_EQ(ran, 3);
}

TEST_F(ManualClockTest, RunUntilWaitsForOtherThreadsWhenAllowed) {
    // The engine's threads are real: an answer they post counts as news even
    // though everything here is idle.
    clock.setOtherThreadWait(10s);
    std::atomic<bool> answered{false};
    std::thread engine([] { mainQueue()->async([] {}); });
    std::thread late([&] {
        engine.join();
        mainQueue()->after(1s, [&] { answered = true; });
    });
    EXPECT_TRUE(RunLoop::main().runUntil(answered, 60s));
    late.join();
    EXPECT_EQ(clock.now() - t0, 1s);
}

TEST_F(ManualClockTest, SyncFromAnotherThreadRunsWhenTheTestRunsTheQueue) {
    clock.setOtherThreadWait(10s);
    std::atomic<int> state{0};
    std::thread other([&] {
        mainQueue()->sync([&] {
            EXPECT_TRUE(isMainThread());
            state = 1;
        });
        state += 10;
    });
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return state >= 1; }, 1s));
    other.join();
    EXPECT_EQ(state, 11);
    EXPECT_EQ(clock.now(), t0);
}

// Threads of one's own (an engine's) time their waits on the same clock: a wait ends when the
// test moves the clock past its deadline, and at once when its condition comes true.
TEST(ClockWaits, OwnThreadsWaitOnTheManualClock) {
    std::mutex m;
    std::condition_variable cv;
    bool flag = false;
    std::atomic<int> result{-1};
    auto clock = std::make_unique<ManualClock>();
    const TimePoint t0 = clock->now();
    auto waitOnThread = [&](TimePoint deadline) {
        result = -1;
        return std::thread([&, deadline] {
            std::unique_lock g(m);
            result = waitUntil(cv, g, deadline, [&] { return flag; }) ? 1 : 0;
        });
    };
    auto settles = [&] {
        for (int i = 0; i < 2000 && result < 0; ++i) std::this_thread::sleep_for(1ms);
        return result.load();
    };

    std::thread t = waitOnThread(clock->now() + 10s);
    clock->advance(9s);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(result, -1);
    clock->advance(1s);
    EXPECT_EQ(settles(), 0);
    t.join();

    t = waitOnThread(clock->now() + 10s);
    {
        std::lock_guard g(m);
        flag = true;
    }
    cv.notify_all();
    EXPECT_EQ(settles(), 1);
    t.join();
    EXPECT_EQ(clock->now() - t0, 10s);
}

TEST(ClockUnits, SecondsConvertAndSaturate) {
    constexpr double kYears100 = 100.0 * 365 * 24 * 3600;
    const struct {
        double in;
        Duration out;
    } cases[] = {
        {0.25, 250ms},
        {-1.5, -1500ms},
        {std::nan(""), 0s},
        {1e300, fromSeconds(kYears100)},
        {-std::numeric_limits<double>::infinity(), fromSeconds(-kYears100)},
    };
    for (const auto& c : cases) EXPECT_EQ(fromSeconds(c.in), c.out) << c.in;
    EXPECT_DOUBLE_EQ(toSeconds(1500ms), 1.5);
}

TEST(ManualClockLifetime, InstallingAndRemovingDiscardsPendingWork) {
    auto held = std::make_shared<int>(0);
    std::shared_ptr<Timer> timer;
    {
        ManualClock clock;
        EXPECT_EQ(ManualClock::installed(), &clock);
        mainQueue()->after(1s, [held] {});
        makeSerialQueue("s")->async([held] {});
        timer = Timer::scheduled(1s, true, [held](Timer&) {});
        EXPECT_EQ(held.use_count(), 4);
    }
    EXPECT_EQ(ManualClock::installed(), nullptr);
    EXPECT_FALSE(manualClockInstalled());
    EXPECT_EQ(held.use_count(), 1);
    EXPECT_FALSE(timer->isValid());
}

}  // namespace
}  // namespace pf
