#include "platform/graphics/bezier_path.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/context.h"

namespace pf {

namespace {

constexpr CGFloat kPi = 3.14159265358979323846;

CGPoint lerp(CGPoint a, CGPoint b, CGFloat t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

void flattenCubic(CGPoint p0, CGPoint p1, CGPoint p2, CGPoint p3, CGFloat tol,
                  std::vector<CGPoint>& out, int depth = 0) {
    // Flat enough when the control points lie close to the chord.
    CGFloat dx = p3.x - p0.x, dy = p3.y - p0.y;
    CGFloat d1 = std::fabs((p1.x - p3.x) * dy - (p1.y - p3.y) * dx);
    CGFloat d2 = std::fabs((p2.x - p3.x) * dy - (p2.y - p3.y) * dx);
    CGFloat len2 = dx * dx + dy * dy;
    if (depth >= 16 || (d1 + d2) * (d1 + d2) <= tol * tol * std::max(len2, 1e-12) ||
        (len2 < 1e-12 && std::hypot(p1.x - p0.x, p1.y - p0.y) < tol &&
         std::hypot(p2.x - p0.x, p2.y - p0.y) < tol)) {
        out.push_back(p3);
        return;
    }
    CGPoint a = lerp(p0, p1, .5), b = lerp(p1, p2, .5), c = lerp(p2, p3, .5);
    CGPoint ab = lerp(a, b, .5), bc = lerp(b, c, .5), m = lerp(ab, bc, .5);
    flattenCubic(p0, a, ab, m, tol, out, depth + 1);
    flattenCubic(m, bc, c, p3, tol, out, depth + 1);
}

}  // namespace

UIBezierPath UIBezierPath::bezierPathWithRect(const CGRect& r) {
    UIBezierPath p;
    CGRect s = r.standardized();
    p.moveToPoint({s.minX(), s.minY()});
    p.addLineToPoint({s.maxX(), s.minY()});
    p.addLineToPoint({s.maxX(), s.maxY()});
    p.addLineToPoint({s.minX(), s.maxY()});
    p.closePath();
    return p;
}

UIBezierPath UIBezierPath::bezierPathWithOvalInRect(const CGRect& r) {
    UIBezierPath p;
    CGRect s = r.standardized();
    if (s.isNull()) return p;
    constexpr CGFloat k = 0.5522847498307936;
    CGFloat rx = s.width() / 2, ry = s.height() / 2, cx = s.midX(), cy = s.midY();
    p.moveToPoint({cx + rx, cy});
    p.addCurveToPoint({cx, cy + ry}, {cx + rx, cy + k * ry}, {cx + k * rx, cy + ry});
    p.addCurveToPoint({cx - rx, cy}, {cx - k * rx, cy + ry}, {cx - rx, cy + k * ry});
    p.addCurveToPoint({cx, cy - ry}, {cx - rx, cy - k * ry}, {cx - k * rx, cy - ry});
    p.addCurveToPoint({cx + rx, cy}, {cx + k * rx, cy - ry}, {cx + rx, cy - k * ry});
    p.closePath();
    return p;
}

UIBezierPath UIBezierPath::bezierPathWithRoundedRect(const CGRect& r, CGFloat radius) {
    return bezierPathWithRoundedRect(r, UIRectCornerAllCorners, {radius, radius});
}

UIBezierPath UIBezierPath::bezierPathWithRoundedRect(const CGRect& r, unsigned corners,
                                                     CGSize radii) {
    CGRect s = r.standardized();
    if (s.isNull()) return {};
    CGFloat rx = std::clamp(radii.width, 0.0, s.width() / 2);
    CGFloat ry = std::clamp(radii.height, 0.0, s.height() / 2);
    constexpr CGFloat k = 0.5522847498307936;
    auto has = [&](unsigned c) { return (corners & c) != 0 && rx > 0 && ry > 0; };
    UIBezierPath p;
    CGFloat x0 = s.minX(), y0 = s.minY(), x1 = s.maxX(), y1 = s.maxY();
    p.moveToPoint({x0 + (has(UIRectCornerTopLeft) ? rx : 0), y0});
    if (has(UIRectCornerTopRight)) {
        p.addLineToPoint({x1 - rx, y0});
        p.addCurveToPoint({x1, y0 + ry}, {x1 - rx + k * rx, y0}, {x1, y0 + ry - k * ry});
    } else {
        p.addLineToPoint({x1, y0});
    }
    if (has(UIRectCornerBottomRight)) {
        p.addLineToPoint({x1, y1 - ry});
        p.addCurveToPoint({x1 - rx, y1}, {x1, y1 - ry + k * ry}, {x1 - rx + k * rx, y1});
    } else {
        p.addLineToPoint({x1, y1});
    }
    if (has(UIRectCornerBottomLeft)) {
        p.addLineToPoint({x0 + rx, y1});
        p.addCurveToPoint({x0, y1 - ry}, {x0 + rx - k * rx, y1}, {x0, y1 - ry + k * ry});
    } else {
        p.addLineToPoint({x0, y1});
    }
    if (has(UIRectCornerTopLeft)) {
        p.addLineToPoint({x0, y0 + ry});
        p.addCurveToPoint({x0 + rx, y0}, {x0, y0 + ry - k * ry}, {x0 + rx - k * rx, y0});
    }
    p.closePath();
    return p;
}

UIBezierPath UIBezierPath::bezierPathWithArcCenter(CGPoint center, CGFloat radius, CGFloat start,
                                                   CGFloat end, bool clockwise) {
    UIBezierPath p;
    p.addArcWithCenter(center, radius, start, end, clockwise);
    return p;
}

void UIBezierPath::moveToPoint(CGPoint pt) {
    elements_.push_back({ElementType::MoveTo, {pt, {}, {}}});
    current_ = subpathStart_ = pt;
    hasCurrent_ = true;
}

void UIBezierPath::addLineToPoint(CGPoint pt) {
    if (!hasCurrent_) return moveToPoint(pt);
    elements_.push_back({ElementType::LineTo, {pt, {}, {}}});
    current_ = pt;
}

void UIBezierPath::addQuadCurveToPoint(CGPoint end, CGPoint control) {
    if (!hasCurrent_) moveToPoint(control);
    elements_.push_back({ElementType::QuadCurveTo, {control, end, {}}});
    current_ = end;
}

void UIBezierPath::addCurveToPoint(CGPoint end, CGPoint c1, CGPoint c2) {
    if (!hasCurrent_) moveToPoint(c1);
    elements_.push_back({ElementType::CurveTo, {c1, c2, end}});
    current_ = end;
}

void UIBezierPath::addArcWithCenter(CGPoint c, CGFloat radius, CGFloat start, CGFloat end,
                                    bool clockwise) {
    if (!std::isfinite(radius) || !std::isfinite(start) || !std::isfinite(end)) return;
    radius = std::fabs(radius);
    CGFloat sweep = end - start;
    // Clockwise on a y-down screen means increasing angles.
    if (clockwise) {
        if (sweep < 0) sweep = std::fmod(sweep, 2 * kPi) + 2 * kPi;
        if (sweep > 2 * kPi) sweep = 2 * kPi;
    } else {
        if (sweep > 0) sweep = std::fmod(sweep, 2 * kPi) - 2 * kPi;
        if (sweep < -2 * kPi) sweep = -2 * kPi;
    }
    CGPoint first{c.x + radius * std::cos(start), c.y + radius * std::sin(start)};
    if (hasCurrent_) {
        addLineToPoint(first);
    } else {
        moveToPoint(first);
    }
    int segments = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (kPi / 2) - 1e-9)));
    CGFloat step = sweep / segments;
    CGFloat k = 4.0 / 3.0 * std::tan(step / 4);
    CGFloat a = start;
    for (int i = 0; i < segments; ++i) {
        CGFloat b = a + step;
        CGFloat ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
        CGPoint p1{c.x + radius * (ca - k * sa), c.y + radius * (sa + k * ca)};
        CGPoint p2{c.x + radius * (cb + k * sb), c.y + radius * (sb - k * cb)};
        CGPoint p3{c.x + radius * cb, c.y + radius * sb};
        addCurveToPoint(p3, p1, p2);
        a = b;
    }
}

