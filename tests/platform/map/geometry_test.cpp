#include "platform/map/geometry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace pf;

TEST(MapGeometry, CoordinatesRoundTripThroughMapPoints) {
    const CLLocationCoordinate2D cases[] = {
        {0, 0},         {39.9042, 116.4074}, {-33.8688, 151.2093},
        {84.9, -179.9}, {-84.9, 179.9},      {22.5431, 114.0579},
    };
    for (auto c : cases) {
        MapPoint p = mapPointForCoordinate(c);
        CLLocationCoordinate2D back = coordinateForMapPoint(p);
        EXPECT_NEAR(back.latitude, c.latitude, 1e-9) << c.latitude << "," << c.longitude;
        EXPECT_NEAR(back.longitude, c.longitude, 1e-9) << c.latitude << "," << c.longitude;
    }
    // The projection's frame: the equator and the prime meridian cut the world in half, north
    // is up, and latitudes past the projection's edge stay on the world's edge.
    EXPECT_EQ(mapPointForCoordinate({0, 0}), (MapPoint{kMapWorldSize / 2, kMapWorldSize / 2}));
    EXPECT_LT(mapPointForCoordinate({10, 0}).y, kMapWorldSize / 2);
    EXPECT_NEAR(mapPointForCoordinate({90, 0}).y, 0, 1e-6);
}

TEST(MapGeometry, RegionsAndMapRectsMatchTheirMetres) {
    CLLocationCoordinate2D c{30.657, 104.066};
    CoordinateRegion r = regionMakeWithDistance(c, 5000, 5000);
    // North-south the span is the same everywhere; east-west it widens with the latitude.
    EXPECT_NEAR(r.span.latitudeDelta, 5000 / 111319.49, 1e-6);
    EXPECT_NEAR(r.span.longitudeDelta, r.span.latitudeDelta / std::cos(30.657 * M_PI / 180), 1e-6);
    EXPECT_NEAR(distanceBetweenCoordinates({c.latitude - r.span.latitudeDelta / 2, c.longitude},
                                           {c.latitude + r.span.latitudeDelta / 2, c.longitude}),
                5000, 1);

    MapRect m = mapRectForCoordinateRegion(r);
    EXPECT_NEAR(m.size.width * metersPerMapPointAtLatitude(c.latitude), 5000, 5);
    CoordinateRegion back = coordinateRegionForMapRect(m);
    EXPECT_NEAR(back.span.latitudeDelta, r.span.latitudeDelta, 1e-9);
    EXPECT_NEAR(back.span.longitudeDelta, r.span.longitudeDelta, 1e-9);
    // Mercator stretches northwards: the middle of the map rectangle lies a little north.
    EXPECT_NEAR(back.center.latitude, c.latitude, 1e-5);
    EXPECT_NEAR(back.center.longitude, c.longitude, 1e-9);
}

TEST(MapGeometry, GpsFixesPassThroughTheInstalledDatumConverter) {
    CLLocationCoordinate2D gps{39.9, 116.4};
    EXPECT_EQ(coordinateFromGPS(gps), gps) << "nothing installed: unchanged";
    setMapDatumConverter([](CLLocationCoordinate2D c) {
        return CLLocationCoordinate2D{c.latitude + 0.01, c.longitude - 0.006};
    });
    EXPECT_NEAR(coordinateFromGPS(gps).latitude, 39.91, 1e-12);
    setMapDatumConverter(nullptr);
    EXPECT_EQ(coordinateFromGPS(gps), gps);
}
