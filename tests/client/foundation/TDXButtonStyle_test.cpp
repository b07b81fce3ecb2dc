#include "client/foundation/TDXButtonStyle.h"

#include "client/core/TDXDataText.h"
#include "client/foundation/TDXColorExt.h"
#include "platform/graphics/image.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "tests/client/foundation/Fixture.h"

using ButtonTest = FoundationTest;

TEST_F(ButtonTest, ColourStyleGivesADarkerPressedPicture) {
    auto b = pf::UIView::make<pf::UIButton>();
    b->setFrame({0, 0, 100, 40});
    customStyle(*b, "#FF2990", 6, 1, std::string("#000000"));
    auto normal = b->backgroundImageForState(pf::UIControlStateNormal);
    auto pressed = b->backgroundImageForState(pf::UIControlStateHighlighted);
    ASSERT_TRUE(normal && pressed);
    EXPECT_EQ(colorToString(normal->pixelColor(50, 20)), "#FF2990");
    EXPECT_EQ(colorToString(pressed->pixelColor(50, 20)), "#E10B72");
    EXPECT_EQ(b->layer().cornerRadius, 6);
    EXPECT_EQ(b->layer().borderWidth, 1);
    EXPECT_TRUE(b->layer().masksToBounds);
    customStyleWithColor(*b, pf::UIColor::clearColor(), 0);
    EXPECT_FALSE(b->backgroundImageForState(pf::UIControlStateNormal));
    EXPECT_EQ(b->layer().borderWidth, 1) << "a zero border width leaves the border";
}

TEST_F(ButtonTest, TitlesFromDisplayTextsAndGlyphs) {
    auto b = pf::UIView::make<pf::UIButton>();
    setDataText(*b, TDXDataText::initWithText("签到"));
    EXPECT_EQ(b->currentTitle(), "签到");
    addAwesomeIcon(*b, 0, true);
    EXPECT_EQ(b->currentTitle(), "\xEF\x80\x80 签到");
    auto empty = pf::UIView::make<pf::UIButton>();
    addAwesomeIcon(*empty, 209, false);
    EXPECT_EQ(empty->currentTitle(), "\xEF\x88\x80");
}

TEST_F(ButtonTest, ImageAndTitleArrangement) {
    auto b = pf::UIView::make<pf::UIButton>();
    b->setFrame({0, 0, 200, 60});
    b->setTitle(std::string("签到"), pf::UIControlStateNormal);
    b->setImage(pf::UIImage::imageWithColor(pf::UIColor::redColor(), {20, 20}),
                pf::UIControlStateNormal);
    b->layoutIfNeeded();
    layoutButtonWithEdgeInsetsStyle(*b, 0, 10);
    EXPECT_EQ(b->imageEdgeInsets.left, -5);
    EXPECT_EQ(b->titleEdgeInsets.left, 5);
    layoutButtonWithEdgeInsetsStyle(*b, 1, 10);
    EXPECT_EQ(b->titleEdgeInsets.left, -(20 + 5));
    EXPECT_GT(b->imageEdgeInsets.left, 5);
    layoutButtonWithEdgeInsetsStyle(*b, 7, 10);
    EXPECT_EQ(b->imageEdgeInsets.left, 0);
    EXPECT_EQ(b->titleEdgeInsets.right, 0);
}
