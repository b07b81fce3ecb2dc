// A basket of 1,000 fish through the engine against the loopback peer: the list from the
// server (one page of 1,000 stored) and from the device, harvesting one fish, and the
// settlement figures from the server and from the device. Each is one command to its answer;
// a small answer over TCP shows what the loopback road itself costs.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "bench/support/engine_bench.h"
#include "engine/cate/weel/weel_main.h"
#include "tests/peer/peer_weel.h"

namespace {

constexpr uint32_t kBasket = 1000;
// Fish the peer keeps beyond the basket so that every harvest finds one.
constexpr uint32_t kSpare = 5000;

class World {
public:
    World() : eng_("tidemar-bench-weel", [] { Weel_Install(); }, {16}) {
        weel_ = std::make_unique<CPeerWeel>(eng_.peer());
        velto = eng_.accounts().Add_Account("velto2026", "tide2026");
        std::vector<std::array<uint8_t, 96>> fish;
        for (uint32_t i = 0; i < kBasket + kSpare; ++i)
            fish.push_back(CPeerWeel::Fish(i + 1, 1000 + i));
        weel_->Seed_Basket(velto, fish);
        weel_->Seed_Wallet(velto, 100000, "147258", "6222020000000001");
        ok = eng_.login("velto2026", "tide2026");
    }
    ~World() { eng_.shut(); }

    // One command to its final answer; how many fish records the answer held.
    uint32_t Call(uint32_t cmd, uint64_t user, const CDriveTLV* t, uint32_t* fish = nullptr) {
        std::vector<unsigned char> body;
        uint32_t status = eng_.call(cmd, user, t, &body);
        if (fish)
            *fish = CDriveTLV(body.data(), static_cast<int>(body.size())).CountTag(kTagWeel_Record);
        return status;
    }

    uint64_t velto = 0;
    bool ok = false;

private:
    bench::PeerEngine eng_;
    std::unique_ptr<CPeerWeel> weel_;
};

// The engine stops when the run ends, before the transport's own state goes.
World& The_World() {
    static World w;
    return w;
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
