#include "client/shell/pages/TDXVCIntroPage.h"

#include "client/foundation/TDXBundle.h"
#include "client/shell/TDXNavigationController.h"
#include "client/shell/TDXViewController.h"
#include "tests/client/shell/ShellFixture.h"

using namespace pf;

namespace {

class IntroTest : public ShellTest {
protected:
    void show(bool fromAbout = false) {
        intro = std::make_shared<TDXVCIntroPage>();
        intro->isFromAboutTidemar = fromAbout;
        root = std::make_shared<TDXViewController>();
        nav = TDXNavigationController::withRoot(root);
        driver->showRoot(nav);
        settle();
        nav->pushViewController(intro, false);
        settle();
    }
    void swipe(bool leftward) {
        driver->swipe(CGPoint(leftward ? 300 : 60, 300), CGPoint(leftward ? 60 : 300, 300), 0.15);
    }
    std::shared_ptr<TDXVCIntroPage> intro;
    std::shared_ptr<TDXViewController> root;
    std::shared_ptr<TDXNavigationController> nav;
};

TEST_F(IntroTest, PicturesAreNamedForTheScreen) {
    struct Case {
        double w, h, scale;
        const char* name;
    } cases[] = {{320, 568, 2, "ic_intro05_03"},
                 {375, 667, 2, "ic_intro06_03"},
                 {414, 736, 3, "ic_intro06p_03"},
                 {768, 1024, 2, "ic_intro04_03"}};
    for (auto& c : cases) {
        TDXBundle::setMainScreenBounds({c.w, c.h, false});
        TDXBundle::setMainScreenScale(c.scale);
        EXPECT_EQ(TDXVCIntroPage::getIntroImageName(3), c.name);
    }
}

TEST_F(IntroTest, SwipesTurnOnePageAtATime) {
    show();
    EXPECT_TRUE(nav->isNavigationBarHidden());
    swipe(false);
    settle();
    EXPECT_EQ(intro->curPage(), 1);
    intro->tapFinal();
    EXPECT_EQ(intro->curPage(), 1);
    intro->swiped(true);
    intro->swiped(true);  // arrives while the first change runs
    EXPECT_EQ(intro->curPage(), 2);
    settle();
    EXPECT_TRUE(intro->canSwip());
    swipe(true);
    settle();
    EXPECT_EQ(intro->curPage(), 3);
    EXPECT_EQ(intro->pageControl()->currentPage(), 2);
    EXPECT_DOUBLE_EQ(intro->scrollView()->contentOffset().x, 375 * 2);
}

TEST_F(IntroTest, LastPageClosesWithOrWithoutFading) {
    for (bool fromAbout : {false, true}) {
        show(fromAbout);
        for (int i = 1; i < 9; ++i) {
            intro->swiped(true);
            settle();
        }
        ASSERT_EQ(intro->curPage(), 9);
        intro->swiped(true);
        advance(0.3);
        EXPECT_EQ(intro->view()->alpha() < 1, !fromAbout);
        advance(0.4);
        settle();
        EXPECT_EQ(nav->topViewController(), root) << fromAbout;
    }
}

}  // namespace