void UIBezierPath::closePath() {
    if (!hasCurrent_) return;
    elements_.push_back({ElementType::Close, {}});
    current_ = subpathStart_;
}

void UIBezierPath::appendPath(const UIBezierPath& other) {
    for (const auto& e : other.elements_) elements_.push_back(e);
    if (other.hasCurrent_) {
        current_ = other.current_;
        subpathStart_ = other.subpathStart_;
        hasCurrent_ = true;
    }
}

void UIBezierPath::removeAllPoints() {
    elements_.clear();
    hasCurrent_ = false;
    current_ = subpathStart_ = {};
}

void UIBezierPath::applyTransform(const CGAffineTransform& t) {
    for (auto& e : elements_) {
        for (auto& p : e.points) p = t.apply(p);
    }
    current_ = t.apply(current_);
    subpathStart_ = t.apply(subpathStart_);
}

CGRect UIBezierPath::bounds() const {
    CGRect r = CGRect::null();
    auto add = [&](CGPoint p) { r = r.unionWith(CGRect(p.x, p.y, 0, 0)); };
    for (const auto& e : elements_) {
        switch (e.type) {
            case ElementType::MoveTo:
            case ElementType::LineTo:
                add(e.points[0]);
                break;
            case ElementType::QuadCurveTo:
                add(e.points[0]);
                add(e.points[1]);
                break;
            case ElementType::CurveTo:
                add(e.points[0]);
                add(e.points[1]);
                add(e.points[2]);
                break;
            case ElementType::Close:
                break;
        }
    }
    return r;
}

