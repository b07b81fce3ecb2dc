// The location service: coordinates and fixes, the location manager with its authorisation,
// filters and callbacks, and the one process-wide source of fixes behind every manager (the
// system's location service through GeoClue, a fixed point or a replayed track from the
// settings, or fixes a test injects on the clock).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dispatch/clock.h"

namespace pf {

struct CLLocationCoordinate2D {
    double latitude = 0, longitude = 0;
    bool operator==(const CLLocationCoordinate2D&) const = default;
};
inline CLLocationCoordinate2D CLLocationCoordinate2DMake(double latitude, double longitude) {
    return {latitude, longitude};
}
// Latitude within +-90 and longitude within +-180, so (0, 0) is valid; NaN is not.
bool CLLocationCoordinate2DIsValid(CLLocationCoordinate2D c);

constexpr double kCLLocationAccuracyBest = -1;
constexpr double kCLLocationAccuracyBestForNavigation = -2;
constexpr double kCLDistanceFilterNone = -1;
constexpr double kCLHeadingFilterNone = -1;

// One fix. A negative accuracy means the value is unknown, as do a negative speed or course.
class CLLocation {
public:
    CLLocation() = default;
    CLLocation(double latitude, double longitude) : coordinate{latitude, longitude} {}
    CLLocation(CLLocationCoordinate2D c, double altitude, double horizontalAccuracy,
               double verticalAccuracy, double course, double speed, WallTime timestamp);

    CLLocationCoordinate2D coordinate;
    double altitude = 0;
    double horizontalAccuracy = 0;
    double verticalAccuracy = -1;
    double course = -1;  // degrees clockwise from true north
    double speed = -1;   // metres per second
    WallTime timestamp;

    // Great-circle metres to another fix.
    double distanceFromLocation(const CLLocation& other) const;
};

struct CLHeading {
    double magneticHeading = 0, trueHeading = 0;
    double headingAccuracy = -1;
    WallTime timestamp;
};

enum class CLError { LocationUnknown = 0, Denied = 1, Network = 2, HeadingFailure = 3 };
struct CLLocationError {
    CLError code = CLError::LocationUnknown;
    std::string description;
};

enum class CLAuthorizationStatus {
    NotDetermined,
    Restricted,
    Denied,
    AuthorizedAlways,
    AuthorizedWhenInUse
};

class CLLocationManager;

// All callbacks arrive on the main queue.
class CLLocationManagerDelegate {
public:
    virtual ~CLLocationManagerDelegate() = default;
    virtual void locationManagerDidUpdateLocations(CLLocationManager& manager,
                                                   const std::vector<CLLocation>& locations) {}
    virtual void locationManagerDidUpdateHeading(CLLocationManager& manager,
                                                 const CLHeading& heading) {}
    virtual void locationManagerDidFailWithError(CLLocationManager& manager,
                                                 const CLLocationError& error) {}
    virtual void locationManagerDidChangeAuthorizationStatus(CLLocationManager& manager,
                                                             CLAuthorizationStatus status) {}
};

// Use on the main queue only. The delegate is held weakly.
class CLLocationManager : public std::enable_shared_from_this<CLLocationManager> {
public:
    static std::shared_ptr<CLLocationManager> make();
    CLLocationManager();
    ~CLLocationManager();
    CLLocationManager(const CLLocationManager&) = delete;
    CLLocationManager& operator=(const CLLocationManager&) = delete;

    // The location permission of the device settings (platform/device).
    static CLAuthorizationStatus authorizationStatus();
    static bool locationServicesEnabled();
    static void setLocationServicesEnabled(bool on);
    static bool headingAvailable();

    void setDelegate(const std::shared_ptr<CLLocationManagerDelegate>& d) { delegate_ = d; }
    std::shared_ptr<CLLocationManagerDelegate> delegate() const { return delegate_.lock(); }

    // Ask the user (the device's request answer decides); the new status reaches the delegate
    // on the main queue when it changed.
    void requestAlwaysAuthorization();
    void requestWhenInUseAuthorization();

    double desiredAccuracy = kCLLocationAccuracyBest;
    double distanceFilter = kCLDistanceFilterNone;  // metres between reported fixes
    double headingFilter = 1;                       // degrees between reported headings
    bool allowsBackgroundLocationUpdates = false;
    bool pausesLocationUpdatesAutomatically = true;

    // Starting without permission, or with location services off, reports Denied.
    void startUpdatingLocation();
    void stopUpdatingLocation();
    void startUpdatingHeading();
    void stopUpdatingHeading();
    bool isUpdatingLocation() const { return updatingLocation_; }
    bool isUpdatingHeading() const { return updatingHeading_; }
    // The last fix handed to the delegate.
    std::optional<CLLocation> location() const { return lastReported_; }

    // From the source (main queue).
    void receiveLocations(const std::vector<CLLocation>& fixes);
    void receiveHeading(const CLHeading& heading);
    void receiveError(const CLLocationError& error);

private:
    void requestAuthorization(bool always);
    std::weak_ptr<CLLocationManagerDelegate> delegate_;
    bool updatingLocation_ = false;
    bool updatingHeading_ = false;
    std::optional<CLLocation> lastReported_;
    std::optional<double> lastHeading_;
};

// Where the fixes come from. Settings are read when the first manager starts.
struct LocationSettings {
    bool useSystemService = true;  // GeoClue, when its service is running
    std::optional<CLLocationCoordinate2D> fixedPoint;
    std::string trackFile;  // replayed in real (clock) time when set
};

// The one source of fixes; main queue only.
class LocationSource {
public:
    static LocationSource& shared();

    void setSettings(const LocationSettings& settings);
    const LocationSettings& settings() const { return settings_; }

    // Tests: stop every real provider; only injected fixes flow from now on (until reset()).
    void useInjectedFixesOnly();
    // Delivers at once (on the main queue) to every manager that is updating.
    void injectFix(const CLLocation& fix);
    void injectBatch(const std::vector<CLLocation>& fixes);
    void injectHeading(const CLHeading& heading);
    void injectError(const CLLocationError& error);
    // Delivers `fix` after `delay` on the clock.
    void injectFixAfter(Duration delay, const CLLocation& fix);
    // Back to the defaults (tests).
    void reset();

    // Managers register while they update; the source runs its provider while any do.
    void addManager(const std::shared_ptr<CLLocationManager>& m);
    void removeManager(const CLLocationManager* m);
    bool isRunning() const { return running_; }
    // Which provider serves now: "injected", "geoclue", "fixed", "track" or "none".
    std::string providerName() const;
    // The latest fix from any provider.
    std::optional<CLLocation> lastFix() const { return lastFix_; }

    // Parses a track file: one fix a line, "seconds latitude longitude [accuracy speed course]",
    // '#' starts a comment. Bad lines are skipped; nullopt when the file cannot be read.
    static std::optional<std::vector<std::pair<double, CLLocation>>> readTrack(
        const std::string& path);

    struct Provider;

private:
    LocationSource();
    void start();
    void stop();
    void deliver(const std::vector<CLLocation>& fixes);
    LocationSettings settings_;
    bool injectedOnly_ = false;
    bool running_ = false;
    std::vector<std::weak_ptr<CLLocationManager>> managers_;
    std::optional<CLLocation> lastFix_;
    std::unique_ptr<Provider> provider_;
    uint64_t generation_ = 0;  // drops replayed fixes of a provider that has stopped
};

}  // namespace pf
