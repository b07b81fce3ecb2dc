// The map view: Web-Mercator tiles (or a drawn background) by the platform's own renderer, a
// camera of centre and zoom level moved by code (animated on the clock too), drags, pinches,
// double taps and the wheel; annotations with reusable views that follow the map, callouts,
// overlays with their renderers, the user's position in the map's datum, and snapshots.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/location.h"
#include "platform/map/annotations.h"
#include "platform/map/geometry.h"
#include "platform/ui/UIView.h"

namespace pf {

class Timer;
class UIImage;
class MapView;

enum class MapType { Standard, Satellite, Night, Navi, Bus };
enum class UserTrackingMode { None, Follow, FollowWithHeading };

// Every callback is optional and arrives on the main queue.
class MapViewDelegate {
public:
    virtual ~MapViewDelegate() = default;
    virtual void mapViewRegionWillChange(MapView& map, bool animated) {}
    virtual void mapViewRegionDidChange(MapView& map, bool animated) {}
    virtual void mapViewWillStartLoadingMap(MapView& map) {}
    // `updatingLocation` is false when only the heading changed.
    virtual void mapViewDidUpdateUserLocation(MapView& map, MapUserLocation& userLocation,
                                              bool updatingLocation) {}
    virtual void mapViewDidFailToLocateUser(MapView& map, const CLLocationError& error) {}
    // Null: the map's own view (the user's dot for the user location, a pin otherwise).
    virtual std::shared_ptr<MapAnnotationView> viewForAnnotation(
        MapView& map, const std::shared_ptr<MapAnnotation>& annotation) {
        return nullptr;
    }
    virtual std::shared_ptr<MapOverlayRenderer> rendererForOverlay(
        MapView& map, const std::shared_ptr<MapOverlay>& overlay) {
        return nullptr;
    }
    virtual void mapViewDidSelectAnnotationView(MapView& map, MapAnnotationView& view) {}
    virtual void mapViewDidDeselectAnnotationView(MapView& map, MapAnnotationView& view) {}
    virtual void mapViewDidSingleTapAtCoordinate(MapView& map, CLLocationCoordinate2D c) {}
};

class MapView : public UIView {
public:
    explicit MapView(const CGRect& frame = {});
    ~MapView() override;

    void setDelegate(const std::shared_ptr<MapViewDelegate>& d) { delegate_ = d; }
    std::shared_ptr<MapViewDelegate> delegate() const { return delegate_.lock(); }

    MapType mapType = MapType::Standard;
    bool showsCompass = true;
    bool showsScale = true;
    bool zoomEnabled = true;
    bool scrollEnabled = true;
    CGPoint logoCenter;
    double minZoomLevel = kMapMinZoom;
    double maxZoomLevel = kMapMaxZoom;

    // The camera.
    CLLocationCoordinate2D centerCoordinate() const;
    void setCenterCoordinate(CLLocationCoordinate2D c, bool animated = false);
    double zoomLevel() const { return zoom_; }
    void setZoomLevel(double z, bool animated = false);
    // The region shown now, and showing a region: the largest zoom at which all of it fits.
    CoordinateRegion region() const;
    void setRegion(const CoordinateRegion& r, bool animated = false);
    CoordinateRegion regionThatFits(const CoordinateRegion& r) const;
    MapRect visibleMapRect() const;
    void setVisibleMapRect(const MapRect& r, bool animated = false);
    void setVisibleMapRect(const MapRect& r, UIEdgeInsets padding, bool animated);
    double metersPerPointForCurrentZoom() const;
    bool isAnimatingRegion() const { return anim_ != nullptr; }

    // Conversions between the map and a view's points (null view: this map's own points).
    CGPoint convertCoordinateToPoint(CLLocationCoordinate2D c,
                                     const UIView* toView = nullptr) const;
    CLLocationCoordinate2D convertPointToCoordinate(CGPoint p,
                                                    const UIView* fromView = nullptr) const;
    CGRect convertRegionToRect(const CoordinateRegion& r, const UIView* toView = nullptr) const;
    CoordinateRegion convertRectToRegion(const CGRect& r, const UIView* fromView = nullptr) const;
    CGPoint pointForMapPoint(MapPoint p) const;
    MapPoint mapPointForPoint(CGPoint p) const;

    // The user's position, from the location service, converted to the map's datum.
    bool showsUserLocation() const { return showsUser_; }
    void setShowsUserLocation(bool on);
    const std::shared_ptr<MapUserLocation>& userLocation() const { return user_; }
    bool isUserLocationVisible() const;
    UserTrackingMode userTrackingMode() const { return tracking_; }
    void setUserTrackingMode(UserTrackingMode mode, bool animated = false);
    // Handed to the location manager behind the user's position, also while it runs.
    double distanceFilter() const { return locationSettings_.distanceFilter; }
    void setDistanceFilter(double metres);
    void setDesiredAccuracy(double accuracy);
    void setHeadingFilter(double degrees);
    void setAllowsBackgroundLocationUpdates(bool on);
    void setPausesLocationUpdatesAutomatically(bool on);

