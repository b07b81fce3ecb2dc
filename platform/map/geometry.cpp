#include "platform/map/geometry.h"

#include <algorithm>
#include <cmath>

namespace pf {

namespace {

constexpr double kEarthRadius = 6378137.0;
constexpr double kRad = M_PI / 180.0;

DatumConverter& datumConverter() {
    static DatumConverter c;
    return c;
}

}  // namespace

bool MapRect::contains(MapPoint p) const {
    return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
}

bool MapRect::intersects(const MapRect& o) const {
    return minX() <= o.maxX() && o.minX() <= maxX() && minY() <= o.maxY() && o.minY() <= maxY();
}

MapRect MapRect::unionWith(const MapRect& o) const {
    double x0 = std::min(minX(), o.minX()), y0 = std::min(minY(), o.minY());
    double x1 = std::max(maxX(), o.maxX()), y1 = std::max(maxY(), o.maxY());
    return {{x0, y0}, {x1 - x0, y1 - y0}};
}

MapRect MapRect::insetBy(double dx, double dy) const {
    return {{origin.x + dx, origin.y + dy}, {size.width - 2 * dx, size.height - 2 * dy}};
}

MapPoint mapPointForCoordinate(CLLocationCoordinate2D c) {
    double lat = std::clamp(c.latitude, -kMapMaxLatitude, kMapMaxLatitude);
    double lon = std::clamp(c.longitude, -180.0, 180.0);
    if (std::isnan(lat) || std::isnan(lon)) return {};
    double x = (lon + 180.0) / 360.0 * kMapWorldSize;
    double s = std::sin(lat * kRad);
    double y = (0.5 - std::log((1 + s) / (1 - s)) / (4 * M_PI)) * kMapWorldSize;
    return {x, y};
}

CLLocationCoordinate2D coordinateForMapPoint(MapPoint p) {
    double lon = p.x / kMapWorldSize * 360.0 - 180.0;
    double n = M_PI * (1 - 2 * p.y / kMapWorldSize);
    double lat = std::atan(std::sinh(n)) / kRad;
    return {lat, lon};
}

double mapPointsPerMeterAtLatitude(double latitude) {
    double lat = std::clamp(latitude, -kMapMaxLatitude, kMapMaxLatitude);
    return kMapWorldSize / (2 * M_PI * kEarthRadius * std::cos(lat * kRad));
}

double metersPerMapPointAtLatitude(double latitude) {
    return 1.0 / mapPointsPerMeterAtLatitude(latitude);
}

double zoomScaleForZoomLevel(double zoomLevel) {
    return std::exp2(zoomLevel - 20.0);
}

double zoomLevelForZoomScale(double zoomScale) {
    return std::log2(zoomScale) + 20.0;
}

CoordinateRegion regionMakeWithDistance(CLLocationCoordinate2D center, double latitudinalMeters,
                                        double longitudinalMeters) {
    CoordinateRegion r;
    r.center = center;
    r.span.latitudeDelta = latitudinalMeters / (kEarthRadius * kRad);
    double c = std::cos(std::clamp(center.latitude, -kMapMaxLatitude, kMapMaxLatitude) * kRad);
    r.span.longitudeDelta = longitudinalMeters / (kEarthRadius * kRad * c);
    return r;
}

MapRect mapRectForCoordinateRegion(const CoordinateRegion& region) {
    const auto& c = region.center;
    MapPoint a = mapPointForCoordinate(
        {c.latitude + region.span.latitudeDelta / 2, c.longitude - region.span.longitudeDelta / 2});
    MapPoint b = mapPointForCoordinate(
        {c.latitude - region.span.latitudeDelta / 2, c.longitude + region.span.longitudeDelta / 2});
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::fabs(b.x - a.x), std::fabs(b.y - a.y)}};
}

CoordinateRegion coordinateRegionForMapRect(const MapRect& rect) {
    CLLocationCoordinate2D nw = coordinateForMapPoint(rect.origin);
    CLLocationCoordinate2D se = coordinateForMapPoint({rect.maxX(), rect.maxY()});
    CLLocationCoordinate2D mid = coordinateForMapPoint({rect.midX(), rect.midY()});
    CoordinateRegion r;
    r.center = mid;
    r.span = {nw.latitude - se.latitude, se.longitude - nw.longitude};
    return r;
}

double distanceBetweenCoordinates(CLLocationCoordinate2D a, CLLocationCoordinate2D b) {
    return CLLocation(a.latitude, a.longitude)
        .distanceFromLocation(CLLocation(b.latitude, b.longitude));
}

void setMapDatumConverter(DatumConverter converter) {
    datumConverter() = std::move(converter);
}

CLLocationCoordinate2D coordinateFromGPS(CLLocationCoordinate2D gps) {
    const auto& c = datumConverter();
    return c ? c(gps) : gps;
}

}  // namespace pf
