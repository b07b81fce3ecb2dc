#include "platform/map/MapView.h"

#include <algorithm>
#include <cmath>

#include "platform/dispatch/queue.h"
#include "platform/dispatch/timer.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image.h"
#include "platform/map/tiles.h"

namespace pf {

namespace {

constexpr double kAnimationSeconds = 0.35;
constexpr double kPlacementMargin = 64;  // points beyond the edges where views are kept
constexpr double kTapSlop = 4;
constexpr size_t kReuseLimit = 64;
const UIColor kLandColor = UIColor::colorWithRGB255(0xf2, 0xef, 0xe9);
const UIColor kGridColor = UIColor::colorWithRGB255(0xdd, 0xd9, 0xcf);
const UIColor kUserColor = UIColor::colorWithRGB255(0x1e, 0x88, 0xe5);

// Touches reach the map through the annotations' layer unless they land on a view of it.
class AnnotationContainer : public UIView {
public:
    UIView* hitTest(const CGPoint& p, UIEvent* e) override {
        UIView* hit = UIView::hitTest(p, e);
        return hit == this ? nullptr : hit;
    }
};

class UserLocationView : public MapAnnotationView {
public:
    explicit UserLocationView(std::shared_ptr<MapAnnotation> a)
        : MapAnnotationView(std::move(a), "") {
        setBounds({0, 0, 20, 20});
    }
    void drawRect(CGContext& ctx, const CGRect&) override {
        ctx.setFillColor(UIColor::whiteColor());
        ctx.fillEllipseInRect({1, 1, 18, 18});
        ctx.setFillColor(kUserColor);
        ctx.fillEllipseInRect({4, 4, 12, 12});
    }
};

double easeInOut(double t) {
    return t * t * (3 - 2 * t);
}

double niceStep(double atLeast) {
    double p = std::pow(10.0, std::floor(std::log10(atLeast)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * p >= atLeast) return m * p;
    }
    return 10 * p;
}

}  // namespace

struct MapView::Animation {
    MapPoint fromCenter, toCenter;
    double fromZoom, toZoom;
    TimePoint start;
    std::shared_ptr<Timer> timer;
};

struct MapView::UserLocationSink : CLLocationManagerDelegate {
    std::weak_ptr<UIResponder> map;
    MapView* get() const {
        auto m = map.lock();
        return m ? static_cast<MapView*>(m.get()) : nullptr;
    }
    void locationManagerDidUpdateLocations(CLLocationManager&,
                                           const std::vector<CLLocation>& fixes) override {
        if (auto* m = get(); m && !fixes.empty()) m->userLocationArrived(fixes.back());
    }
    void locationManagerDidUpdateHeading(CLLocationManager&, const CLHeading& h) override {
        if (auto* m = get()) m->userHeadingArrived(h);
    }
    void locationManagerDidFailWithError(CLLocationManager&, const CLLocationError& e) override {
        if (auto* m = get()) m->userLocationFailed(e);
    }
};

MapView::MapView(const CGRect& frame) : UIView(frame) {
    setClipsToBounds(true);
    setMultipleTouchEnabled(true);
    center_ = mapPointForCoordinate({39.9087, 116.3975});
    annotationContainer_ = std::make_shared<AnnotationContainer>();
    annotationContainer_->setFrame(bounds());
    annotationContainer_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth |
                                              UIViewAutoresizingFlexibleHeight);
    addSubview(annotationContainer_);
    tileObserver_ = TileStore::shared().addObserver([this](TileKey) { setNeedsDisplay(); });
}

MapView::~MapView() {
    TileStore::shared().removeObserver(tileObserver_);
    if (anim_ && anim_->timer) anim_->timer->invalidate();
    if (locationManager_) {
        locationManager_->stopUpdatingLocation();
        locationManager_->stopUpdatingHeading();
    }
}

// ---- camera ----

double MapView::clampZoom(double z) const {
    if (!std::isfinite(z)) return zoom_;
    return std::clamp(z, std::max(0.0, minZoomLevel), std::max(minZoomLevel, maxZoomLevel));
}

MapPoint MapView::clampCenter(MapPoint c) const {
    if (!std::isfinite(c.x) || !std::isfinite(c.y)) return center_;
    return {std::clamp(c.x, 0.0, kMapWorldSize), std::clamp(c.y, 0.0, kMapWorldSize)};
}

