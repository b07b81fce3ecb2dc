#include "platform/device/location.h"

#include <geoclue.h>
#include <gio/gio.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "platform/device/device.h"
#include "platform/dispatch/queue.h"

namespace pf {

namespace {

constexpr double kEarthRadius = 6378137.0;
bool gServicesEnabled = true;

double greatCircle(CLLocationCoordinate2D a, CLLocationCoordinate2D b) {
    const double rad = M_PI / 180.0;
    double dLat = (b.latitude - a.latitude) * rad;
    double dLon = (b.longitude - a.longitude) * rad;
    double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
               std::cos(a.latitude * rad) * std::cos(b.latitude * rad) * std::sin(dLon / 2) *
                   std::sin(dLon / 2);
    return 2 * kEarthRadius * std::asin(std::min(1.0, std::sqrt(h)));
}

bool authorized(CLAuthorizationStatus s) {
    return s == CLAuthorizationStatus::AuthorizedAlways ||
           s == CLAuthorizationStatus::AuthorizedWhenInUse;
}

}  // namespace

bool CLLocationCoordinate2DIsValid(CLLocationCoordinate2D c) {
    return c.latitude >= -90 && c.latitude <= 90 && c.longitude >= -180 && c.longitude <= 180;
}

CLLocation::CLLocation(CLLocationCoordinate2D c, double altitude_, double hAcc, double vAcc,
                       double course_, double speed_, WallTime ts)
    : coordinate(c),
      altitude(altitude_),
      horizontalAccuracy(hAcc),
      verticalAccuracy(vAcc),
      course(course_),
      speed(speed_),
      timestamp(ts) {}

double CLLocation::distanceFromLocation(const CLLocation& other) const {
    return greatCircle(coordinate, other.coordinate);
}

// ---- the manager ----

std::shared_ptr<CLLocationManager> CLLocationManager::make() {
    return std::make_shared<CLLocationManager>();
}

CLLocationManager::CLLocationManager() = default;

CLLocationManager::~CLLocationManager() {
    LocationSource::shared().removeManager(this);
}

CLAuthorizationStatus CLLocationManager::authorizationStatus() {
    switch (Device::authorizationStatus(PermissionKind::Location)) {
        case AuthorizationStatus::NotDetermined:
            return CLAuthorizationStatus::NotDetermined;
        case AuthorizationStatus::Restricted:
            return CLAuthorizationStatus::Restricted;
        case AuthorizationStatus::Denied:
            return CLAuthorizationStatus::Denied;
        case AuthorizationStatus::Authorized:
            return CLAuthorizationStatus::AuthorizedAlways;
        case AuthorizationStatus::AuthorizedWhenInUse:
            return CLAuthorizationStatus::AuthorizedWhenInUse;
    }
    return CLAuthorizationStatus::NotDetermined;
}

bool CLLocationManager::locationServicesEnabled() {
    return gServicesEnabled;
}
void CLLocationManager::setLocationServicesEnabled(bool on) {
    gServicesEnabled = on;
}
bool CLLocationManager::headingAvailable() {
    return true;
}

void CLLocationManager::requestAlwaysAuthorization() {
    requestAuthorization(true);
}
void CLLocationManager::requestWhenInUseAuthorization() {
    requestAuthorization(false);
}

void CLLocationManager::requestAuthorization(bool always) {
    // The platform asks only once; later requests leave the answer as it was.
    if (authorizationStatus() != CLAuthorizationStatus::NotDetermined) return;
    std::weak_ptr<CLLocationManager> weak = weak_from_this();
    Device::requestAccess(PermissionKind::Location, [weak, always](bool granted) {
        mainQueue()->async([weak, always, granted] {
            if (granted && !always) {
                Device::setAuthorizationStatus(PermissionKind::Location,
                                               AuthorizationStatus::AuthorizedWhenInUse);
            }
            auto self = weak.lock();
            if (!self) return;
            if (auto d = self->delegate()) {
                d->locationManagerDidChangeAuthorizationStatus(*self, authorizationStatus());
            }
        });
    });
}

void CLLocationManager::startUpdatingLocation() {
    auto status = authorizationStatus();
    if (!gServicesEnabled || status == CLAuthorizationStatus::Denied ||
        status == CLAuthorizationStatus::Restricted) {
        std::weak_ptr<CLLocationManager> weak = weak_from_this();
        mainQueue()->async([weak] {
            if (auto self = weak.lock()) {
                self->receiveError({CLError::Denied, "location access denied"});
            }
        });
        return;
    }
    if (updatingLocation_) return;
    updatingLocation_ = true;
    LocationSource::shared().addManager(shared_from_this());
}

void CLLocationManager::stopUpdatingLocation() {
    updatingLocation_ = false;
    lastReported_.reset();
    if (!updatingHeading_) LocationSource::shared().removeManager(this);
}

void CLLocationManager::startUpdatingHeading() {
    if (updatingHeading_) return;
    updatingHeading_ = true;
    LocationSource::shared().addManager(shared_from_this());
}

void CLLocationManager::stopUpdatingHeading() {
    updatingHeading_ = false;
    lastHeading_.reset();
    if (!updatingLocation_) LocationSource::shared().removeManager(this);
}

void CLLocationManager::receiveLocations(const std::vector<CLLocation>& fixes) {
    if (!updatingLocation_ || !authorized(authorizationStatus())) return;
    std::vector<CLLocation> kept;
    for (const auto& f : fixes) {
        if (!CLLocationCoordinate2DIsValid(f.coordinate)) continue;
        if (distanceFilter > 0 && lastReported_ &&
            lastReported_->distanceFromLocation(f) < distanceFilter) {
            continue;
        }
        lastReported_ = f;
        kept.push_back(f);
    }
    if (kept.empty()) return;
    if (auto d = delegate()) d->locationManagerDidUpdateLocations(*this, kept);
}

void CLLocationManager::receiveHeading(const CLHeading& heading) {
    if (!updatingHeading_ || !authorized(authorizationStatus())) return;
    if (headingFilter > 0 && lastHeading_) {
        double diff =
            std::fabs(std::fmod(heading.trueHeading - *lastHeading_ + 540.0, 360.0) - 180);
        if (diff < headingFilter) return;
    }
    lastHeading_ = heading.trueHeading;
    if (auto d = delegate()) d->locationManagerDidUpdateHeading(*this, heading);
}

void CLLocationManager::receiveError(const CLLocationError& error) {
    if (auto d = delegate()) d->locationManagerDidFailWithError(*this, error);
}

// ---- providers ----

struct LocationSource::Provider {
    virtual ~Provider() = default;
    virtual std::string name() const = 0;
};

namespace {

struct NamedProvider : LocationSource::Provider {
    explicit NamedProvider(std::string n) : n_(std::move(n)) {}
    std::string name() const override { return n_; }
    std::string n_;
};

// The system's location service over D-Bus, on a thread with a GLib loop of its own. It is
// used only when the service already runs: it is never started on the app's behalf.
class GeoClueProvider : public LocationSource::Provider {
public:
    using Report = std::function<void(std::optional<CLLocation>)>;  // nullopt: unavailable
    explicit GeoClueProvider(Report report) : report_(std::move(report)) {
        cancel_ = g_cancellable_new();
        thread_ = std::thread([this] { run(); });
    }
    ~GeoClueProvider() override {
        {
            std::lock_guard g(m_);
            stopping_ = true;
            g_cancellable_cancel(cancel_);
            if (loop_) g_main_loop_quit(loop_);
        }
        thread_.join();
        g_object_unref(cancel_);
    }
    std::string name() const override { return "geoclue"; }

private:
    static bool serviceRunning(GCancellable* cancel) {
        GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SYSTEM, cancel, nullptr);
        if (!bus) return false;
        GVariant* r = g_dbus_connection_call_sync(
            bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "NameHasOwner", g_variant_new("(s)", "org.freedesktop.GeoClue2"), G_VARIANT_TYPE("(b)"),
            G_DBUS_CALL_FLAGS_NONE, 2000, cancel, nullptr);
        gboolean owned = FALSE;
        if (r) {
            g_variant_get(r, "(b)", &owned);
            g_variant_unref(r);
        }
        g_object_unref(bus);
        return owned;
    }
    static void onNotify(GObject* simple, GParamSpec*, gpointer self) {
        static_cast<GeoClueProvider*>(self)->readLocation(GCLUE_SIMPLE(simple));
    }
    void readLocation(GClueSimple* simple) {
        GClueLocation* loc = gclue_simple_get_location(simple);
        if (!loc) return;
        CLLocation fix;
        fix.coordinate = {gclue_location_get_latitude(loc), gclue_location_get_longitude(loc)};
        fix.horizontalAccuracy = gclue_location_get_accuracy(loc);
        fix.altitude = gclue_location_get_altitude(loc);
        fix.speed = gclue_location_get_speed(loc);
        fix.course = gclue_location_get_heading(loc);
        fix.timestamp = std::chrono::system_clock::now();
        report_(fix);
    }
    void run() {
        GMainContext* ctx = g_main_context_new();
        g_main_context_push_thread_default(ctx);
        GClueSimple* simple = nullptr;
        if (serviceRunning(cancel_)) {
            simple = gclue_simple_new_sync("tidemar", GCLUE_ACCURACY_LEVEL_EXACT, cancel_, nullptr);
        }
        if (!simple) {
            if (!g_cancellable_is_cancelled(cancel_)) report_(std::nullopt);
        } else {
            g_signal_connect(simple, "notify::location", G_CALLBACK(onNotify), this);
            readLocation(simple);
            GMainLoop* loop = g_main_loop_new(ctx, FALSE);
            bool run = false;
            {
                std::lock_guard g(m_);
                if (!stopping_) {
                    loop_ = loop;
                    run = true;
                }
            }
            if (run) g_main_loop_run(loop);
            {
                std::lock_guard g(m_);
                loop_ = nullptr;
            }
            g_main_loop_unref(loop);
            g_signal_handlers_disconnect_by_data(simple, this);
            g_object_unref(simple);
        }
        g_main_context_pop_thread_default(ctx);
        g_main_context_unref(ctx);
    }

