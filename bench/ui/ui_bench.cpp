// Frame times of the view layer against the 16.7 ms budget of a 60 Hz display:
// laying out and drawing a 200-view screen, and scrolling a 1,000-row table of
// variable-height text. Each frame lays out and redraws the whole 375x667@2 screen.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "bench/support/frame_bench.h"
#include "bench/ui/sample_screen.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/UIWindow.h"

namespace pf {
namespace {

constexpr double kBudgetMs = 16.7;  // a 60 Hz display
constexpr bool kOverBlack = true;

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
    bench::frame(ic, kOverBlack);
    std::vector<double> ms;
    for (auto _ : state) {
        markAllForLayout(*window);
        window->invalidateAll();
        double t = bench::frame(ic, kOverBlack);
        ms.push_back(t);
        state.SetIterationTime(t / 1000);
    }
    state.counters["views"] = double(views);
    bench::report(state, ms, kBudgetMs);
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
    bench::frame(ic, kOverBlack);
    // About 1,200 points a second at 60 frames a second, wrapping at the end.
    const CGFloat step = 20;
    std::vector<double> ms;
    for (auto _ : state) {
        double t = bench::scrollFrame(*table, step, ic, kOverBlack);
        ms.push_back(t);
        state.SetIterationTime(t / 1000);
    }
    state.counters["rows"] = 1000;
    bench::report(state, ms, kBudgetMs);
    bench::writeFrameIfAsked(ic);
}
BENCHMARK(BM_TableScroll1000Rows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2000);

}  // namespace
}  // namespace pf

BENCHMARK_MAIN();
