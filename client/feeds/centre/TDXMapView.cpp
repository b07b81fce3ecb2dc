#include "client/feeds/centre/TDXMapView.h"

#include <memory>
#include <set>
#include <vector>

#include "platform/device/location.h"

namespace {

// One locating run: keeps its manager until the first fix or a failure.
class PlaceMarkRun : public pf::CLLocationManagerDelegate,
                     public std::enable_shared_from_this<PlaceMarkRun> {
public:
    explicit PlaceMarkRun(TDXMapView::PlaceMarkBlock block) : block_(std::move(block)) {}

    void start() {
        running().insert(shared_from_this());
        manager_ = pf::CLLocationManager::make();
        manager_->setDelegate(shared_from_this());
        manager_->requestWhenInUseAuthorization();
        manager_->startUpdatingLocation();
    }

    void locationManagerDidUpdateLocations(pf::CLLocationManager&,
                                           const std::vector<pf::CLLocation>& fixes) override {
        if (fixes.empty() || geocoder_) return;
        manager_->stopUpdatingLocation();
        geocoder_ = pf::CLGeocoder::make();
        auto self = shared_from_this();
        geocoder_->reverseGeocodeLocation(
            fixes.back(), [self](const std::vector<pf::CLPlacemark>& marks, const pf::PlaceError*) {
                if (!marks.empty() && self->block_) self->block_(marks.back());
                self->finish();
            });
    }

    void locationManagerDidFailWithError(pf::CLLocationManager&,
                                         const pf::CLLocationError&) override {
        finish();
    }

    void locationManagerDidChangeAuthorizationStatus(pf::CLLocationManager&,
                                                     pf::CLAuthorizationStatus status) override {
        if (status == pf::CLAuthorizationStatus::Denied ||
            status == pf::CLAuthorizationStatus::Restricted)
            finish();
    }

private:
    static std::set<std::shared_ptr<PlaceMarkRun>>& running() {
        static std::set<std::shared_ptr<PlaceMarkRun>> runs;
        return runs;
    }
    void finish() {
        if (manager_) manager_->stopUpdatingLocation();
        auto keep = shared_from_this();
        running().erase(keep);
    }

    TDXMapView::PlaceMarkBlock block_;
    std::shared_ptr<pf::CLLocationManager> manager_;
    std::shared_ptr<pf::CLGeocoder> geocoder_;
};

}  // namespace

void TDXMapView::getCurrentLocationWithPlaceMark(PlaceMarkBlock block) {
    std::make_shared<PlaceMarkRun>(std::move(block))->start();
}
