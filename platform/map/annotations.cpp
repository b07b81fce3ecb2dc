#include "platform/map/annotations.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/graphics/context.h"
#include "platform/graphics/font.h"
#include "platform/graphics/image.h"
#include "platform/map/MapView.h"

namespace pf {

// ---- annotation views ----

MapAnnotationView::MapAnnotationView(std::shared_ptr<MapAnnotation> annotation,
                                     std::string reuseIdentifier)
    : annotation_(std::move(annotation)), reuseIdentifier_(std::move(reuseIdentifier)) {
    setBackgroundColor(std::nullopt);
}

void MapAnnotationView::setImage(std::shared_ptr<UIImage> image) {
    image_ = std::move(image);
    if (image_) {
        CGRect b = bounds();
        b.size = image_->size();
        setBounds(b);
    }
    setNeedsDisplay();
}

void MapAnnotationView::drawRect(CGContext& ctx, const CGRect& rect) {
    if (image_) ctx.drawImage(*image_, bounds());
}

void MapAnnotationView::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    // A tap on the view selects its annotation on the map that holds it.
    for (UIView* v = superview(); v; v = v->superview()) {
        if (auto* map = dynamic_cast<MapView*>(v)) {
            if (annotation_) map->selectAnnotation(annotation_, true);
            return;
        }
    }
}

MapPinAnnotationView::MapPinAnnotationView(std::shared_ptr<MapAnnotation> annotation,
                                           std::string reuseIdentifier)
    : MapAnnotationView(std::move(annotation), std::move(reuseIdentifier)) {
    setBounds({0, 0, 20, 30});
    centerOffset = {0, -15};  // the tip, not the middle, marks the place
}

namespace {

void drawPin(CGContext& ctx, const CGRect& b, const UIColor& color) {
    ctx.setFillColor(color);
    ctx.beginPath();
    ctx.addArc({b.midX(), 10}, 9, 0, 2 * M_PI, false);
    ctx.fillPath();
    ctx.beginPath();
    ctx.moveToPoint({b.midX() - 6, 16});
    ctx.addLineToPoint({b.midX() + 6, 16});
    ctx.addLineToPoint({b.midX(), b.maxY()});
    ctx.closePath();
    ctx.fillPath();
    ctx.setFillColor(UIColor::whiteColor());
    ctx.fillEllipseInRect({b.midX() - 3.5, 6.5, 7, 7});
}

}  // namespace

void MapPinAnnotationView::drawRect(CGContext& ctx, const CGRect& rect) {
    // Maps show pins by the hundred: the shape is drawn once per colour and scale, then copied.
    struct Drawn {
        UIColor color;
        CGFloat scale = 0;
        CGSize size;
        std::shared_ptr<UIImage> image;
    };
    static std::vector<Drawn> drawn;
    CGRect b = bounds();
    CGFloat scale = ctx.baseScale() > 0 ? ctx.baseScale() : 1;
    for (const auto& d : drawn) {
        if (d.color == pinColor && d.scale == scale && d.size == b.size) {
            ctx.drawImage(*d.image, b);
            return;
        }
    }
    UIGraphicsImageContext ic(b.size, false, scale);
    drawPin(ic.context(), {0, 0, b.width(), b.height()}, pinColor);
    auto image = ic.image();
    if (!image) return drawPin(ctx, b, pinColor);
    if (drawn.size() >= 16) drawn.erase(drawn.begin());
    drawn.push_back({pinColor, scale, b.size, image});
    ctx.drawImage(*image, b);
}

MapCalloutView::MapCalloutView(const MapAnnotation& annotation) {
    text_ = annotation.title();
    std::string sub = annotation.subtitle();
    if (!sub.empty()) text_ += (text_.empty() ? "" : "\n") + sub;
    CGSize s = sizeWithFont(text_.empty() ? " " : text_, UIFont::systemFontOfSize(13), 240);
    setBounds({0, 0, std::ceil(s.width) + 20, std::ceil(s.height) + 16 + 8});
    setUserInteractionEnabled(false);
}

void MapCalloutView::drawRect(CGContext& ctx, const CGRect& rect) {
    CGRect b = bounds();
    double body = b.height() - 8;
    ctx.setFillColor(UIColor::whiteColor());
    ctx.addPath(UIBezierPath::bezierPathWithRoundedRect({0, 0, b.width(), body}, 6));
    ctx.fillPath();
    ctx.beginPath();
    ctx.moveToPoint({b.midX() - 8, body});
    ctx.addLineToPoint({b.midX() + 8, body});
    ctx.addLineToPoint({b.midX(), b.maxY()});
    ctx.closePath();
    ctx.fillPath();
    ctx.drawText(text_, UIFont::systemFontOfSize(13), UIColor::colorWithRGB255(0x33, 0x33, 0x33),
                 {10, 8});
}

// ---- overlays ----

namespace {

MapRect boundsOf(const std::vector<MapPoint>& pts) {
    if (pts.empty()) return {};
    double x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
    for (const auto& p : pts) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {{x0, y0}, {x1 - x0, y1 - y0}};
}

}  // namespace

std::shared_ptr<MapPolyline> MapPolyline::polylineWithCoordinates(
    const std::vector<CLLocationCoordinate2D>& coords) {
    std::vector<MapPoint> pts;
    pts.reserve(coords.size());
    for (const auto& c : coords) pts.push_back(mapPointForCoordinate(c));
    return polylineWithPoints(std::move(pts));
}

