// Frame times of the map at 375x667@2: panning and zooming with 200 annotations on screen and
// a 5,000-point track overlay, each frame laid out and the whole screen drawn; and a snapshot of
// the picker's 290 x 216 picture. Targets: frames p95 under 8 ms, a snapshot under 50 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "bench/support/frame_bench.h"
#include "platform/base/approot.h"
#include "platform/graphics/image.h"
#include "platform/map/MapView.h"
#include "platform/map/tiles.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

namespace pf {
namespace {

using bench::Clock;
using bench::frame;
using bench::msSince;
using bench::report;
const CLLocationCoordinate2D kCentre{30.657, 104.066};

class TrackDelegate : public MapViewDelegate {
public:
    std::shared_ptr<MapOverlayRenderer> rendererForOverlay(
        MapView&, const std::shared_ptr<MapOverlay>& o) override {
        auto r = std::make_shared<MapPolylineRenderer>(std::static_pointer_cast<MapPolyline>(o));
        r->lineWidth = 6;
        r->strokeColor = UIColor(0.96, 0.26, 0.21, 0.8);
        return r;
    }
};

struct Scene {
    UITestDriver driver{"375x667@2"};
    std::shared_ptr<UIViewController> vc = std::make_shared<UIViewController>();
    std::shared_ptr<MapView> map = std::make_shared<MapView>(CGRect(0, 0, 375, 667));
    std::shared_ptr<TrackDelegate> delegate = std::make_shared<TrackDelegate>();

    // `parts`: 1 the annotations, 2 the track; the full scene is 3.
    explicit Scene(int parts = 3) {
        setAppRoot("/nonexistent-tidemar-bench-root");  // no tiles at hand: the drawn land
        TileStore::shared().reset();
        map->setDelegate(delegate);
        vc->view()->addSubview(map);
        driver.showRoot(vc);
        map->setRegion(regionMakeWithDistance(kCentre, 3000, 3000));
        std::mt19937 rng(11);
        // Within the screen, so all 200 have views.
        std::uniform_real_distribution<double> lat(-0.011, 0.011), lon(-0.007, 0.007);
        for (int i = 0; i < ((parts & 1) ? 200 : 0); ++i) {
            auto a = std::make_shared<MapPointAnnotation>();
            a->setCoordinate({kCentre.latitude + lat(rng), kCentre.longitude + lon(rng)});
            map->addAnnotation(a);
        }
        std::vector<CLLocationCoordinate2D> track;
        for (int i = 0; i < 5000; ++i) {
            double t = i / 5000.0;
            track.push_back({kCentre.latitude - 0.012 + 0.024 * t,
                             kCentre.longitude + 0.008 * std::sin(t * 40)});
        }
        if (parts & 2) map->addOverlay(MapPolyline::polylineWithCoordinates(track));
        driver.runUntilIdle();
    }
};

void BM_MapPanAndZoom(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    UIGraphicsImageContext ic(UIScreen::mainScreen().bounds().size, true, 2);
    std::vector<double> ms;
    int step = 0;
    double z0 = scene.map->zoomLevel();
    for (auto _ : state) {
        // A pan of a few points, and every 20 frames a pinch step in or out.
        ++step;
        double dx = 6 * std::sin(step * 0.05), dy = 4 * std::cos(step * 0.07);
        CGPoint c = scene.map->convertCoordinateToPoint(scene.map->centerCoordinate());
        scene.map->setCenterCoordinate(scene.map->convertPointToCoordinate({c.x + dx, c.y + dy}));
        if (step % 20 == 0) scene.map->setZoomLevel(z0 + 0.5 * std::sin(step * 0.01));
        ms.push_back(frame(ic));
    }
    report(state, ms, 8);
}
// Arg 3 is the measured scene; 0 to 2 show what the land, the pins and the track each cost.
BENCHMARK(BM_MapPanAndZoom)
    ->Arg(3)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(400);

void BM_MapSnapshot(benchmark::State& state) {
    Scene scene;
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = Clock::now();
        auto img = scene.map->takeSnapshotInRect({42.5, 225.5, 290, 216});
        benchmark::DoNotOptimize(img);
        ms.push_back(msSince(t0));
    }
    report(state, ms, 50);
}
BENCHMARK(BM_MapSnapshot)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
}  // namespace pf

BENCHMARK_MAIN();