    Report report_;
    GCancellable* cancel_ = nullptr;
    std::mutex m_;
    bool stopping_ = false;
    GMainLoop* loop_ = nullptr;
    std::thread thread_;
};

}  // namespace

LocationSource& LocationSource::shared() {
    static LocationSource* s = new LocationSource();
    return *s;
}

LocationSource::LocationSource() = default;

void LocationSource::setSettings(const LocationSettings& settings) {
    bool wasRunning = running_;
    if (wasRunning) stop();
    settings_ = settings;
    lastFix_.reset();  // a position of the old settings is no position now
    if (wasRunning) start();
}

void LocationSource::useInjectedFixesOnly() {
    bool wasRunning = running_;
    if (wasRunning) stop();
    injectedOnly_ = true;
    if (wasRunning) start();
}

void LocationSource::reset() {
    stop();
    settings_ = LocationSettings{};
    injectedOnly_ = false;
    managers_.clear();
    lastFix_.reset();
    gServicesEnabled = true;
}

std::string LocationSource::providerName() const {
    if (!running_) return "none";
    if (injectedOnly_) return "injected";
    return provider_ ? provider_->name() : "none";
}

void LocationSource::addManager(const std::shared_ptr<CLLocationManager>& m) {
    for (auto& w : managers_) {
        if (w.lock() == m) return;
    }
    managers_.push_back(m);
    if (!running_) start();
    // A manager that joins a running source hears the current position soon, as on a device.
    if (lastFix_) {
        std::weak_ptr<CLLocationManager> weak = m;
        CLLocation fix = *lastFix_;
        mainQueue()->async([weak, fix] {
            if (auto mm = weak.lock()) mm->receiveLocations({fix});
        });
    }
}

