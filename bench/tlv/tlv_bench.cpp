// TLV build and parse against memcpy of the same bytes: a 10-element command
// and an answer of 10,000 tag-651 records; building grows linearly.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "share/drive/drive_tlv.h"

namespace {

constexpr int kRecords = 10000;
constexpr uint32_t kRecordSize = 64;

void buildCommand(CDriveTLV& t) {
    t.AddLargeInt(17, 0x123456789ABCull);
    t.AddInt(669, 20);
    t.AddInt(670, 1);
    t.AddString(3, "com.tidemar.client");
    t.AddShort(700, 7);
    t.AddChar(701, 1);
    t.AddLargeInt(290, 42);
    t.AddString(35072, "一条消息的正文");
    t.AddInt(292, 3);
    t.AddLargeInt(656, 99);
}

uint64_t parseCommand(CDriveTLV& t) {
    uint64_t s = t.SeekLargeInt(17) + t.SeekInt(669) + t.SeekInt(670) + t.SeekShort(700) +
                 t.SeekChar(701) + t.SeekLargeInt(290) + t.SeekInt(292) + t.SeekLargeInt(656);
    s += std::strlen(t.SeekString(3)) + std::strlen(t.SeekString(35072));
    return s;
}

std::vector<unsigned char> record(int i) {
    std::vector<unsigned char> r(kRecordSize, static_cast<unsigned char>(i));
    std::memcpy(r.data(), &i, sizeof i);
    return r;
}

void BM_CommandBuildParse(benchmark::State& state) {
    CDriveTLV t;
    t.Reserve(256);
    for (auto _ : state) {
        t.Clear();
        buildCommand(t);
        benchmark::DoNotOptimize(parseCommand(t));
    }
    state.SetBytesProcessed(state.iterations() * t.GetLen());
}
BENCHMARK(BM_CommandBuildParse);

void BM_CommandMemcpy(benchmark::State& state) {
    CDriveTLV t;
    buildCommand(t);
    std::vector<unsigned char> dst(t.GetLen());
    for (auto _ : state) {
        std::memcpy(dst.data(), t.GetBuf(), t.GetLen());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * t.GetLen());
}
BENCHMARK(BM_CommandMemcpy);

void BM_AnswerBuild(benchmark::State& state) {
    std::vector<std::vector<unsigned char>> recs;
    for (int i = 0; i < kRecords; ++i) recs.push_back(record(i));
    uint32_t len = 0;
    for (auto _ : state) {
        CDriveTLV t;
        t.Reserve(static_cast<uint32_t>(kRecords * CDriveTLV::Get_TLV_Size(kRecordSize)));
        for (const auto& r : recs) t.AddTLV(651, r.data(), kRecordSize);
        len = t.GetLen();
        benchmark::DoNotOptimize(t.GetBuf());
    }
    state.SetBytesProcessed(state.iterations() * len);
}
BENCHMARK(BM_AnswerBuild);

void BM_AnswerParse(benchmark::State& state) {
    CDriveTLV t;
    for (int i = 0; i < kRecords; ++i) {
        auto r = record(i);
        t.AddTLV(651, r.data(), kRecordSize);
    }
    for (auto _ : state) {
        uint64_t sum = 0;
        for (int ok = t.SeekTLV(651); ok; ok = t.NextTLV()) {
            uint32_t n;
            const unsigned char* v = t.GetData(&n);
            uint64_t w;
            std::memcpy(&w, v, 8);
            sum += w + n;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * t.GetLen());
}
BENCHMARK(BM_AnswerParse);

void BM_AnswerMemcpy(benchmark::State& state) {
    CDriveTLV t;
    for (int i = 0; i < kRecords; ++i) {
        auto r = record(i);
        t.AddTLV(651, r.data(), kRecordSize);
    }
    std::vector<unsigned char> dst(t.GetLen());
    for (auto _ : state) {
        std::memcpy(dst.data(), t.GetBuf(), t.GetLen());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * t.GetLen());
}
BENCHMARK(BM_AnswerMemcpy);

// Without reserving: the cost per record stays flat as the list grows.
void BM_GrowWithoutReserve(benchmark::State& state) {
    auto r = record(1);
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        CDriveTLV t;
        for (int i = 0; i < n; ++i) t.AddTLV(651, r.data(), kRecordSize);
        benchmark::DoNotOptimize(t.GetBuf());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_GrowWithoutReserve)->Arg(1000)->Arg(10000)->Arg(100000);

// Collects the runs and prints each figure beside its baseline.
class Summary : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs) {
            ns_[r.benchmark_name()] = r.GetAdjustedRealTime();
            if (r.counters.count("items_per_second"))
                perItem_[r.benchmark_name()] = 1e9 / r.counters.at("items_per_second");
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-34s %12s %12s %8s\n", "case", "ns/op", "memcpy ns", "ratio");
        row("command (10 elements) build+parse", "BM_CommandBuildParse", "BM_CommandMemcpy");
        row("answer (10,000 x 651) build", "BM_AnswerBuild", "BM_AnswerMemcpy");
        row("answer (10,000 x 651) parse", "BM_AnswerParse", "BM_AnswerMemcpy");
        std::printf("\n%-34s %12s\n", "growth without reserve", "ns/record");
        for (const char* n : {"1000", "10000", "100000"}) {
            std::string k = std::string("BM_GrowWithoutReserve/") + n;
            std::printf("%-34s %12.2f\n", k.c_str(), perItem_[k]);
        }
    }

private:
    void row(const char* label, const std::string& a, const std::string& b) {
        std::printf("%-34s %12.1f %12.1f %7.1fx\n", label, ns_[a], ns_[b],
                    ns_[b] > 0 ? ns_[a] / ns_[b] : 0.0);
    }
    std::map<std::string, double> ns_, perItem_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    benchmark::Shutdown();
    return 0;
}
