// The profile feature grid: columns of at least 100 points, one badge at a time found by its
// kind, removal of exactly the badged entry, and dragging that leaves the entries' order alone.
#include "client/contacts/profile/TDXVCFriendsModule.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "client/shell/branch/TDXBranchCells.h"
#include "client/shell/branch/TDXLModeBranch.h"
#include "platform/ui/UIWindow.h"
#include "tests/client/shell/ShellFixture.h"

namespace {

class FriendsModuleTest : public ShellTest {
protected:
    std::shared_ptr<pf::UINavigationController> nav;
    std::shared_ptr<TDXVCFriendsModule> vc;

    void SetUp() override {
        ShellTest::SetUp();
        TDXVCFriendsModule::registerScreens();
    }
    void TearDown() override {
        if (vc) vc->cleanSelf();
        vc.reset();
        nav.reset();
        ShellTest::TearDown();
    }
    void open() {
        vc = std::dynamic_pointer_cast<TDXVCFriendsModule>(
            TDXScreenRegistry::create(TDXVCFriendsModule::kClassName));
        ASSERT_TRUE(vc);
        nav = std::make_shared<pf::UINavigationController>(vc);
        driver->showRoot(nav);
        settle();
    }
    pf::UIView* cellAt(int64_t row) {
        return vc->contentView()->cellForItem(pf::NSIndexPath::forItem(row, 0)).get();
    }
    int badges() {
        return static_cast<int>(driver
                                    ->findAll([](pf::UIView& v) {
                                        return dynamic_cast<TDXVModuleBadge*>(&v) != nullptr;
                                    })
                                    .size());
    }
};

TEST_F(FriendsModuleTest, ColumnsAreAtLeastOneHundredPointsWide) {
    struct Case {
        const char* profile;
        double width;
    };
    for (const Case& c :
         {Case{"375x667@2", 125}, Case{"320x568@2", 320.0 / 3}, Case{"414x736@3", 414.0 / 4}}) {
        ASSERT_TRUE(pf::UIScreen::selectProfile(c.profile));
        EXPECT_DOUBLE_EQ(TDXVCFriendsModule::itemSize().width, c.width) << c.profile;
        EXPECT_DOUBLE_EQ(TDXVCFriendsModule::itemSize().height, 108);
    }
    pf::UIScreen::selectProfile("375x667@2");
}

TEST_F(FriendsModuleTest, OneBadgeMovesBetweenEntriesAndATapClearsIt) {
    open();
    ASSERT_EQ(vc->mArrModule().size(), 5u);
    EXPECT_TRUE(driver->findByText(TDXVCFriendsModule::kHint));

    EXPECT_TRUE(driver->longPress(cellAt(1)));
    settle();
    EXPECT_EQ(badges(), 1);
    EXPECT_EQ(vc->selectedCell().get(), cellAt(1));
    // Pressing the badged entry again keeps one badge; pressing another moves it.
    EXPECT_TRUE(vc->canMoveItemAtIndexPath(*vc->contentView(), pf::NSIndexPath::forItem(1, 0)));
    EXPECT_EQ(badges(), 1);
    EXPECT_TRUE(vc->canMoveItemAtIndexPath(*vc->contentView(), pf::NSIndexPath::forItem(3, 0)));
    EXPECT_EQ(badges(), 1);
    EXPECT_EQ(vc->selectedCell().get(), cellAt(3));

    // A subview that merely shares the badge's number is not taken for the badge.
    auto decoy = std::make_shared<pf::UIView>();
    decoy->setTag(TDXVModuleBadge::kTag);
    cellAt(0)->addSubview(decoy);
    driver->tap(cellAt(0));
    settle();
    EXPECT_EQ(badges(), 0);
    EXPECT_FALSE(vc->selectedCell());
    EXPECT_EQ(decoy->superview(), cellAt(0));
    EXPECT_EQ(vc->mArrModule().size(), 5u);
}

TEST_F(FriendsModuleTest, DraggingAnEntryMovesItOnScreenOnlyUntilTheNextReload) {
    open();
    const auto before = vc->mArrModule();
    const pf::CGRect first = driver->frameOnScreen(cellAt(0));
    const pf::CGRect third = driver->frameOnScreen(cellAt(2));
    driver->longPressDrag(first.center(), third.center());
    settle();
    EXPECT_EQ(driver->frameOnScreen(cellAt(0)), third);
    EXPECT_EQ(driver->frameOnScreen(cellAt(1)), first);
    EXPECT_EQ(badges(), 1);
    EXPECT_EQ(vc->selectedCell().get(), cellAt(0));
    EXPECT_EQ(vc->mArrModule(), before);
    driver->snapshot((std::filesystem::temp_directory_path() / "fr3_module_dragged.png").string());

    vc->contentView()->reloadData();
    settle();
    EXPECT_EQ(driver->frameOnScreen(cellAt(0)), first);
    EXPECT_EQ(driver->frameOnScreen(cellAt(2)), third);
}

TEST_F(FriendsModuleTest, TheBadgeRemovesItsOwnEntryAndTheNextOpeningStartsAfresh) {
    open();
    auto third = vc->mArrModule()[2];
    vc->canMoveItemAtIndexPath(*vc->contentView(), pf::NSIndexPath::forItem(2, 0));
    auto* badge =
        driver->find([](pf::UIView& v) { return dynamic_cast<TDXVModuleBadge*>(&v) != nullptr; });
    ASSERT_TRUE(badge);
    driver->tap(badge);
    settle();
    ASSERT_EQ(vc->mArrModule().size(), 4u);
    for (const auto& m : vc->mArrModule()) EXPECT_NE(m, third);
    EXPECT_EQ(vc->contentView()->numberOfItems(0), 4);
    EXPECT_EQ(badges(), 0);

    // Without a badge the removal does nothing.
    vc->buttonClicked();
    EXPECT_EQ(vc->mArrModule().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        vc->canMoveItemAtIndexPath(*vc->contentView(), pf::NSIndexPath::forItem(0, 0));
        vc->buttonClicked();
        settle();
    }
    EXPECT_TRUE(vc->mArrModule().empty());
    EXPECT_EQ(vc->contentView()->numberOfItems(0), 0);

    vc->cleanSelf();
    open();
    EXPECT_EQ(vc->mArrModule().size(), 5u);
    driver->snapshot((std::filesystem::temp_directory_path() / "fr3_friends_module.png").string());
}

}  // namespace
