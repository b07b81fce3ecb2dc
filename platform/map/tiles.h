// Map tiles: 256-pixel raster squares by zoom, column and row, found in memory, among the
// offline tiles under the app root, in the disk cache, or fetched from a raster tile server
// whose URL template is a setting. Without a server nothing is fetched.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <tuple>

#include "platform/base/cache.h"
#include "platform/base/http.h"

namespace pf {

class UIImage;

struct TileKey {
    int z = 0, x = 0, y = 0;
    bool operator==(const TileKey&) const = default;
    bool operator<(const TileKey& o) const { return std::tie(z, x, y) < std::tie(o.z, o.x, o.y); }
};
struct TileKeyHash {
    size_t operator()(const TileKey& k) const {
        return (static_cast<size_t>(k.z) << 58) ^ (static_cast<size_t>(k.x) << 29) ^
               static_cast<size_t>(k.y);
    }
};

// Main queue only, except where said.
class TileStore {
public:
    static TileStore& shared();

    // "https://host/{z}/{x}/{y}.png"; empty (the default) turns fetching off.
    void setURLTemplate(const std::string& urlTemplate);
    const std::string& urlTemplate() const { return template_; }
    // <app root>/MapTiles/cache and <app root>/MapTiles/offline, laid out as z/x/y.png.
    static std::string cacheFolder();
    static std::string offlineFolder();

    // The tile when it is at hand; otherwise null, and with a server set a fetch starts (once
    // per tile) whose landing calls the observers on the main queue.
    std::shared_ptr<UIImage> tile(TileKey key);
    // Only what is at hand, never fetching (snapshots).
    std::shared_ptr<UIImage> tileIfPresent(TileKey key);
    int addObserver(std::function<void(TileKey)> landed);
    void removeObserver(int token);

    // A tile's bytes to an image, or null with `error` set: a tile larger than kMaxTileBytes
    // or kMaxTileSide pixels, or not an image, is refused. Any thread.
    static constexpr size_t kMaxTileBytes = 1u << 20;
    static constexpr int kMaxTileSide = 1024;
    static std::shared_ptr<UIImage> decodeTile(std::span<const uint8_t> bytes, std::string* error);
    static std::string urlForTile(const std::string& urlTemplate, TileKey key);

    // Tests: how the fetch is done (the default is an HTTP GET over libcurl on a background
    // thread); the completion may run on any thread.
    using Fetcher = std::function<void(const std::string& url, std::function<void(HttpResponse)>)>;
    void setFetcher(Fetcher fetcher);
    size_t fetchesStarted() const { return fetches_; }
    const std::string& lastError() const { return lastError_; }
    // Forgets everything held in memory and the settings (tests).
    void reset();

private:
    TileStore();
    void landed(TileKey key, std::shared_ptr<UIImage> image, const std::string& error,
                uint64_t generation);
    std::string template_;
    Cache<TileKey, UIImage, TileKeyHash> memory_;
    std::set<TileKey> absent_;    // looked for on disk and not there
    std::set<TileKey> inFlight_;  // fetches under way
    std::set<TileKey> failed_;    // refused or failed: not asked again this session
    std::vector<std::pair<int, std::function<void(TileKey)>>> observers_;
    int nextObserver_ = 1;
    Fetcher fetcher_;
    size_t fetches_ = 0;
    uint64_t generation_ = 0;
    std::string lastError_;
};

}  // namespace pf
