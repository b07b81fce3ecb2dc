#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/graphics/image.h"
#include "platform/map/MapView.h"
#include "platform/ui/UIWindow.h"
#include "tests/platform/map/map_fixture.h"

using namespace pf;
using maptest::MapFixture;

namespace {

bool near(CGPoint a, CGPoint b, double tolerance = 0.01) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

bool isRed(const UIColor& c) {
    return c.red > 0.8 && c.green < 0.3 && c.blue < 0.3;
}
bool isBlue(const UIColor& c) {
    return c.blue > 0.8 && c.red < 0.3 && c.green < 0.3;
}

}  // namespace

class MapViewTest : public MapFixture {
protected:
    // Every annotation near the screen has a view whose anchor sits on its coordinate's point;
    // none far off it keeps one.
    void expectViewsOnTheirCoordinates(const char* step) {
        SCOPED_TRACE(step);
        int shown = 0;
        for (const auto& a : map->annotations()) {
            CGPoint p = map->convertCoordinateToPoint(a->coordinate());
            auto v = map->viewForAnnotation(a.get());
            bool onScreen = p.x >= 0 && p.x < 375 && p.y >= 0 && p.y < 667;
            bool farOff = p.x < -200 || p.x > 575 || p.y < -200 || p.y > 867;
            if (onScreen) {
                EXPECT_TRUE(v) << "an annotation on screen has a view";
            }
            if (farOff) {
                EXPECT_FALSE(v) << "a view far off the screen goes back for reuse";
            }
            if (!v) continue;
            ++shown;
            CGPoint c = v->center();
            EXPECT_TRUE(near({c.x - v->centerOffset.x, c.y - v->centerOffset.y}, p))
                << c.x << "," << c.y << " vs " << p.x << "," << p.y;
        }
        EXPECT_GT(shown, 0);
    }

    std::vector<std::shared_ptr<MapAnnotation>> scatter(int n) {
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> d(-0.04, 0.04);
        std::vector<std::shared_ptr<MapAnnotation>> out;
        for (int i = 0; i < n; ++i) {
            auto a = std::make_shared<MapPointAnnotation>();
            a->setCoordinate({chengdu.latitude + d(rng), chengdu.longitude + d(rng)});
            out.push_back(a);
        }
        return out;
    }

    UITouch touchAt(CGPoint p) {
        UITouch t;
        t.windowLocation = t.previousWindowLocation = p;
        t.window = driver.window().get();
        t.view = map;
        return t;
    }
};

TEST_F(MapViewTest, ViewPointsAndCoordinatesConvertBothWays) {
    for (double z : {4.0, 10.5, 14.0, 18.7}) {
        map->setZoomLevel(z);
        for (CGPoint p :
             {CGPoint{0, 0}, CGPoint{187.5, 333.5}, CGPoint{374, 666}, CGPoint{-50, 900}}) {
            CLLocationCoordinate2D c = map->convertPointToCoordinate(p);
            EXPECT_TRUE(near(map->convertCoordinateToPoint(c), p, 1e-6)) << z;
        }
        CLLocationCoordinate2D mid = map->convertPointToCoordinate({187.5, 333.5});
        EXPECT_NEAR(mid.latitude, chengdu.latitude, 1e-9) << "the centre lies mid-view";
    }
    // A region comes back as the smallest zoom that shows all of it, centred on it.
    CoordinateRegion want = regionMakeWithDistance(chengdu, 5000, 5000);
    map->setRegion(want);
    CGRect r = map->convertRegionToRect(want);
    EXPECT_NEAR(r.width(), 375, 1e-6) << "the narrower side fits exactly";
    EXPECT_LE(r.height(), 667);
    CoordinateRegion shown = map->region();
    EXPECT_GE(shown.span.latitudeDelta, want.span.latitudeDelta);
    EXPECT_NEAR(map->centerCoordinate().latitude, chengdu.latitude, 1e-9);
    EXPECT_NEAR(map->metersPerPointForCurrentZoom() * 375, 5000, 5);
}

