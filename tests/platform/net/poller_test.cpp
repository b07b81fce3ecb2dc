#include "platform/net/poller.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "tests/support/clock_steps.h"

namespace {

struct Pair {
    int a = -1, b = -1;
    Pair() {
        int fds[2];
        EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
        a = fds[0];
        b = fds[1];
    }
    ~Pair() {
        if (a >= 0) close(a);
        if (b >= 0) close(b);
    }
};

TEST(Poller, ReportsEachFilterWithItsOwnContext) {
    pf::Poller p;
    ASSERT_TRUE(p.valid());
    Pair s;
    int rctx = 1, wctx = 2;
    ASSERT_TRUE(p.add(s.a, pf::PollFilter::Read, &rctx));
    ASSERT_TRUE(p.add(s.a, pf::PollFilter::Write, &wctx));
    ASSERT_EQ(write(s.b, "x", 1), 1);
    std::vector<pf::PollEvent> ev;
    ASSERT_EQ(p.wait(ev, 1000), 2);
    bool sawRead = false, sawWrite = false;
    for (auto& e : ev) {
        if (e.filter == pf::PollFilter::Read) sawRead = e.context == &rctx;
        if (e.filter == pf::PollFilter::Write) sawWrite = e.context == &wctx;
    }
    EXPECT_TRUE(sawRead && sawWrite);

    // Removing the write filter leaves the read one alone.
    ASSERT_TRUE(p.del(s.a, pf::PollFilter::Write));
    EXPECT_FALSE(p.registered(s.a, pf::PollFilter::Write, &wctx));
    ASSERT_EQ(p.wait(ev, 1000), 1);
    EXPECT_EQ(ev[0].filter, pf::PollFilter::Read);
    EXPECT_FALSE(p.del(s.a, pf::PollFilter::Write));
}

TEST(Poller, WakeEndsAWaitAndTimeOutGivesNothing) {
    pf::Poller p;
    std::vector<pf::PollEvent> ev;
    EXPECT_EQ(p.wait(ev, 10), 0);
    p.wake();
    ASSERT_EQ(p.wait(ev, 1000), 1);
    EXPECT_TRUE(ev[0].woken);
    EXPECT_EQ(p.wait(ev, 10), 0);
}

// Under the manual clock a time-out lasts until the test moves the clock past it; readiness
// still ends a wait at once.
TEST(Poller, TimeOutsReadTheManualClock) {
    using namespace std::chrono_literals;
    pf::ManualClock clock;
    pf::Poller p;
    Pair s;
    int ctx = 0;
    ASSERT_TRUE(p.add(s.a, pf::PollFilter::Read, &ctx));
    std::atomic<int> got{-2};
    std::atomic<long> waitedMs{0};
    std::thread waiter([&] {
        std::vector<pf::PollEvent> ev;
        auto t0 = pf::now();
        got = p.wait(ev, 5000);
        waitedMs = std::chrono::duration_cast<std::chrono::milliseconds>(pf::now() - t0).count();
    });
    EXPECT_TRUE(Advance_Until(
        clock, [&] { return got != -2; }, 500ms));
    waiter.join();
    EXPECT_EQ(got, 0);
    EXPECT_GE(waitedMs, 5000);

    ASSERT_EQ(write(s.b, "x", 1), 1);
    std::vector<pf::PollEvent> ev;
    ASSERT_EQ(p.wait(ev, 5000), 1);
    EXPECT_EQ(ev[0].context, &ctx);

    // The single-descriptor wait: the deadline is the caller's.
    char c;
    ASSERT_EQ(read(s.a, &c, 1), 1);
    std::atomic<int> readable{-2};
    pf::TimePoint deadline = clock.now() + 2s;
    std::thread single([&] { readable = pf::waitReadable(s.a, deadline); });
    clock.advance(1s);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(readable, -2);
    clock.advance(1s);
    EXPECT_TRUE(Real_Wait_For([&] { return readable != -2; }));
    single.join();
    EXPECT_EQ(readable, 0);
    ASSERT_EQ(write(s.b, "y", 1), 1);
    EXPECT_EQ(pf::waitReadable(s.a, clock.now() + 2s), 1);
}

TEST(Poller, HangUpIsReportedOnTheReadFilter) {
    pf::Poller p;
    Pair s;
    int ctx = 0;
    ASSERT_TRUE(p.add(s.a, pf::PollFilter::Read, &ctx));
    close(s.b);
    s.b = -1;
    std::vector<pf::PollEvent> ev;
    ASSERT_EQ(p.wait(ev, 1000), 1);
    EXPECT_EQ(ev[0].context, &ctx);
}

}  // namespace
