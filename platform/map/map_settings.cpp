#include "platform/map/map_settings.h"

#include <cmath>
#include <cstdio>

#include "platform/base/defaults.h"
#include "platform/device/location.h"
#include "platform/map/places.h"
#include "platform/map/tiles.h"

namespace pf {

std::string applyMapSettings(const UserDefaults& defaults) {
    std::string problems;
    auto tiles = defaults.stringForKey("MapTileURLTemplate").value_or("");
    if (!tiles.empty() && tiles.rfind("http://", 0) != 0 && tiles.rfind("https://", 0) != 0) {
        problems += "MapTileURLTemplate is not an http(s) URL; ";
        tiles.clear();
    }
    TileStore::shared().setURLTemplate(tiles);

    auto places = defaults.stringForKey("MapPlaceServiceURL").value_or("");
    if (!places.empty()) {
        if (places.rfind("http://", 0) == 0 || places.rfind("https://", 0) == 0) {
            setPlaceSource(makeWebPlaceSource(places));
        } else {
            problems += "MapPlaceServiceURL is not an http(s) URL; ";
        }
    }

    LocationSettings location;
    location.useSystemService = defaults.boolForKey("LocationUseSystemService", true);
    if (auto fixed = defaults.stringForKey("LocationFixedPoint")) {
        double lat = NAN, lon = NAN;
        char tail = 0;
        if (std::sscanf(fixed->c_str(), "%lf,%lf%c", &lat, &lon, &tail) == 2 &&
            std::isfinite(lat) && std::isfinite(lon) && CLLocationCoordinate2DIsValid({lat, lon})) {
            location.fixedPoint = CLLocationCoordinate2D{lat, lon};
        } else {
            problems += "LocationFixedPoint is not \"latitude,longitude\"; ";
        }
    }
    location.trackFile = defaults.stringForKey("LocationTrackFile").value_or("");
    LocationSource::shared().setSettings(location);
    return problems;
}

}  // namespace pf
