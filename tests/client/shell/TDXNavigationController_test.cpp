#include "client/shell/TDXNavigationController.h"

#include "client/foundation/TDXThemeConfig.h"
#include "client/shell/TDXNavButton.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/shell/TDXViewController.h"
#include "platform/ui/UIWindow.h"
#include "tests/client/shell/ShellFixture.h"

namespace {

class Screen : public TDXViewController {
public:
    int cleaned = 0;
    void cleanSelf() override {
        if (hadCleaned()) return;
        ++cleaned;
        TDXViewController::cleanSelf();
    }
};

class NavTest : public ShellTest {
protected:
    std::shared_ptr<TDXNavigationController> nav;
    std::vector<std::shared_ptr<Screen>> screens;
    void SetUp() override {
        ShellTest::SetUp();
        for (int i = 0; i < 6; ++i) screens.push_back(std::make_shared<Screen>());
        nav = TDXNavigationController::withRoot(screens[0]);
        driver->showRoot(nav);
        settle();
    }
    void pushAll(size_t n) {
        for (size_t i = 1; i < n; ++i) {
            nav->pushViewController(screens[i], false);
            settle();
        }
    }
};

TEST_F(NavTest, PushedScreensHideTheTabBarAndLeavingScreensAreCleanedOnce) {
    EXPECT_FALSE(screens[0]->hidesBottomBarWhenPushed);
    pushAll(3);
    EXPECT_TRUE(screens[1]->hidesBottomBarWhenPushed);
    EXPECT_EQ(nav->currentShowVC(), screens[2].get());
    EXPECT_EQ(screens[1]->cleaned, 0) << "a covered screen stays alive";

    nav->popViewController(false);
    settle();
    EXPECT_EQ(screens[2]->cleaned, 1);
    EXPECT_EQ(screens[1]->cleaned, 0);
    screens[2]->cleanSelf();
    EXPECT_EQ(screens[2]->cleaned, 1) << "cleaning acts once";

    // Pull back from the second screen: cleaned by itself, then again after the pop: once.
    screens[1]->pullBack();
    settle();
    EXPECT_EQ(screens[1]->cleaned, 1);
    EXPECT_EQ(nav->currentShowVC(), nullptr);
    EXPECT_EQ(screens[0]->cleaned, 0) << "the root is never cleaned by a pop";
}

TEST_F(NavTest, PopToRootAndPopToScreenCleanEveryDroppedScreen) {
    pushAll(5);
    nav->popToViewController(screens[1].get(), false);
    // The two in between go at once; the top one when the transition has ended.
    EXPECT_EQ(screens[2]->cleaned, 1);
    EXPECT_EQ(screens[3]->cleaned, 1);
    settle();
    EXPECT_EQ(screens[4]->cleaned, 1);
    EXPECT_EQ(screens[1]->cleaned, 0);

    nav->pushViewController(screens[5], false);
    settle();
    nav->popToRootViewController(true);
    EXPECT_EQ(screens[1]->cleaned, 1);
    EXPECT_EQ(screens[5]->cleaned, 1) << "cleaned before the animation starts";
    settle();
    EXPECT_EQ(screens[0]->cleaned, 0);
}

TEST_F(NavTest, PopToClassFindsTheTopmostOrDoesNothing) {
    pushAll(3);
    EXPECT_TRUE(nav->popToViewControllerWithClass<TDXVCStandIn>(false).empty());
    EXPECT_EQ(nav->viewControllers().size(), 3u);
    nav->popToViewControllerWithClass<Screen>(false);
    EXPECT_EQ(nav->viewControllers().size(), 3u) << "the top screen is itself the match";
}

TEST_F(NavTest, EdgeSwipeOnlyAboveTheRootWithTheBarShown) {
    auto* edge = nav->interactivePopGestureRecognizer();
    ASSERT_NE(edge, nullptr);
    EXPECT_FALSE(nav->gestureRecognizerShouldBegin(*edge)) << "never at the root";
    pushAll(2);
    EXPECT_TRUE(nav->gestureRecognizerShouldBegin(*edge));
    nav->setNavigationBarHidden(true);
    EXPECT_FALSE(nav->gestureRecognizerShouldBegin(*edge));
}

TEST_F(NavTest, BackButtonsByStackDepth) {
    pushAll(6);
    EXPECT_TRUE(screens[0]->navigationItem().leftBarButtonItems.empty()) << "no back on the root";
    for (int i = 1; i <= 5; ++i) {
        auto* left = TDXNavigationItem::leftView(screens[i]->navigationItem());
        ASSERT_NE(left, nullptr) << i;
        bool twoButtons = dynamic_cast<TDXNavButton*>(left) == nullptr;
        EXPECT_EQ(twoButtons, i >= 4) << "screen " << i + 1 << " of the stack";
    }
}

TEST_F(NavTest, StatusStripAndBarColour) {
    ASSERT_NE(nav->viewStatusBg(), nullptr);
    EXPECT_EQ(nav->navigationBarColorStr(), "#21292C");
    nav->setStatusBarBgColor(pf::UIColor::whiteColor());
    EXPECT_EQ(nav->viewStatusBg()->backgroundColor(), pf::UIColor::whiteColor());
    nav->setStatusBarBgColor(std::nullopt);
    EXPECT_EQ(nav->statusBarBgColor(), TDXThemeConfig::sharedInstance().color_Bg_Nav());
}

}  // namespace

namespace {

TEST_F(NavTest, ScreensASetStackDropsAreCleanedThoseItKeepsAreNot) {
    pushAll(3);
    nav->setViewControllers({screens[0], screens[5]}, false);
    settle();
    EXPECT_EQ(screens[1]->cleaned, 1);
    EXPECT_EQ(screens[2]->cleaned, 1);
    EXPECT_EQ(screens[0]->cleaned, 0);
    EXPECT_TRUE(screens[5]->hidesBottomBarWhenPushed);
    bool pushBefore = nav->isPush();
    nav->setViewControllers({screens[0]}, false);
    EXPECT_EQ(nav->isPush(), pushBefore) << "a stack of one does not change isPush";
    EXPECT_EQ(screens[5]->cleaned, 1);
}

}  // namespace
