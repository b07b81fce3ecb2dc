#include "share/drive/drive_clock.h"

#include <time.h>

#include <atomic>
#include <mutex>

namespace {

uint64_t monoUs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000u + static_cast<uint64_t>(ts.tv_nsec) / 1000u;
}

uint64_t wallUs() {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000u + static_cast<uint64_t>(ts.tv_nsec) / 1000u;
}

// Engine time = base + (mono - mono0) * scale. Readers take a seqlock snapshot
// so the hot path never blocks.
struct Anchor {
    std::atomic<uint32_t> seq{0};
    std::atomic<uint64_t> mono0{0};
    std::atomic<uint64_t> base{0};
    std::atomic<double> scale{1.0};
    std::mutex writer;
};

Anchor& anchor() {
    static Anchor* a = [] {
        auto* n = new Anchor;
        n->mono0 = monoUs();
        n->base = wallUs();
        return n;
    }();
    return *a;
}

void snapshot(uint64_t& mono0, uint64_t& base, double& scale) {
    Anchor& a = anchor();
    for (;;) {
        uint32_t s1 = a.seq.load(std::memory_order_acquire);
        if (s1 & 1) continue;
        mono0 = a.mono0.load(std::memory_order_relaxed);
        base = a.base.load(std::memory_order_relaxed);
        scale = a.scale.load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        if (a.seq.load(std::memory_order_relaxed) == s1) return;
    }
}

uint64_t nowAt(uint64_t mono) {
    uint64_t mono0, base;
    double scale;
    snapshot(mono0, base, scale);
    uint64_t d = mono > mono0 ? mono - mono0 : 0;
    return base + static_cast<uint64_t>(static_cast<double>(d) * scale);
}

void reanchor(double scale, uint64_t add) {
    Anchor& a = anchor();
    std::lock_guard<std::mutex> g(a.writer);
    uint64_t m = monoUs();
    uint64_t now = nowAt(m) + add;
    a.seq.fetch_add(1, std::memory_order_acq_rel);
    a.mono0.store(m, std::memory_order_relaxed);
    a.base.store(now, std::memory_order_relaxed);
    a.scale.store(scale, std::memory_order_relaxed);
    a.seq.fetch_add(1, std::memory_order_release);
}

}  // namespace

uint64_t Drive_Now_Us() {
    return nowAt(monoUs());
}
uint64_t Drive_Now_Ms() {
    return Drive_Now_Us() / 1000u;
}
uint32_t Drive_Now_Sec() {
    return static_cast<uint32_t>(Drive_Now_Us() / 1000000u);
}

void Drive_Clock_Set_Scale(double factor) {
    if (!(factor >= 1e-3)) factor = 1e-3;
    reanchor(factor, 0);
}

double Drive_Clock_Scale() {
    return anchor().scale.load();
}

void Drive_Clock_Advance_Ms(uint64_t ms) {
    reanchor(Drive_Clock_Scale(), ms * 1000u);
}

uint64_t Drive_Clock_Real_Us(uint64_t ms) {
    double us = static_cast<double>(ms) * 1000.0 / Drive_Clock_Scale();
    if (us > 9.0e15) us = 9.0e15;
    return static_cast<uint64_t>(us);
}

void Drive_Sleep(uint32_t ms) {
    uint64_t us = Drive_Clock_Real_Us(ms);
    timespec ts{static_cast<time_t>(us / 1000000u), static_cast<long>((us % 1000000u) * 1000u)};
    while (nanosleep(&ts, &ts) != 0) {
    }
}
