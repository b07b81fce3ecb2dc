// What the screen benchmarks share: a millisecond stopwatch, one whole-screen frame drawn into
// an offscreen surface, and the percentiles of a run's times as counters.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIWindow.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// One frame: the pending layout pass, then every window drawn into `surface`, over black when
// `blackFirst` (screens that do not cover the whole window).
inline double frame(pf::UIGraphicsImageContext& surface, bool blackFirst = false) {
    auto t0 = Clock::now();
    auto& app = pf::UIApplication::sharedApplication();
    app.prepareFrame();
    pf::CGContext& ctx = surface.context();
    ctx.saveGState();
    if (blackFirst) {
        ctx.setFillColor(pf::UIColor::blackColor());
        ctx.fillRect(pf::UIScreen::mainScreen().bounds());
    }
    app.render(ctx);
    ctx.restoreGState();
    return msSince(t0);
}

// One scroll step of `step` points (up when negative), round to the other end past either end,
// and the frame it draws.
inline double scrollFrame(pf::UIScrollView& view, pf::CGFloat step,
                          pf::UIGraphicsImageContext& surface, bool blackFirst = false) {
    const pf::CGFloat maxY = view.maxContentOffset().y;
    pf::CGFloat y = view.contentOffset().y + step;
    if (y > maxY)
        y = 0;
    else if (y < 0)
        y = maxY;
    auto t0 = Clock::now();
    view.setContentOffset({0, y});
    return msSince(t0) + frame(surface, blackFirst);
}

// The last frame as the PNG that TIDEMAR_BENCH_PNG names, for a person to check that the
// benchmark draws real rows.
inline void writeFrameIfAsked(const pf::UIGraphicsImageContext& surface) {
    if (const char* out = std::getenv("TIDEMAR_BENCH_PNG"))
        if (auto img = surface.image()) img->writePNG(out);
}

// p50, p95 and the worst of `ms` (sorted in place), with the goal they are held to when given.
inline void report(benchmark::State& state, std::vector<double>& ms, double targetMs = 0) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) {
        return ms[std::min(ms.size() - 1, static_cast<size_t>(q * double(ms.size() - 1)))];
    };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p95_ms"] = at(0.95);
    state.counters["max_ms"] = ms.back();
    if (targetMs > 0) state.counters["target_ms"] = targetMs;
}

}  // namespace bench