std::shared_ptr<MapPolyline> MapPolyline::polylineWithPoints(std::vector<MapPoint> points) {
    auto p = std::make_shared<MapPolyline>();
    p->setPoints(std::move(points));
    return p;
}

void MapPolyline::setPoints(std::vector<MapPoint> points) {
    points_ = std::move(points);
    bounds_ = boundsOf(points_);
}

MapOverlayRenderer::MapOverlayRenderer(std::shared_ptr<MapOverlay> overlay)
    : overlay_(std::move(overlay)) {}

void MapOverlayRenderer::setNeedsUpdate() {
    referenceDidChange();
    if (onNeedsDisplay_) onNeedsDisplay_();
}

std::vector<CGPoint> MapOverlayRenderer::glPointsForMapPoints(const MapPoint* points,
                                                              size_t count) const {
    std::vector<CGPoint> out;
    if (!points) return out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) out.push_back({points[i].x, points[i].y});
    return out;
}

double MapOverlayRenderer::glWidthForWindowWidth(double points) const {
    return zoomScale_ > 0 ? points / zoomScale_ : 0;
}

CGPoint MapOverlayRenderer::pointForGLPoint(CGPoint p) const {
    return {(p.x - origin_.x) * zoomScale_, (p.y - origin_.y) * zoomScale_};
}

void MapOverlayRenderer::setDrawTransform(MapPoint origin, double zoomScale) {
    origin_ = origin;
    zoomScale_ = zoomScale;
}

void MapOverlayRenderer::renderLinesWithPoints(CGContext& ctx, const CGPoint* points, size_t count,
                                               const std::vector<UIColor>& strokeColors,
                                               const std::vector<size_t>& drawStyleIndexes,
                                               bool isGradient, double lineWidth, bool looped,
                                               CGLineJoin join, CGLineCap cap,
                                               const std::vector<double>& dash) {
    if (!points || count < 2 || strokeColors.empty() || lineWidth <= 0) return;
    double width = lineWidth * zoomScale_;  // drawing units to view points
    // Sections: colour i from its start index to the next section's start (shared point).
    std::vector<size_t> starts;
    for (size_t i = 0; i < strokeColors.size(); ++i) {
        size_t s = i < drawStyleIndexes.size() ? drawStyleIndexes[i] : (i == 0 ? 0 : count);
        starts.push_back(std::min(s, count - 1));
    }
    ctx.saveGState();
    ctx.setLineWidth(width);
    ctx.setLineJoin(join);
    ctx.setLineCap(cap);
    if (!dash.empty()) ctx.setLineDash(0, dash);
    if (alpha < 1) ctx.setAlpha(alpha);
    // Points within a point and a half of the last one drawn add nothing a reader could see to a
    // round-joined line (a bend of 10 points' radius moves by 0.03 points), and a step that stays
    // on one side beyond the visible area need not be stroked.
    CGRect clip = ctx.getClipBoundingBox().insetBy(-width, -width);
    auto side = [&clip](CGPoint p) {
        return (p.x < clip.minX() ? 1 : 0) | (p.x > clip.maxX() ? 2 : 0) |
               (p.y < clip.minY() ? 4 : 0) | (p.y > clip.maxY() ? 8 : 0);
    };
    for (size_t i = 0; i < starts.size(); ++i) {
        size_t from = starts[i];
        size_t to = i + 1 < starts.size() ? starts[i + 1] : count - 1;
        if (to <= from) continue;
        ctx.beginPath();
        CGPoint last = pointForGLPoint(points[from]);
        int lastSide = side(last);
        ctx.moveToPoint(last);
        auto step = [&](CGPoint p, bool forced) {
            if (!forced && std::fabs(p.x - last.x) < 1.5 && std::fabs(p.y - last.y) < 1.5) return;
            int s = side(p);
            if (s & lastSide) {
                ctx.moveToPoint(p);
            } else {
                ctx.addLineToPoint(p);
            }
            last = p;
            lastSide = s;
        };
        for (size_t k = from + 1; k <= to; ++k) step(pointForGLPoint(points[k]), k == to);
        if (looped && i + 1 == starts.size()) step(pointForGLPoint(points[0]), true);
        ctx.setStrokeColor(strokeColors[i]);
        ctx.strokePath();
    }
    (void)isGradient;  // colours change at section starts; blending between them is not drawn
    ctx.restoreGState();
}

void MapOverlayPathRenderer::drawMapRect(const MapRect& visible, double zoomScale, CGContext& ctx) {
    if (glPoints.size() < 2 || lineWidth <= 0 || !strokeColor) return;
    renderLinesWithPoints(ctx, glPoints.data(), glPoints.size(), {*strokeColor}, {0}, false,
                          glWidthForWindowWidth(lineWidth), false, lineJoin, lineCap, lineDash);
}

MapPolylineRenderer::MapPolylineRenderer(std::shared_ptr<MapPolyline> polyline)
    : MapOverlayPathRenderer(polyline) {
    referenceDidChange();
}

void MapPolylineRenderer::referenceDidChange() {
    auto line = std::dynamic_pointer_cast<MapPolyline>(overlay());
    if (!line) return;
    glPoints = glPointsForMapPoints(line->points().data(), line->points().size());
}

}  // namespace pf
