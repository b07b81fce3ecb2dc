// The process-wide cache of reverse-geocoded placemarks, found by land code, exact coordinate
// or within 50 m, kept in one list under a recursive lock and saved on a background queue.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/foundation/TDXLModeBase.h"
#include "platform/dispatch/lock.h"

// The device's own placemark: the "CountryCode" and "State" of its address.
struct TDXPlacemark {
    std::string countryCode, state;
};

class TDXLModeAddress : public TDXLModeCache {
public:
    const char* className() const override { return "TDXLModeAddress"; }
    void toJson(pf::Json& obj) const override;
    void fromJson(const pf::Json& obj) override;
    // imgNameAddr, else that of the first cached record at the same coordinate.
    std::string imgName() override;

    using List = std::vector<std::shared_ptr<TDXLModeAddress>>;
    static List& loadAddress();
    static pf::RecursiveLock& cacheLock();
    // Writes the list on a background queue; `done` (optional) runs there after the write.
    static void saveAddress(std::function<void(bool)> done = nullptr);
    static std::shared_ptr<TDXLModeAddress> getCacheAddress(int32_t lon, int32_t lat);
    static std::shared_ptr<TDXLModeAddress> getCacheAddressLand(uint64_t land);
    static std::shared_ptr<TDXLModeAddress> getCacheAddress(int32_t lon, int32_t lat,
                                                            uint64_t land);
    static void setCacheAddress(const std::shared_ptr<TDXLModeAddress>& record);
    static void updatePlacemark();
    static std::optional<TDXPlacemark> currentPlacemark();
    // Great-circle distance in metres between two coordinates in millionths of a degree.
    static double distance(int32_t lon1, int32_t lat1, int32_t lon2, int32_t lat2);

    // The map and geocoding services (installed by the map layer; tests set fakes).
    static std::function<void(std::function<void(double lat, double lon)>)>& currentLocation();
    static std::function<void(int32_t lon, int32_t lat,
                              std::function<void(std::optional<TDXPlacemark>)>)>&
    reverseGeocoder();
    // Forgets the list, the placemark and the request mark (tests).
    static void resetCache();

    uint64_t landCode = 0;
    int32_t longitude = 0, latitude = 0;
    std::string country, province, city, subLocality, subThoroughfare, street, thoroughfare,
        countryCode, bssid, wifiName, imgNameAddr;
};
