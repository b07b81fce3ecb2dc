#include <fstream>
#include <sstream>
#include <thread>

#include "engine/bridge/TDEngineNames.h"
#include "tests/engine/main/engine_fixture.h"

namespace {

std::string readFile(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST_F(EngineTest, FirstStartWritesVersionAndOldFormatWipesData) {
    start();
    EXPECT_TRUE(std::filesystem::exists(root_ + "/tidemar2.0/data/log/engine/engine.log"));
    std::string v = readFile(root_ + "/tidemar2.0/version.dat");
    ASSERT_EQ(4u, v.size());
    EXPECT_EQ(4, v[0]);
    Engine_Shut();

    // An older format: everything below data/ goes, the new log survives the start.
    Make_Dir("tidemar2.0/data/user1/");
    { CDriveFile f("tidemar2.0/data/user1/x_table.dat"); }
    {
        CDriveFile f("tidemar2.0/version.dat");
        unsigned char three[4] = {3, 0, 0, 0};
        f.Write(0, three, 4);
    }
    start();
    EXPECT_FALSE(std::filesystem::exists(root_ + "/tidemar2.0/data/user1"));
    TD_LOG("after restart");
    EXPECT_NE(std::string::npos,
              readFile(root_ + "/tidemar2.0/data/log/engine/engine.log").find("after restart"));
    EXPECT_EQ(4, readFile(root_ + "/tidemar2.0/version.dat")[0]);
}

TEST_F(EngineTest, CommandsBeforeStartOrAfterStopAreNotQueued) {
    Answers a;
    EXPECT_EQ(0u, cmd(a, 0x101, 0));
    start();
    Engine_Shut();
    EXPECT_EQ(0u, cmd(a, 0x101, 0));
    start();  // and it starts again
    CDriveTLV t;
    t.AddInt(5, 42);
    EXPECT_NE(0u, cmd(a, 0x100 | kEcho, 0, &t));
    ASSERT_TRUE(a.wait(1));
    EXPECT_EQ(0u, a.got()[0]);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(t.GetBuf()), t.GetLen()), a.body[0]);
}

TEST_F(EngineTest, FinalStatusesFromTheFrame) {
    start();
    struct Case {
        const char* name;
        uint32_t cmd;
        uint64_t code;
        uint32_t status;
    } cases[] = {
        {"no module number 12", 0x0C01, 0, kStatusNoModule},
        {"module 12 on a user looper", 0x0C01, user(7), kStatusNoModule},
        {"module 2 has no class", 0x0201, user(7), kStatusNoModule},
        {"module not built yet", 0x1001, user(7), kStatusNoModule},
        {"unhandled command", 0x0300 | kUnknown, user(7), kStatusNotSupport},
        {"slot 0 refuses module 0x13", 0x1301, 0, kStatusNoLooper},
        {"slot 0 refuses 0x802", 0x0802, 0, kStatusNoLooper},
        {"slot 0 runs 0x864", 0x0864, 0, kStatusNotSupport},
        {"slot 0 runs 0x10F", 0x010F, 0, kStatusNotSupport},
        {"slot 0 runs module 9", 0x0900 | kEcho, 0, 0},
        {"slot 0 runs 0x800", 0x0800, 0, kStatusNotSupport},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Answers a;
        cmd(a, c.cmd, c.code);
        ASSERT_TRUE(a.wait(1));
        EXPECT_EQ(c.status, a.got()[0]);
    }
}

TEST_F(EngineTest, SlotZeroServesOnlyTheLoggedOutCodeAndSixthUserIsRefused) {
    start();
    for (uint32_t u = 1; u <= 4; ++u) {
        Answers a;
        cmd(a, 0x300 | kEcho, user(u));
        ASSERT_TRUE(a.wait(1));
        EXPECT_EQ(0u, a.got()[0]);
    }
    Answers sixth;
    cmd(sixth, 0x300 | kEcho, user(9));
    ASSERT_TRUE(sixth.wait(1));
    EXPECT_EQ(0x10070u, sixth.got()[0]);
    Answers zero;
    cmd(zero, 0x100 | kEcho, 0);  // slot 0 is still free for the logged-out state
    ASSERT_TRUE(zero.wait(1));
    EXPECT_EQ(0u, zero.got()[0]);
    EXPECT_EQ(5, CEngLooper::Open_Count());
}

