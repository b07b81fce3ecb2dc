// User store: cold and warm open, friend lookup by code, and a ranking download that
// replaces the previous one.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/store_root.h"
#include "engine/grive/grive_public.h"
#include "engine/grive/grive_user.h"
#include "share/drive/drive_file.h"

namespace {

using Root = Bench_Store_Root;

// One batch: the friends cell syncs every commit.
void Fill(GTDUser& u) {
    GTDBase::Batch batch(&u);
    uint8_t f[64] = {};
    for (uint64_t c = 1; c <= 1000; ++c) {
        std::memcpy(f, &c, 8);
        uint32_t sort = static_cast<uint32_t>(c * 7919 % 1000);
        std::memcpy(f + 16, &sort, 4);
        u.Insert_Friend(c, f, 0, 1);
    }
}

void BM_Open_Cold(benchmark::State& state) {
    Root root;
    uint64_t code = 1;
    for (auto _ : state) {
        std::unique_ptr<GTDUser> u(GTDUser_Open(nullptr, code++));
        benchmark::DoNotOptimize(u.get());
    }
}
BENCHMARK(BM_Open_Cold)->Unit(benchmark::kMillisecond);

void BM_Open_Warm(benchmark::State& state) {
    Root root;
    {
        std::unique_ptr<GTDUser> u(GTDUser_Open(nullptr, 1));
        Fill(*u);
    }
    for (auto _ : state) {
        std::unique_ptr<GTDUser> u(GTDUser_Open(nullptr, 1));
        benchmark::DoNotOptimize(u->Get_Friend(500));
    }
}
BENCHMARK(BM_Open_Warm)->Unit(benchmark::kMillisecond);

void BM_Friend_Lookup(benchmark::State& state) {
    Root root;
    std::unique_ptr<GTDUser> u(GTDUser_Open(nullptr, 1));
    Fill(*u);
    uint64_t c = 0;
    for (auto _ : state) {
        c = c % 1000 + 1;
        benchmark::DoNotOptimize(u->Get_Friend(c));
    }
}
BENCHMARK(BM_Friend_Lookup)->Unit(benchmark::kMicrosecond);

void BM_Ranking_Replace(benchmark::State& state) {
    Root root;
    std::unique_ptr<GTDUser> u(GTDUser_Open(nullptr, 1));
    const uint64_t t0 = 1773072000;
    uint8_t body[64] = {};
    auto download = [&] {
        // 200 rankings of five elements each.
        for (uint32_t i = 0; i < 1000; ++i) {
            Cecord_FiveRank r{};
            r.nTime = t0 + (i / 5) * 60;
            u->Insert_FiveRank(&r, body, sizeof body, i % 5);
        }
    };
    download();
    for (auto _ : state) download();
    state.counters["records"] = static_cast<double>(u->m_pFiveRank->Get_Count());
}
BENCHMARK(BM_Ranking_Replace)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
BENCHMARK_MAIN();
