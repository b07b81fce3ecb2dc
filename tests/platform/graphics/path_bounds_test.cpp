#include <gtest/gtest.h>

#include <cmath>

#include "platform/graphics/bezier_path.h"

namespace {

using pf::CGPoint;
using pf::CGRect;
using pf::UIBezierPath;

void expectRect(const CGRect& r, double x, double y, double w, double h) {
    EXPECT_NEAR(r.origin.x, x, 1e-9);
    EXPECT_NEAR(r.origin.y, y, 1e-9);
    EXPECT_NEAR(r.size.width, w, 1e-9);
    EXPECT_NEAR(r.size.height, h, 1e-9);
}

TEST(PathBoundingBox, MeasuresCurvesByTheirExtentNotTheirControlPoints) {
    // A symmetric arch from (0,0) to (10,0) whose control points sit at y = -8: its top is at
    // y = -6 (three quarters of the way), while the control-point box reaches -8.
    UIBezierPath p;
    p.moveToPoint(CGPoint{0, 0});
    p.addCurveToPoint(CGPoint{10, 0}, CGPoint{0, -8}, CGPoint{10, -8});
    expectRect(p.pathBoundingBox(), 0, -6, 10, 6);
    expectRect(p.bounds(), 0, -8, 10, 8);

    UIBezierPath q;
    q.moveToPoint(CGPoint{0, 0});
    q.addQuadCurveToPoint(CGPoint{10, 0}, CGPoint{5, 10});
    expectRect(q.pathBoundingBox(), 0, 0, 10, 5);
}

TEST(PathBoundingBox, CoversLinesAndArcsAndIsNullWhenEmpty) {
    UIBezierPath poly;
    poly.moveToPoint(CGPoint{2, 3});
    poly.addLineToPoint(CGPoint{-4, 7});
    poly.closePath();
    poly.addLineToPoint(CGPoint{2, 1});  // from the subpath's start after the close
    expectRect(poly.pathBoundingBox(), -4, 1, 6, 6);

    CGRect circle =
        UIBezierPath::bezierPathWithOvalInRect(CGRect(10, 20, 30, 30)).pathBoundingBox();
    expectRect(circle, 10, 20, 30, 30);

    CGRect none = UIBezierPath().pathBoundingBox();
    EXPECT_TRUE(none.isNull());
    EXPECT_TRUE(std::isinf(none.origin.x) && none.origin.x > 0);
}

}  // namespace
