#include "client/foundation/TDXViewExt.h"

#include <cmath>

#include "client/foundation/TDXColorExt.h"
#include "platform/graphics/image.h"
#include "platform/ui/CALayer.h"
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
              "<path id=\"temporaryID\" d=\" M 1 2 L 10 20 Z\" stroke-linecap=\"round\" stroke-width=\"2\" "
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
    drawText(c.context(), "鱼", {0, 0, 100, 40}, pf::UIColor::blackColor(), pf::UIFont::systemFontOfSize(14), 1);
    auto centred = c.image();
    pf::UIGraphicsImageContext top({100, 40}, false, 1.0);
    drawText(top.context(), "鱼", {0, 0, 100, 40}, pf::UIColor::blackColor(), pf::UIFont::systemFontOfSize(14), 101);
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
    EXPECT_GT(inkRows(*centred), inkRows(*topImg) + 5) << "below 100 centres vertically, 101 draws from the top";
}
