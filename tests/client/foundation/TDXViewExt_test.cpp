#include "client/foundation/TDXViewExt.h"

#include <cmath>

#include "client/foundation/TDXColorExt.h"
#include "platform/graphics/image.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIScrollView.h"
#include "tests/client/foundation/Fixture.h"

using ViewExtTest = FoundationTest;

TEST_F(ViewExtTest, SvgSpringAndFactor) {
    pf::UIBezierPath p;
    p.moveToPoint({1.7, 2.2});
    p.addLineToPoint({10, 20});
    p.closePath();
    p.lineCapStyle = pf::CGLineCap::Round;
    p.lineWidth = 2.9;
    EXPECT_EQ(toSVGString(p),
              "<path id=\"temporaryID\" d=\" M 1 2 L 10 20 Z\" stroke-linecap=\"round\" "
              "stroke-width=\"2\" "
              "fill=\"none\" stroke=\"red\" />");
    auto v = springAnimationValues(0.5, 0.5, 1.0, 0, 100);
    ASSERT_EQ(v.size(), 30u);
    EXPECT_DOUBLE_EQ(v[0], 0);
    EXPECT_NEAR(v[29], 100, 5);
    EXPECT_TRUE(springAnimationValues(0.01, 1, 1, 0, 1).empty());
    EXPECT_DOUBLE_EQ(factorAdapt(), 375.0 / 320.0);
    EXPECT_EQ(colorToString(*lineWithFrame({0, 0, 10, 1})->backgroundColor), "#D7D7D7");
}

TEST_F(ViewExtTest, AnimationFramesAndTextDrawing) {
    auto frames = getAnimationImages("ic_animate001");
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].duration, 120);
    EXPECT_TRUE(getAnimationImages("nothing").empty());

    pf::UIGraphicsImageContext c({100, 40}, false, 1.0);
    drawText(c.context(), "鱼", {0, 0, 100, 40}, pf::UIColor::blackColor(),
             pf::UIFont::systemFontOfSize(14), 1);
    auto centred = c.image();
    pf::UIGraphicsImageContext top({100, 40}, false, 1.0);
    drawText(top.context(), "鱼", {0, 0, 100, 40}, pf::UIColor::blackColor(),
             pf::UIFont::systemFontOfSize(14), 101);
    auto topImg = top.image();
    auto inkRows = [](const pf::UIImage& img) {
        int first = -1;
        for (int y = 0; y < img.pixelHeight() && first < 0; ++y)
            for (int x = 0; x < img.pixelWidth(); ++x)
                if (img.pixelColor(x, y).alpha > 0.5) {
                    first = y;
                    break;
                }
        return first;
    };
    EXPECT_GT(inkRows(*centred), inkRows(*topImg) + 5)
        << "below 100 centres vertically, 101 draws from the top";
}

TEST_F(ViewExtTest, TouchAreaGrowsOrShrinksWithTheInsets) {
    auto button = pf::UIView::make<pf::UIButton>(pf::CGRect(50, 50, 40, 40));
    struct Case {
        double inset;
        pf::CGPoint p;
        bool inside;
    } cases[] = {{0, {-5, 10}, false}, {0, {5, 10}, true},    {10, {-5, 10}, true},
                 {10, {45, 45}, true}, {10, {-11, 0}, false}, {-10, {5, 15}, false},
                 {-10, {15, 15}, true}};
    for (const auto& c : cases) {
        setTouchAreaInsets(*button, {c.inset, c.inset, c.inset, c.inset});
        EXPECT_EQ(touchAreaInsets(*button).left, c.inset);
        EXPECT_EQ(button->pointInside(c.p, nullptr), c.inside)
            << c.inset << " at " << c.p.x << "," << c.p.y;
    }
}

TEST_F(ViewExtTest, ScrollDirectionFromThePanTranslation) {
    auto box = pf::UIView::make(pf::CGRect(0, 0, 300, 300));
    auto scroll = pf::UIView::make<pf::UIScrollView>(pf::CGRect(0, 0, 300, 300));
    box->addSubview(scroll);
    struct Case {
        pf::CGPoint inSuper, inSelf;
        int64_t direction;
    } cases[] = {{{3, 5}, {0, 0}, 0},
                 {{-3, -5}, {0, 0}, 1},
                 {{0, 0}, {-4, 0}, 2},
                 {{0, 0}, {4, 0}, 3},
                 {{0, 0}, {0, 0}, 4}};
    for (const auto& c : cases) {
        auto* pan = scroll->panGestureRecognizer();
        pan->setTranslation(c.inSelf, scroll.get());
        if (c.inSuper.y != 0) pan->setTranslation(c.inSuper, box.get());
        EXPECT_EQ(scrollDirection(*scroll), c.direction);
    }
}