CLLocationCoordinate2D MapView::centerCoordinate() const {
    return coordinateForMapPoint(center_);
}

void MapView::setCenterCoordinate(CLLocationCoordinate2D c, bool animated) {
    if (!CLLocationCoordinate2DIsValid(c)) return;
    moveCamera(mapPointForCoordinate(c), zoom_, animated);
}

void MapView::setZoomLevel(double z, bool animated) {
    moveCamera(center_, z, animated);
}

MapRect MapView::visibleMapRect() const {
    double scale = zoomScaleForZoomLevel(zoom_);
    double w = bounds().width() / scale, h = bounds().height() / scale;
    return {{center_.x - w / 2, center_.y - h / 2}, {w, h}};
}

CoordinateRegion MapView::region() const {
    return coordinateRegionForMapRect(visibleMapRect());
}

CoordinateRegion MapView::regionThatFits(const CoordinateRegion& r) const {
    MapRect want = mapRectForCoordinateRegion(r);
    double bw = bounds().width(), bh = bounds().height();
    if (want.isEmpty() || bw <= 0 || bh <= 0) return r;
    double z =
        clampZoom(zoomLevelForZoomScale(std::min(bw / want.size.width, bh / want.size.height)));
    double scale = zoomScaleForZoomLevel(z);
    MapPoint c = mapPointForCoordinate(r.center);
    return coordinateRegionForMapRect(
        {{c.x - bw / scale / 2, c.y - bh / scale / 2}, {bw / scale, bh / scale}});
}

void MapView::setRegion(const CoordinateRegion& r, bool animated) {
    if (!CLLocationCoordinate2DIsValid(r.center) || !std::isfinite(r.span.latitudeDelta) ||
        !std::isfinite(r.span.longitudeDelta)) {
        return;
    }
    MapRect want = mapRectForCoordinateRegion(r);
    double bw = bounds().width(), bh = bounds().height();
    double z = zoom_;
    if (!want.isEmpty() && bw > 0 && bh > 0) {
        z = zoomLevelForZoomScale(std::min(bw / want.size.width, bh / want.size.height));
    }
    moveCamera(mapPointForCoordinate(r.center), z, animated);
}

void MapView::setVisibleMapRect(const MapRect& r, bool animated) {
    setVisibleMapRect(r, UIEdgeInsets{}, animated);
}

void MapView::setVisibleMapRect(const MapRect& r, UIEdgeInsets pad, bool animated) {
    double aw = bounds().width() - pad.left - pad.right;
    double ah = bounds().height() - pad.top - pad.bottom;
    if (aw <= 0 || ah <= 0 || !std::isfinite(r.size.width) || !std::isfinite(r.size.height)) return;
    double z = zoom_;
    if (!r.isEmpty())
        z = clampZoom(zoomLevelForZoomScale(std::min(aw / r.size.width, ah / r.size.height)));
    double scale = zoomScaleForZoomLevel(z);
    MapPoint c{r.midX() + (pad.right - pad.left) / 2 / scale,
               r.midY() + (pad.bottom - pad.top) / 2 / scale};
    moveCamera(c, z, animated);
}

double MapView::metersPerPointForCurrentZoom() const {
    return metersPerMapPointAtLatitude(centerCoordinate().latitude) / zoomScaleForZoomLevel(zoom_);
}

void MapView::moveCamera(MapPoint center, double zoom, bool animated) {
    center = clampCenter(center);
    zoom = clampZoom(zoom);
    finishAnimation(true);
    std::weak_ptr<UIResponder> weak = weak_from_this();
    auto d = delegate();
    if (!animated || weak.expired()) {
        if (d) d->mapViewRegionWillChange(*this, false);
        applyCamera(center, zoom);
        if (d) d->mapViewRegionDidChange(*this, false);
        return;
    }
    if (d) d->mapViewRegionWillChange(*this, true);
    anim_ = std::make_unique<Animation>(Animation{center_, center, zoom_, zoom, now(), nullptr});
    anim_->timer = Timer::scheduled(
        fromSeconds(1.0 / 60), true,
        [weak](Timer& t) {
            auto self = weak.lock();
            if (!self) return t.invalidate();
            static_cast<MapView*>(self.get())->stepAnimation();
        },
        TimerMode::Common);
}

