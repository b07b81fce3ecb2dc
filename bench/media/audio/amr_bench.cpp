// AMR-NB both ways over a minute of speech-like sound (a voice message at its longest). The
// "realtime" counter is seconds of sound per second of work: 100 means a minute in 0.6 s.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <span>
#include <vector>

#include "platform/media/audio/amr.h"

namespace {

constexpr double kSeconds = 60;

// Syllables of a voice gliding between 100 and 220 Hz with its harmonics, some hiss for the
// consonants, and short pauses between words.
std::vector<int16_t> speechLike() {
    const size_t n = size_t(kSeconds * pf::kAmrSampleRate);
    std::vector<int16_t> out(n);
    std::mt19937 noise(7);
    std::normal_distribution<double> hiss(0, 0.05);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / pf::kAmrSampleRate;
        const double pitch = 160 + 60 * std::sin(2 * std::numbers::pi * 0.7 * t);
        phase += 2 * std::numbers::pi * pitch / pf::kAmrSampleRate;
        double voice = 0;
        for (int h = 1; h <= 8; ++h) voice += std::sin(h * phase) / h;
        const double syllable = std::max(0.0, std::sin(2 * std::numbers::pi * 4 * t));
        const bool pause = std::fmod(t, 3.0) > 2.6;
        const double v = pause ? hiss(noise) * 0.1 : 0.25 * voice * syllable + hiss(noise);
        out[i] = int16_t(std::clamp(v, -1.0, 1.0) * 32767);
    }
    return out;
}

const std::vector<int16_t>& sound() {
    static const std::vector<int16_t> s = speechLike();
    return s;
}

void BM_AmrEncodeMinute(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        std::string file = pf::encodeAmr(sound());
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["realtime"] =
        benchmark::Counter(kSeconds * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_AmrEncodeMinute)->Unit(benchmark::kMillisecond);

void BM_AmrDecodeMinute(benchmark::State& state) {
    const std::string file = pf::encodeAmr(sound());
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(file.data()),
                                         file.size());
    std::vector<int16_t> pcm;
    for (auto _ : state) {
        pcm.clear();
        if (!pf::decodeAmr(bytes, pcm, nullptr)) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(pcm.data());
    }
    state.counters["realtime"] =
        benchmark::Counter(kSeconds * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AmrDecodeMinute)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
