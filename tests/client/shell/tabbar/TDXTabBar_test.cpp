#include "client/shell/tabbar/TDXTabBar.h"

#include "platform/base/notification.h"
#include "tests/client/shell/tabbar/TabbarFixture.h"

using namespace pf;

namespace {

struct Recorder : TDXTabBarDelegate {
    std::vector<int64_t> selected;
    void tabBarDidSelectIndex(TDXTabBar&, int64_t index) override { selected.push_back(index); }
};

std::shared_ptr<TDXLModeTab> tab(const std::string& title, bool branch = false) {
    auto m = std::make_shared<TDXLModeTab>();
    m->setTitle(title);
    m->iconNameNor = "ic_nor";
    m->iconNameSel = "ic_sel";
    m->titleColorNor = "#666666";
    m->titleColorSel = "#16a8ef";
    m->isBranch = branch;
    return m;
}

class TabBarTest : public TabbarTest {
protected:
    std::shared_ptr<TDXTabBar> makeBar(double width, size_t n = 5) {
        std::vector<std::shared_ptr<TDXTabBarItem>> items;
        const char* titles[] = {"strMirel", "strSelka", "strTovan", "strPombi", "strYulong"};
        for (size_t i = 0; i < n; ++i)
            items.push_back(TDXTabBarItem::create(CGRect(0, 0, 64, 49), false,
                                                  tab(titles[i % 5], i == 2)));
        auto bar = TDXTabBar::create(CGRect(0, 519, width, 49), items, tab("", false));
        bar->delegate = recorder;
        return bar;
    }
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(TabBarTest, RowIsCappedAndCentredOnWideBars) {
    auto wide = makeBar(768);
    wide->layoutIfNeeded();
    for (auto& item : wide->items()) {
        EXPECT_NEAR(item->frame().size.width, 82.8, 1e-9);
        EXPECT_NEAR(item->frame().origin.x, 177 + 82.8 * double(item->tag()), 1e-9);
        EXPECT_EQ(item->frame().size.height, 49);
    }
    auto narrow = makeBar(320);
    narrow->layoutIfNeeded();
    EXPECT_EQ(narrow->items()[4]->frame(), CGRect(256, 0, 64, 49));
}

TEST_F(TabBarTest, OnlyTheMessagesTabHearsASecondTap) {
    UIView& host = showHost();
    auto bar = makeBar(320);
    host.addSubview(bar);
    driver->settle();
    auto messages = bar->items()[0];
    auto work = bar->items()[1];
    EXPECT_TRUE(driver->tap(work.get()));
    driver->tap(work.get());  // selected: no longer takes touches
    EXPECT_TRUE(driver->tap(messages.get()));
    EXPECT_TRUE(driver->tap(messages.get()));
    EXPECT_EQ(recorder->selected, (std::vector<int64_t>{1, 0, 0}));
    EXPECT_TRUE(messages->isSelected());
    EXPECT_FALSE(work->isSelected());
    EXPECT_EQ(messages->labTitle()->textColor(), UIColor::colorWithRGB255(0x16, 0xa8, 0xef));
}

TEST_F(TabBarTest, LockingHoldsBadgesAndTaps) {
    UIView& host = showHost();
    auto bar = makeBar(320);
    host.addSubview(bar);
    for (auto& item : bar->items()) host.addSubview(item->viewBadge());
    driver->settle();
    bar->changeLockStatus(true);
    std::vector<bool> locked;
    for (auto& item : bar->items()) locked.push_back(item->isLock());
    EXPECT_EQ(locked, (std::vector<bool>{false, true, false, true, true}));

    auto item = bar->items()[3];
    EXPECT_FALSE(item->imgVLock()->isHidden());
    item->setBadge(7);
    EXPECT_EQ(item->badge(), 7);
    EXPECT_EQ(item->viewBadge()->count(), 0);
    bar->tabBarButtonClicked(*item);
    EXPECT_TRUE(recorder->selected.empty());

    bar->changeLockStatus(false);
    EXPECT_EQ(item->viewBadge()->count(), 7);
    EXPECT_TRUE(item->imgVLock()->isHidden());
}

TEST_F(TabBarTest, ItemsOutsideTheBarAreNone) {
    auto bar = makeBar(320, 3);
    EXPECT_EQ(bar->getSelectedItemAtIndex(3), nullptr);
    EXPECT_EQ(bar->getSelectedItemAtIndex(-1), nullptr);
    EXPECT_NE(bar->getSelectedItemAtIndex(2), nullptr);
}

TEST_F(TabBarTest, CentreItemHasNoTitleAndALargerCentredIcon) {
    auto bar = makeBar(320);
    bar->layoutIfNeeded();
    auto centre = bar->items()[2];
    centre->layoutIfNeeded();
    EXPECT_TRUE(centre->labTitle()->isHidden());
    // 64 x 49: s = 34.3, a = 24.3, icon 26.8 wide at x 18.6, centred in 49 points.
    CGRect icon = centre->imgVIcon()->frame();
    EXPECT_NEAR(icon.size.width, 26.8, 1e-9);
    EXPECT_NEAR(icon.origin.x, (64 - 24.3) / 2 - 1.25, 1e-9);
    EXPECT_NEAR(icon.origin.y, (49 - 26.8) / 2, 1e-9);
    EXPECT_FALSE(bar->items()[0]->labTitle()->isHidden());
}

TEST_F(TabBarTest, ClearingTheBubblePostsAndZeroesTheBadge) {
    UIView& host = showHost();
    auto bar = makeBar(320);
    host.addSubview(bar);
    auto item = bar->items()[0];
    host.addSubview(item->viewBadge());
    driver->settle();
    item->setBadge(4);
    int posted = 0;
    auto token = NotificationCenter::defaultCenter().addObserver(
        "Notification_CleanUnread", nullptr, [&](const Notification&) { ++posted; });
    CGPoint c = item->viewBadge()->frontView()->center();
    driver->drag(c, CGPoint(c.x, c.y - 120));
    driver->advance(0.3);
    driver->runUntilIdle();
    NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(item->badge(), 0);
}

}  // namespace