    // Annotations, in the order added.
    void addAnnotation(const std::shared_ptr<MapAnnotation>& a);
    void addAnnotations(const std::vector<std::shared_ptr<MapAnnotation>>& as);
    void removeAnnotation(const std::shared_ptr<MapAnnotation>& a);
    void removeAnnotations(const std::vector<std::shared_ptr<MapAnnotation>>& as);
    const std::vector<std::shared_ptr<MapAnnotation>>& annotations() const { return annotations_; }
    // The view showing an annotation now (null while it is off screen).
    std::shared_ptr<MapAnnotationView> viewForAnnotation(const MapAnnotation* a) const;
    std::shared_ptr<MapAnnotationView> dequeueReusableAnnotationView(const std::string& identifier);
    void selectAnnotation(const std::shared_ptr<MapAnnotation>& a, bool animated);
    void deselectAnnotation(const std::shared_ptr<MapAnnotation>& a, bool animated);
    std::vector<std::shared_ptr<MapAnnotation>> selectedAnnotations() const;
    // Re-places the views of annotations whose coordinate changed.
    void refreshAnnotationPositions();

    // Overlays, drawn in the order added, above the tiles and below the annotations.
    void addOverlay(const std::shared_ptr<MapOverlay>& o);
    void addOverlays(const std::vector<std::shared_ptr<MapOverlay>>& os);
    void removeOverlay(const std::shared_ptr<MapOverlay>& o);
    void removeOverlays(const std::vector<std::shared_ptr<MapOverlay>>& os);
    std::vector<std::shared_ptr<MapOverlay>> overlays() const;
    std::shared_ptr<MapOverlayRenderer> rendererForOverlay(const MapOverlay* o) const;

    // A picture of a rectangle of the map as shown now (tiles at hand only), at the screen's
    // scale; null for an empty rectangle.
    std::shared_ptr<UIImage> takeSnapshotInRect(const CGRect& rect);

    // The mouse wheel: `steps` notches, positive zooming in, about a point of the view.
    void zoomByWheel(CGPoint at, double steps);
    // The desktop wheel zooms about the pointer: one notch (40 points) is one step.
    bool scrollWheel(CGPoint at, CGFloat dx, CGFloat dy) override;

    void drawRect(CGContext& ctx, const CGRect& rect) override;
    void layoutSubviews() override;
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;
    void didMoveToWindow() override;

    struct UserLocationSink;  // the location manager's delegate

private:
    struct Entry {
        std::shared_ptr<MapAnnotation> annotation;
        std::shared_ptr<MapAnnotationView> view;
        std::shared_ptr<UIView> callout;
        bool selected = false;
    };
    struct Animation;
    void stepAnimation();
    void boundsSizeDidChange(const CGSize& oldSize) override;
    double clampZoom(double z) const;
    MapPoint clampCenter(MapPoint c) const;
    void moveCamera(MapPoint center, double zoom, bool animated);
    void applyCamera(MapPoint center, double zoom);
    void finishAnimation(bool notify);
    void cameraChanged();
    void placeViews();
    void placeEntry(Entry& e, const MapRect& area);
    void recycle(Entry& e);
    std::shared_ptr<MapAnnotationView> makeView(const std::shared_ptr<MapAnnotation>& a);
    void showCallout(Entry& e);
    Entry* entryFor(const MapAnnotation* a);
    void userLocationArrived(const CLLocation& fix);
    void userHeadingArrived(const CLHeading& h);
    void userLocationFailed(const CLLocationError& e);
    void drawBackground(CGContext& ctx, const MapRect& visible, double scale);
    void drawTiles(CGContext& ctx, const MapRect& visible, double scale);

    std::weak_ptr<MapViewDelegate> delegate_;
    MapPoint center_;
    double zoom_ = 12;
    std::unique_ptr<Animation> anim_;
    std::vector<std::shared_ptr<MapAnnotation>> annotations_;
    std::vector<Entry> entries_;  // parallel to annotations_
    Entry userEntry_;
    std::map<std::string, std::vector<std::shared_ptr<MapAnnotationView>>> reuse_;
    std::shared_ptr<UIView> annotationContainer_;
    std::vector<std::pair<std::shared_ptr<MapOverlay>, std::shared_ptr<MapOverlayRenderer>>>
        overlays_;
    bool showsUser_ = false;
    std::shared_ptr<MapUserLocation> user_ = std::make_shared<MapUserLocation>();
    UserTrackingMode tracking_ = UserTrackingMode::None;
    struct LocationManagerSettings {
        double distanceFilter = kCLDistanceFilterNone;
        double desiredAccuracy = kCLLocationAccuracyBest;
        double headingFilter = 1;
        bool allowsBackground = false;
        bool pausesAutomatically = true;
    };
    void applyLocationSettings();
    LocationManagerSettings locationSettings_;
    std::shared_ptr<CLLocationManager> locationManager_;
    std::shared_ptr<UserLocationSink> sink_;
    bool snapshotting_ = false;
    bool announcedLoading_ = false;
    int tileObserver_ = 0;
    // Fingers down. The window hands over a fresh copy of a touch at every move, so a finger
    // is known by where it was last: `last` is where it was reported, `anchor` where the map
    // last followed it to.
    struct Finger {
        CGPoint last, anchor;
    };
    size_t fingerFor(const UITouch& t, bool ending) const;
    std::vector<Finger> fingers_;
    bool gestureMoved_ = false;
    bool gestureAnnounced_ = false;
};

}  // namespace pf
