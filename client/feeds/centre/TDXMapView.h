// The one map service the personal centre takes from the map feature: where the phone is, as a
// reverse-geocoded place mark.
#pragma once

#include <functional>

#include "platform/map/places.h"

class TDXMapView {
public:
    using PlaceMarkBlock = std::function<void(const pf::CLPlacemark&)>;
    // Locates the phone once and, when reverse geocoding of the fix succeeds, calls `block` on
    // the main queue with the last place mark (its address dictionary holds "City"). When
    // locating or geocoding fails the block is not called.
    static void getCurrentLocationWithPlaceMark(PlaceMarkBlock block);
};
