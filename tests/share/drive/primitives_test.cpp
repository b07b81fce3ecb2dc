#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "share/drive/drive_clock.h"
#include "share/drive/drive_file.h"
#include "share/drive/drive_list.h"
#include "share/drive/drive_lock.h"
#include "share/drive/drive_mem.h"
#include "share/drive/drive_thread.h"
#include "tests/share/drive/drive_fixture.h"
#include "tests/support/clock_steps.h"

namespace {

TEST(EventTest, AutoResetClearsAfterOneWaitManualStays) {
    CTDEvent autoEv(false, false);
    autoEv.Set();
    EXPECT_EQ(0, autoEv.Wait(100));
    EXPECT_EQ(1, autoEv.Wait(0));

    CTDEvent manual(true, false);
    manual.Set();
    EXPECT_EQ(0, manual.Wait(100));
    EXPECT_EQ(0, manual.Wait(100));
    manual.Reset();
    EXPECT_EQ(1, manual.Wait(0));
}

// Engine time is the platform clock's: under the manual clock a 30 s wait lasts until the test
// has moved the clock 30 s on, however long that takes in real time.
TEST(EventTest, TimedWaitEndsWhenTheManualClockPassesItsDeadline) {
    pf::ManualClock clock;
    CTDEvent ev(false, false);
    std::atomic<int> result{-1};
    std::atomic<uint64_t> waited{0};
    std::thread waiter([&] {
        uint64_t t0 = Drive_Now_Ms();
        result = ev.Wait(30000);
        waited = Drive_Now_Ms() - t0;
    });
    EXPECT_TRUE(Advance_Until(clock, [&] { return result >= 0; }));
    waiter.join();
    EXPECT_EQ(1, result);
    EXPECT_GE(waited, 30000u);

    // A signal still ends a wait at once, with the clock standing still.
    std::thread setter([&] { ev.Set(); });
    EXPECT_EQ(0, ev.Wait(30000));
    setter.join();
}

TEST(DriveClock, FollowsTheManualClocksCalendar) {
    pf::ManualClock clock(std::chrono::system_clock::time_point(std::chrono::seconds(1700000000)));
    EXPECT_EQ(1700000000u, Drive_Now_Sec());
    clock.advance(std::chrono::hours(24));
    EXPECT_EQ(1700000000u + 86400u, Drive_Now_Sec());
    EXPECT_EQ(uint64_t(1700086400) * 1000, Drive_Now_Ms());
}

struct Keyed : CTDList {
    Keyed() : CTDList(8) {}
    uint32_t hash(void* d) override {
        return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(d) % 8);
    }
    int equal(void* k, void* d) override { return k == d; }
};

void* P(uintptr_t v) {
    return reinterpret_cast<void*>(v);
}
uintptr_t V(void* p) {
    return reinterpret_cast<uintptr_t>(p);
}

TEST(DriveList, OrderedPushFindBestAndIteration) {
    CTDList l;
    auto greater = [](void* existing, void* fresh) -> int { return V(existing) > V(fresh); };
    for (uintptr_t v : {5, 1, 3}) l.push(P(v), greater);
    std::vector<uintptr_t> order;
    for (void* d = l.begin(0); d; d = l.next()) order.push_back(V(d));
    EXPECT_EQ((std::vector<uintptr_t>{1, 3, 5}), order);

    CTDList a;
    for (uintptr_t v : {4, 7, 2}) a.push(P(v));
    auto smaller = [](void* x, void* y) -> int { return V(y) < V(x); };
    EXPECT_EQ(2u, V(a.find_best(smaller)));
    CTDList b;
    for (uintptr_t v : {4, 7, 9}) b.push(P(v));
    EXPECT_EQ(4u, V(b.find_best(smaller)));
    EXPECT_EQ(nullptr, b.remove(P(4)));  // the base equal() never matches

    int visits = 0;
    for (void* d = b.begin(0); d; d = b.next()) {
        ++visits;
        b.del();
        b.del();  // a second del before next() does nothing
    }
    EXPECT_EQ(3, visits);
    EXPECT_EQ(0u, b.count());
}

TEST(DriveList, BucketsFindRemoveAndPopStayConsistent) {
    Keyed l;
    for (uintptr_t v = 1; v <= 40; ++v) l.push(P(v));
    EXPECT_EQ(P(17), l.find(P(17)));
    EXPECT_EQ(P(17), l.remove(P(17)));
    EXPECT_EQ(nullptr, l.find(P(17)));
    EXPECT_EQ(P(1), l.pop());
    for (void* d = l.begin(1); d; d = l.next())
        if (V(d) % 2) l.del();
    EXPECT_EQ(nullptr, l.find(P(9)));
    EXPECT_EQ(P(10), l.find(P(10)));
    EXPECT_EQ(20u, l.count());
    EXPECT_EQ(40u, l.max_count());
}