TEST_F(EngineTest, IntermediateKeepsTheCommandFinalReleasesIt) {
    start();
    Answers a;
    cmd(a, 0x300 | kTwice, user(1));
    ASSERT_TRUE(a.wait(2));
    EXPECT_EQ((std::vector<uint32_t>{kStatusLocal, 0}), a.got());
    // A late answer for the same serial finds nothing registered.
    for (int i = 0; i < 50 && Engine_Work_List()->count(); ++i) Drive_Sleep(1);
    EXPECT_EQ(0u, Engine_Work_List()->count());
}

TEST_F(EngineTest, NewestCommandRunsFirstWhileTheLooperIsBusy) {
    start();
    Answers block;
    cmd(block, 0x300 | kBlock, user(1));
    ASSERT_TRUE(TestGate::waitEntered());
    Answers a1, a2, a3;
    CDriveTLV t1, t2, t3;
    t1.AddInt(1, 1);
    t2.AddInt(1, 2);
    t3.AddInt(1, 3);
    cmd(a1, 0x300 | kOrder, user(1), &t1);
    cmd(a2, 0x300 | kOrder, user(1), &t2);
    cmd(a3, 0x300 | kOrder, user(1), &t3);
    CEngLooper* l = CEngLooper::Find_Looper(user(1));
    ASSERT_NE(nullptr, l);
    for (int i = 0; i < 5000 && l->Queued() < 3; ++i) Drive_Sleep(1);
    TestGate::release();
    ASSERT_TRUE(a1.wait(1) && a2.wait(1) && a3.wait(1));
    std::lock_guard<std::mutex> g(TestGate::m);
    EXPECT_EQ((std::vector<uint32_t>{3, 2, 1}), TestGate::order);
}

TEST_F(EngineTest, ClosingALooperAnswersQueuedAndInFlightCommands) {
    start();
    Answers request, silent, block, queued;
    CDriveTLV ask;
    ask.AddInt(1, 0x01000001);  // class 1: protected with key slot B
    ask.AddInt(4, 1);
    cmd(request, 0x300 | kRequest, user(1), &ask);
    cmd(silent, 0x300 | kSilent, user(1));
    ASSERT_TRUE(silent.wait(1));
    for (int i = 0; i < 5000 && TestTransport::heldCount() == 0; ++i) Drive_Sleep(1);
    ASSERT_EQ(1u, TestTransport::heldCount());
    cmd(block, 0x300 | kBlock, user(1));
    ASSERT_TRUE(TestGate::waitEntered());
    cmd(queued, 0x300 | kEcho, user(1));
    CEngLooper* l = CEngLooper::Find_Looper(user(1));
    ASSERT_NE(nullptr, l);
    for (int i = 0; i < 5000 && l->Queued() < 1; ++i) Drive_Sleep(1);
    std::thread closer([] { CEngLooper::Close_Loopers(1); });
    for (int i = 0; i < 5000 && CEngLooper::Find_Looper(user(1)); ++i) Drive_Sleep(1);
    TestGate::release();
    closer.join();
    ASSERT_TRUE(request.wait(1));
    EXPECT_EQ(0x10066u, request.got()[0]);
    ASSERT_TRUE(queued.wait(1));
    EXPECT_EQ(0x10070u, queued.got()[0]);
    // The outcome that arrives after the close is dropped: the handler's module is gone.
    auto late = TestTransport::take();
    ASSERT_NE(nullptr, late);
    Engine_Transmit_Done(std::move(late), 0, nullptr, 0);
    Drive_Sleep(20);
    EXPECT_EQ(1u, request.got().size());
    // The channel-like command with only an intermediate answer is closed at engine stop.
    Engine_Shut();
    EXPECT_EQ((std::vector<uint32_t>{kStatusLocal, kStatusNoLooper}), silent.got());
}

