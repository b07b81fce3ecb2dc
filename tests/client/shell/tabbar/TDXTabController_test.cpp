#include "client/shell/tabbar/TDXTabController.h"

#include "platform/ui/UIWindow.h"
#include "tests/client/shell/tabbar/TabbarFixture.h"

using namespace pf;

namespace {

struct Watcher : TDXTabControllerDelegate {
    bool allow = true;
    std::vector<std::pair<size_t, bool>> told;  // index, had a child
    bool shouldSelectViewController(TDXTabController&, UIViewController*, size_t) override {
        return allow;
    }
    void didSelectViewController(TDXTabController&, UIViewController* vc, size_t i) override {
        told.emplace_back(i, vc != nullptr);
    }
};

class TabControllerTest : public TabbarTest {
protected:
    void SetUp() override {
        TabbarTest::SetUp();
        std::vector<std::shared_ptr<UIViewController>> navs;
        std::vector<std::shared_ptr<TDXTabBarItem>> items;
        for (int i = 0; i < 3; ++i) {
            navs.push_back(
                std::make_shared<UINavigationController>(std::make_shared<UIViewController>()));
            auto mode = std::make_shared<TDXLModeTab>();
            mode->setTitle(i == 0 ? "strMirel" : "tab");
            items.push_back(TDXTabBarItem::create(CGRect(0, 0, 64, 49), false, mode));
        }
        tc = TDXTabController::create(navs, items, std::make_shared<TDXLModeTab>());
        tc->delegate = watcher;
        driver->showRoot(tc);
        tc->setSelectedIndex(0);
        driver->settle();
    }
    UINavigationController& nav(size_t i) {
        return static_cast<UINavigationController&>(*tc->viewControllersList[i]);
    }
    std::shared_ptr<TDXTabController> tc;
    std::shared_ptr<Watcher> watcher = std::make_shared<Watcher>();
};

TEST_F(TabControllerTest, TheBarRidesOnTheSelectedRootAndOnlyTheFirstBubbleDrags) {
    UIView* rootView = nav(0).viewControllers().front()->view().get();
    EXPECT_EQ(tc->tabBar()->superview(), rootView);
    auto first = tc->tabBar()->items()[0]->viewBadge();
    EXPECT_EQ(first->superview(), rootView);
    EXPECT_TRUE(first->allowPan());
    tc->setSelectedIndex(1);
    EXPECT_EQ(tc->tabBar()->superview(), nav(1).viewControllers().front()->view().get());
    EXPECT_FALSE(first->allowPan());
    EXPECT_EQ(watcher->told.back(), std::make_pair(size_t(1), true));
}

TEST_F(TabControllerTest, TappingTheSelectedTabReturnsItToItsRoot) {
    tc->setSelectedIndex(1);
    nav(1).pushViewController(std::make_shared<UIViewController>(), false);
    tc->tabBarDidSelectIndex(*tc->tabBar(), 1);
    driver->settle();
    EXPECT_EQ(nav(1).viewControllers().size(), 1u);

    tc->setSelectedIndex(0);
    nav(0).pushViewController(std::make_shared<UIViewController>(), false);
    tc->tabBarDidSelectIndex(*tc->tabBar(), 0);
    driver->settle();
    EXPECT_EQ(nav(0).viewControllers().size(), 2u);
}

TEST_F(TabControllerTest, SelectionsTheDelegateRefusesOrThatHaveNoChild) {
    watcher->allow = false;
    tc->setSelectedIndex(2);
    EXPECT_EQ(tc->selectedIndex(), 0u);
    watcher->allow = true;
    UIView* barHome = tc->tabBar()->superview();
    tc->displayViewAtIndex(7);
    EXPECT_EQ(tc->selectedIndex(), 7u);
    EXPECT_EQ(watcher->told.back(), std::make_pair(size_t(7), false));
    EXPECT_EQ(tc->tabBar()->superview(), barHome);
    EXPECT_EQ(tc->selectedViewController(), nullptr);
}

TEST_F(TabControllerTest, HidingMovesTheBarOnce) {
    double y = tc->tabBar()->frame().origin.y;
    double h = tc->view()->bounds().size.height;
    ASSERT_EQ(y, h - 49);
    tc->hidesTabBar(true, false);
    tc->hidesTabBar(true, false);
    EXPECT_DOUBLE_EQ(tc->tabBar()->frame().origin.y, y + 57.5);
    EXPECT_TRUE(tc->tabBarHidden);
    tc->hidesTabBar(false, true);
    driver->settle();
    EXPECT_DOUBLE_EQ(tc->tabBar()->frame().origin.y, y);
    tc->hidesTabBar(true, false, false);
    EXPECT_DOUBLE_EQ(tc->tabBar()->frame().origin.y, h);

    tc->hidesTabBar(false, false);
    for (bool animated : {true, false}) {
        tc->hidesTabBarSideways(true, animated, 1);
        driver->settle();
        EXPECT_DOUBLE_EQ(tc->tabBar()->frame().origin.x, -320);
    }
}

}  // namespace