TEST_F(MapViewTest, AnnotationsStayOnTheirCoordinatesThroughPanAndZoom) {
    map->addAnnotations(scatter(200));
    expectViewsOnTheirCoordinates("added");

    // A drag keeps the place under the finger under the finger.
    CLLocationCoordinate2D grabbed = map->convertPointToCoordinate({200, 300});
    driver.drag({200, 300}, {120, 220});
    EXPECT_TRUE(near(map->convertCoordinateToPoint(grabbed), {120, 220}, 0.5));
    expectViewsOnTheirCoordinates("dragged");

    // Two fingers apart to twice their distance: one zoom level in, about their midpoint.
    double z = map->zoomLevel();
    UITouch a = touchAt({150, 300}), b = touchAt({250, 300});
    CLLocationCoordinate2D mid = map->convertPointToCoordinate({200, 300});
    map->touchesBegan({&a, &b}, nullptr);
    a.windowLocation = {100, 300};
    b.windowLocation = {300, 300};
    map->touchesMoved({&a, &b}, nullptr);
    map->touchesEnded({&a, &b}, nullptr);
    EXPECT_NEAR(map->zoomLevel(), z + 1, 1e-9);
    EXPECT_TRUE(near(map->convertCoordinateToPoint(mid), {200, 300}, 1e-6));
    expectViewsOnTheirCoordinates("pinched");

    // Two notches of the wheel out, about the pointer.
    CLLocationCoordinate2D under = map->convertPointToCoordinate({60, 500});
    UIApplication::sharedApplication().sendScrollWheel(map->convertPointToView({60, 500}, nullptr),
                                                       0, 80);
    EXPECT_NEAR(map->zoomLevel(), z, 1e-9);
    EXPECT_TRUE(near(map->convertCoordinateToPoint(under), {60, 500}, 1e-6));
    expectViewsOnTheirCoordinates("wheeled");

    // An animated region change: the views follow every frame, not only the last.
    map->setRegion(regionMakeWithDistance({30.68, 104.09}, 2000, 2000), true);
    driver.advance(0.15);
    EXPECT_TRUE(map->isAnimatingRegion());
    expectViewsOnTheirCoordinates("mid-flight");
    driver.advance(0.5);
    EXPECT_FALSE(map->isAnimatingRegion());
    expectViewsOnTheirCoordinates("landed");
}

TEST_F(MapViewTest, ViewsLeavingTheScreenAreHandedOutAgain) {
    auto here = std::make_shared<MapPointAnnotation>();
    here->setCoordinate(chengdu);
    auto there = std::make_shared<MapPointAnnotation>();
    there->setCoordinate({31.2, 121.5});
    map->addAnnotations({here, there});
    auto view = map->viewForAnnotation(here.get());
    ASSERT_TRUE(view);
    EXPECT_FALSE(map->viewForAnnotation(there.get()));
    EXPECT_EQ(delegate->made, 1);

    map->setCenterCoordinate(there->coordinate());
    EXPECT_FALSE(map->viewForAnnotation(here.get()));
    EXPECT_EQ(map->viewForAnnotation(there.get()), view) << "the same view, reused";
    EXPECT_EQ(view->annotation(), there);
    EXPECT_EQ(delegate->made, 1);

    map->removeAnnotations(map->annotations());
    EXPECT_TRUE(map->annotations().empty());
    EXPECT_FALSE(view->superview());
    EXPECT_EQ(map->dequeueReusableAnnotationView("pin"), view);
}

TEST_F(MapViewTest, RegionChangesAreReportedAndAnimateOnTheClock) {
    CLLocationCoordinate2D target{30.70, 104.10};
    map->setCenterCoordinate(target, true);
    EXPECT_EQ(delegate->events, std::vector<std::string>{"will+"});
    driver.advance(0.1);
    double lat = map->centerCoordinate().latitude;
    EXPECT_GT(lat, chengdu.latitude);
    EXPECT_LT(lat, target.latitude);
    // A new change mid-flight ends the first where it stands.
    map->setZoomLevel(15, true);
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"will+", "did+", "will+"}));
    driver.advance(1);
    EXPECT_EQ(delegate->events.back(), "did+");
    EXPECT_NEAR(map->zoomLevel(), 15, 1e-9);
    EXPECT_NEAR(map->centerCoordinate().latitude, lat, 1e-9);

    delegate->events.clear();
    driver.drag({100, 100}, {180, 160});
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"will", "did"}));
    // A tap moves nothing and names the place tapped.
    CLLocationCoordinate2D tapped = map->convertPointToCoordinate({40, 600});
    ASSERT_TRUE(driver.tapAt({40, 600}));
    ASSERT_EQ(delegate->taps.size(), 1u);
    EXPECT_NEAR(delegate->taps[0].latitude, tapped.latitude, 1e-9);
    EXPECT_EQ(delegate->events.size(), 2u);
}

