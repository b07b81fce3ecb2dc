// A basket of 1,000 fish through the engine against the loopback peer: the list from the
// server (one page of 1,000 stored) and from the device, harvesting one fish, and the
// settlement figures from the server and from the device. Each is one command to its answer;
// a small answer over TCP shows what the loopback road itself costs.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/bridge/TDEngineNames.h"
#include "engine/cate/account/account_main.h"
#include "engine/cate/account/account_server.h"
#include "engine/cate/timer/timer_main.h"
#include "engine/cate/weel/weel_main.h"
#include "engine/grive/grive_engine.h"
#include "engine/main/engine_config.h"
#include "engine/main/engine_main.h"
#include "engine/transmit/transmit_engine.h"
#include "tests/peer/peer_account.h"
#include "tests/peer/peer_weel.h"
#include "tests/peer/test_peer.h"

namespace {

constexpr uint32_t kBasket = 1000;
// Fish the peer keeps beyond the basket so that every harvest finds one.
constexpr uint32_t kSpare = 5000;

class World {
public:
    World() {
        peer_.Start();
        char tmpl[] = "/tmp/tidemar-bench-weel-XXXXXX";
        root_ = mkdtemp(tmpl);
        Engine_Config_Reset();
        Engine_Set_RootDir(root_.c_str());
        std::filesystem::create_directories(root_ + "/tidemar2.0");
        std::ofstream(root_ + "/tidemar2.0/engine.conf")
            << "log_console = 0\nregister_host = 127.0.0.1\nregister_port = " << peer_.UdpPort()
            << "\nnet_check_host = 127.0.0.1\n";
        GTD_Install_Engine_Hooks();
        Account_Install();
        Timer_Install();
        Weel_Install();
        Transmit_Install();
        Engine_Init(4, 0, 100);
        CPeerAccount::Secrets s;
        Account_PreLogin_Key(s.preKey.data());
        Account_Check_Block(s.checkBlock.data());
        accounts_ = std::make_unique<CPeerAccount>(peer_, s, (5u << 7) | 1u);
        peer_.SetKeyLookup(
            [this](uint64_t c, auto& a, auto& b) { return accounts_->Keys(c, a, b); });
        weel_ = std::make_unique<CPeerWeel>(peer_);
        velto = accounts_->Add_Account("velto2026", "tide2026");
        std::vector<std::array<uint8_t, 96>> fish;
        for (uint32_t i = 0; i < kBasket + kSpare; ++i)
            fish.push_back(CPeerWeel::Fish(i + 1, 1000 + i));
        weel_->Seed_Basket(velto, fish);
        weel_->Seed_Wallet(velto, 100000, "147258", "6222020000000001");
        CDriveTLV login;
        login.AddString(_Tag_Account, "velto2026");
        login.AddString(_Tag_Password, "tide2026");
        login.AddString(_Tag_Device, "0123456789ABCDEF-bench-device");
        login.AddString(_Tag_DeviceName, "bench");
        ok = Call(_Cmd_Acct_Login, 0, &login) == 0;
    }
    ~World() {
        Engine_Shut();
        peer_.SetKeyLookup(nullptr);
        peer_.Stop();
        Engine_Register_Cate(1, nullptr);
        Engine_Register_Cate(14, nullptr);
        Engine_Register_Cate(16, nullptr);
        Engine_Set_Transport_Factory(nullptr);
        std::filesystem::remove_all(root_);
    }

    // One command to its final answer; how many fish records the answer held.
    uint32_t Call(uint32_t cmd, uint64_t user, const CDriveTLV* t, uint32_t* fish = nullptr) {
        struct State {
            std::mutex m;
            std::condition_variable cv;
            bool done = false;
            uint32_t status = 0xFFFFFFFFu, fish = 0;
        };
        auto st = std::make_shared<State>();
        Engine_Cmd(cmd, t ? t->GetBuf() : nullptr, t ? t->GetLen() : 0, user, 0, 0,
                   [st](TDEngineAnswer&& a) {
                       if (a.status >= kStatusMore && a.status <= kStatusLocal) return;
                       CDriveTLV body(a.data.data(), static_cast<int>(a.data.size()));
                       std::lock_guard<std::mutex> g(st->m);
                       st->status = a.status;
                       st->fish = body.CountTag(kTagWeel_Record);
                       st->done = true;
                       st->cv.notify_all();
                   });
        std::unique_lock<std::mutex> g(st->m);
        st->cv.wait_for(g, std::chrono::seconds(30), [&] { return st->done; });
        if (fish) *fish = st->fish;
        return st->status;
    }

