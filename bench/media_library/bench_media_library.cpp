// The library grid over 2,000 pictures on a 375x667@2 screen: opening it (records listed,
// the grid built and its first frame drawn, thumbnails still to come), scrolling it frame by
// frame while the thumbnails decode off the main queue between frames, and the first
// full-screen picture the preview asks for.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXEnginePort.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/media/library/TDXPhotoPickerManager.h"
#include "client/media/library/TDXVCPhotoDetail.h"
#include "client/shell/TDXNavigationController.h"
#include "platform/base/approot.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/UIWindow.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPictures = 2000;

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double frame(pf::UIGraphicsImageContext& ic) {
    auto t0 = Clock::now();
    auto& app = pf::UIApplication::sharedApplication();
    app.prepareFrame();
    pf::CGContext& ctx = ic.context();
    ctx.saveGState();
    app.render(ctx);
    ctx.restoreGState();
    return msSince(t0);
}

void report(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, size_t(q * (ms.size() - 1)))]; };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p95_ms"] = at(0.95);
    state.counters["max_ms"] = ms.back();
}

// A library of 2,000 camera-sized JPEG pictures, written once.
struct World {
    std::string root;
    std::shared_ptr<pf::PHPhotoLibrary> library;
    World() {
        root = (std::filesystem::temp_directory_path() / "tdx_bench_media_library").string();
        const std::string pictures = root + "/Pictures";
        std::filesystem::create_directories(pictures);
        pf::setAppRoot(root);
        TDXClientEnv::reset();
        TDXBundle::reset();
        TDXThemeConfig::sharedInstance().initStatic();
        for (int i = 0; i < kPictures; ++i) {
            const std::string path = pictures + "/p" + std::to_string(100000 + i) + ".jpg";
            if (std::filesystem::exists(path)) continue;
            pf::UIGraphicsImageContext ctx(pf::CGSize{1024, 768}, true, 1);
            auto& c = ctx.context();
            for (int band = 0; band < 6; ++band) {
                c.setFillColor(pf::UIColor((i % 17) / 17.0, band / 6.0, 1 - (i % 5) / 5.0));
                c.fillRect(pf::CGRect(0, band * 128, 1024, 128));
            }
            auto bytes = ctx.image()->jpegData(0.85);
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
        library = std::make_shared<pf::PHPhotoLibrary>(pictures, root + "/Saved");
        library->setAuthorizationStatus(pf::PHAuthorizationStatus::Authorized);
        TDXPhotoPickerManager::shareManager().setPhotoLibrary(library);
    }
    ~World() {
        TDXPhotoPickerManager::shareManager().setPhotoLibrary(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

World& world() {
    static World w;
    return w;
}

// Shows the grid in a key window without running the queues: the thumbnails it asks for are
// work for later, as they are on the phone.
std::shared_ptr<TDXVCPhotoDetail> open(pf::UITestDriver&) {
    static std::shared_ptr<pf::UIWindow> window;
    auto grid = std::make_shared<TDXVCPhotoDetail>();
    grid->imagePath = world().root + "/select";
    auto nav = std::make_shared<TDXNavigationController>(grid);
    window = std::make_shared<pf::UIWindow>();
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    return grid;
}

void BM_LibraryGridOpen2000(benchmark::State& state) {
    world();
    pf::UITestDriver driver("375x667@2");
    pf::UIGraphicsImageContext ic(pf::UIScreen::mainScreen().bounds().size, true, 2);
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = Clock::now();
        auto grid = open(driver);
        const double t = msSince(t0) + frame(ic);
        if (grid->models().size() != size_t(kPictures))
            state.SkipWithError("not every picture was listed");
        ms.push_back(t);
        state.SetIterationTime(t / 1000);
        state.PauseTiming();
        driver.runUntilIdle();  // the thumbnails the first frame asked for, decoded off-screen
        grid->cleanSelf();
        state.ResumeTiming();
    }
    report(state, ms);
}
BENCHMARK(BM_LibraryGridOpen2000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// What opening costs before the grid: the library's own listing of its albums.
void BM_LibraryListAlbums2000(benchmark::State& state) {
    world();
    for (auto _ : state) benchmark::DoNotOptimize(world().library->albums());
}
BENCHMARK(BM_LibraryListAlbums2000)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_LibraryGridScroll(benchmark::State& state) {
    world();
    pf::UITestDriver driver("375x667@2");
    auto grid = open(driver);
    pf::UIGraphicsImageContext ic(pf::UIScreen::mainScreen().bounds().size, true, 2);
    auto* cv = grid->collectionView();
    frame(ic);
    driver.runUntilIdle();
    const double step = 20;
    std::vector<double> ms;
    for (auto _ : state) {
        double y = cv->contentOffset().y - step;
        if (y < 0) y = cv->contentSize().height - cv->bounds().size.height;
        auto t0 = Clock::now();
        cv->setContentOffset({0, y});
        const double t = msSince(t0) + frame(ic);
        ms.push_back(t);
        state.SetIterationTime(t / 1000);
        // Thumbnails of rows that came into view decode off the main queue, between frames.
        state.PauseTiming();
        driver.runUntilIdle();
        state.ResumeTiming();
    }
    report(state, ms);
    if (const char* out = std::getenv("TIDEMAR_BENCH_PNG"))
        if (auto img = ic.image()) img->writePNG(out);
    grid->cleanSelf();
}
BENCHMARK(BM_LibraryGridScroll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1000);

void BM_LibraryFirstFullScreenPicture(benchmark::State& state) {
    world();
    pf::UITestDriver driver("375x667@2");
    std::vector<std::shared_ptr<TDXPhotoModel>> records;
    auto& manager = TDXPhotoPickerManager::shareManager();
    manager.getDefalutAlbum(false, [&](std::shared_ptr<TDXAlbumModel> album) {
        manager.getAssetsFromResult(album->result, false, [&](auto list) { records = list; });
    });
    if (records.empty()) {
        state.SkipWithError("no pictures");
        return;
    }
    std::vector<double> ms;
    size_t next = 0;
    for (auto _ : state) {
        std::shared_ptr<pf::UIImage> got;
        auto t0 = Clock::now();
        manager.getPhotoWithAsset(records[next++ % records.size()]->asset,
                                  [&](std::shared_ptr<pf::UIImage> image, bool) { got = image; });
        while (!got) driver.runUntilIdle();
        const double t = msSince(t0);
        ms.push_back(t);
        state.SetIterationTime(t / 1000);
    }
    report(state, ms);
}
BENCHMARK(BM_LibraryFirstFullScreenPicture)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
