#include "client/foundation/TDXLModeAddress.h"

#include <cmath>
#include <mutex>

#include "client/foundation/TDXStringExt.h"
#include "platform/base/files.h"
#include "platform/base/json.h"
#include "platform/dispatch/queue.h"

namespace {

struct Cache {
    pf::RecursiveLock lock;
    std::optional<TDXLModeAddress::List> list;
    std::optional<TDXPlacemark> placemark;
    bool requesting = false;
};

Cache& cache() {
    static Cache c;
    return c;
}

bool near(int32_t lon1, int32_t lat1, int32_t lon2, int32_t lat2) {
    double d = TDXLModeAddress::distance(lon1, lat1, lon2, lat2);
    return !std::isnan(d) && d <= 50.0;
}

void removeAll(std::string& text, const std::string& word) {
    if (word.empty()) return;
    size_t p = 0;
    while ((p = text.find(word, p)) != std::string::npos) text.erase(p, word.size());
}

}  // namespace

void TDXLModeAddress::toJson(pf::Json& o) const {
    TDXLModeCache::toJson(o);
    o["landCode"] = landCode;
    o["longitude"] = longitude;
    o["latitude"] = latitude;
    using TDXModeJson::put;
    put(o, "country", country);
    put(o, "province", province);
    put(o, "city", city);
    put(o, "subLocality", subLocality);
    put(o, "subThoroughfare", subThoroughfare);
    put(o, "street", street);
    put(o, "thoroughfare", thoroughfare);
    put(o, "countryCode", countryCode);
    put(o, "bssid", bssid);
    put(o, "wifiName", wifiName);
    put(o, "imgNameAddr", imgNameAddr);
}

void TDXLModeAddress::fromJson(const pf::Json& o) {
    TDXLModeCache::fromJson(o);
    using TDXModeJson::get;
    get(o, "landCode", landCode);
    get(o, "longitude", longitude);
    get(o, "latitude", latitude);
    get(o, "country", country);
    get(o, "province", province);
    get(o, "city", city);
    get(o, "subLocality", subLocality);
    get(o, "subThoroughfare", subThoroughfare);
    get(o, "street", street);
    get(o, "thoroughfare", thoroughfare);
    get(o, "countryCode", countryCode);
    get(o, "bssid", bssid);
    get(o, "wifiName", wifiName);
    get(o, "imgNameAddr", imgNameAddr);
}

double TDXLModeAddress::distance(int32_t lon1, int32_t lat1, int32_t lon2, int32_t lat2) {
    auto deg = [](int32_t v) { return double(float(v) / 1000000.0f); };
    constexpr double kRad = M_PI / 180.0;
    double p1 = deg(lat1) * kRad, p2 = deg(lat2) * kRad;
    double dp = p2 - p1, dl = (deg(lon2) - deg(lon1)) * kRad;
    double a = std::sin(dp / 2) * std::sin(dp / 2) +
               std::cos(p1) * std::cos(p2) * std::sin(dl / 2) * std::sin(dl / 2);
    return 2 * 6378137.0 * std::asin(std::sqrt(std::min(1.0, a)));
}

TDXLModeAddress::List& TDXLModeAddress::loadAddress() {
    auto& c = cache();
    std::lock_guard g(c.lock);
    if (!c.list) {
        TDXLModeAddress probe;
        auto read = readModeList<TDXLModeAddress>(probe.fileNameConfig_Full());
        c.list = read ? *read : List{};
    }
    return *c.list;
}

pf::RecursiveLock& TDXLModeAddress::cacheLock() {
    return cache().lock;
}

void TDXLModeAddress::saveAddress(std::function<void(bool)> done) {
    pf::globalQueue()->async([done = std::move(done)] {
        bool ok;
        {
            std::lock_guard g(cache().lock);
            pf::Json arr = pf::Json::array();
            for (const auto& r : loadAddress()) arr.push_back(r->toJsonObject());
            TDXLModeAddress probe;
            ok = pf::makeDirectories(probe.configPath_Full()) &&
                 pf::writeFileAtomic(probe.fileNameConfig_Full(), pf::dumpJson(arr));
        }
        if (done) done(ok);
    });
}

