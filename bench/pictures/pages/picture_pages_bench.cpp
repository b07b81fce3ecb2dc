// Drawing the tree, light, diamond, school, words and taste pictures on a 375-point phone at
// scale 2, as the friends-picture page asks for them. Goal: each under 16 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "client/core/TDXTLV.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/games/pictures/TDXPictureDrawer.h"
#include "platform/ui/UIWindow.h"

namespace {

std::shared_ptr<const TDXTLV> seededOmen() {
    auto tlv = std::make_shared<TDXTLV>();
    std::vector<uint8_t> tree(56, 0);
    tree[24] = 1;  // word 6: the grown tree
    tlv->addTagWithData(TDXOmenTag::Tree, tree);
    std::vector<uint8_t> taste(208, 0);
    for (size_t i = 0; i < 96; ++i) taste[16 + 2 * i] = static_cast<uint8_t>(i * 7);
    tlv->addTagWithData(TDXOmenTag::Taste, taste);
    return tlv;
}

void drawType(benchmark::State& state, int32_t type) {
    pf::UIScreen::selectProfile("375x667@2");
    TDXThemeConfig::sharedInstance();
    auto omen = seededOmen();
    // The first draw loads the named images; the page's later draws find them cached.
    TDXPictureDrawer::imageWithPictureType(type, omen, nullptr, {});
    for (auto _ : state) {
        auto result = TDXPictureDrawer::imageWithPictureType(type, omen, nullptr, {});
        benchmark::DoNotOptimize(result);
    }
}

void BM_Tree(benchmark::State& s) {
    drawType(s, TDXPictureType::Tree);
}
void BM_Light(benchmark::State& s) {
    drawType(s, TDXPictureType::Baiyuan);
}
void BM_School(benchmark::State& s) {
    drawType(s, TDXPictureType::Baifen);
}
void BM_Words(benchmark::State& s) {
    drawType(s, TDXPictureType::Baiyang);
}
void BM_Taste(benchmark::State& s) {
    drawType(s, TDXPictureType::Taste);
}
void BM_Diamond(benchmark::State& s) {
    drawType(s, TDXPictureType::Baiheng);
}
BENCHMARK(BM_Tree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Light)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_School)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Words)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Taste)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Diamond)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
