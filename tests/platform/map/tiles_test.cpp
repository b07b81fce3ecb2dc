#include "platform/map/tiles.h"

#include <gtest/gtest.h>

#include <atomic>

#include "platform/base/files.h"
#include "platform/dispatch/run_loop.h"
#include "platform/graphics/image.h"
#include "tests/platform/map/map_fixture.h"
#include "tests/support/loopback_http_server.h"

using namespace pf;
using maptest::MapFixture;

namespace {

std::string pngOf(UIColor c, int side) {
    auto img = UIImage::imageWithColor(c, {double(side), double(side)}, 1);
    auto bytes = img->pngData();
    return std::string(bytes.begin(), bytes.end());
}

bool isGreen(const UIColor& c) {
    return c.green > 0.8 && c.red < 0.2 && c.blue < 0.2;
}

// The tile under the centre of the map at its zoom.
TileKey centreTile(const MapView& map) {
    int z = int(std::lround(map.zoomLevel()));
    MapPoint p = mapPointForCoordinate(map.centerCoordinate());
    double size = kMapWorldSize / std::exp2(z);
    return {z, int(p.x / size), int(p.y / size)};
}

std::string tileName(TileKey k) {
    return std::to_string(k.z) + "/" + std::to_string(k.x) + "/" + std::to_string(k.y) + ".png";
}

}  // namespace

class TileTest : public MapFixture {
protected:
    std::vector<std::string> asked;
    std::vector<std::function<void(HttpResponse)>> pending;
    void fakeServer() {
        TileStore::shared().setFetcher([this](const std::string& url, auto done) {
            asked.push_back(url);
            pending.push_back(done);
        });
    }
    void answer(size_t i, int status, std::string body) {
        HttpResponse r;
        r.status = status;
        r.body = std::move(body);
        pending.at(i)(r);
        driver.runUntilIdle();
    }
};

TEST_F(TileTest, NothingIsFetchedWithoutATileServer) {
    fakeServer();
    driver.colorAt({10, 10});
    driver.drag({200, 300}, {20, 40});
    map->setZoomLevel(16);
    driver.colorAt({10, 10});
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(TileStore::shared().fetchesStarted(), 0u);
    // With neither a server nor offline tiles the map draws its own land.
    UIColor land = driver.colorAt({100, 100});
    EXPECT_NEAR(land.red, 0xf2 / 255.0, 0.01);
}

TEST_F(TileTest, AFetchedTileIsDrawnAndKeptOnDisk) {
    fakeServer();
    TileStore::shared().setURLTemplate("http://tiles.test/{z}/{x}/{y}.png");
    TileKey key = centreTile(*map);
    driver.colorAt({187, 333});
    std::string want = "http://tiles.test/" + tileName(key);
    auto at = std::find(asked.begin(), asked.end(), want);
    ASSERT_NE(at, asked.end());
    size_t n = asked.size();
    driver.colorAt({187, 333});
    EXPECT_EQ(asked.size(), n) << "a tile under way is not asked for again";

    answer(size_t(at - asked.begin()), 200, pngOf({0, 1, 0, 1}, 256));
    EXPECT_TRUE(isGreen(driver.colorAt({187, 333})));
    EXPECT_TRUE(fileExists(TileStore::cacheFolder() + "/" + tileName(key)));

    // A later run finds it on disk with no server at all.
    TileStore::shared().reset();
    EXPECT_TRUE(TileStore::shared().tileIfPresent(key));
    EXPECT_EQ(TileStore::shared().fetchesStarted(), 0u);
}

TEST_F(TileTest, BadOrHugeTilesAreErrorsNotCrashes) {
    struct Case {
        const char* what;
        int status;
        std::string body;
    };
    const Case cases[] = {
        {"not an image", 200, "<html>no tile here</html>"},
        {"too many pixels", 200, pngOf({0, 1, 0, 1}, 2048)},
        {"too many bytes", 200, std::string(TileStore::kMaxTileBytes + 1, 'x')},
        {"empty", 200, ""},
        {"server error", 404, pngOf({0, 1, 0, 1}, 256)},
    };
    fakeServer();
    TileStore::shared().setURLTemplate("http://tiles.test/{z}/{x}/{y}");
    int x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        asked.clear();
        pending.clear();
        TileKey key{15, ++x, 7};
        EXPECT_FALSE(TileStore::shared().tile(key));
        ASSERT_EQ(pending.size(), 1u);
        answer(0, c.status, c.body);
        EXPECT_FALSE(TileStore::shared().tile(key));
        EXPECT_FALSE(TileStore::shared().lastError().empty());
        EXPECT_EQ(asked.size(), 1u) << "a refused tile is not asked for again";
        EXPECT_FALSE(fileExists(TileStore::cacheFolder() + "/" + tileName(key)));
    }
}

TEST_F(TileTest, OfflineTilesServeWithoutAServer) {
    TileKey key = centreTile(*map);
    std::string path = TileStore::offlineFolder() + "/" + tileName(key);
    ASSERT_TRUE(makeDirectories(path.substr(0, path.rfind('/'))));
    ASSERT_TRUE(writeFileAtomic(path, pngOf({0, 1, 0, 1}, 256)));
    TileStore::shared().reset();
    EXPECT_TRUE(isGreen(driver.colorAt({187, 333})));
    EXPECT_EQ(TileStore::shared().fetchesStarted(), 0u);
}

TEST(TileFetch, FetchesOverHttpOffTheMainQueue) {
    std::string tile = pngOf({0, 1, 0, 1}, 256);
    std::atomic<int> requests{0};
    testing_http::LoopbackServer server([&](const std::string&) {
        ++requests;
        return "HTTP/1.0 200 OK\r\nContent-Type: image/png\r\nContent-Length: " +
               std::to_string(tile.size()) + "\r\n\r\n" + tile;
    });
    auto root =
        std::filesystem::temp_directory_path() / ("tdx_tilefetch_" + std::to_string(getpid()));
    setAppRoot(root.string());
    auto& store = TileStore::shared();
    store.reset();
    store.setURLTemplate(server.url("/{z}/{x}/{y}.png"));
    bool landed = false;
    int token = store.addObserver([&](TileKey) { landed = true; });
    EXPECT_FALSE(store.tile({3, 6, 3}));
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return landed; }, fromSeconds(10)));
    EXPECT_TRUE(store.tile({3, 6, 3}));
    EXPECT_EQ(requests.load(), 1);
    store.removeObserver(token);
    store.reset();
    std::filesystem::remove_all(root);
}