TEST(DriveListEx, EventFollowsContents) {
    CTDListEx q;
    EXPECT_TRUE(q.Wait(0));  // times out, still true
    q.push(P(1));
    q.push(P(2));
    q.push(P(3));
    EXPECT_TRUE(q.Wait(-1));
    q.pop();
    q.pop();
    EXPECT_TRUE(q.Wait(-1));  // still signalled: one left
    q.pop();
    EXPECT_EQ(0u, q.count());
}

TEST(DriveListEx, QuitWakesAWaitingThread) {
    CTDListEx q;
    std::atomic<bool> woke{false};
    std::thread t([&] {
        q.Wait(-1);
        woke = q.Quitting();
    });
    q.Quit();
    t.join();
    EXPECT_TRUE(woke);
}

struct Namer : Drive_Chread {
    Namer() : Drive_Chread("TidemarResponseTask") {}
    void Run() override {
        char buf[32] = {};
        pthread_getname_np(pthread_self(), buf, sizeof buf);
        seen = buf;
    }
    std::string seen;
};

TEST(DriveThread, LongNamesAreCutTo15) {
    Namer n;
    ASSERT_EQ(0, n.Start());
    EXPECT_EQ(0, n.Stop());
    EXPECT_EQ("TidemarResponse", n.seen);
}

TEST(DriveMem, ReallocKeepsOrGrows) {
    void* p = Drive_Malloc(100);
    EXPECT_EQ(p, Drive_Realloc(p, 100, 50));
    auto* z = static_cast<unsigned char*>(Drive_Realloc_Zero(p, 100, 200));
    for (int i = 100; i < 200; ++i) ASSERT_EQ(0, z[i]);
    Drive_Free(z);
    void* f = Drive_Realloc(nullptr, 0, 64);
    EXPECT_NE(nullptr, f);
    Drive_Free(f);
    Drive_Free(nullptr);
}

TEST(DriveMem, BlockCacheReusesFifo) {
    CTDMalloc m(32, 2);
    void* a = m.Malloc(10);
    void* b = m.Malloc(32);
    void* c = m.Malloc(33);  // larger than a block: never cached
    m.Free(a);
    m.Free(b);
    m.Free(c);
    EXPECT_EQ(2u, m.Cached());
    EXPECT_EQ(a, m.Malloc(1));
    EXPECT_EQ(b, m.Malloc(1));
    m.Free(a);
    m.Free(b);
}

using DriveFileTest = DriveRootTest;

TEST_F(DriveFileTest, ReadPastEndZeroFillsAndFilesArePrivate) {
    CDriveFile f("a/b/data.dat");
    std::vector<unsigned char> data(50, 7);
    ASSERT_EQ(50u, f.Write(0, data.data(), 50));
    std::vector<unsigned char> buf(100, 0xEE);
    EXPECT_EQ(10u, f.Read(40, buf.data(), 100));
    EXPECT_EQ(7, buf[9]);
    for (int i = 10; i < 100; ++i) ASSERT_EQ(0, buf[i]);
    struct stat st;
    ASSERT_EQ(0, stat((root_ + "/a/b/data.dat").c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777);
    EXPECT_EQ(50u, f.Size());
    EXPECT_EQ(1, f.Truncate(10));
    EXPECT_EQ(10u, f.Size());
}

TEST_F(DriveFileTest, ClearDirStopsAtSubdirectoryRemoveDirEmptiesTree) {
    ASSERT_EQ(1, Make_Dir("d/sub/"));
    { CDriveFile f("d/sub/x"); }
    { CDriveFile f("d/y"); }
    EXPECT_EQ(-1, CDriveFile::Clear_Dir("d"));
    EXPECT_EQ(-1, CDriveFile::Clear_Dir("missing"));
    EXPECT_EQ(0, Remove_Dir(root_ + "/d"));
    EXPECT_TRUE(std::filesystem::is_empty(root_ + "/d"));
    EXPECT_EQ(-1, Remove_Dir(root_ + "/none"));
}

TEST_F(DriveFileTest, UnopenableFileCanBeSurvived) {
    ASSERT_EQ(1, Make_Dir("ro/"));
    chmod((root_ + "/ro").c_str(), 0500);
    CDriveFile f("ro/x", false);
    if (getuid() != 0) {
        EXPECT_FALSE(f.IsOpen());
    }
    char c;
    if (!f.IsOpen()) {
        EXPECT_EQ(0u, f.Read(0, &c, 1));
    }
    chmod((root_ + "/ro").c_str(), 0700);
}

}  // namespace
