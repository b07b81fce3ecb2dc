#include "client/shell/branch/TDXVCBranch.h"

#include "client/core/TDXClientEnv.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/shell/TDXNavigationController.h"
#include "client/shell/web/TDXVCWeb.h"
#include "platform/ui/UIWindow.h"
#include "tests/client/shell/ShellFixture.h"

using namespace pf;

namespace {

class BranchTabTest : public ShellTest {
protected:
    // The screen's size comes from the platform's profile, as in the running app.
    void show(const std::string& profile = "375x667@2") {
        if (UIScreen::mainScreen().profile().name != profile) {
            driver.reset();
            driver = std::make_unique<UITestDriver>(profile);
        }
        TDXLoginAccount a;
        a.accountCode = 77;
        TDXClientEnv::setLoginAccount(a);
        TDXThemeConfig::sharedInstance().setRuningMode(1);
        tab = std::make_shared<TDXVCBranch>();
        nav = TDXNavigationController::withRoot(tab);
        driver->showRoot(nav);
        settle();
    }
    size_t indexOf(const std::string& key) {
        for (size_t i = 0; i < tab->mArrBranch.size(); ++i)
            if (tab->mArrBranch[i]->titleKey == key) return i;
        return SIZE_MAX;
    }
    std::shared_ptr<TDXVCBranch> tab;
    std::shared_ptr<TDXNavigationController> nav;
};

TEST_F(BranchTabTest, GridsSizeTheirTilesToTheScreen) {
    struct Case {
        const char* profile;
        double branch, picture;
    } cases[] = {{"320x568@2", 320.0 / 3, 80}, {"375x667@2", 125, 75}, {"414x736@3", 103.5, 82.8}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.profile);
        show(c.profile);
        UICollectionViewFlowLayout layout;
        EXPECT_NEAR(tab->sizeForItem(*tab->collection(), layout, {0, 0})->width, c.branch, 1e-9);
        EXPECT_NEAR(tab->sizeForItem(*tab->collectionPic(), layout, {0, 0})->width, c.picture,
                    1e-9);
        EXPECT_EQ(tab->sizeForItem(*tab->collectionPic(), layout, {0, 0})->height, 90);
    }
}

TEST_F(BranchTabTest, TitleStripHighlightsOnlyWholePages) {
    show();
    tab->pageScrollView()->setContentOffset(CGPoint(375 * 0.5, 0));
    EXPECT_DOUBLE_EQ(tab->scrollViewNavi()->contentOffset().x, 25);
    EXPECT_EQ(tab->pageControl()->currentPage(), 0);
    EXPECT_EQ(tab->label(0)->alpha(), 0.8);
    tab->pageScrollView()->setContentOffset(CGPoint(375, 0));
    EXPECT_EQ(tab->pageControl()->currentPage(), 1);
    EXPECT_EQ(tab->label(1)->alpha(), 1.0);
    EXPECT_EQ(tab->label(0)->alpha(), 0.8);
}

TEST_F(BranchTabTest, MovingAnEntrySavesTheDisplayedList) {
    show();
    ASSERT_EQ(tab->mArrBranch.size(), 15u);  // sixteen, one hidden
    tab->moveItem(0, 2);
    EXPECT_EQ(tab->mArrBranch[2]->titleKey, "strYuquan");
    auto saved = TDXLModeTovan::getBranchList();
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->size(), 15u);
    EXPECT_EQ((*saved)[2]->vcClass, "TDXVCTicket");
    for (auto& e : *saved) EXPECT_NE(e->vcClass, "TDXVCTemple");
}

TEST_F(BranchTabTest, ALongPressDragsATileToANewPlace) {
    show();
    tab->pageScrollView()->setContentOffset(CGPoint(375, 0));
    settle();
    auto* grid = tab->collection();
    grid->layoutIfNeeded();
    auto first = grid->cellForItem({0, 0});
    auto third = grid->cellForItem({0, 2});
    ASSERT_TRUE(first && third);
    // Low in the tiles: their tops lie under the navigation bar.
    CGRect a = driver->frameOnScreen(first.get()), b = driver->frameOnScreen(third.get());
    CGPoint from(a.midX(), a.maxY() - 10), to(b.midX(), b.maxY() - 10);
    auto window = driver->window();
    window->sendTouch(UITouchPhase::Began, from);
    advance(0.6);
    for (int i = 1; i <= 4; ++i) {
        window->sendTouch(UITouchPhase::Moved, CGPoint(from.x + (to.x - from.x) * i / 4, from.y));
        advance(0.05);
    }
    window->sendTouch(UITouchPhase::Ended, to);
    settle();
    EXPECT_EQ(tab->mArrBranch[2]->titleKey, "strYuquan");
    EXPECT_EQ((*TDXLModeTovan::getBranchList())[2]->vcClass, "TDXVCTicket");
}

TEST_F(BranchTabTest, BrowserEntriesOpenTheirPageKinds) {
    show();
    struct Case {
        const char* key;
        uint8_t kind;
    } cases[] = {{"strYugong", 15}, {"strPaper", 1}};
    for (auto& c : cases) {
        tab->didSelectItem(*tab->collection(), {0, int64_t(indexOf(c.key))});
        settle();
        auto web = std::dynamic_pointer_cast<TDXVCWeb>(nav->topViewController());
        ASSERT_NE(web, nullptr) << c.key;
        EXPECT_EQ(web->webType(), c.kind);
        nav->popViewController(false);
        settle();
    }
}

TEST_F(BranchTabTest, ScreensThatDoNotExistOpenNothing) {
    show();
    tab->didSelectRow(*tab->tableView(), {3, 0});  // "TDXVCTide"
    tab->didSelectItem(*tab->collection(), {0, int64_t(indexOf("strYuquan"))});
    settle();
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    TDXScreenRegistry::registerClass("TDXVCTide",
                                     [] { return std::make_shared<TDXViewController>(); });
    tab->didSelectRow(*tab->tableView(), {3, 0});
    settle();
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(std::dynamic_pointer_cast<TDXViewController>(nav->topViewController())->navTitle,
              "鱼潮");
}

}  // namespace