void MapView::stepAnimation() {
    if (!anim_) return;
    double t = toSeconds(now() - anim_->start) / kAnimationSeconds;
    if (t >= 1) {
        applyCamera(anim_->toCenter, anim_->toZoom);
        finishAnimation(true);
        return;
    }
    double e = easeInOut(std::max(0.0, t));
    const auto& a = *anim_;
    applyCamera({a.fromCenter.x + (a.toCenter.x - a.fromCenter.x) * e,
                 a.fromCenter.y + (a.toCenter.y - a.fromCenter.y) * e},
                a.fromZoom + (a.toZoom - a.fromZoom) * e);
}

void MapView::finishAnimation(bool notify) {
    if (!anim_) return;
    if (anim_->timer) anim_->timer->invalidate();
    anim_.reset();
    if (notify) {
        if (auto d = delegate()) d->mapViewRegionDidChange(*this, true);
    }
}

void MapView::applyCamera(MapPoint center, double zoom) {
    center_ = clampCenter(center);
    zoom_ = clampZoom(zoom);
    cameraChanged();
}

void MapView::cameraChanged() {
    placeViews();
    setNeedsDisplay();
}

// ---- conversions ----

CGPoint MapView::pointForMapPoint(MapPoint p) const {
    MapRect v = visibleMapRect();
    double scale = zoomScaleForZoomLevel(zoom_);
    return {bounds().origin.x + (p.x - v.origin.x) * scale,
            bounds().origin.y + (p.y - v.origin.y) * scale};
}

MapPoint MapView::mapPointForPoint(CGPoint p) const {
    MapRect v = visibleMapRect();
    double scale = zoomScaleForZoomLevel(zoom_);
    return {v.origin.x + (p.x - bounds().origin.x) / scale,
            v.origin.y + (p.y - bounds().origin.y) / scale};
}

CGPoint MapView::convertCoordinateToPoint(CLLocationCoordinate2D c, const UIView* toView) const {
    CGPoint p = pointForMapPoint(mapPointForCoordinate(c));
    return toView ? convertPointToView(p, toView) : p;
}

CLLocationCoordinate2D MapView::convertPointToCoordinate(CGPoint p, const UIView* fromView) const {
    if (fromView) p = convertPointFromView(p, fromView);
    return coordinateForMapPoint(mapPointForPoint(p));
}

CGRect MapView::convertRegionToRect(const CoordinateRegion& r, const UIView* toView) const {
    MapRect m = mapRectForCoordinateRegion(r);
    CGPoint a = pointForMapPoint(m.origin), b = pointForMapPoint({m.maxX(), m.maxY()});
    CGRect rect(a.x, a.y, b.x - a.x, b.y - a.y);
    return toView ? convertRectToView(rect, toView) : rect;
}

CoordinateRegion MapView::convertRectToRegion(const CGRect& r, const UIView* fromView) const {
    CGRect rect = fromView ? convertRectFromView(r, fromView) : r;
    MapPoint a = mapPointForPoint(rect.origin), b = mapPointForPoint({rect.maxX(), rect.maxY()});
    return coordinateRegionForMapRect({a, {b.x - a.x, b.y - a.y}});
}

// ---- annotations ----

MapView::Entry* MapView::entryFor(const MapAnnotation* a) {
    if (a && a == user_.get()) return &userEntry_;
    for (auto& e : entries_) {
        if (e.annotation.get() == a) return &e;
    }
    return nullptr;
}

std::shared_ptr<MapAnnotationView> MapView::makeView(const std::shared_ptr<MapAnnotation>& a) {
    std::shared_ptr<MapAnnotationView> v;
    if (auto d = delegate()) v = d->viewForAnnotation(*this, a);
    if (!v) {
        if (a == user_) {
            v = std::make_shared<UserLocationView>(a);
        } else if (auto reused = dequeueReusableAnnotationView("pf.pin")) {
            v = reused;
        } else {
            v = std::make_shared<MapPinAnnotationView>(a, "pf.pin");
        }
    }
    v->setAnnotation(a);
    return v;
}