void LocationSource::removeManager(const CLLocationManager* m) {
    std::erase_if(managers_, [m](const std::weak_ptr<CLLocationManager>& w) {
        auto p = w.lock();
        return !p || p.get() == m;
    });
    if (managers_.empty() && running_) stop();
}

void LocationSource::start() {
    running_ = true;
    uint64_t gen = ++generation_;
    if (injectedOnly_) return;
    auto fallback = [this, gen] {
        if (generation_ != gen || !running_) return;
        if (settings_.fixedPoint) {
            provider_ = std::make_unique<NamedProvider>("fixed");
            CLLocation fix(*settings_.fixedPoint, 0, 10, 10, -1, 0, wallNow());
            mainQueue()->async([this, gen, fix] {
                if (generation_ == gen) deliver({fix});
            });
            return;
        }
        if (!settings_.trackFile.empty()) {
            auto track = readTrack(settings_.trackFile);
            if (!track || track->empty()) {
                mainQueue()->async([this, gen] {
                    if (generation_ != gen) return;
                    for (auto& w : managers_) {
                        if (auto m = w.lock())
                            m->receiveError(
                                {CLError::LocationUnknown, "the track file has no fixes"});
                    }
                });
                return;
            }
            provider_ = std::make_unique<NamedProvider>("track");
            double t0 = track->front().first;
            for (auto& [t, fix] : *track) {
                CLLocation f = fix;
                mainQueue()->after(fromSeconds(t - t0), [this, gen, f]() mutable {
                    if (generation_ != gen) return;
                    f.timestamp = wallNow();
                    deliver({f});
                });
            }
            return;
        }
        provider_.reset();
    };
    if (settings_.useSystemService) {
        provider_ =
            std::make_unique<GeoClueProvider>([this, gen, fallback](std::optional<CLLocation> fix) {
                mainQueue()->async([this, gen, fallback, fix] {
                    if (generation_ != gen) return;
                    if (fix) {
                        deliver({*fix});
                    } else {
                        provider_.reset();  // joins the finished thread
                        fallback();
                    }
                });
            });
        return;
    }
    fallback();
}

