// Frame times of the view layer against the 16.7 ms budget of a 60 Hz display:
// laying out and drawing a 200-view screen, and scrolling a 1,000-row table of
// variable-height text. Each frame lays out and redraws the whole 375x667@2 screen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <vector>

#include "bench/ui/sample_screen.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/UIWindow.h"

namespace pf {
namespace {

using Clock = std::chrono::steady_clock;

void report(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, size_t(q * (ms.size() - 1)))]; };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p95_ms"] = at(0.95);
    state.counters["max_ms"] = ms.back();
    state.counters["budget_ms"] = 16.7;
}

// One frame: the layout pass, then the whole screen drawn into a 2x surface.
double frame(UIGraphicsImageContext& ic) {
    auto t0 = Clock::now();
    auto& app = UIApplication::sharedApplication();
    app.prepareFrame();
    CGContext& ctx = ic.context();
    ctx.saveGState();
    ctx.setFillColor(UIColor::blackColor());
    ctx.fillRect(UIScreen::mainScreen().bounds());
    app.render(ctx);
    ctx.restoreGState();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

void markAllForLayout(UIView& v) {
    v.setNeedsLayout();
    for (auto& s : v.subviews()) markAllForLayout(*s);
}

void BM_Screen200Views(benchmark::State& state) {
    UITestDriver driver("375x667@2");
    auto page = sample::makeCardPage();
    auto window = driver.showRoot(page);
    size_t views = 0;
    std::function<void(UIView&)> count = [&](UIView& v) {
        ++views;
        for (auto& s : v.subviews()) count(*s);
    };
    count(*page->view());
    UIGraphicsImageContext ic(UIScreen::mainScreen().bounds().size, true, 2);
    frame(ic);
    std::vector<double> ms;
    for (auto _ : state) {
        markAllForLayout(*window);
        window->invalidateAll();
        double t = frame(ic);
        ms.push_back(t);
        state.SetIterationTime(t / 1000);
    }
    state.counters["views"] = double(views);
    report(state, ms);
}
BENCHMARK(BM_Screen200Views)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_TableScroll1000Rows(benchmark::State& state) {
    UITestDriver driver("375x667@2");
    auto root = std::make_shared<UIViewController>();
    auto rows = std::make_shared<sample::TextRows>();
    rows->measure(375);
    auto table = std::make_shared<UITableView>(CGRect(0, 0, 375, 667));
    table->dataSource = rows;
    table->setDelegate(rows);
    root->view()->addSubview(table);
    driver.showRoot(root);
    table->reloadData();
    UIGraphicsImageContext ic(UIScreen::mainScreen().bounds().size, true, 2);
    frame(ic);
    // About 1,200 points a second at 60 frames a second, wrapping at the end.
    const CGFloat step = 20;
    CGFloat maxY = table->maxContentOffset().y;
    std::vector<double> ms;
    for (auto _ : state) {
        CGFloat y = table->contentOffset().y + step;
        if (y > maxY) y = 0;
        auto t0 = Clock::now();
        table->setContentOffset({0, y});
        double t = std::chrono::duration<double, std::milli>(Clock::now() - t0).count() + frame(ic);
        ms.push_back(t);
        state.SetIterationTime(t / 1000);
    }
    state.counters["rows"] = 1000;
    report(state, ms);
    // What the last frame showed, for a person to check the benchmark draws real rows.
    if (const char* out = std::getenv("TIDEMAR_BENCH_PNG"))
        if (auto img = ic.image()) img->writePNG(out);
}
BENCHMARK(BM_TableScroll1000Rows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2000);

}  // namespace
}  // namespace pf

BENCHMARK_MAIN();