void MapView::recycle(Entry& e) {
    if (e.callout) {
        e.callout->removeFromSuperview();
        e.callout.reset();
    }
    if (!e.view) return;
    e.view->removeFromSuperview();
    const std::string& id = e.view->reuseIdentifier();
    if (!id.empty() && reuse_[id].size() < kReuseLimit) reuse_[id].push_back(e.view);
    e.view.reset();
}

std::shared_ptr<MapAnnotationView> MapView::dequeueReusableAnnotationView(const std::string& id) {
    auto it = reuse_.find(id);
    if (it == reuse_.end() || it->second.empty()) return nullptr;
    auto v = it->second.back();
    it->second.pop_back();
    v->prepareForReuse();
    return v;
}

void MapView::placeEntry(Entry& e, const MapRect& area) {
    if (!e.annotation) return;
    MapPoint mp = mapPointForCoordinate(e.annotation->coordinate());
    if (!area.contains(mp) && !e.selected) {
        recycle(e);
        return;
    }
    if (!e.view) {
        e.view = makeView(e.annotation);
        annotationContainer_->addSubview(e.view);
        if (e.selected) showCallout(e);
    }
    CGPoint p = pointForMapPoint(mp);
    e.view->setCenter({p.x + e.view->centerOffset.x, p.y + e.view->centerOffset.y});
    if (e.callout) {
        CGRect f = e.view->frame();
        CGRect c = e.callout->bounds();
        e.callout->setCenter({f.midX() + e.view->calloutOffset.x,
                              f.minY() + e.view->calloutOffset.y - c.height() / 2});
    }
}

void MapView::placeViews() {
    double margin = kPlacementMargin / zoomScaleForZoomLevel(zoom_);
    MapRect area = visibleMapRect().insetBy(-margin, -margin);
    for (auto& e : entries_) placeEntry(e, area);
    if (showsUser_ && user_->location) {
        userEntry_.annotation = user_;
        placeEntry(userEntry_, area);
    }
}

void MapView::refreshAnnotationPositions() {
    placeViews();
}

void MapView::addAnnotation(const std::shared_ptr<MapAnnotation>& a) {
    if (!a || entryFor(a.get())) return;
    annotations_.push_back(a);
    entries_.push_back(Entry{a, nullptr, nullptr, false});
    double margin = kPlacementMargin / zoomScaleForZoomLevel(zoom_);
    placeEntry(entries_.back(), visibleMapRect().insetBy(-margin, -margin));
}

void MapView::addAnnotations(const std::vector<std::shared_ptr<MapAnnotation>>& as) {
    for (const auto& a : as) addAnnotation(a);
}

void MapView::removeAnnotation(const std::shared_ptr<MapAnnotation>& a) {
    if (!a) return;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].annotation != a) continue;
        Entry e = std::move(entries_[i]);
        entries_.erase(entries_.begin() + static_cast<ptrdiff_t>(i));
        annotations_.erase(annotations_.begin() + static_cast<ptrdiff_t>(i));
        auto view = e.view;
        recycle(e);
        if (e.selected && view) {
            view->setSelected(false, false);
            if (auto d = delegate()) d->mapViewDidDeselectAnnotationView(*this, *view);
        }
        return;
    }
}

void MapView::removeAnnotations(const std::vector<std::shared_ptr<MapAnnotation>>& as) {
    auto copy = as;  // the argument may be annotations() itself
    for (const auto& a : copy) removeAnnotation(a);
}

std::shared_ptr<MapAnnotationView> MapView::viewForAnnotation(const MapAnnotation* a) const {
    if (a && a == user_.get()) return userEntry_.view;
    for (const auto& e : entries_) {
        if (e.annotation.get() == a) return e.view;
    }
    return nullptr;
}

void MapView::showCallout(Entry& e) {
    if (!e.view || e.callout || !e.view->canShowCallout) return;
    if (e.view->customCalloutView) {
        e.callout = e.view->customCalloutView;
    } else if (!e.annotation->title().empty()) {
        e.callout = std::make_shared<MapCalloutView>(*e.annotation);
    }
    if (e.callout) annotationContainer_->addSubview(e.callout);
}

