// Map geometry: coordinates, the flat Web-Mercator map points they project to, regions and map
// rectangles, zoom levels, great-circle distances, and the hook that moves a GPS fix into the
// map's datum.
#pragma once

#include <functional>

#include "platform/device/location.h"
#include "platform/graphics/geometry.h"

namespace pf {

// A projected position: x grows east, y grows south; the whole world is kMapWorldSize wide
// and high, so zoom level z shows 2^(z - 20) points per map point.
struct MapPoint {
    double x = 0, y = 0;
    bool operator==(const MapPoint&) const = default;
};
struct MapSize {
    double width = 0, height = 0;
    bool operator==(const MapSize&) const = default;
};
struct MapRect {
    MapPoint origin;
    MapSize size;
    bool operator==(const MapRect&) const = default;
    double minX() const { return origin.x; }
    double minY() const { return origin.y; }
    double maxX() const { return origin.x + size.width; }
    double maxY() const { return origin.y + size.height; }
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
    bool isEmpty() const { return size.width <= 0 || size.height <= 0; }
    bool contains(MapPoint p) const;
    bool intersects(const MapRect& o) const;
    MapRect unionWith(const MapRect& o) const;
    MapRect insetBy(double dx, double dy) const;
};

constexpr double kMapWorldSize = 268435456.0;  // 256 * 2^20
constexpr double kMapMinZoom = 3.0;
constexpr double kMapMaxZoom = 19.0;
// Web-Mercator stops short of the poles.
constexpr double kMapMaxLatitude = 85.05112877980659;

struct CoordinateSpan {
    double latitudeDelta = 0, longitudeDelta = 0;
    bool operator==(const CoordinateSpan&) const = default;
};
struct CoordinateRegion {
    CLLocationCoordinate2D center;
    CoordinateSpan span;
    bool operator==(const CoordinateRegion&) const = default;
};

MapPoint mapPointForCoordinate(CLLocationCoordinate2D c);
CLLocationCoordinate2D coordinateForMapPoint(MapPoint p);
// Map points per metre at a latitude (the projection stretches away from the equator).
double mapPointsPerMeterAtLatitude(double latitude);
double metersPerMapPointAtLatitude(double latitude);
// Points of the screen per map point at a zoom level, and back.
double zoomScaleForZoomLevel(double zoomLevel);
double zoomLevelForZoomScale(double zoomScale);

// A region `latitudinalMeters` from north to south and `longitudinalMeters` from west to east.
CoordinateRegion regionMakeWithDistance(CLLocationCoordinate2D center, double latitudinalMeters,
                                        double longitudinalMeters);
MapRect mapRectForCoordinateRegion(const CoordinateRegion& region);
CoordinateRegion coordinateRegionForMapRect(const MapRect& rect);
// Great-circle distance in metres on a sphere of radius 6,378,137 m.
double distanceBetweenCoordinates(CLLocationCoordinate2D a, CLLocationCoordinate2D b);

// The map draws in its own datum; a fix from the location service is in the GPS datum. The
// converter is installed by whoever knows the datum's formula; until then fixes pass unchanged.
using DatumConverter = std::function<CLLocationCoordinate2D(CLLocationCoordinate2D)>;
void setMapDatumConverter(DatumConverter converter);
CLLocationCoordinate2D coordinateFromGPS(CLLocationCoordinate2D gps);

}  // namespace pf
