// Names and icons as screens ask for them: a brief download of 5,000 elements read and
// stored, and local hits of the system-picture store for 10,000 icons.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/store_root.h"
#include "engine/cate/photo/photo_main.h"
#include "engine/cate/public/public_main.h"
#include "engine/grive/grive_media.h"
#include "engine/grive/grive_public.h"
#include "engine/main/engine_code.h"

namespace {

constexpr uint32_t kBriefs = 5000;
constexpr uint32_t kIcons = 10000;

// A server answer of `n` general briefs: the code, then 64 bytes with the name 12 bytes in.
CDriveTLV Brief_Answer(uint32_t n) {
    CDriveTLV answer;
    for (uint32_t i = 0; i < n; ++i) {
        CTDCode code;
        code.SetCode(i % 4096);
        code.SetNumber(i / 4096 + 1);
        code.SetServer(640);
        uint64_t v = code.GetData();
        unsigned char e[72] = {};
        std::memcpy(e, &v, 8);
        std::string name = "渔友" + std::to_string(i);
        std::memcpy(e + 20, name.data(), name.size());
        answer.AddTLV(_Tag_Data, e, sizeof e);
    }
    return answer;
}

void BM_Brief_Download(benchmark::State& state) {
    Bench_Store_Root root;
    GTDPublic pub(nullptr);
    CDriveTLV answer = Brief_Answer(kBriefs);
    for (auto _ : state) {
        CDriveTLV out;
        benchmark::DoNotOptimize(Public_Read_Briefs(answer, &pub, out, 1773072000));
    }
    state.SetItemsProcessed(state.iterations() * kBriefs);
}
BENCHMARK(BM_Brief_Download)->Unit(benchmark::kMillisecond);

uint64_t Icon_Code(uint32_t i) {
    CTDPhotoCode c;
    c.SetCode(i % 4096);
    c.SetIndex(1);
    c.SetSub(i / 4096);
    c.SetServer(640);
    c.SetType(30);
    return c.GetData();
}

// What a local 0x90A read does for an icon: the thumbnail slot, its head dropped, into the
// answer.
void BM_Icon_Local_Hit(benchmark::State& state) {
    Bench_Store_Root root;
    GTDPhoto photos(nullptr);
    std::vector<unsigned char> icon(kPhoto_Head + 2048, 0x5A);
    for (uint32_t i = 0; i < kIcons; ++i)
        photos.Set_Photo(Icon_Code(i), 0, icon.data(), static_cast<int32_t>(icon.size()));
    photos.Checkpoint();
    uint32_t i = 0;
    for (auto _ : state) {
        CDriveTLV answer;
        photos.Get_Photo(Icon_Code(i), 0, [&](const Cecord_Photo*, const void* b, uint32_t len) {
            if (len > kPhoto_Head)
                answer.AddTLV(_Tag_Thumb, static_cast<const unsigned char*>(b) + kPhoto_Head,
                              len - kPhoto_Head);
        });
        benchmark::DoNotOptimize(answer.GetLen());
        i = (i + 1) % kIcons;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Icon_Local_Hit)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