TEST_F(EngineTest, LooperClosingItselfFinishesItsCommandFirst) {
    struct Closer : CEngCate {
        using CEngCate::CEngCate;
        void On_Cmd() override {
            CEngLooper::Close_Loopers(1);
            mRsp.AddInt(1, 1);
        }
    };
    Engine_Register_Cate(19, [](uint32_t n, CEngLooper* l) { return new Closer(n, l); });
    start();
    Answers a;
    cmd(a, 0x1301, user(1));
    ASSERT_TRUE(a.wait(1));
    EXPECT_EQ(0u, a.got()[0]);
    Answers again;
    cmd(again, 0x300 | kEcho, user(1));  // a fresh looper for the same user
    ASSERT_TRUE(again.wait(1));
    EXPECT_EQ(0u, again.got()[0]);
}

TEST_F(EngineTest, RequestRulesBeforeSending) {
    start();
    auto request = [&](uint32_t ins, uint64_t target, uint32_t body, bool udp) {
        Answers a;
        CDriveTLV t;
        t.AddInt(1, ins);
        t.AddLargeInt(2, target);
        t.AddInt(3, body);
        t.AddInt(4, udp);
        cmd(a, 0x300 | kRequest, user(1), &t);
        EXPECT_TRUE(a.wait(1));
        return a.got().empty() ? 0u : a.got()[0];
    };
    TestTransport::autoStatus = kStatusNotSent;

    // 56 + 5 + 419 = 480 bytes goes by UDP; one byte more by TCP.
    TestTransport::autoStatus = 0;
    Answers a480;
    CDriveTLV t;
    t.AddInt(1, 0x00050001);
    t.AddInt(3, 419);
    t.AddInt(4, 1);
    cmd(a480, 0x300 | kRequest, user(1), &t);
    for (int i = 0; i < 5000 && TestTransport::heldCount() < 1; ++i) Drive_Sleep(1);
    auto r480 = TestTransport::take();
    ASSERT_NE(nullptr, r480);
    EXPECT_FALSE(r480->bTcp);
    EXPECT_EQ(480u, r480->packet.size());
    EXPECT_EQ(user(1), r480->nCode);
    EXPECT_EQ("127.0.0.1", r480->strHost);
    t.SetInt(3, 420);
    Answers a481;
    cmd(a481, 0x300 | kRequest, user(1), &t);
    for (int i = 0; i < 5000 && TestTransport::heldCount() < 1; ++i) Drive_Sleep(1);
    auto r481 = TestTransport::take();
    ASSERT_NE(nullptr, r481);
    EXPECT_TRUE(r481->bTcp);
    EXPECT_EQ(r480->nSerial + 1, r481->nSerial);
    Engine_Transmit_Done(std::move(r480), 0, nullptr, 0);
    ASSERT_TRUE(a480.wait(1));
    EXPECT_EQ(0u, a480.got()[0]);
    Engine_Transmit_Done(std::move(r481), 85, nullptr, 0);  // locks class-4 requests
    ASSERT_TRUE(a481.wait(1));
    TestTransport::autoStatus = 0x7;
    int before = TestTransport::transmitted.load();

    // Class 4 aimed at another plain account fails at once; a non-plain target is sent.
    CTDCode other(user(2));
    EXPECT_EQ(0x10066u, request(0x04050001, other.GetData(), 0, true));
    EXPECT_EQ(before, TestTransport::transmitted.load());
    CTDCode room(user(2));
    room.SetType(5);
    EXPECT_EQ(0x7u, request(0x01050001, room.GetData(), 0, true));
    // After status 85 the user's own class-4 requests stop too.
    EXPECT_EQ(0x10066u, request(0x04050001, 0, 0, true));
    // A target whose server field is 0 has no address.
    CTDCode noServer(user(1));
    noServer.SetServer(0);
    noServer.SetType(3);
    EXPECT_EQ(0x10066u, request(0x00050001, noServer.GetData(), 0, true));
}