std::shared_ptr<TDXLModeAddress> TDXLModeAddress::getCacheAddress(int32_t lon, int32_t lat) {
    return getCacheAddress(lon, lat, 0);
}

std::shared_ptr<TDXLModeAddress> TDXLModeAddress::getCacheAddressLand(uint64_t land) {
    return getCacheAddress(0, 0, land);
}

std::shared_ptr<TDXLModeAddress> TDXLModeAddress::getCacheAddress(int32_t lon, int32_t lat,
                                                                  uint64_t land) {
    auto& c = cache();
    std::lock_guard g(c.lock);
    std::shared_ptr<TDXLModeAddress> result, fallback;
    for (const auto& r : loadAddress()) {
        if (land != 0) {
            if (r->landCode == land) {
                result = r;
                break;
            }
            continue;
        }
        if (r->longitude == lon && r->latitude == lat) {
            result = r;
            break;
        }
        if (!fallback && near(lon, lat, r->longitude, r->latitude)) fallback = r;
    }
    if (!result && land == 0) result = fallback;
    if (result && c.placemark) {
        std::string text = result->desc;
        if (result->countryCode == c.placemark->countryCode && !result->country.empty())
            removeAll(text, result->country);
        if (c.placemark->state == result->province) removeAll(text, result->province);
        result->desc = text;
    }
    if (!c.placemark) updatePlacemark();
    return result;
}

void TDXLModeAddress::setCacheAddress(const std::shared_ptr<TDXLModeAddress>& rec) {
    if (!rec) return;
    auto& c = cache();
    std::lock_guard g(c.lock);
    auto& list = loadAddress();
    for (const auto& r : list) {
        bool match = rec->landCode != 0
                         ? r->landCode == rec->landCode
                         : (r->longitude == rec->longitude && r->latitude == rec->latitude) ||
                               near(rec->longitude, rec->latitude, r->longitude, r->latitude);
        if (!match) continue;
        if (isNilOrEmpty(rec->desc)) {
            r->imgNameAddr = rec->imgNameAddr;
            r->imgNameValue = rec->imgName();
        } else {
            r->desc = rec->desc;
            r->country = rec->country;
            r->province = rec->province;
            r->city = rec->city;
            r->subLocality = rec->subLocality;
            r->subThoroughfare = rec->subThoroughfare;
            r->street = rec->street;
            r->countryCode = rec->countryCode;
        }
        break;
    }
    list.push_back(rec);
}

std::string TDXLModeAddress::imgName() {
    if (!imgNameAddr.empty()) return imgNameAddr;
    for (const auto& r : loadAddress()) {
        if (r.get() != this && r->longitude == longitude && r->latitude == latitude) {
            imgNameAddr = r->imgNameAddr;
            return imgNameAddr;
        }
    }
    return {};
}

std::function<void(std::function<void(double, double)>)>& TDXLModeAddress::currentLocation() {
    static std::function<void(std::function<void(double, double)>)> f;
    return f;
}

std::function<void(int32_t, int32_t, std::function<void(std::optional<TDXPlacemark>)>)>&
TDXLModeAddress::reverseGeocoder() {
    static std::function<void(int32_t, int32_t, std::function<void(std::optional<TDXPlacemark>)>)>
        f;
    return f;
}

void TDXLModeAddress::updatePlacemark() {
    auto& c = cache();
    {
        std::lock_guard g(c.lock);
        if (c.requesting) return;
        if (!currentLocation() || !reverseGeocoder()) return;
        c.requesting = true;
    }
    currentLocation()([](double lat, double lon) {
        int32_t ilon = int32_t(std::trunc(lon * 1000000.0));
        int32_t ilat = int32_t(std::trunc(lat * 1000000.0));
        reverseGeocoder()(ilon, ilat, [](std::optional<TDXPlacemark> p) {
            std::lock_guard g(cache().lock);
            if (p) cache().placemark = p;
            cache().requesting = false;
        });
    });
}

std::optional<TDXPlacemark> TDXLModeAddress::currentPlacemark() {
    std::lock_guard g(cache().lock);
    return cache().placemark;
}

void TDXLModeAddress::resetCache() {
    std::lock_guard g(cache().lock);
    cache().list.reset();
    cache().placemark.reset();
    cache().requesting = false;
}
