#include "platform/device/location.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/device/device.h"
#include "platform/dispatch/clock.h"
#include "platform/dispatch/queue.h"
#include "platform/dispatch/run_loop.h"

using namespace pf;

namespace {

struct Recorder : CLLocationManagerDelegate {
    std::vector<CLLocation> fixes;
    std::vector<double> headings;
    std::vector<CLError> errors;
    std::vector<CLAuthorizationStatus> statuses;
    bool offMain = false;
    void locationManagerDidUpdateLocations(CLLocationManager&,
                                           const std::vector<CLLocation>& l) override {
        offMain |= !isMainThread();
        fixes.insert(fixes.end(), l.begin(), l.end());
    }
    void locationManagerDidUpdateHeading(CLLocationManager&, const CLHeading& h) override {
        headings.push_back(h.trueHeading);
    }
    void locationManagerDidFailWithError(CLLocationManager&, const CLLocationError& e) override {
        errors.push_back(e.code);
    }
    void locationManagerDidChangeAuthorizationStatus(CLLocationManager&,
                                                     CLAuthorizationStatus s) override {
        statuses.push_back(s);
    }
};

// A fix `metres` north of a point in Chengdu (one degree of latitude is about 111,319 m here).
CLLocation north(double metres) {
    return CLLocation(30.65 + metres / 111319.49, 104.06);
}

}  // namespace

class LocationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Device::reset();
        LocationSource::shared().reset();
        LocationSource::shared().useInjectedFixesOnly();
        Device::setAuthorizationStatus(PermissionKind::Location, AuthorizationStatus::Authorized);
        manager->setDelegate(rec);
    }
    void TearDown() override {
        manager.reset();
        LocationSource::shared().reset();
        Device::reset();
    }
    ManualClock clock;
    std::shared_ptr<CLLocationManager> manager = CLLocationManager::make();
    std::shared_ptr<Recorder> rec = std::make_shared<Recorder>();
};

TEST_F(LocationTest, DistanceFilterThinsFixesOnTheMainQueue) {
    manager->distanceFilter = 10;
    manager->startUpdatingLocation();
    LocationSource::shared().injectBatch({north(0), north(5), north(12), north(15)});
    LocationSource::shared().injectFix(north(30));
    EXPECT_TRUE(rec->fixes.empty()) << "fixes arrive later, never inside the injection";
    clock.runUntilIdle();
    ASSERT_EQ(rec->fixes.size(), 3u);  // 0, 12 (12 m on), 30 (18 m on); 5 and 15 too close
    EXPECT_NEAR(rec->fixes[1].distanceFromLocation(north(0)), 12, 0.01);
    EXPECT_NEAR(rec->fixes[2].distanceFromLocation(north(0)), 30, 0.01);
    EXPECT_FALSE(rec->offMain);

    manager->stopUpdatingLocation();
    EXPECT_FALSE(LocationSource::shared().isRunning()) << "the last manager stopped the source";
    LocationSource::shared().injectFix(north(100));
    clock.runUntilIdle();
    EXPECT_EQ(rec->fixes.size(), 3u);
}

TEST_F(LocationTest, WithoutPermissionStartingFailsAndNoFixFlows) {
    Device::setAuthorizationStatus(PermissionKind::Location, AuthorizationStatus::Denied);
    manager->startUpdatingLocation();
    LocationSource::shared().injectFix(north(0));
    clock.runUntilIdle();
    ASSERT_EQ(rec->errors.size(), 1u);
    EXPECT_EQ(rec->errors[0], CLError::Denied);
    EXPECT_TRUE(rec->fixes.empty());

    Device::setAuthorizationStatus(PermissionKind::Location, AuthorizationStatus::Authorized);
    CLLocationManager::setLocationServicesEnabled(false);
    manager->startUpdatingLocation();
    clock.runUntilIdle();
    EXPECT_EQ(rec->errors.size(), 2u) << "services switched off count as denied too";
}

TEST_F(LocationTest, AuthorisationRequestsReportTheAnswer) {
    Device::setAuthorizationStatus(PermissionKind::Location, AuthorizationStatus::NotDetermined);
    manager->requestWhenInUseAuthorization();
    clock.runUntilIdle();
    ASSERT_EQ(rec->statuses.size(), 1u);
    EXPECT_EQ(rec->statuses[0], CLAuthorizationStatus::AuthorizedWhenInUse);
    manager->requestAlwaysAuthorization();  // asked once: the answer stands
    clock.runUntilIdle();
    EXPECT_EQ(rec->statuses.size(), 1u);

    Device::setAuthorizationStatus(PermissionKind::Location, AuthorizationStatus::NotDetermined);
    Device::setRequestAnswer(PermissionKind::Location, false);
    manager->requestAlwaysAuthorization();
    clock.runUntilIdle();
    ASSERT_EQ(rec->statuses.size(), 2u);
    EXPECT_EQ(rec->statuses[1], CLAuthorizationStatus::Denied);
}