TEST_F(MapViewTest, UserLocationIsShownInTheMapDatum) {
    setMapDatumConverter([](CLLocationCoordinate2D c) {
        return CLLocationCoordinate2D{c.latitude - 0.0025, c.longitude + 0.0025};
    });
    map->setShowsUserLocation(true);
    map->setDistanceFilter(10);  // set after showing: still applies
    auto& source = LocationSource::shared();
    source.injectFix(CLLocation(chengdu.latitude, chengdu.longitude));
    source.injectFix(CLLocation(chengdu.latitude + 0.00004, chengdu.longitude));  // 4.5 m on
    source.injectFix(CLLocation(chengdu.latitude + 0.0002, chengdu.longitude));   // 22 m on
    driver.runUntilIdle();
    EXPECT_EQ(delegate->userUpdates, 2);
    auto user = map->userLocation();
    ASSERT_TRUE(user->location);
    EXPECT_NEAR(user->coordinate().latitude, chengdu.latitude + 0.0002 - 0.0025, 1e-12);
    EXPECT_NEAR(user->coordinate().longitude, chengdu.longitude + 0.0025, 1e-12);
    auto dot = map->viewForAnnotation(user.get());
    ASSERT_TRUE(dot);
    EXPECT_TRUE(near(dot->center(), map->convertCoordinateToPoint(user->coordinate())));

    map->setShowsUserLocation(false);
    EXPECT_FALSE(map->viewForAnnotation(user.get()));
    EXPECT_FALSE(source.isRunning());
}

TEST_F(MapViewTest, SelectionShowsACalloutThatFollowsTheMap) {
    auto a = std::make_shared<MapPointAnnotation>();
    a->setCoordinate(chengdu);
    a->setTitle("天府广场");
    map->addAnnotation(a);
    auto view = map->viewForAnnotation(a.get());
    ASSERT_TRUE(view);
    view->canShowCallout = true;
    ASSERT_TRUE(driver.tap(view.get()));
    EXPECT_EQ(map->selectedAnnotations().size(), 1u);
    UIView* callout = driver.findByText("天府广场");
    ASSERT_TRUE(callout);
    auto above = [&] {
        CGRect c = callout->frame(), v = view->frame();
        return std::fabs(c.maxY() - v.minY()) < 0.01 && std::fabs(c.midX() - v.midX()) < 0.01;
    };
    EXPECT_TRUE(above());
    driver.drag({300, 500}, {250, 450});
    EXPECT_TRUE(above()) << "the callout moves with its pin";
    ASSERT_TRUE(driver.tapAt({30, 600}));
    EXPECT_TRUE(map->selectedAnnotations().empty());
    EXPECT_FALSE(driver.findByText("天府广场"));
}

namespace {

// Two sections: red from the first point, blue from the third.
class TwoColourRenderer : public MapOverlayPathRenderer {
public:
    using MapOverlayPathRenderer::MapOverlayPathRenderer;
    void referenceDidChange() override {
        auto line = std::dynamic_pointer_cast<MapPolyline>(overlay());
        glPoints = glPointsForMapPoints(line->points().data(), line->points().size());
    }
    void drawMapRect(const MapRect&, double, CGContext& ctx) override {
        renderLinesWithPoints(ctx, glPoints.data(), glPoints.size(), {{1, 0, 0, 1}, {0, 0, 1, 1}},
                              {0, 2}, false, glWidthForWindowWidth(lineWidth), false,
                              CGLineJoin::Round, CGLineCap::Round, {});
    }
};

}  // namespace

