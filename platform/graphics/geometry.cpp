#include "platform/graphics/geometry.h"

#include <algorithm>
#include <cmath>

namespace pf {

namespace {
constexpr CGFloat kInf = std::numeric_limits<CGFloat>::infinity();
}

CGRect CGRect::null() {
    return CGRect(kInf, kInf, 0, 0);
}
bool CGRect::isNull() const {
    return std::isinf(origin.x) || std::isinf(origin.y);
}
bool CGRect::isEmpty() const {
    return isNull() || size.width == 0 || size.height == 0;
}

CGFloat CGRect::minX() const {
    return std::min(origin.x, origin.x + size.width);
}
CGFloat CGRect::maxX() const {
    return std::max(origin.x, origin.x + size.width);
}
CGFloat CGRect::midX() const {
    return origin.x + size.width / 2;
}
CGFloat CGRect::minY() const {
    return std::min(origin.y, origin.y + size.height);
}
CGFloat CGRect::maxY() const {
    return std::max(origin.y, origin.y + size.height);
}
CGFloat CGRect::midY() const {
    return origin.y + size.height / 2;
}
CGFloat CGRect::width() const {
    return std::fabs(size.width);
}
CGFloat CGRect::height() const {
    return std::fabs(size.height);
}

CGRect CGRect::standardized() const {
    if (isNull()) return *this;
    return CGRect(minX(), minY(), width(), height());
}

CGRect CGRect::integral() const {
    if (isNull()) return *this;
    CGRect s = standardized();
    CGFloat x0 = std::floor(s.minX()), y0 = std::floor(s.minY());
    CGFloat x1 = std::ceil(s.maxX()), y1 = std::ceil(s.maxY());
    return CGRect(x0, y0, x1 - x0, y1 - y0);
}

CGRect CGRect::insetBy(CGFloat dx, CGFloat dy) const {
    if (isNull()) return *this;
    CGRect s = standardized();
    s.origin.x += dx;
    s.origin.y += dy;
    s.size.width -= 2 * dx;
    s.size.height -= 2 * dy;
    if (s.size.width < 0 || s.size.height < 0) return null();
    return s;
}

CGRect CGRect::inset(UIEdgeInsets in) const {
    return CGRect(origin.x + in.left, origin.y + in.top, size.width - in.left - in.right,
                  size.height - in.top - in.bottom);
}

CGRect CGRect::offsetBy(CGFloat dx, CGFloat dy) const {
    if (isNull()) return *this;
    return CGRect(origin.x + dx, origin.y + dy, size.width, size.height);
}

CGRect CGRect::unionWith(const CGRect& o) const {
    if (isNull()) return o;
    if (o.isNull()) return *this;
    CGFloat x0 = std::min(minX(), o.minX()), y0 = std::min(minY(), o.minY());
    CGFloat x1 = std::max(maxX(), o.maxX()), y1 = std::max(maxY(), o.maxY());
    return CGRect(x0, y0, x1 - x0, y1 - y0);
}

CGRect CGRect::intersection(const CGRect& o) const {
    if (isNull() || o.isNull()) return null();
    CGFloat x0 = std::max(minX(), o.minX()), y0 = std::max(minY(), o.minY());
    CGFloat x1 = std::min(maxX(), o.maxX()), y1 = std::min(maxY(), o.maxY());
    if (x1 < x0 || y1 < y0) return null();
    return CGRect(x0, y0, x1 - x0, y1 - y0);
}

bool CGRect::intersects(const CGRect& o) const {
    CGRect r = intersection(o);
    return !r.isNull() && !r.isEmpty();
}

bool CGRect::contains(CGPoint p) const {
    if (isNull()) return false;
    return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
}

bool CGRect::contains(const CGRect& o) const {
    if (isNull() || o.isNull()) return false;
    return o.minX() >= minX() && o.maxX() <= maxX() && o.minY() >= minY() && o.maxY() <= maxY();
}

NSRange NSIntersectionRange(NSRange a, NSRange b) {
    size_t lo = std::max(a.location, b.location), hi = std::min(a.end(), b.end());
    if (hi < lo) return {0, 0};
    return {lo, hi - lo};
}

NSRange NSUnionRange(NSRange a, NSRange b) {
    size_t lo = std::min(a.location, b.location), hi = std::max(a.end(), b.end());
    return {lo, hi - lo};
}

CGAffineTransform CGAffineTransform::makeTranslation(CGFloat tx, CGFloat ty) {
    return {1, 0, 0, 1, tx, ty};
}
CGAffineTransform CGAffineTransform::makeScale(CGFloat sx, CGFloat sy) {
    return {sx, 0, 0, sy, 0, 0};
}
CGAffineTransform CGAffineTransform::makeRotation(CGFloat r) {
    CGFloat c = std::cos(r), s = std::sin(r);
    return {c, s, -s, c, 0, 0};
}

CGAffineTransform CGAffineTransform::concat(const CGAffineTransform& o) const {
    return {a * o.a + b * o.c, a * o.b + b * o.d,          c * o.a + d * o.c,
            c * o.b + d * o.d, tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
}
CGAffineTransform CGAffineTransform::translated(CGFloat x, CGFloat y) const {
    return makeTranslation(x, y).concat(*this);
}
CGAffineTransform CGAffineTransform::scaled(CGFloat sx, CGFloat sy) const {
    return makeScale(sx, sy).concat(*this);
}
CGAffineTransform CGAffineTransform::rotated(CGFloat r) const {
    return makeRotation(r).concat(*this);
}

bool CGAffineTransform::isInvertible() const {
    CGFloat det = a * d - b * c;
    return std::isfinite(det) && std::fabs(det) > 1e-12;
}

CGAffineTransform CGAffineTransform::inverted() const {
    CGFloat det = a * d - b * c;
    if (!isInvertible()) return *this;
    CGAffineTransform r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    r.tx = (c * ty - d * tx) / det;
    r.ty = (b * tx - a * ty) / det;
    return r;
}

CGPoint CGAffineTransform::apply(CGPoint p) const {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
}
CGSize CGAffineTransform::apply(CGSize s) const {
    return {a * s.width + c * s.height, b * s.width + d * s.height};
}
CGRect CGAffineTransform::apply(const CGRect& r) const {
    if (r.isNull()) return r;
    CGPoint p[4] = {apply(CGPoint{r.minX(), r.minY()}), apply(CGPoint{r.maxX(), r.minY()}),
                    apply(CGPoint{r.minX(), r.maxY()}), apply(CGPoint{r.maxX(), r.maxY()})};
    CGFloat x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return CGRect(x0, y0, x1 - x0, y1 - y0);
}

CGPoint operator+(CGPoint a, CGPoint b) {
    return {a.x + b.x, a.y + b.y};
}
CGPoint operator-(CGPoint a, CGPoint b) {
    return {a.x - b.x, a.y - b.y};
}

}  // namespace pf
