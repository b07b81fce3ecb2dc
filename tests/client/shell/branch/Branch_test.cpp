#include <fstream>

#include "client/core/TDXClientEnv.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/shell/branch/JVFloatingDrawerView.h"
#include "client/shell/branch/SorvelViewController.h"
#include "client/shell/branch/TDXBranchCells.h"
#include "client/shell/branch/TDXLModeBranch.h"
#include "platform/base/files.h"
#include "tests/client/shell/ShellFixture.h"

using namespace pf;

namespace {

class BranchTest : public ShellTest {
protected:
    void login() {
        TDXLoginAccount a;
        a.accountCode = 4242;
        TDXClientEnv::setLoginAccount(a);
    }
    static std::vector<std::string> classes(
        const std::vector<std::shared_ptr<TDXLModeBranch>>& list) {
        std::vector<std::string> out;
        for (auto& b : list) out.push_back(b->vcClass);
        return out;
    }
};

TEST_F(BranchTest, FirstListIsBuiltInAndSavedThenReadBack) {
    EXPECT_FALSE(TDXLModeTovan::getBranchList());  // nobody logged in: no account folder
    login();
    auto first = TDXLModeTovan::getBranchList();
    ASSERT_TRUE(first);
    ASSERT_EQ(first->size(), 16u);
    EXPECT_EQ((*first)[10]->vcClass, "TDXVCTemple");
    EXPECT_TRUE((*first)[10]->isHide);
    EXPECT_EQ((*first)[14]->titleKey, "strYugong");
    std::string path = TDXLModeBranch().fileNameConfig_Full();
    ASSERT_TRUE(pf::fileExists(path));

    // The file rules from now on, whatever it holds.
    std::ofstream(path)
        << R"([{"title": "不是键", "vcClass": "TDXVCPond", "isHide": true, "extra": 1}])";
    auto second = TDXLModeTovan::getBranchList();
    ASSERT_TRUE(second);
    ASSERT_EQ(second->size(), 1u);
    EXPECT_EQ((*second)[0]->title(), "不是键");
    EXPECT_TRUE((*second)[0]->isHide);

    std::ofstream(path) << "[]";
    EXPECT_TRUE(TDXLModeTovan::getBranchList()->empty());
    std::ofstream(path) << "{not a list";
    EXPECT_FALSE(TDXLModeTovan::getBranchList());
}

TEST_F(BranchTest, TilesFillTheRow) {
    struct Case {
        double width, tile;
    } cases[] = {{320, 320.0 / 3}, {375, 125}, {414, 103.5}};
    for (auto& c : cases) {
        TDXBundle::setMainScreenBounds({c.width, 667, false});
        EXPECT_NEAR(TDXVBranchCollectionCell::getCollectionViewSize().width, c.tile, 1e-9)
            << c.width;
        EXPECT_EQ(TDXVBranchCollectionCell::getCollectionViewSize().height, 108);
    }
}

TEST_F(BranchTest, CellsShowTheirDataOnce) {
    TDXVSquareCell square("cellIdentifier");
    // Tables that size rows through the app's base cell get the square row's own height.
    EXPECT_EQ(static_cast<const TDXTableViewCell&>(square).cellHeight(), 100);
    TDXSquareRow row;
    row.texts = {{"title", "自由钓"}, {"desc", "d"}};
    square.setupData(row);
    EXPECT_EQ(square.imgVAds()->frame().origin.y, 12);
    row.texts["result"] = "今日步数：5,2110";
    square.setupData(row);
    EXPECT_EQ(square.imgVAds()->frame().origin.y, 4);
    EXPECT_EQ(square.labResult()->text(), "今日步数：5,2110");

    TDXVBranchCollectionCell tile;
    auto entry = std::make_shared<TDXLModeBranch>();
    entry->titleKey = "一";
    tile.setupData(entry);
    entry->titleKey = "二";
    tile.setupData(entry);
    EXPECT_EQ(tile.labTitle()->text(), "一");
    auto other = std::make_shared<TDXLModeBranch>();
    other->titleKey = "三";
    tile.setupData(other);
    EXPECT_EQ(tile.labTitle()->text(), "三");
    tile.setHighlighted(true);
    EXPECT_EQ(tile.alpha(), 0.75);
    tile.setHighlighted(false);
    EXPECT_EQ(tile.alpha(), 1.0);
}

TEST_F(BranchTest, DrawerViewAndAnimatorMoveOnlyTheSide) {
    JVFloatingDrawerView drawer(CGRect(0, 0, 320, 568));
    EXPECT_EQ(drawer.leftViewContainer->frame().origin.x, -320);
    EXPECT_EQ(drawer.rightViewContainer->frame().origin.x, 320);
    EXPECT_EQ(drawer.grayBgV->alpha(), 0);
    EXPECT_EQ(drawer.viewContainerForDrawerSide(0), nullptr);
    EXPECT_EQ(drawer.viewContainerForDrawerSide(3), nullptr);

    JVFloatingDrawerSpringAnimator animator;
    int calls = 0;
    animator.presentationWithSide(1, *drawer.leftViewContainer, 280, *drawer.centerViewContainer,
                                  false, [&](bool finished) { calls += finished; });
    EXPECT_EQ(drawer.leftViewContainer->transform().tx, 280);
    EXPECT_DOUBLE_EQ(animator.animationDuration, 0.875);
    animator.presentationWithSide(2, *drawer.rightViewContainer, 100, *drawer.centerViewContainer,
                                  true, nullptr);
    EXPECT_EQ(drawer.rightViewContainer->transform().tx, -100);
    animator.dismissWithSide(1, *drawer.leftViewContainer, *drawer.centerViewContainer, false,
                             [&](bool finished) { calls += finished; });
    EXPECT_TRUE(drawer.leftViewContainer->transform().isIdentity());
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(drawer.centerViewContainer->transform().isIdentity());
}

TEST_F(BranchTest, ContainerSettlesAFingerDragAtFortyPoints) {
    auto drawer = std::make_shared<SorvelViewController>();
    drawer->leftDrawerWidth = 335;
    driver->showRoot(drawer);
    drawer->setCenterViewController(std::make_shared<TDXViewController>());
    drawer->setLeftViewController(std::make_shared<TDXViewController>());
    settle();

    drawer->toggleDrawerWithSide(1, 336.0);  // past the width: ignored
    EXPECT_EQ(drawer->leftTranslation(), 0);
    drawer->toggleDrawerWithSide(1, 39.0);
    drawer->adjustDrawer();
    settle();
    EXPECT_EQ(drawer->leftTranslation(), 0);
    EXPECT_FALSE(drawer->isOpen);

    drawer->toggleDrawerWithSide(1, 40.0);
    drawer->adjustDrawer();
    settle();
    EXPECT_EQ(drawer->leftTranslation(), 335);
    EXPECT_TRUE(drawer->isOpen);
    EXPECT_EQ(drawer->currentlyOpenedSide, 1);
    EXPECT_TRUE(drawer->toggleDrawerTapGestureRecognizer()->isEnabled());
    EXPECT_FALSE(drawer->centerViewController()->view()->isUserInteractionEnabled());

    drawer->openDrawerWithSide(1, true);  // already open: nothing moves
    settle();
    EXPECT_EQ(drawer->leftTranslation(), 335);
    drawer->toggleDrawerWithSide(1, true);
    settle();
    EXPECT_EQ(drawer->leftTranslation(), 0);
    EXPECT_EQ(drawer->currentlyOpenedSide, 0);
    EXPECT_TRUE(drawer->centerViewController()->view()->isUserInteractionEnabled());
}

}  // namespace