void MapView::selectAnnotation(const std::shared_ptr<MapAnnotation>& a, bool animated) {
    Entry* e = entryFor(a.get());
    if (!e || e->selected) return;
    for (auto& other : entries_) {
        if (other.selected) deselectAnnotation(other.annotation, animated);
    }
    e->selected = true;
    placeViews();
    if (!e->view) return;
    annotationContainer_->bringSubviewToFront(e->view.get());
    e->view->setSelected(true, animated);
    showCallout(*e);
    placeViews();
    if (auto d = delegate()) d->mapViewDidSelectAnnotationView(*this, *e->view);
}

void MapView::deselectAnnotation(const std::shared_ptr<MapAnnotation>& a, bool animated) {
    Entry* e = entryFor(a.get());
    if (!e || !e->selected) return;
    e->selected = false;
    if (e->callout) {
        e->callout->removeFromSuperview();
        e->callout.reset();
    }
    if (e->view) {
        e->view->setSelected(false, animated);
        auto view = e->view;
        if (auto d = delegate()) d->mapViewDidDeselectAnnotationView(*this, *view);
    }
    placeViews();
}

std::vector<std::shared_ptr<MapAnnotation>> MapView::selectedAnnotations() const {
    std::vector<std::shared_ptr<MapAnnotation>> out;
    for (const auto& e : entries_) {
        if (e.selected) out.push_back(e.annotation);
    }
    return out;
}

// ---- overlays ----

void MapView::addOverlay(const std::shared_ptr<MapOverlay>& o) {
    if (!o) return;
    for (auto& [have, r] : overlays_) {
        if (have == o) return;  // one line, however often it is added
    }
    std::shared_ptr<MapOverlayRenderer> r;
    if (auto d = delegate()) r = d->rendererForOverlay(*this, o);
    if (r) {
        r->setOnNeedsDisplay([this] { setNeedsDisplay(); });
        r->referenceDidChange();
    }
    overlays_.emplace_back(o, r);
    setNeedsDisplay();
}

void MapView::addOverlays(const std::vector<std::shared_ptr<MapOverlay>>& os) {
    for (const auto& o : os) addOverlay(o);
}

void MapView::removeOverlay(const std::shared_ptr<MapOverlay>& o) {
    std::erase_if(overlays_, [&](const auto& p) {
        if (p.first != o) return false;
        if (p.second) p.second->setOnNeedsDisplay(nullptr);
        return true;
    });
    setNeedsDisplay();
}

void MapView::removeOverlays(const std::vector<std::shared_ptr<MapOverlay>>& os) {
    auto copy = os;
    for (const auto& o : copy) removeOverlay(o);
}

std::vector<std::shared_ptr<MapOverlay>> MapView::overlays() const {
    std::vector<std::shared_ptr<MapOverlay>> out;
    for (const auto& p : overlays_) out.push_back(p.first);
    return out;
}

std::shared_ptr<MapOverlayRenderer> MapView::rendererForOverlay(const MapOverlay* o) const {
    for (const auto& p : overlays_) {
        if (p.first.get() == o) return p.second;
    }
    return nullptr;
}

// ---- the user's position ----

void MapView::applyLocationSettings() {
    if (!locationManager_) return;
    locationManager_->distanceFilter = locationSettings_.distanceFilter;
    locationManager_->desiredAccuracy = locationSettings_.desiredAccuracy;
    locationManager_->headingFilter = locationSettings_.headingFilter;
    locationManager_->allowsBackgroundLocationUpdates = locationSettings_.allowsBackground;
    locationManager_->pausesLocationUpdatesAutomatically = locationSettings_.pausesAutomatically;
}

void MapView::setDistanceFilter(double m) {
    locationSettings_.distanceFilter = m;
    applyLocationSettings();
}
void MapView::setDesiredAccuracy(double a) {
    locationSettings_.desiredAccuracy = a;
    applyLocationSettings();
}
void MapView::setHeadingFilter(double d) {
    locationSettings_.headingFilter = d;
    applyLocationSettings();
}
void MapView::setAllowsBackgroundLocationUpdates(bool on) {
    locationSettings_.allowsBackground = on;
    applyLocationSettings();
}
void MapView::setPausesLocationUpdatesAutomatically(bool on) {
    locationSettings_.pausesAutomatically = on;
    applyLocationSettings();
}

