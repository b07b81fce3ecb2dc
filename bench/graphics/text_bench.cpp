// Text measuring and drawing costs: what a table of text cells pays per row.
#include <benchmark/benchmark.h>

#include "platform/graphics/attributed_string.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image.h"
#include "platform/graphics/typesetter.h"

namespace {

const char* kCell =
    "今天在东湖钓到三条鲈鱼，最大的一条有两斤重 🎣 Great day on the lake, see the photos!";

void BM_MeasureCellText(benchmark::State& state) {
    pf::UIFont font = pf::UIFont::systemFontOfSize(15);
    for (auto _ : state) benchmark::DoNotOptimize(pf::sizeWithFont(kCell, font, 300));
}
BENCHMARK(BM_MeasureCellText);

// A new text every time: what the first measuring of a row costs.
void BM_MeasureCellTextFirstTime(benchmark::State& state) {
    pf::UIFont font = pf::UIFont::systemFontOfSize(15);
    long n = 0;
    for (auto _ : state) {
        std::string text = std::string(kCell) + std::to_string(n++);
        benchmark::DoNotOptimize(pf::sizeWithFont(text, font, 300));
    }
}
BENCHMARK(BM_MeasureCellTextFirstTime);

void BM_LayoutAndDrawCellText(benchmark::State& state) {
    pf::TextAttributes a;
    a.font = pf::UIFont::systemFontOfSize(15);
    pf::NSAttributedString s(kCell, a);
    pf::UIGraphicsImageContext ic({320, 80}, true, 2);
    pf::TextLayoutOptions options;
    options.width = 300;
    for (auto _ : state) {
        pf::TextLayout layout(s, options);
        layout.draw(ic.context(), {10, 10});
    }
}
BENCHMARK(BM_LayoutAndDrawCellText);

void BM_TypesetLines(benchmark::State& state) {
    pf::TextAttributes a;
    a.font = pf::UIFont::systemFontOfSize(15);
    pf::NSAttributedString s(std::string(kCell) + kCell + kCell, a);
    for (auto _ : state) {
        pf::CTTypesetter ts(s);
        size_t start = 0;
        while (start < s.length()) {
            size_t n = ts.suggestLineBreak(start, 300);
            benchmark::DoNotOptimize(ts.createLine({start, n}).width());
            start += n;
        }
    }
}
BENCHMARK(BM_TypesetLines);

}  // namespace

BENCHMARK_MAIN();