TEST_F(EngineTest, FirstRequestSerialIsTheUnixTime) {
    Engine_Reset_Serial();
    uint32_t now = Drive_Now_Sec();
    uint32_t s = Engine_Get_Serial();
    EXPECT_LE(now, s);
    EXPECT_LE(s, now + 2);
    EXPECT_EQ(s + 1, Engine_Get_Serial());
}

TEST_F(EngineTest, TimerFiresOnTheEngineClockAndReplaces) {
    Drive_Clock_Set_Scale(200.0);
    start();
    Answers a;
    CDriveTLV t;
    t.AddInt(1, 60000);  // a minute of engine time
    t.AddInt(2, 0x300 | kOrder);
    cmd(a, 0x300 | kTimer, user(1), &t);
    ASSERT_TRUE(a.wait(1));
    CDriveTLV t2;
    t2.AddInt(1, 4000);
    t2.AddInt(2, 0x300 | kOrder);
    Answers b;
    cmd(b, 0x300 | kTimer, user(1), &t2);  // replaces the minute with 4 s
    ASSERT_TRUE(b.wait(1));
    for (int i = 0; i < 2000; ++i) {
        {
            std::lock_guard<std::mutex> g(TestGate::m);
            if (!TestGate::order.empty()) break;
        }
        Drive_Sleep(100);
    }
    Drive_Sleep(70000);  // well past the replaced minute
    std::lock_guard<std::mutex> g(TestGate::m);
    EXPECT_EQ((std::vector<uint32_t>{77}), TestGate::order);
}

TEST_F(EngineTest, PushFiltersRouteAndRefuseDuplicates) {
    start();
    Answers a;
    cmd(a, 0x300 | kEcho, user(1));
    ASSERT_TRUE(a.wait(1));
    CEngLooper* l = CEngLooper::Find_Looper(user(1));
    ASSERT_NE(nullptr, l);
    int32_t f[4] = {0x800, 22, 34, 0};
    EXPECT_EQ(1, l->Register(f));
    int32_t dup[4] = {0x800, 22, 34, 1};
    EXPECT_EQ(0, l->Register(dup));
    int32_t any[4] = {0x900, -1, -1, 3};
    CEngLooper::Register_All(any);
    unsigned char rec[56] = {};
    rec[14] = 22;
    rec[15] = 34;
    l->Dispatch_Push(rec, sizeof rec, 0);
    rec[15] = 35;
    l->Dispatch_Push(rec, sizeof rec, 0);
    l->Dispatch_Push(nullptr, 0, 0);
    // Actions match on the class (bits 1-7 of the word at byte 8, plus one); class 0 never matches.
    unsigned char act[16] = {};
    act[8] = 2 << 1;
    l->Dispatch_Push(act, sizeof act, 1);
    act[8] = 0;
    l->Dispatch_Push(act, sizeof act, 1);
    EXPECT_EQ(1, l->Unregister(f));
    rec[15] = 34;
    l->Dispatch_Push(rec, sizeof rec, 0);
    std::lock_guard<std::mutex> g(TestGate::m);
    EXPECT_EQ((std::vector<std::string>{"push8", "push9", "push9", "action9", "push9"}),
              TestGate::pushes);
}

TEST_F(EngineTest, BackgroundAndForegroundReachTheTransport) {
    start();
    Engine_Enter_Background();  // no account: only the UDP threads pause
    EXPECT_EQ(1, TestTransport::pauses.load());
    EXPECT_EQ(0, CEngLooper::Open_Count());
    Engine_Enter_Foreground();
    EXPECT_EQ(1, TestTransport::resumes.load());
    Engine_Set_NetType(2);
    EXPECT_EQ(1, TestTransport::checks.load());
    g_nEngineMode = 1;  // other modes ignore the transitions
    Engine_Enter_Background();
    EXPECT_EQ(1, TestTransport::pauses.load());
    g_nEngineMode = 4;
}