namespace {

// Parameters in (0, 1) where one coordinate of a cubic with these four values turns.
std::vector<CGFloat> cubicTurns(CGFloat p0, CGFloat p1, CGFloat p2, CGFloat p3) {
    // Derivative / 3 = a t^2 + b t + c.
    CGFloat a = -p0 + 3 * p1 - 3 * p2 + p3, b = 2 * (p0 - 2 * p1 + p2), c = p1 - p0;
    std::vector<CGFloat> ts;
    if (std::fabs(a) < 1e-12) {
        if (std::fabs(b) > 1e-12) ts.push_back(-c / b);
    } else {
        CGFloat d = b * b - 4 * a * c;
        if (d >= 0) {
            CGFloat q = std::sqrt(d);
            ts.push_back((-b + q) / (2 * a));
            ts.push_back((-b - q) / (2 * a));
        }
    }
    std::vector<CGFloat> inside;
    for (CGFloat t : ts)
        if (t > 0 && t < 1) inside.push_back(t);
    return inside;
}

CGFloat cubicAt(CGFloat p0, CGFloat p1, CGFloat p2, CGFloat p3, CGFloat t) {
    CGFloat u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

}  // namespace

CGRect UIBezierPath::pathBoundingBox() const {
    CGRect r = CGRect::null();
    auto add = [&](CGPoint p) { r = r.unionWith(CGRect(p.x, p.y, 0, 0)); };
    CGPoint cur{}, start{};
    auto addCubic = [&](CGPoint p0, CGPoint p1, CGPoint p2, CGPoint p3) {
        for (CGFloat t : cubicTurns(p0.x, p1.x, p2.x, p3.x))
            add({cubicAt(p0.x, p1.x, p2.x, p3.x, t), cubicAt(p0.y, p1.y, p2.y, p3.y, t)});
        for (CGFloat t : cubicTurns(p0.y, p1.y, p2.y, p3.y))
            add({cubicAt(p0.x, p1.x, p2.x, p3.x, t), cubicAt(p0.y, p1.y, p2.y, p3.y, t)});
        add(p3);
    };
    for (const auto& e : elements_) {
        switch (e.type) {
            case ElementType::MoveTo:
                cur = start = e.points[0];
                add(cur);
                break;
            case ElementType::LineTo:
                cur = e.points[0];
                add(cur);
                break;
            case ElementType::QuadCurveTo: {
                // The same curve as a cubic.
                CGPoint c = e.points[0], end = e.points[1];
                CGPoint c1{cur.x + 2.0 / 3 * (c.x - cur.x), cur.y + 2.0 / 3 * (c.y - cur.y)};
                CGPoint c2{end.x + 2.0 / 3 * (c.x - end.x), end.y + 2.0 / 3 * (c.y - end.y)};
                addCubic(cur, c1, c2, end);
                cur = end;
                break;
            }
            case ElementType::CurveTo:
                addCubic(cur, e.points[0], e.points[1], e.points[2]);
                cur = e.points[2];
                break;
            case ElementType::Close:
                cur = start;
                break;
        }
    }
    return r;
}

std::vector<std::vector<CGPoint>> UIBezierPath::flattened(CGFloat tolerance) const {
    std::vector<std::vector<CGPoint>> out;
    tolerance = std::max(tolerance, 1e-3);
    CGPoint cur{}, start{};
    for (const auto& e : elements_) {
        switch (e.type) {
            case ElementType::MoveTo:
                out.push_back({e.points[0]});
                cur = start = e.points[0];
                break;
            case ElementType::LineTo:
                if (out.empty()) out.push_back({cur});
                out.back().push_back(e.points[0]);
                cur = e.points[0];
                break;
            case ElementType::QuadCurveTo: {
                if (out.empty()) out.push_back({cur});
                CGPoint c1 = lerp(cur, e.points[0], 2.0 / 3),
                        c2 = lerp(e.points[1], e.points[0], 2.0 / 3);
                flattenCubic(cur, c1, c2, e.points[1], tolerance, out.back());
                cur = e.points[1];
                break;
            }
            case ElementType::CurveTo:
                if (out.empty()) out.push_back({cur});
                flattenCubic(cur, e.points[0], e.points[1], e.points[2], tolerance, out.back());
                cur = e.points[2];
                break;
            case ElementType::Close:
                if (!out.empty()) {
                    out.back().push_back(start);
                    out.push_back({start});  // a later segment starts a new subpath here
                }
                cur = start;
                break;
        }
    }
    std::erase_if(out, [](const std::vector<CGPoint>& s) { return s.size() < 2; });
    return out;
}

bool UIBezierPath::containsPoint(CGPoint p) const {
    int winding = 0, crossings = 0;
    for (const auto& poly : flattened()) {
        // Every subpath is implicitly closed for filling.
        size_t n = poly.size();
        for (size_t i = 0; i < n; ++i) {
            CGPoint a = poly[i], b = poly[(i + 1) % n];
            if ((a.y <= p.y) != (b.y <= p.y)) {
                CGFloat x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
                if (x > p.x) {
                    ++crossings;
                    winding += (b.y > a.y) ? 1 : -1;
                }
            }
        }
    }
    return usesEvenOddFillRule ? (crossings % 2) != 0 : winding != 0;
}

CGFloat UIBezierPath::length() const {
    CGFloat total = 0;
    for (const auto& poly : flattened()) {
        for (size_t i = 1; i < poly.size(); ++i)
            total += std::hypot(poly[i].x - poly[i - 1].x, poly[i].y - poly[i - 1].y);
    }
    return total;
}

CGPoint UIBezierPath::pointAtLength(CGFloat distance) const {
    auto polys = flattened();
    if (polys.empty()) return current_;
    if (distance <= 0) return polys.front().front();
    CGPoint last = polys.front().front();
    for (const auto& poly : polys) {
        for (size_t i = 1; i < poly.size(); ++i) {
            CGFloat seg = std::hypot(poly[i].x - poly[i - 1].x, poly[i].y - poly[i - 1].y);
            if (distance <= seg && seg > 0) return lerp(poly[i - 1], poly[i], distance / seg);
            distance -= seg;
            last = poly[i];
        }
    }
    return last;
}

void UIBezierPath::setLineDash(std::vector<CGFloat> pattern, CGFloat phase) {
    dash_ = std::move(pattern);
    dashPhase_ = phase;
}

void UIBezierPath::fill(CGContext& ctx) const {
    ctx.fillPath(*this);
}
void UIBezierPath::stroke(CGContext& ctx) const {
    ctx.strokePath(*this);
}

}  // namespace pf