TEST_F(MapViewTest, OverlaysDrawTheirLinesInSections) {
    auto at = [&](double x) { return map->convertPointToCoordinate({x, 300}); };
    auto line = MapPolyline::polylineWithCoordinates({at(40), at(120), at(200), at(280)});
    auto renderer = std::make_shared<TwoColourRenderer>(line);
    renderer->lineWidth = 6;
    delegate->renderer = renderer;
    map->addOverlay(line);
    EXPECT_TRUE(isRed(driver.colorAt({80, 300})));
    EXPECT_TRUE(isBlue(driver.colorAt({240, 300})));
    EXPECT_FALSE(isRed(driver.colorAt({80, 310}))) << "6 points wide: 3 either side";

    // The line follows the map, and its renderer redraws when the points change.
    map->setCenterCoordinate(map->convertPointToCoordinate({187.5, 333.5 - 50}));
    EXPECT_TRUE(isRed(driver.colorAt({80, 350})));
    line->setPoints({});
    renderer->setNeedsUpdate();
    EXPECT_FALSE(isRed(driver.colorAt({80, 350})));

    renderer->lineWidth = 0;
    line->setPoints({mapPointForCoordinate(at(40)), mapPointForCoordinate(at(280))});
    renderer->setNeedsUpdate();
    EXPECT_FALSE(isRed(driver.colorAt({80, 300}))) << "a line of no width draws nothing";
    map->removeOverlay(line);
    EXPECT_TRUE(map->overlays().empty());
}

TEST_F(MapViewTest, SnapshotShowsTheMapAsDrawn) {
    auto line = MapPolyline::polylineWithCoordinates(
        {map->convertPointToCoordinate({0, 333.5}), map->convertPointToCoordinate({375, 333.5})});
    map->addOverlay(line);
    CGRect rect(42.5, 225.5, 290, 216);
    auto shot = map->takeSnapshotInRect(rect);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->pixelWidth(), 580);
    EXPECT_EQ(shot->pixelHeight(), 432);
    EXPECT_TRUE(isRed(shot->pixelColor(290, 216))) << "the line through the centre";
    EXPECT_FALSE(isRed(shot->pixelColor(290, 100)));
    EXPECT_FALSE(map->takeSnapshotInRect({0, 0, 0, 10}));
}

TEST_F(MapViewTest, RendersHeadlessToPng) {
    map->setDelegate(nullptr);  // the map's own pins and line colours
    map->addAnnotations(scatter(60));
    std::vector<CLLocationCoordinate2D> track;
    for (int i = 0; i < 400; ++i) {
        double t = i / 400.0;
        track.push_back(
            {chengdu.latitude - 0.02 + 0.04 * t, chengdu.longitude + 0.015 * std::sin(t * 12)});
    }
    auto line = MapPolyline::polylineWithCoordinates(track);
    auto renderer = std::make_shared<MapPolylineRenderer>(line);
    renderer->lineWidth = 6;
    renderer->strokeColor = UIColor(0.96, 0.26, 0.21, 0.8);
    delegate->renderer = renderer;
    map->setDelegate(delegate);
    map->addOverlay(line);
    map->setDelegate(nullptr);
    map->setShowsUserLocation(true);
    LocationSource::shared().injectFix({chengdu, 0, 150, -1, -1, -1, {}});
    driver.runUntilIdle();
    auto a = std::make_shared<MapPointAnnotation>();
    a->setCoordinate({chengdu.latitude + 0.005, chengdu.longitude - 0.004});
    a->setTitle("春熙路");
    map->addAnnotation(a);
    map->viewForAnnotation(a.get())->canShowCallout = true;
    map->selectAnnotation(a, false);
    std::string path = (root_ / "map.png").string();
    ASSERT_TRUE(driver.snapshot(path));
    EXPECT_GT(std::filesystem::file_size(path), 10000u);
    if (const char* keep = std::getenv("TIDEMAR_MAP_PNG")) {
        std::filesystem::copy_file(path, keep, std::filesystem::copy_options::overwrite_existing);
    }
}