void MapView::setShowsUserLocation(bool on) {
    if (on == showsUser_) return;
    showsUser_ = on;
    if (on) {
        locationManager_ = CLLocationManager::make();
        sink_ = std::make_shared<UserLocationSink>();
        sink_->map = weak_from_this();
        locationManager_->setDelegate(sink_);
        applyLocationSettings();
        locationManager_->startUpdatingLocation();
        if (tracking_ == UserTrackingMode::FollowWithHeading)
            locationManager_->startUpdatingHeading();
        return;
    }
    if (locationManager_) {
        locationManager_->stopUpdatingLocation();
        locationManager_->stopUpdatingHeading();
        locationManager_.reset();
    }
    sink_.reset();
    recycle(userEntry_);
    user_->location.reset();
    user_->heading.reset();
    user_->updating = false;
    setNeedsDisplay();
}

bool MapView::isUserLocationVisible() const {
    return showsUser_ && user_->location &&
           visibleMapRect().contains(mapPointForCoordinate(user_->location->coordinate));
}

void MapView::setUserTrackingMode(UserTrackingMode mode, bool animated) {
    tracking_ = mode;
    if (locationManager_) {
        if (mode == UserTrackingMode::FollowWithHeading) {
            locationManager_->startUpdatingHeading();
        } else {
            locationManager_->stopUpdatingHeading();
        }
    }
    if (mode != UserTrackingMode::None && user_->location) {
        moveCamera(mapPointForCoordinate(user_->location->coordinate), zoom_, animated);
    }
}

void MapView::userLocationArrived(const CLLocation& fix) {
    CLLocation f = fix;
    f.coordinate = coordinateFromGPS(fix.coordinate);
    user_->location = f;
    user_->updating = true;
    if (tracking_ != UserTrackingMode::None) {
        moveCamera(mapPointForCoordinate(f.coordinate), zoom_, true);
    }
    placeViews();
    setNeedsDisplay();
    if (auto d = delegate()) d->mapViewDidUpdateUserLocation(*this, *user_, true);
}

void MapView::userHeadingArrived(const CLHeading& h) {
    user_->heading = h;
    if (auto d = delegate()) d->mapViewDidUpdateUserLocation(*this, *user_, false);
}

void MapView::userLocationFailed(const CLLocationError& e) {
    if (auto d = delegate()) d->mapViewDidFailToLocateUser(*this, e);
}

// ---- drawing ----

void MapView::drawBackground(CGContext& ctx, const MapRect& visible, double scale) {
    ctx.setFillColor(kLandColor);
    ctx.fillRect(bounds());
    // Grid lines a round number of metres apart, 80 points or more on screen.
    double lat = coordinateForMapPoint({visible.midX(), visible.midY()}).latitude;
    double metresPerPoint = metersPerMapPointAtLatitude(lat) / scale;
    double stepMetres = niceStep(80 * metresPerPoint);
    double step = stepMetres * mapPointsPerMeterAtLatitude(lat);
    if (!(step > 0) || visible.size.width / step > 200) return;
    ctx.saveGState();
    ctx.setStrokeColor(kGridColor);
    ctx.setLineWidth(1);
    ctx.beginPath();
    for (double x = std::floor(visible.minX() / step) * step; x <= visible.maxX(); x += step) {
        double px = std::round((x - visible.minX()) * scale) + 0.5;
        ctx.moveToPoint({px, 0});
        ctx.addLineToPoint({px, bounds().height()});
    }
    for (double y = std::floor(visible.minY() / step) * step; y <= visible.maxY(); y += step) {
        double py = std::round((y - visible.minY()) * scale) + 0.5;
        ctx.moveToPoint({0, py});
        ctx.addLineToPoint({bounds().width(), py});
    }
    ctx.strokePath();
    ctx.restoreGState();
}

void MapView::drawTiles(CGContext& ctx, const MapRect& visible, double scale) {
    int tz = static_cast<int>(std::clamp(std::lround(zoom_), 0L, 19L));
    double tiles = std::exp2(tz);
    double tileSize = kMapWorldSize / tiles;
    int x0 = std::max(0, static_cast<int>(std::floor(visible.minX() / tileSize)));
    int y0 = std::max(0, static_cast<int>(std::floor(visible.minY() / tileSize)));
    int x1 = std::min(static_cast<int>(tiles) - 1,
                      static_cast<int>(std::floor(visible.maxX() / tileSize)));
    int y1 = std::min(static_cast<int>(tiles) - 1,
                      static_cast<int>(std::floor(visible.maxY() / tileSize)));
    auto& store = TileStore::shared();
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            TileKey key{tz, x, y};
            auto image = snapshotting_ ? store.tileIfPresent(key) : store.tile(key);
            if (!image) continue;
            double px = (x * tileSize - visible.minX()) * scale;
            double py = (y * tileSize - visible.minY()) * scale;
            ctx.drawImage(*image, {px, py, tileSize * scale, tileSize * scale});
        }
    }
}

