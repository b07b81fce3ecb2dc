// Drawing the China road, road diagram, continents and bridge pictures on a 375-point screen
// at scale 2, as the picture page asks for them.
#include <benchmark/benchmark.h>

#include "client/foundation/TDXBundle.h"
#include "client/games/pictures/TDXPictureDrawer.h"
#include "platform/graphics/image.h"
#include "platform/ui/UIWindow.h"

namespace {

void onPhone() {
    pf::UIScreen::selectProfile("375x667@2");
    pf::UIImage::setResourceFolders({TDXBundle::mainBundlePath()});
}

void drawType(benchmark::State& state, int32_t type) {
    onPhone();
    for (auto _ : state) {
        auto result = TDXPictureDrawer::imageWithPictureType(type, nullptr, nullptr, {});
        benchmark::DoNotOptimize(result.image(TDXPictureResult::kMain));
    }
}

void BM_PictureChinaRoad(benchmark::State& state) {
    drawType(state, TDXPictureType::BailuChina);
}
BENCHMARK(BM_PictureChinaRoad)->Unit(benchmark::kMillisecond);

void BM_PictureContinents(benchmark::State& state) {
    drawType(state, TDXPictureType::Baigao);
}
BENCHMARK(BM_PictureContinents)->Unit(benchmark::kMillisecond);

void BM_PictureBridge(benchmark::State& state) {
    drawType(state, TDXPictureType::Baiqiao);
}
BENCHMARK(BM_PictureBridge)->Unit(benchmark::kMillisecond);

void BM_PictureRoadDiagram(benchmark::State& state) {
    onPhone();
    TDXPictureDrawer drawer(0, nullptr, nullptr, {});
    for (auto _ : state) benchmark::DoNotOptimize(drawer.drawRoadDiagram());
}
BENCHMARK(BM_PictureRoadDiagram)->Unit(benchmark::kMillisecond);

}  // namespace
