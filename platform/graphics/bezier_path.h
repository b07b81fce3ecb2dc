// A vector path in user space: moves, lines, quadratic and cubic curves, arcs,
// with the stroke settings a path carries (width, caps, joins, miter, dashes).
#pragma once

#include <memory>
#include <vector>

#include "platform/graphics/geometry.h"

namespace pf {

class CGContext;

enum class CGLineCap { Butt, Round, Square };
enum class CGLineJoin { Miter, Round, Bevel };

// Corners for rounded rects, combinable with |.
enum UIRectCorner : unsigned {
    UIRectCornerTopLeft = 1,
    UIRectCornerTopRight = 2,
    UIRectCornerBottomLeft = 4,
    UIRectCornerBottomRight = 8,
    UIRectCornerAllCorners = 15,
};

class UIBezierPath {
public:
    // Curves are kept as given; arcs are stored as cubic curves.
    enum class ElementType { MoveTo, LineTo, QuadCurveTo, CurveTo, Close };
    struct Element {
        ElementType type;
        CGPoint points[3];  // MoveTo/LineTo: [0]; QuadCurveTo: control, end; CurveTo: c1, c2, end
    };

    UIBezierPath() = default;

    static UIBezierPath bezierPathWithRect(const CGRect& r);
    static UIBezierPath bezierPathWithOvalInRect(const CGRect& r);
    static UIBezierPath bezierPathWithRoundedRect(const CGRect& r, CGFloat cornerRadius);
    static UIBezierPath bezierPathWithRoundedRect(const CGRect& r, unsigned corners,
                                                  CGSize cornerRadii);
    // Angles in radians, 0 along +x; clockwise is clockwise on screen (y down).
    static UIBezierPath bezierPathWithArcCenter(CGPoint center, CGFloat radius, CGFloat startAngle,
                                                CGFloat endAngle, bool clockwise);

    void moveToPoint(CGPoint p);
    void addLineToPoint(CGPoint p);
    void addQuadCurveToPoint(CGPoint end, CGPoint control);
    void addCurveToPoint(CGPoint end, CGPoint control1, CGPoint control2);
    void addArcWithCenter(CGPoint center, CGFloat radius, CGFloat startAngle, CGFloat endAngle,
                          bool clockwise);
    void closePath();
    void appendPath(const UIBezierPath& other);
    void removeAllPoints();
    void applyTransform(const CGAffineTransform& t);

    bool isEmpty() const { return elements_.empty(); }
    CGPoint currentPoint() const { return current_; }
    // Control-point bounds, like the platform's `bounds` (CGPathGetBoundingBox).
    CGRect bounds() const;
    // Tight bounds: curves count by their real extent, not their control points
    // (CGPathGetPathBoundingBox). Null for an empty path.
    CGRect pathBoundingBox() const;
    // Fill-rule aware containment test.
    bool containsPoint(CGPoint p) const;
    const std::vector<Element>& elements() const { return elements_; }

    // The path flattened to polylines, one per subpath (closed subpaths repeat their start).
    std::vector<std::vector<CGPoint>> flattened(CGFloat tolerance = 0.25) const;
    // Length along the flattened path, and the point at a distance along it (for paced motion).
    CGFloat length() const;
    CGPoint pointAtLength(CGFloat distance) const;

    // Stroke and fill settings.
    CGFloat lineWidth = 1.0;
    CGLineCap lineCapStyle = CGLineCap::Butt;
    CGLineJoin lineJoinStyle = CGLineJoin::Miter;
    CGFloat miterLimit = 10.0;
    bool usesEvenOddFillRule = false;
    void setLineDash(std::vector<CGFloat> pattern, CGFloat phase);
    const std::vector<CGFloat>& lineDash() const { return dash_; }
    CGFloat lineDashPhase() const { return dashPhase_; }

    // Fill or stroke with the context's current colours and this path's settings.
    void fill(CGContext& ctx) const;
    void stroke(CGContext& ctx) const;

private:
    std::vector<Element> elements_;
    CGPoint current_{};
    CGPoint subpathStart_{};
    bool hasCurrent_ = false;
    std::vector<CGFloat> dash_;
    CGFloat dashPhase_ = 0;
};

}  // namespace pf
