// Points, sizes, rectangles, edge insets, ranges and affine transforms in points,
// with the origin at the top left and y growing downwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

namespace pf {

using CGFloat = double;

struct CGPoint {
    CGFloat x = 0, y = 0;
    bool operator==(const CGPoint&) const = default;
};

struct CGSize {
    CGFloat width = 0, height = 0;
    bool operator==(const CGSize&) const = default;
};

struct UIEdgeInsets {
    CGFloat top = 0, left = 0, bottom = 0, right = 0;
    bool operator==(const UIEdgeInsets&) const = default;
};

struct CGRect {
    CGPoint origin;
    CGSize size;

    CGRect() = default;
    CGRect(CGFloat x, CGFloat y, CGFloat w, CGFloat h) : origin{x, y}, size{w, h} {}
    CGRect(CGPoint o, CGSize s) : origin(o), size(s) {}
    bool operator==(const CGRect&) const = default;

    static CGRect null();  // the empty result of an intersection of disjoint rects
    bool isNull() const;
    bool isEmpty() const;  // null, or zero width or height

    // Edges of the standardised rect (negative sizes allowed).
    CGFloat minX() const;
    CGFloat midX() const;
    CGFloat maxX() const;
    CGFloat minY() const;
    CGFloat midY() const;
    CGFloat maxY() const;
    CGFloat width() const;   // absolute
    CGFloat height() const;  // absolute
    CGPoint center() const { return {midX(), midY()}; }

    CGRect standardized() const;
    CGRect integral() const;  // smallest rect on whole numbers that contains this one
    CGRect insetBy(CGFloat dx, CGFloat dy) const;
    CGRect inset(UIEdgeInsets in) const;
    CGRect offsetBy(CGFloat dx, CGFloat dy) const;
    CGRect unionWith(const CGRect& o) const;
    CGRect intersection(const CGRect& o) const;  // null when they do not meet
    bool intersects(const CGRect& o) const;
    // Half-open like the platform: a point on the max edges is outside.
    bool contains(CGPoint p) const;
    bool contains(const CGRect& o) const;
};

// A range of UTF-16 code units.
struct NSRange {
    static constexpr size_t NotFound = std::numeric_limits<size_t>::max();
    size_t location = 0, length = 0;
    bool operator==(const NSRange&) const = default;
    size_t end() const { return location + length; }
    bool contains(size_t i) const { return i >= location && i < location + length; }
};
NSRange NSIntersectionRange(NSRange a, NSRange b);
NSRange NSUnionRange(NSRange a, NSRange b);

// [a b 0; c d 0; tx ty 1] applied to row vectors, as on the platform:
// x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct CGAffineTransform {
    CGFloat a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    bool operator==(const CGAffineTransform&) const = default;

    static CGAffineTransform identity() { return {}; }
    static CGAffineTransform makeTranslation(CGFloat tx, CGFloat ty);
    static CGAffineTransform makeScale(CGFloat sx, CGFloat sy);
    static CGAffineTransform makeRotation(CGFloat radians);

    bool isIdentity() const { return *this == CGAffineTransform{}; }
    // this followed by o.
    CGAffineTransform concat(const CGAffineTransform& o) const;
    CGAffineTransform translated(CGFloat tx, CGFloat ty) const;  // translate, then this
    CGAffineTransform scaled(CGFloat sx, CGFloat sy) const;      // scale, then this
    CGAffineTransform rotated(CGFloat radians) const;            // rotate, then this
    // Returns this unchanged when it is not invertible.
    CGAffineTransform inverted() const;
    bool isInvertible() const;

    CGPoint apply(CGPoint p) const;
    CGSize apply(CGSize s) const;         // no translation
    CGRect apply(const CGRect& r) const;  // bounding box of the transformed corners
};

CGPoint operator+(CGPoint a, CGPoint b);
CGPoint operator-(CGPoint a, CGPoint b);

}  // namespace pf