TEST_F(EngineTest, FirstUserLooperTakesSlotOne) {
    start();
    Answers a;
    cmd(a, 0x300 | kEcho, user(3));
    ASSERT_TRUE(a.wait(1));
    // Command 64 went to module 0 of the user's looper, which has no class here.
    CEngLooper* l = CEngLooper::Find_Looper(user(3));
    ASSERT_NE(nullptr, l);
    EXPECT_EQ(1, l->Index());
}

// A closed user's looper stays closed for the engine's own late posts (its
// timer task, a timer of its list); the client's next command opens it again.
TEST_F(EngineTest, InternalPostsNeverReopenAClosedUserLooper) {
    start();
    Answers first;
    cmd(first, 0x300 | kEcho, user(1));
    ASSERT_TRUE(first.wait(1));
    CEngLooper::Close_Loopers(1);
    ASSERT_EQ(nullptr, CEngLooper::Find_Looper(user(1)));
    CDriveTLV late;
    late.AddInt(1, 1);
    ASSERT_NE(0u, Engine_Post_Cmd(0x300 | kOrder, late.GetBuf(), late.GetLen(), user(1)));
    // The command thread dispatches in order: once this is answered the post was handled.
    Answers loggedOut;
    cmd(loggedOut, 0x100 | kEcho, 0);
    ASSERT_TRUE(loggedOut.wait(1));
    EXPECT_EQ(nullptr, CEngLooper::Find_Looper(user(1)));
    EXPECT_EQ(1, CEngLooper::Open_Count());

    CDriveTLV client;
    client.AddInt(1, 2);
    Answers again;
    cmd(again, 0x300 | kOrder, user(1), &client);
    ASSERT_TRUE(again.wait(1));
    EXPECT_EQ(0u, again.got()[0]);
    EXPECT_NE(nullptr, CEngLooper::Find_Looper(user(1)));
    std::lock_guard<std::mutex> g(TestGate::m);
    EXPECT_EQ((std::vector<uint32_t>{2}), TestGate::order);
}

// Commands for open loopers skip the command thread; that must neither lose
// nor double an answer, nor deadlock against loopers opening (which queue
// their first command with the looper table locked) and closing.
TEST_F(EngineTest, CommandsRacingLooperOpenAndCloseEachGetOneFinalAnswer) {
    start();
    constexpr int kThreads = 4, kEach = 200;
    std::vector<std::unique_ptr<Answers>> answers;
    for (int i = 0; i < kThreads * kEach; ++i) answers.push_back(std::make_unique<Answers>());
    std::atomic<bool> run{true};
    std::thread churn([&] {
        uint8_t session[CEngLooper::kSessionSize] = {};
        for (uint32_t n = 0; run; ++n) {
            CEngLooper::Open_Looper(session, user(1 + n % 4));
            if (n % 16 == 15) CEngLooper::Close_Loopers(1);
        }
    });
    std::vector<std::thread> callers;
    std::atomic<int> queued{0};
    for (int t = 0; t < kThreads; ++t)
        callers.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                if (cmd(*answers[t * kEach + i], 0x300 | kEcho, user(1 + (t + i) % 4))) ++queued;
        });
    for (auto& c : callers) c.join();
    run = false;
    churn.join();
    EXPECT_EQ(kThreads * kEach, queued.load());
    for (auto& a : answers) ASSERT_TRUE(a->wait(1));
    Engine_Shut();
    for (auto& a : answers) {
        std::vector<uint32_t> got = a->got();
        ASSERT_EQ(1u, got.size());
        EXPECT_TRUE(got[0] == 0 || got[0] == kStatusNoLooper) << std::hex << got[0];
    }
}

}  // namespace
