#include "platform/net/poller.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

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
