// The comparison page: pages settle by the paging view only, fixed rows with the last one marked,
// and the result line with the name inserted as a value.
#include "client/contacts/profile/TDXVCFriendsBattle.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "client/foundation/TDXThemeConfig.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"
#include "tests/client/shell/ShellFixture.h"

namespace {

class FriendsBattleTest : public ShellTest {
protected:
    std::shared_ptr<pf::UINavigationController> nav;
    std::shared_ptr<TDXVCFriendsBattle> vc;

    void SetUp() override {
        ShellTest::SetUp();
        TDXVCFriendsBattle::registerScreens();
        vc = std::dynamic_pointer_cast<TDXVCFriendsBattle>(
            TDXScreenRegistry::create(TDXVCFriendsBattle::kClassName));
        ASSERT_TRUE(vc);
        nav = std::make_shared<pf::UINavigationController>(vc);
        driver->showRoot(nav);
        settle();
    }
    void TearDown() override {
        if (vc) vc->cleanSelf();
        vc.reset();
        nav.reset();
        ShellTest::TearDown();
    }
};

TEST_F(FriendsBattleTest, PagesSettleOnTheNearestPageOfThePagingView) {
    EXPECT_EQ(TDXVCFriendsBattle::pageForOffset(1.4 * 375, 375), 1);
    EXPECT_EQ(TDXVCFriendsBattle::pageForOffset(1.6 * 375, 375), 2);
    EXPECT_EQ(TDXVCFriendsBattle::pageForOffset(0, 375), 0);

    auto* paging = vc->scrollView();
    paging->setContentOffset(pf::CGPoint{1.6 * 375, 0});
    vc->scrollViewDidEndDecelerating(*paging);
    EXPECT_EQ(vc->pageIndex, 2);
    EXPECT_EQ(vc->pageControl()->currentPage(), 2);

    // A list scrolled on its own leaves the page as it was.
    vc->tableviewPinYu()->setContentOffset(pf::CGPoint{0, 120});
    vc->scrollViewDidEndDecelerating(*vc->tableviewPinYu());
    EXPECT_EQ(vc->pageIndex, 2);

    vc->pageControl()->setCurrentPage(1);
    vc->pageControl()->sendActionsForControlEvents(pf::UIControlEventValueChanged);
    settle();
    EXPECT_DOUBLE_EQ(paging->contentOffset().x, 375);
}

TEST_F(FriendsBattleTest, ListPagesShowThreeRowsTheLastMarkedAndTheRankingPageNone) {
    auto* level = vc->tableviewPinYu();
    auto* water = vc->tableviewWater();
    auto* ranks = vc->tableviewCompare();
    EXPECT_EQ(level->numberOfRows(0), 3);
    EXPECT_EQ(water->numberOfRows(0), 3);
    EXPECT_EQ(ranks->numberOfRows(0), 0);
    EXPECT_DOUBLE_EQ(vc->heightForHeader(*level, 0), 18);
    EXPECT_DOUBLE_EQ(vc->heightForHeader(*ranks, 0), 0);

    for (int64_t r = 0; r < 3; ++r) {
        auto cell = std::dynamic_pointer_cast<TDXVFriendsBattleCell>(
            vc->cellForRow(*water, pf::NSIndexPath::forRow(r, 0)));
        ASSERT_TRUE(cell);
        EXPECT_DOUBLE_EQ(cell->separateBottomX(), r == 2 ? 0.5 : 0) << r;
        EXPECT_EQ(cell->labRightDesc()->text(), battleRowString(vc->waterRows()[size_t(r)], "lv"));
    }
    EXPECT_TRUE(driver->findByText("人品榜"));
    EXPECT_TRUE(driver->findByText("债主榜"));
    driver->snapshot((std::filesystem::temp_directory_path() / "fr3_battle.png").string());
}

TEST_F(FriendsBattleTest, TheResultLineInsertsTheNameAsAValue) {
    auto* result = vc->labResult();
    ASSERT_TRUE(result);
    ASSERT_TRUE(result->attributedText());
    EXPECT_EQ(result->attributedText()->string(), "落后爱帅哥搜索122321213123g");

    // A name that looks like a format or markup stays literal; only amount and "g" are blue.
    const auto& theme = TDXThemeConfig::sharedInstance();
    auto line = battleResultLine("%@%d<b>", "12", theme.color_Sign(), theme.color_16a8ef(),
                                 theme.font_11());
    EXPECT_EQ(line->string(), "落后%@%d<b>12g");
    pf::NSRange run;
    EXPECT_EQ(line->attributesAtIndex(0, &run).foregroundColor, theme.color_Sign());
    EXPECT_EQ(run, (pf::NSRange{0, 9}));
    EXPECT_EQ(line->attributesAtIndex(9, &run).foregroundColor, theme.color_16a8ef());
    EXPECT_EQ(run, (pf::NSRange{9, 3}));
}

TEST_F(FriendsBattleTest, CleaningTwiceDoesNothingMore) {
    vc->cleanSelf();
    EXPECT_TRUE(vc->hadCleaned());
    EXPECT_FALSE(vc->scrollView());
    vc->cleanSelf();
    EXPECT_TRUE(vc->levelRows().empty());
}

}  // namespace
