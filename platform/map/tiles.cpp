#include "platform/map/tiles.h"

#include "platform/base/approot.h"
#include "platform/base/files.h"
#include "platform/dispatch/queue.h"
#include "platform/graphics/image.h"

namespace pf {

namespace {

std::string tilePath(const std::string& folder, TileKey k) {
    return pathJoin(folder, std::to_string(k.z) + "/" + std::to_string(k.x) + "/" +
                                std::to_string(k.y) + ".png");
}

std::shared_ptr<UIImage> readTileFile(const std::string& path) {
    auto bytes = readFile(path, TileStore::kMaxTileBytes + 1);
    if (!bytes) return nullptr;
    std::string error;
    return TileStore::decodeTile({reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()},
                                 &error);
}

}  // namespace

TileStore& TileStore::shared() {
    static TileStore* s = new TileStore();
    return *s;
}

TileStore::TileStore() {
    memory_.setCountLimit(256);
}

std::string TileStore::cacheFolder() {
    return pathJoin(appRoot(), "MapTiles/cache");
}
std::string TileStore::offlineFolder() {
    return pathJoin(appRoot(), "MapTiles/offline");
}

void TileStore::setURLTemplate(const std::string& urlTemplate) {
    if (urlTemplate == template_) return;
    template_ = urlTemplate;
    failed_.clear();
    absent_.clear();
}

std::string TileStore::urlForTile(const std::string& t, TileKey key) {
    std::string out;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t.compare(i, 3, "{z}") == 0) {
            out += std::to_string(key.z);
        } else if (t.compare(i, 3, "{x}") == 0) {
            out += std::to_string(key.x);
        } else if (t.compare(i, 3, "{y}") == 0) {
            out += std::to_string(key.y);
        } else {
            out += t[i];
            continue;
        }
        i += 2;
    }
    return out;
}

std::shared_ptr<UIImage> TileStore::decodeTile(std::span<const uint8_t> bytes, std::string* error) {
    if (bytes.empty()) {
        *error = "empty tile";
        return nullptr;
    }
    if (bytes.size() > kMaxTileBytes) {
        *error = "tile larger than " + std::to_string(kMaxTileBytes) + " bytes";
        return nullptr;
    }
    auto image = UIImage::imageWithData(bytes, 1.0);
    if (!image) {
        *error = "tile is not an image";
        return nullptr;
    }
    if (image->pixelWidth() > kMaxTileSide || image->pixelHeight() > kMaxTileSide) {
        *error = "tile larger than " + std::to_string(kMaxTileSide) + " pixels";
        return nullptr;
    }
    return image;
}

std::shared_ptr<UIImage> TileStore::tileIfPresent(TileKey key) {
    if (auto hit = memory_.objectForKey(key)) return hit;
    if (absent_.count(key)) return nullptr;
    for (const auto& folder : {offlineFolder(), cacheFolder()}) {
        if (auto image = readTileFile(tilePath(folder, key))) {
            memory_.setObject(key, image);
            return image;
        }
    }
    absent_.insert(key);
    return nullptr;
}

std::shared_ptr<UIImage> TileStore::tile(TileKey key) {
    if (auto image = tileIfPresent(key)) return image;
    if (template_.empty() || inFlight_.count(key) || failed_.count(key)) return nullptr;
    inFlight_.insert(key);
    ++fetches_;
    uint64_t gen = generation_;
    std::string url = urlForTile(template_, key);
    std::string cachePath = tilePath(cacheFolder(), key);
    auto done = [this, key, gen, cachePath](HttpResponse r) {
        // Off the main queue: decode and keep the bytes, then hand the image over.
        std::string error;
        std::shared_ptr<UIImage> image;
        if (!r.ok()) {
            error = r.error;
        } else if (r.status != 200) {
            error = "tile server answered " + std::to_string(r.status);
        } else {
            image = decodeTile({reinterpret_cast<const uint8_t*>(r.body.data()), r.body.size()},
                               &error);
            if (image) {
                auto slash = cachePath.rfind('/');
                makeDirectories(cachePath.substr(0, slash));
                writeFileAtomic(cachePath, r.body);
            }
        }
        mainQueue()->async([this, key, image, error, gen] { landed(key, image, error, gen); });
    };
    if (fetcher_) {
        fetcher_(url, done);
    } else {
        HttpRequest req;
        req.url = url;
        req.timeoutSeconds = 20;
        req.maxResponseBytes = kMaxTileBytes;
        httpSend(req, nullptr, done);
    }
    return nullptr;
}

void TileStore::landed(TileKey key, std::shared_ptr<UIImage> image, const std::string& error,
                       uint64_t generation) {
    if (generation != generation_) return;
    inFlight_.erase(key);
    if (!image) {
        failed_.insert(key);
        lastError_ = error;
        return;
    }
    absent_.erase(key);
    memory_.setObject(key, image);
    auto observers = observers_;
    for (auto& [token, fn] : observers) fn(key);
}

int TileStore::addObserver(std::function<void(TileKey)> landed) {
    observers_.emplace_back(nextObserver_, std::move(landed));
    return nextObserver_++;
}

void TileStore::removeObserver(int token) {
    std::erase_if(observers_, [token](const auto& o) { return o.first == token; });
}

void TileStore::setFetcher(Fetcher fetcher) {
    fetcher_ = std::move(fetcher);
}

void TileStore::reset() {
    ++generation_;
    template_.clear();
    memory_.removeAllObjects();
    absent_.clear();
    inFlight_.clear();
    failed_.clear();
    fetcher_ = nullptr;
    fetches_ = 0;
    lastError_.clear();
}

}  // namespace pf
