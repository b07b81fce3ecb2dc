#include "engine/main/engine_store.h"
#include "tests/engine/main/engine_fixture.h"

namespace {

struct Seen {
    static inline std::mutex m;
    static inline std::vector<std::string> events;
    static inline std::atomic<int> timerTasks{0};
    static void add(std::string e) {
        std::lock_guard<std::mutex> g(m);
        events.push_back(std::move(e));
    }
    static std::vector<std::string> get() {
        std::lock_guard<std::mutex> g(m);
        return events;
    }
};

// Module 0 notes the clean-up command; module 14 counts timer tasks.
class SeamCate : public CEngCate {
public:
    using CEngCate::CEngCate;
    void On_Cmd() override {
        if (mAsk.m_nCmd == 0x40)
            Seen::add("clean " + std::to_string(mAsk.SeekLargeInt(823)) + " " +
                      std::to_string(mAsk.SeekInt(656)));
        if (mAsk.m_nCmd == 0xE11) ++Seen::timerTasks;
    }
};

class StoreSeamTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        {
            std::lock_guard<std::mutex> g(Seen::m);
            Seen::events.clear();
        }
        Seen::timerTasks = 0;
        for (uint32_t n : {0u, 14u})
            Engine_Register_Cate(n,
                                 [](uint32_t num, CEngLooper* l) { return new SeamCate(num, l); });
        CEngStoreHooks h;
        h.open_shared = [] { Seen::add("shared open"); };
        h.close_shared = [] { Seen::add("shared close"); };
        h.open_user = [](CEngLooper& l, uint64_t code) {
            Seen::add("user open " + std::to_string(code));
            static int task;
            l.m_pTask = reinterpret_cast<GTDTask*>(&task);
        };
        h.close_user = [](CEngLooper& l) {
            Seen::add("user close " + std::to_string(l.Code()));
            l.m_pTask = nullptr;
        };
        h.select_setting = [](CEngLooper&, uint32_t key, uint32_t& v) {
            v = key == 8196 ? 1 : 9;
            return 1;
        };
        Engine_Set_Store_Hooks(h);
    }
    void TearDown() override {
        EngineTest::TearDown();
        Engine_Set_Store_Hooks({});
        for (uint32_t n : {0u, 14u}) Engine_Register_Cate(n, nullptr);
    }
};

TEST_F(StoreSeamTest, UserLooperOpensStoresPostsCleanUpAndRunsTimerTasks) {
    pf::ManualClock& clock = manualClock();
    start();
    Answers logged_out;
    cmd(logged_out, 0x100 | kEcho, 0);  // slot 0: no stores, no clean-up
    ASSERT_TRUE(logged_out.wait(1));
    Answers a;
    cmd(a, 0x300 | kEcho, user(5));
    ASSERT_TRUE(a.wait(1));
    CEngLooper* l = CEngLooper::Find_Looper(user(5));
    ASSERT_NE(nullptr, l);
    EXPECT_EQ(1, l->m_nRelate);
    EXPECT_EQ(9u, l->m_nRelateMark);
    ASSERT_TRUE(Real_Wait_For([] { return Seen::get().size() >= 3; }));
    // Two seconds of engine time between timer tasks: several in 20 seconds, not hundreds.
    EXPECT_FALSE(Advance_Until(
        clock, [] { return Seen::timerTasks.load() > 11; }, std::chrono::seconds(1),
        std::chrono::seconds(20)));
    EXPECT_GE(Seen::timerTasks.load(), 2);
    Engine_Shut();
    auto e = Seen::get();
    std::vector<std::string> expect = {"shared open", "user open " + std::to_string(user(5)),
                                       "clean 3600000 172800",
                                       "user close " + std::to_string(user(5)), "shared close"};
    EXPECT_EQ(expect, e);
}

}  // namespace