    uint64_t velto = 0;
    bool ok = false;

private:
    CTestPeer peer_;
    std::string root_;
    std::unique_ptr<CPeerAccount> accounts_;
    std::unique_ptr<CPeerWeel> weel_;
};

World& The_World() {
    static World* w = new World();  // lives to the end of the run, like the app's engine
    return *w;
}

CDriveTLV List_Args(uint32_t source, uint32_t count) {
    CDriveTLV t;
    t.AddInt(kTagWeel_Source, source);
    t.AddInt(kTagWeel_Count, count);
    return t;
}

void BM_Basket_List_Server(benchmark::State& state) {
    World& w = The_World();
    if (!w.ok) return state.SkipWithError("login failed");
    CDriveTLV t = List_Args(kSource_Server, kBasket);
    for (auto _ : state) {
        uint32_t fish = 0;
        if (w.Call(_Cmd_Weel_List, w.velto, &t, &fish) != 0 || fish != kBasket)
            return state.SkipWithError("list failed");
    }
}
BENCHMARK(BM_Basket_List_Server)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void BM_Basket_List_Local(benchmark::State& state) {
    World& w = The_World();
    if (!w.ok) return state.SkipWithError("login failed");
    CDriveTLV server = List_Args(kSource_Server, kBasket);
    w.Call(_Cmd_Weel_List, w.velto, &server);
    CDriveTLV t = List_Args(kSource_Local, 0);
    for (auto _ : state) {
        uint32_t fish = 0;
        if (w.Call(_Cmd_Weel_List, w.velto, &t, &fish) != 0 || fish < kBasket)
            return state.SkipWithError("list failed");
    }
}
BENCHMARK(BM_Basket_List_Local)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);

// Each harvest takes the next fish; the basket table is refilled to 1,000 between runs.
void BM_Basket_Harvest(benchmark::State& state) {
    World& w = The_World();
    if (!w.ok) return state.SkipWithError("login failed");
    static uint64_t next = 1;
    CDriveTLV server = List_Args(kSource_Server, kBasket);
    for (auto _ : state) {
        state.PauseTiming();
        if (next % 100 == 1) w.Call(_Cmd_Weel_List, w.velto, &server);
        CDriveTLV t;
        t.AddLargeInt(kTagWeel_Fish, next++);
        state.ResumeTiming();
        if (w.Call(_Cmd_Weel_Harvest, w.velto, &t) != 0)
            return state.SkipWithError("harvest failed");
    }
}
BENCHMARK(BM_Basket_Harvest)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

void BM_Basket_Settlement(benchmark::State& state) {
    World& w = The_World();
    if (!w.ok) return state.SkipWithError("login failed");
    CDriveTLV t;
    t.AddInt(kTagWeel_Source, static_cast<uint32_t>(state.range(0)));
    for (auto _ : state)
        if (w.Call(_Cmd_Weel_GetSettle, w.velto, &t) != 0)
            return state.SkipWithError("settlement failed");
}
BENCHMARK(BM_Basket_Settlement)
    ->Arg(kSource_Server)
    ->Arg(kSource_Local)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(100);

// For scale: a small answer over the same TCP road (the wallet entry from the server).
void BM_Tcp_Small_Answer(benchmark::State& state) {
    World& w = The_World();
    if (!w.ok) return state.SkipWithError("login failed");
    CDriveTLV t;
    t.AddInt(kTagWeel_Source, kSource_Server);
    for (auto _ : state)
        if (w.Call(_Cmd_Weel_Payment_Entry, w.velto, &t) != 0)
            return state.SkipWithError("entry failed");
}
BENCHMARK(BM_Tcp_Small_Answer)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