void MapView::drawRect(CGContext& ctx, const CGRect& rect) {
    MapRect visible = visibleMapRect();
    double scale = zoomScaleForZoomLevel(zoom_);
    drawBackground(ctx, visible, scale);
    drawTiles(ctx, visible, scale);
    for (auto& [overlay, renderer] : overlays_) {
        if (!renderer) continue;
        double slack = 32 / scale;  // wide lines reach past their points
        if (!overlay->boundingMapRect().insetBy(-slack, -slack).intersects(visible)) continue;
        renderer->setDrawTransform(visible.origin, scale);
        ctx.saveGState();
        renderer->drawMapRect(visible, scale, ctx);
        ctx.restoreGState();
    }
    if (showsUser_ && user_->location && user_->location->horizontalAccuracy > 0) {
        const auto& loc = *user_->location;
        CGPoint p = pointForMapPoint(mapPointForCoordinate(loc.coordinate));
        double r =
            loc.horizontalAccuracy * mapPointsPerMeterAtLatitude(loc.coordinate.latitude) * scale;
        if (r > 12 && r < 4 * std::max(bounds().width(), bounds().height())) {
            ctx.setFillColor(UIColor(kUserColor.red, kUserColor.green, kUserColor.blue, 0.15));
            ctx.fillEllipseInRect({p.x - r, p.y - r, 2 * r, 2 * r});
        }
    }
}

void MapView::layoutSubviews() {
    annotationContainer_->setFrame(bounds());
    placeViews();
}

void MapView::boundsSizeDidChange(const CGSize& oldSize) {
    UIView::boundsSizeDidChange(oldSize);
    placeViews();
    setNeedsDisplay();
}

void MapView::didMoveToWindow() {
    if (window() && !announcedLoading_) {
        announcedLoading_ = true;
        if (auto d = delegate()) d->mapViewWillStartLoadingMap(*this);
    }
}

std::shared_ptr<UIImage> MapView::takeSnapshotInRect(const CGRect& rect) {
    if (rect.isEmpty()) return nullptr;
    layoutIfNeeded();
    UIGraphicsImageContext ic(rect.size, false, 0);
    snapshotting_ = true;
    drawViewHierarchyInRect(
        ic.context(), {-rect.origin.x, -rect.origin.y, bounds().width(), bounds().height()}, true);
    snapshotting_ = false;
    return ic.image();
}

// ---- gestures ----

void MapView::zoomByWheel(CGPoint at, double steps) {
    if (!zoomEnabled || !std::isfinite(steps) || steps == 0) return;
    MapPoint under = mapPointForPoint(at);
    double z = clampZoom(zoom_ + steps * 0.5);
    double scale = zoomScaleForZoomLevel(z);
    CGPoint mid = bounds().center();
    moveCamera({under.x - (at.x - mid.x) / scale, under.y - (at.y - mid.y) / scale}, z, false);
}

bool MapView::scrollWheel(CGPoint at, CGFloat, CGFloat dy) {
    if (!zoomEnabled || dy == 0) return false;
    zoomByWheel(at, -dy / 40.0);
    return true;
}

