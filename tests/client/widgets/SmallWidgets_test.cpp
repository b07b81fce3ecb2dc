// The small views: image-and-title buttons, the rotating loading view and the stroked label.
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/widgets/TDXLoadingView.h"
#include "client/widgets/TDXVAttributeLabel.h"
#include "client/widgets/TDXVButton.h"
#include "platform/graphics/image.h"
#include "platform/ui/CALayer.h"
#include "tests/client/widgets/WidgetsFixture.h"

using namespace pf;

namespace {

using SmallWidgetsTest = WidgetsTest;

TEST_F(SmallWidgetsTest, ButtonRectanglesFollowThePosition) {
    struct Case {
        int64_t position;
        CGRect image, label;
    };
    std::map<std::string, std::string> cfg{
        {"img_width", "20"}, {"img_height", "10"}, {"title", "发布"}};
    for (const Case& c :
         {Case{1, {80, 15, 20, 10}, {0, 0, 80, 40}}, Case{2, {40, 0, 20, 10}, {0, 10, 100, 30}},
          Case{3, {40, 30, 20, 10}, {0, 0, 100, 30}}, Case{4, {40, 15, 20, 10}, {0, 25, 100, 15}},
          Case{0, {0, 15, 20, 10}, {20, 0, 80, 40}}, Case{5, {0, 15, 20, 10}, {20, 0, 80, 40}}}) {
        TDXVButton b({0, 0, 100, 40}, c.position, cfg);
        EXPECT_EQ(b.frame_Image(), c.image) << c.position;
        EXPECT_EQ(b.frame_Label(), c.label) << c.position;
        EXPECT_EQ(b.titleRectForContentRect({0, 0, 1, 1}), c.label);
    }
}

TEST_F(SmallWidgetsTest, ButtonImagesAreClampedAndKeepTheFilesWidth) {
    TDXVButton big({0, 0, 100, 40}, 2, {{"img_width", "500"}, {"img_height", "90"}});
    EXPECT_EQ(big.frame_Image().size, (CGSize{100, 40}));
    auto file = imageWithFileName("ic_animate001");
    ASSERT_NE(file, nullptr);
    TDXVButton tall({0, 0, 300, 300}, 2, {{"img_nor", "ic_animate001"}, {"img_height", "12"}});
    EXPECT_EQ(tall.frame_Image().size, (CGSize{std::min(file->size().width, 300.0), 12}));
    TDXVButton plain({0, 0, 100, 40}, 1, {{"title", ""}});
    EXPECT_EQ(plain.currentTitle(), "");
}

TEST_F(SmallWidgetsTest, SelectingAButtonGreysItsBackground) {
    TDXVButton b({0, 0, 100, 40}, 2, {});
    b.setSelected(true);
    EXPECT_EQ(colorToString(*b.backgroundColor()), "#CCCCCC");
    EXPECT_NEAR(b.backgroundColor()->alpha, 0.5, 1e-9);
    b.setSelected(false);
    EXPECT_EQ(*b.backgroundColor(), UIColor::whiteColor());
    TDXVbtnChose chose({0, 0, 200, 60});
    EXPECT_EQ(TDXVbtnChose::imageRectForContentRect({0, 0, 200, 60}), (CGRect{0, 5, 15, 15}));
    EXPECT_EQ(TDXVbtnChose::titleRectForContentRect({0, 0, 200, 60}), (CGRect{15, 0, 35, 25}));
}

TEST_F(SmallWidgetsTest, TheLoadingViewTurnsFromTheFirstTickAndLeavesWhenStopped) {
    showScreen();
    auto v = std::make_shared<TDXLoadingView>(CGRect(10, 100, 40, 40), 2);
    EXPECT_EQ(v->imageName, "ic_loadingview_load_fish");
    screen->view()->addSubview(v);
    v->startAnimation();
    EXPECT_TRUE(v->isAnimating());
    EXPECT_EQ(v->layer().animationForKey(TDXLoadingView::kRotationKey), nullptr);
    driver->advance(0.1);
    EXPECT_NE(v->layer().animationForKey(TDXLoadingView::kRotationKey), nullptr);
    v->startAnimation();  // a restart drops the turn and begins again a tick later
    EXPECT_EQ(v->layer().animationForKey(TDXLoadingView::kRotationKey), nullptr);
    driver->advance(0.1);
    EXPECT_NE(v->layer().animationForKey(TDXLoadingView::kRotationKey), nullptr);
    v->stopAnimation();
    driver->settle();
    EXPECT_EQ(v->superview(), nullptr);

    auto early = std::make_shared<TDXLoadingView>(CGRect(10, 100, 40, 40));
    screen->view()->addSubview(early);
    early->startAnimation();
    early->stopAnimation();
    driver->advance(0.5);
    EXPECT_EQ(early->superview(), nullptr);
    EXPECT_EQ(early->layer().animationForKey(TDXLoadingView::kRotationKey), nullptr);
    EXPECT_TRUE(TDXLoadingView().imageName.empty());
}

TEST_F(SmallWidgetsTest, APositiveStrokeOutlinesHollowGlyphs) {
    auto font = UIFont::systemFontOfSize(20);
    TDXVAttributeLabel hollow({0, 0, 100, 30}, font, "鱼", UIColor::whiteColor(), 3,
                              UIColor::blackColor());
    EXPECT_EQ(hollow.textColor(), UIColor::clearColor());
    TDXVAttributeLabel filled({0, 0, 100, 30}, font, "鱼", UIColor::whiteColor(), -3,
                              UIColor::blackColor());
    EXPECT_EQ(filled.textColor(), UIColor::whiteColor());
    TDXVAttributeLabel empty({0, 0, 100, 30}, font, "", UIColor::whiteColor(), -3,
                             UIColor::blackColor());
    EXPECT_EQ(empty.text(), "");
}

}  // namespace
