// The settings of the map, the location service and the place search, read from the user
// defaults at start: a tile server (none by default, so nothing is fetched), a place service in
// place of the gazetteer, and where fixes come from when the system's service is not used.
#pragma once

#include <string>

namespace pf {

class UserDefaults;

// Keys, all optional:
//   "MapTileURLTemplate"        "https://host/{z}/{x}/{y}.png"
//   "MapPlaceServiceURL"        base URL of a place web service
//   "LocationUseSystemService"  bool, default true
//   "LocationFixedPoint"        "latitude,longitude"
//   "LocationTrackFile"         path of a track to replay
// A malformed value is ignored and named in the returned text (empty when all were good).
std::string applyMapSettings(const UserDefaults& defaults);

}  // namespace pf
