// Reading a shipped SVG map and showing it in a map view of a 375-point screen: what a
// drill-down pays before the new map shows.
#include <benchmark/benchmark.h>

#include <memory>

#include "client/games/pictures/map/TDXSVG.h"
#include "client/games/pictures/map/TDXVPictureMapView.h"

namespace {

void BM_ReadWorldMap(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(TDXSVG::svgWithFile("world-low")->paths.size());
}
BENCHMARK(BM_ReadWorldMap)->Unit(benchmark::kMillisecond);

void BM_MapViewLoadWorld(benchmark::State& state) {
    auto view = std::make_shared<TDXVPictureMapView>(pf::CGRect(0, 0, 375, 667));
    for (auto _ : state) {
        view->loadMapWithName("world-low");
        benchmark::DoNotOptimize(view->elementCount());
    }
}
BENCHMARK(BM_MapViewLoadWorld)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
