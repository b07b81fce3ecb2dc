// Measuring and drawing display texts of mixed CJK, emoji and element names at 300 pt, the hot
// path of every list. Reports the time per text (items = texts).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "client/core/TDXRichTextLayout.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image.h"

namespace {

constexpr int kTexts = 1000;
constexpr double kWidth = 300;

std::vector<TDXText> makeTexts() {
    static const char* pieces[] = {"今天在鱼塘钓到一条大鱼😀", "明天一起去码头吧🎣🐟",
                                   "渔获满满，收网回家",      "fish pond 第三期活动开始了",
                                   "🌊海浪很大注意安全⚓",      "谢谢老板的鱼苗🙏"};
    std::vector<TDXText> texts;
    for (int i = 0; i < kTexts; ++i) {
        auto t = TDXDataText::init();
        t->addCode(1000 + static_cast<uint64_t>(i % 50), "渔友" + std::to_string(i % 50));
        t->addText("：");
        for (int k = 0; k <= i % 4; ++k) t->addText(pieces[(i + k) % 6]);
        t->numberOfline = 0;
        texts.push_back(t);
    }
    return texts;
}

void BM_MeasureDisplayText(benchmark::State& state) {
    auto texts = makeTexts();
    for (auto _ : state) {
        for (auto& t : texts) {
            t->cleanPullTag();
            TDXRichTextLayout::sizeOfTDXDataText(*t, kWidth);
        }
        benchmark::DoNotOptimize(texts.back()->heightUsed);
    }
    state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_MeasureDisplayText)->Unit(benchmark::kMillisecond);

void BM_DrawMeasuredDisplayText(benchmark::State& state) {
    auto texts = makeTexts();
    for (auto& t : texts) TDXRichTextLayout::sizeOfTDXDataText(*t, kWidth);
    pf::UIGraphicsImageContext canvas({kWidth, 200}, false, 2);
    TDXRichTextStyle style;
    style.widthSupport = kWidth;
    style.heightSupport = 200;
    for (auto _ : state) {
        for (auto& t : texts)
            TDXRichTextLayout::drawText(*t, canvas.context(), style, {0, 0, kWidth, 200});
    }
    state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_DrawMeasuredDisplayText)->Unit(benchmark::kMillisecond);

// A list row's whole cost: measure for the height, then draw.
void BM_MeasureAndDrawDisplayText(benchmark::State& state) {
    auto texts = makeTexts();
    pf::UIGraphicsImageContext canvas({kWidth, 200}, false, 2);
    TDXRichTextStyle style;
    style.widthSupport = kWidth;
    style.heightSupport = 200;
    for (auto _ : state) {
        for (auto& t : texts) {
            t->cleanPullTag();
            TDXRichTextLayout::sizeOfTDXDataText(*t, kWidth);
            TDXRichTextLayout::drawText(*t, canvas.context(), style, {0, 0, kWidth, 200});
        }
    }
    state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_MeasureAndDrawDisplayText)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