void LocationSource::stop() {
    running_ = false;
    ++generation_;
    provider_.reset();
}

void LocationSource::deliver(const std::vector<CLLocation>& fixes) {
    if (fixes.empty()) return;
    lastFix_ = fixes.back();
    auto managers = managers_;  // a delegate may stop its manager while it hears the fix
    for (auto& w : managers) {
        if (auto m = w.lock()) m->receiveLocations(fixes);
    }
}

void LocationSource::injectFix(const CLLocation& fix) {
    injectBatch({fix});
}

void LocationSource::injectBatch(const std::vector<CLLocation>& fixes) {
    mainQueue()->async([this, fixes] {
        if (running_) deliver(fixes);
    });
}

void LocationSource::injectFixAfter(Duration delay, const CLLocation& fix) {
    mainQueue()->after(delay, [this, fix] {
        if (running_) deliver({fix});
    });
}

void LocationSource::injectHeading(const CLHeading& heading) {
    mainQueue()->async([this, heading] {
        auto managers = managers_;
        for (auto& w : managers) {
            if (auto m = w.lock()) m->receiveHeading(heading);
        }
    });
}

void LocationSource::injectError(const CLLocationError& error) {
    mainQueue()->async([this, error] {
        auto managers = managers_;
        for (auto& w : managers) {
            if (auto m = w.lock()) m->receiveError(error);
        }
    });
}

std::optional<std::vector<std::pair<double, CLLocation>>> LocationSource::readTrack(
    const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::vector<std::pair<double, CLLocation>> out;
    std::string line;
    double lastT = -1e300;
    size_t lines = 0;
    while (std::getline(in, line) && lines++ < 1000000) {
        auto hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream ls(line);
        double t, lat, lon;
        if (!(ls >> t >> lat >> lon)) continue;
        double acc = 10, speed = -1, course = -1;
        ls >> acc >> speed >> course;
        CLLocation fix({lat, lon}, 0, acc, -1, course, speed, WallTime{});
        // Fixes out of order in time, or off the globe, are not a track.
        if (!std::isfinite(t) || t < lastT || !CLLocationCoordinate2DIsValid(fix.coordinate)) {
            continue;
        }
        lastT = t;
        out.emplace_back(t, fix);
    }
    return out;
}

}  // namespace pf
