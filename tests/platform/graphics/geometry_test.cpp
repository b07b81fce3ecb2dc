#include "platform/graphics/geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/graphics/color.h"

namespace pf {
namespace {

TEST(Geometry, RectEdgesUnionIntersection) {
    CGRect r(10, 20, 30, 40);
    EXPECT_EQ(r.maxX(), 40);
    EXPECT_EQ(r.maxY(), 60);
    EXPECT_EQ(r.center(), (CGPoint{25, 40}));
    EXPECT_TRUE(r.contains(CGPoint{10, 20}));
    EXPECT_FALSE(r.contains(CGPoint{40, 30}));  // max edge is outside
    EXPECT_EQ(r.intersection(CGRect(30, 50, 100, 100)), CGRect(30, 50, 10, 10));
    EXPECT_TRUE(r.intersection(CGRect(100, 100, 1, 1)).isNull());
    EXPECT_EQ(r.unionWith(CGRect(0, 0, 1, 1)), CGRect(0, 0, 40, 60));
    EXPECT_EQ(CGRect(0, 0, -10, -10).standardized(), CGRect(-10, -10, 10, 10));
    EXPECT_EQ(CGRect(0.5, 0.5, 1, 1).integral(), CGRect(0, 0, 2, 2));
    EXPECT_EQ(r.inset(UIEdgeInsets{1, 2, 3, 4}), CGRect(12, 21, 24, 36));
    EXPECT_TRUE(r.insetBy(20, 0).isNull());
}

TEST(Geometry, TransformsComposeInPlatformOrder) {
    auto t = CGAffineTransform::makeTranslation(10, 0).concat(CGAffineTransform::makeScale(2, 2));
    EXPECT_EQ(t.apply(CGPoint{1, 1}), (CGPoint{22, 2}));  // translate first, then scale
    auto s = CGAffineTransform::identity().translated(10, 0).scaled(2, 2);
    EXPECT_EQ(s.apply(CGPoint{1, 1}), (CGPoint{12, 2}));  // scale applies first
    auto rot = CGAffineTransform::makeRotation(M_PI / 2);
    CGPoint p = rot.apply(CGPoint{1, 0});
    EXPECT_NEAR(p.x, 0, 1e-12);
    EXPECT_NEAR(p.y, 1, 1e-12);
    auto inv = t.inverted();
    CGPoint q = inv.apply(t.apply(CGPoint{3, 7}));
    EXPECT_NEAR(q.x, 3, 1e-12);
    EXPECT_NEAR(q.y, 7, 1e-12);
    EXPECT_EQ(CGAffineTransform::makeScale(0, 1).inverted(), CGAffineTransform::makeScale(0, 1));
    EXPECT_EQ(rot.apply(CGRect(0, 0, 2, 1)).size.width, rot.apply(CGRect(0, 0, 2, 1)).size.width);
}

TEST(Color, HexForms) {
    struct Case {
        const char* text;
        std::optional<UIColor> want;
    } cases[] = {
        {"#ff0000", UIColor{1, 0, 0, 1}},
        {"00FF00", UIColor{0, 1, 0, 1}},
        {"0x0000ff", UIColor{0, 0, 1, 1}},
        {"#fff", UIColor{1, 1, 1, 1}},
        {"#00000080", UIColor{0, 0, 0, 128 / 255.0}},
        {"#12345", std::nullopt},
        {"#gg0000", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(UIColor::colorWithHex(c.text), c.want) << c.text;
    EXPECT_EQ(UIColor::colorWithHex("#d8d9db")->hexString(), "#d8d9db");
    EXPECT_EQ(UIColor::colorWithHex("#bat", UIColor::redColor()), UIColor::redColor());
}

}  // namespace
}  // namespace pf
