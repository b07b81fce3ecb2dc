// What a map shows besides its tiles: annotations (points with a coordinate and texts) and the
// reusable views that draw them, callouts above a selected view, overlays and the renderers that
// draw them (multi-colour polylines with round joins among them).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/bezier_path.h"
#include "platform/graphics/color.h"
#include "platform/map/geometry.h"
#include "platform/ui/UIView.h"

namespace pf {

class CGContext;
class UIImage;
class UILabel;
class MapView;

// The annotation role: anything with a coordinate.
class MapAnnotation {
public:
    virtual ~MapAnnotation() = default;
    virtual CLLocationCoordinate2D coordinate() const = 0;
    virtual void setCoordinate(CLLocationCoordinate2D c) {}
    virtual std::string title() const { return {}; }
    virtual std::string subtitle() const { return {}; }
};

class MapPointAnnotation : public MapAnnotation {
public:
    CLLocationCoordinate2D coordinate() const override { return coordinate_; }
    void setCoordinate(CLLocationCoordinate2D c) override { coordinate_ = c; }
    std::string title() const override { return title_; }
    std::string subtitle() const override { return subtitle_; }
    void setTitle(std::string t) { title_ = std::move(t); }
    void setSubtitle(std::string s) { subtitle_ = std::move(s); }

private:
    CLLocationCoordinate2D coordinate_;
    std::string title_, subtitle_;
};

// The user's own position as the map shows it, in the map's datum.
class MapUserLocation : public MapAnnotation {
public:
    CLLocationCoordinate2D coordinate() const override {
        return location ? location->coordinate : CLLocationCoordinate2D{};
    }
    std::string title() const override { return "我的位置"; }
    std::optional<CLLocation> location;
    std::optional<CLHeading> heading;
    bool updating = false;
};

// A view that marks an annotation: placed so that its centre, moved by `centerOffset`, lies on
// the annotation's point. Views are reused by identifier as annotations leave the screen.
class MapAnnotationView : public UIView {
public:
    MapAnnotationView(std::shared_ptr<MapAnnotation> annotation, std::string reuseIdentifier);

    const std::shared_ptr<MapAnnotation>& annotation() const { return annotation_; }
    void setAnnotation(std::shared_ptr<MapAnnotation> a) { annotation_ = std::move(a); }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    // Called as the map takes the view from its reuse queue.
    virtual void prepareForReuse() {}

    // Sets the view's size to the image's.
    void setImage(std::shared_ptr<UIImage> image);
    const std::shared_ptr<UIImage>& image() const { return image_; }
    CGPoint centerOffset;
    CGPoint calloutOffset;
    bool canShowCallout = false;
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated) { selected_ = selected; }
    // Shown above the view while it is selected, in place of the standard callout.
    std::shared_ptr<UIView> customCalloutView;

    void drawRect(CGContext& ctx, const CGRect& rect) override;
    // A touch on the view is the view's: it selects the annotation and does not move the map.
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override {}
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override {}
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override {}

private:
    std::shared_ptr<MapAnnotation> annotation_;
    std::string reuseIdentifier_;
    std::shared_ptr<UIImage> image_;
    bool selected_ = false;
};

// The stock pin, drawn without an image.
class MapPinAnnotationView : public MapAnnotationView {
public:
    MapPinAnnotationView(std::shared_ptr<MapAnnotation> annotation, std::string reuseIdentifier);
    UIColor pinColor = UIColor::colorWithRGB255(0xf4, 0x43, 0x36);
    void drawRect(CGContext& ctx, const CGRect& rect) override;
};

// The standard callout: a white bubble with the annotation's title and subtitle.
class MapCalloutView : public UIView {
public:
    explicit MapCalloutView(const MapAnnotation& annotation);
    void drawRect(CGContext& ctx, const CGRect& rect) override;
    std::string accessibilityText() const override { return text_; }

private:
    std::string text_;
};

// The overlay role: something drawn on the map inside a bounding map rectangle.
class MapOverlay {
public:
    virtual ~MapOverlay() = default;
    virtual MapRect boundingMapRect() const = 0;
    virtual CLLocationCoordinate2D coordinate() const {
        MapRect r = boundingMapRect();
        return coordinateForMapPoint({r.midX(), r.midY()});
    }
};

class MapPolyline : public MapOverlay {
public:
    static std::shared_ptr<MapPolyline> polylineWithCoordinates(
        const std::vector<CLLocationCoordinate2D>& coords);
    static std::shared_ptr<MapPolyline> polylineWithPoints(std::vector<MapPoint> points);
    void setPoints(std::vector<MapPoint> points);
    const std::vector<MapPoint>& points() const { return points_; }
    MapRect boundingMapRect() const override { return bounds_; }

private:
    std::vector<MapPoint> points_;
    MapRect bounds_;
};

// Draws one overlay. The map sets the drawing transform before each draw: drawing points are
// map points, turned into the view's points by the map's current origin and zoom scale.
class MapOverlayRenderer {
public:
    explicit MapOverlayRenderer(std::shared_ptr<MapOverlay> overlay);
    virtual ~MapOverlayRenderer() = default;
    const std::shared_ptr<MapOverlay>& overlay() const { return overlay_; }
    double alpha = 1.0;

    // The overlay's geometry changed: rebuild what is drawn from it, then redraw.
    virtual void referenceDidChange() {}
    void setNeedsUpdate();
    // Draws the part of the overlay inside `visible` with the context in the view's points.
    virtual void drawMapRect(const MapRect& visible, double zoomScale, CGContext& ctx) {}

    // The kit's conversions for subclasses.
    std::vector<CGPoint> glPointsForMapPoints(const MapPoint* points, size_t count) const;
    double glWidthForWindowWidth(double points) const;  // needs the transform of a draw
    CGPoint pointForGLPoint(CGPoint glPoint) const;
    // Strokes an open (or looped) line in sections: section i starts at point
    // drawStyleIndexes[i] in strokeColors[i] and runs to the next section's first point.
    void renderLinesWithPoints(CGContext& ctx, const CGPoint* points, size_t count,
                               const std::vector<UIColor>& strokeColors,
                               const std::vector<size_t>& drawStyleIndexes, bool isGradient,
                               double lineWidth, bool looped, CGLineJoin join, CGLineCap cap,
                               const std::vector<double>& dash);

    // Set by the map.
    void setDrawTransform(MapPoint origin, double zoomScale);
    void setOnNeedsDisplay(std::function<void()> f) { onNeedsDisplay_ = std::move(f); }

private:
    std::shared_ptr<MapOverlay> overlay_;
    MapPoint origin_;
    double zoomScale_ = 1;
    std::function<void()> onNeedsDisplay_;
};

class MapOverlayPathRenderer : public MapOverlayRenderer {
public:
    using MapOverlayRenderer::MapOverlayRenderer;
    double lineWidth = 0;
    std::optional<UIColor> strokeColor;
    std::optional<UIColor> fillColor;
    CGLineJoin lineJoin = CGLineJoin::Round;
    CGLineCap lineCap = CGLineCap::Round;
    std::vector<double> lineDash;
    // The line in drawing points, as referenceDidChange last built it.
    std::vector<CGPoint> glPoints;
    void drawMapRect(const MapRect& visible, double zoomScale, CGContext& ctx) override;
};

class MapPolylineRenderer : public MapOverlayPathRenderer {
public:
    explicit MapPolylineRenderer(std::shared_ptr<MapPolyline> polyline);
    void referenceDidChange() override;
};

}  // namespace pf
