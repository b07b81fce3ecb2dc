// A headless 375 x 667 screen at scale 2 holding a full-screen map, with a delegate that records
// what the map tells it, a fresh app root, and injected fixes only.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/base/approot.h"
#include "platform/device/device.h"
#include "platform/map/MapView.h"
#include "platform/map/tiles.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/UIViewController.h"

namespace maptest {

struct RecordingDelegate : pf::MapViewDelegate {
    std::vector<std::string> events;
    std::string reuseId = "pin";
    std::vector<pf::CLLocationCoordinate2D> taps;
    int userUpdates = 0;
    std::shared_ptr<pf::MapOverlayRenderer> renderer;
    void mapViewRegionWillChange(pf::MapView&, bool animated) override {
        events.push_back(animated ? "will+" : "will");
    }
    void mapViewRegionDidChange(pf::MapView&, bool animated) override {
        events.push_back(animated ? "did+" : "did");
    }
    void mapViewDidUpdateUserLocation(pf::MapView&, pf::MapUserLocation&, bool updating) override {
        if (updating) ++userUpdates;
    }
    std::shared_ptr<pf::MapAnnotationView> viewForAnnotation(
        pf::MapView& map, const std::shared_ptr<pf::MapAnnotation>& a) override {
        if (std::dynamic_pointer_cast<pf::MapUserLocation>(a)) return nullptr;
        auto v = map.dequeueReusableAnnotationView(reuseId);
        if (!v) {
            v = std::make_shared<pf::MapAnnotationView>(a, reuseId);
            v->setBounds({0, 0, 24, 24});
            v->centerOffset = {0, -12};
            ++made;
        }
        return v;
    }
    std::shared_ptr<pf::MapOverlayRenderer> rendererForOverlay(
        pf::MapView&, const std::shared_ptr<pf::MapOverlay>& o) override {
        if (renderer) return renderer;
        auto line = std::dynamic_pointer_cast<pf::MapPolyline>(o);
        if (!line) return nullptr;
        auto r = std::make_shared<pf::MapPolylineRenderer>(line);
        r->lineWidth = 6;
        r->strokeColor = pf::UIColor(1, 0, 0, 1);
        return r;
    }
    void mapViewDidSingleTapAtCoordinate(pf::MapView&, pf::CLLocationCoordinate2D c) override {
        taps.push_back(c);
    }
    int made = 0;
};

class MapFixture : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() /
                ("tdx_map_" + std::to_string(getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        pf::setAppRoot(root_.string());
        pf::TileStore::shared().reset();
        pf::Device::reset();
        pf::LocationSource::shared().reset();
        pf::LocationSource::shared().useInjectedFixesOnly();
        pf::Device::setAuthorizationStatus(pf::PermissionKind::Location,
                                           pf::AuthorizationStatus::Authorized);
        map = std::make_shared<pf::MapView>(pf::CGRect(0, 0, 375, 667));
        map->setDelegate(delegate);
        controller->view()->addSubview(map);
        driver.showRoot(controller);
        map->setCenterCoordinate(chengdu);
        map->setZoomLevel(14);
        delegate->events.clear();
        driver.runUntilIdle();
    }
    void TearDown() override {
        map.reset();
        controller.reset();
        pf::TileStore::shared().reset();
        pf::LocationSource::shared().reset();
        pf::setMapDatumConverter(nullptr);
        pf::Device::reset();
        std::filesystem::remove_all(root_);
    }

    pf::UITestDriver driver;
    std::shared_ptr<pf::UIViewController> controller = std::make_shared<pf::UIViewController>();
    std::shared_ptr<pf::MapView> map;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    pf::CLLocationCoordinate2D chengdu{30.657, 104.066};
    std::filesystem::path root_;
};

}  // namespace maptest