size_t MapView::fingerFor(const UITouch& t, bool ending) const {
    CGPoint prev = t.previousLocationInView(this), now = t.locationInView(this);
    size_t best = fingers_.size();
    double bestDistance = 1e300;
    for (size_t i = 0; i < fingers_.size(); ++i) {
        CGPoint l = fingers_[i].last;
        double d = std::hypot(l.x - prev.x, l.y - prev.y);
        if (ending) d = std::min(d, std::hypot(l.x - now.x, l.y - now.y));
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

void MapView::touchesBegan(const UITouchSet& touches, UIEvent* event) {
    if (fingers_.empty()) {
        gestureMoved_ = false;
        gestureAnnounced_ = false;
    }
    finishAnimation(true);
    for (auto* t : touches) {
        CGPoint p = t->locationInView(this);
        fingers_.push_back({p, p});
    }
}

void MapView::touchesMoved(const UITouchSet& touches, UIEvent* event) {
    for (auto* t : touches) {
        size_t i = fingerFor(*t, false);
        if (i < fingers_.size()) fingers_[i].last = t->locationInView(this);
    }
    if (fingers_.empty()) return;
    std::vector<std::pair<CGPoint, CGPoint>> moves;  // (followed to, now) of each finger
    for (const auto& f : fingers_) moves.emplace_back(f.anchor, f.last);
    // Until a finger has left the slop around where it went down it may still be a tap; once
    // it has, the map catches up with all of the way it went.
    double travel =
        std::hypot(moves[0].second.x - moves[0].first.x, moves[0].second.y - moves[0].first.y);
    if (!gestureMoved_ && travel < kTapSlop && moves.size() == 1) return;
    for (auto& f : fingers_) f.anchor = f.last;
    MapPoint center = center_;
    double zoom = zoom_;
    if (moves.size() >= 2 && zoomEnabled) {
        auto [a0, a1] = moves[0];
        auto [b0, b1] = moves[1];
        double d0 = std::hypot(a0.x - b0.x, a0.y - b0.y), d1 = std::hypot(a1.x - b1.x, a1.y - b1.y);
        CGPoint m0{(a0.x + b0.x) / 2, (a0.y + b0.y) / 2}, m1{(a1.x + b1.x) / 2, (a1.y + b1.y) / 2};
        MapPoint under = mapPointForPoint(m0);
        if (d0 > 1 && d1 > 1) zoom = clampZoom(zoom_ + std::log2(d1 / d0));
        double scale = zoomScaleForZoomLevel(zoom);
        CGPoint mid = bounds().center();
        center = {under.x - (m1.x - mid.x) / scale, under.y - (m1.y - mid.y) / scale};
    } else if (moves.size() == 1 && scrollEnabled) {
        double scale = zoomScaleForZoomLevel(zoom_);
        center = {center_.x - (moves[0].second.x - moves[0].first.x) / scale,
                  center_.y - (moves[0].second.y - moves[0].first.y) / scale};
    } else {
        return;
    }
    gestureMoved_ = true;
    if (!gestureAnnounced_) {
        gestureAnnounced_ = true;
        if (auto d = delegate()) d->mapViewRegionWillChange(*this, false);
    }
    applyCamera(center, zoom);
}

void MapView::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    CGPoint at = touches.empty() ? CGPoint{} : touches[0]->locationInView(this);
    int tapCount = touches.empty() ? 1 : touches[0]->tapCount;
    for (auto* t : touches) {
        size_t i = fingerFor(*t, true);
        if (i < fingers_.size()) fingers_.erase(fingers_.begin() + static_cast<ptrdiff_t>(i));
    }
    if (!fingers_.empty()) return;
    auto d = delegate();
    if (gestureAnnounced_) {
        gestureAnnounced_ = false;
        if (d) d->mapViewRegionDidChange(*this, false);
        return;
    }
    if (gestureMoved_) return;
    if (tapCount == 2 && zoomEnabled) {
        MapPoint under = mapPointForPoint(at);
        double z = clampZoom(zoom_ + 1);
        double scale = zoomScaleForZoomLevel(z);
        CGPoint mid = bounds().center();
        moveCamera({under.x - (at.x - mid.x) / scale, under.y - (at.y - mid.y) / scale}, z, true);
        return;
    }
    for (auto& a : selectedAnnotations()) deselectAnnotation(a, true);
    if (d) d->mapViewDidSingleTapAtCoordinate(*this, convertPointToCoordinate(at));
}

void MapView::touchesCancelled(const UITouchSet& touches, UIEvent* event) {
    for (auto* t : touches) {
        size_t i = fingerFor(*t, true);
        if (i < fingers_.size()) fingers_.erase(fingers_.begin() + static_cast<ptrdiff_t>(i));
    }
    if (!fingers_.empty()) return;
    if (gestureAnnounced_) {
        gestureAnnounced_ = false;
        if (auto d = delegate()) d->mapViewRegionDidChange(*this, false);
    }
}

}  // namespace pf