TEST_F(LocationTest, HeadingFilterAndErrorsAndTimedFixes) {
    manager->headingFilter = 10;
    manager->startUpdatingHeading();
    manager->startUpdatingLocation();
    for (double h : {0.0, 5.0, 12.0, 350.0, 355.0}) {
        CLHeading heading;
        heading.trueHeading = h;
        LocationSource::shared().injectHeading(heading);
    }
    LocationSource::shared().injectError({CLError::Network, "no signal"});
    LocationSource::shared().injectFixAfter(fromSeconds(5), north(0));
    clock.runUntilIdle();
    EXPECT_EQ(rec->headings, (std::vector<double>{0, 12, 350}))
        << "350 is 22 degrees from 12 across north; 355 only 5 from 350";
    EXPECT_EQ(rec->errors, std::vector<CLError>{CLError::Network});
    clock.advance(fromSeconds(4.9));
    EXPECT_TRUE(rec->fixes.empty());
    clock.advance(fromSeconds(0.2));
    EXPECT_EQ(rec->fixes.size(), 1u);
}

TEST_F(LocationTest, SettingsGiveAFixedPointOrAReplayedTrack) {
    LocationSource::shared().reset();  // real providers again, with the system service off
    LocationSettings fixed;
    fixed.useSystemService = false;
    fixed.fixedPoint = CLLocationCoordinate2D{22.54, 114.05};
    LocationSource::shared().setSettings(fixed);
    manager->startUpdatingLocation();
    clock.runUntilIdle();
    EXPECT_EQ(LocationSource::shared().providerName(), "fixed");
    ASSERT_EQ(rec->fixes.size(), 1u);
    EXPECT_EQ(rec->fixes[0].coordinate, (CLLocationCoordinate2D{22.54, 114.05}));
    manager->stopUpdatingLocation();

    auto dir = std::filesystem::temp_directory_path() / ("tdx_track_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "walk.track").string();
    std::ofstream(path) << "# seconds lat lon accuracy speed course\n"
                           "0 30.650 104.060 5 1.2 90\n"
                           "not a fix\n"
                           "2 30.651 104.060\n"
                           "1 30.652 104.060\n"  // back in time: skipped
                           "3 95 104.060\n"      // off the globe: skipped
                           "4 30.653 104.061 8\n";
    auto track = LocationSource::readTrack(path);
    ASSERT_TRUE(track);
    ASSERT_EQ(track->size(), 3u);
    EXPECT_DOUBLE_EQ((*track)[0].second.speed, 1.2);
    EXPECT_FALSE(LocationSource::readTrack(path + ".missing"));

    rec->fixes.clear();
    LocationSettings replay;
    replay.useSystemService = false;
    replay.trackFile = path;
    LocationSource::shared().setSettings(replay);
    manager->startUpdatingLocation();
    clock.runUntilIdle();
    EXPECT_EQ(LocationSource::shared().providerName(), "track");
    EXPECT_EQ(rec->fixes.size(), 1u);
    clock.advance(fromSeconds(2));
    EXPECT_EQ(rec->fixes.size(), 2u);
    clock.advance(fromSeconds(2));
    ASSERT_EQ(rec->fixes.size(), 3u);
    EXPECT_DOUBLE_EQ(rec->fixes[2].coordinate.longitude, 104.061);
    std::filesystem::remove_all(dir);
}

TEST_F(LocationTest, SystemServiceFallsBackToTheFixedPointWhenAbsent) {
    LocationSource::shared().reset();
    LocationSettings s;
    s.fixedPoint = CLLocationCoordinate2D{31.23, 121.47};  // GeoClue first, when it runs
    LocationSource::shared().setSettings(s);
    manager->startUpdatingLocation();
    clock.setOtherThreadWait(fromSeconds(5));
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !rec->fixes.empty(); }, fromSeconds(10)));
    std::string provider = LocationSource::shared().providerName();
    EXPECT_TRUE(provider == "fixed" || provider == "geoclue") << provider;
    manager->stopUpdatingLocation();  // joins the service's thread when one runs
    EXPECT_EQ(LocationSource::shared().providerName(), "none");
}
