#include "client/widgets/TDXRefresh.h"

#include "platform/graphics/image.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIWindow.h"
#include "tests/client/widgets/WidgetsFixture.h"

using namespace pf;

namespace {

struct Rows : UITableViewDataSource {
    int64_t count = 30;
    int64_t numberOfRows(UITableView&, int64_t) override { return count; }
    std::shared_ptr<UITableViewCell> cellForRow(UITableView&, NSIndexPath ip) override {
        auto c = std::make_shared<UITableViewCell>();
        c->textLabel()->setText("第" + std::to_string(ip.row + 1) + "条钓鱼记录");
        return c;
    }
};

class RefreshTest : public WidgetsTest {
protected:
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    std::shared_ptr<UITableView> table = std::make_shared<UITableView>(CGRect(0, 64, 320, 400));
    int refreshes = 0;
    void SetUp() override {
        WidgetsTest::SetUp();
        showScreen();
        table->dataSource = rows;
        screen->view()->addSubview(table);
        table->reloadData();
        driver->settle();
    }
    // A finger that goes down on the list and moves, without lifting.
    void press(CGPoint from, CGPoint to) {
        auto& app = UIApplication::sharedApplication();
        app.sendTouch(UITouchPhase::Began, from);
        for (int i = 1; i <= 10; ++i) {
            driver->advance(0.03);
            app.sendTouch(UITouchPhase::Moved,
                          {from.x + (to.x - from.x) * i / 10, from.y + (to.y - from.y) * i / 10});
        }
        driver->advance(0.3);  // held still: no throw when it lifts
        app.sendTouch(UITouchPhase::Moved, to);
    }
    void lift(CGPoint at) {
        UIApplication::sharedApplication().sendTouch(UITouchPhase::Ended, at);
        driver->runUntilIdle();
    }
};

TEST_F(RefreshTest, HeaderFollowsThePullAndRefreshesWhenReleasedPastItsHeight) {
    auto header = TDXRefreshHeader::headerWithRefreshingAction([this] { ++refreshes; });
    header->installIn(*table);
    EXPECT_EQ(TDXRefreshHeader::headerOf(*table), header.get());
    EXPECT_EQ(header->frame(), CGRect(0, -54, 320, 54));

    // Half the height: still the idle text, and letting go does nothing.
    press({160, 200}, {160, 254});
    EXPECT_EQ(header->state(), TDXRefreshComponent::Idle);
    EXPECT_EQ(header->stateLabel()->text(), "下拉可以刷新");
    EXPECT_GT(header->pullingPercent(), 0.2);
    lift({160, 254});
    driver->settle();
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(table->contentOffset().y, 0);

    // Past the height: the release text and the arrow turned; letting go refreshes.
    press({160, 150}, {160, 350});
    ASSERT_EQ(header->state(), TDXRefreshComponent::Pulling);
    EXPECT_EQ(header->stateLabel()->text(), "松开立即刷新");
    driver->settle();
    EXPECT_NEAR(header->imageView()->transform().b, 0, 1e-9);
    EXPECT_NEAR(header->imageView()->transform().a, -1, 1e-9) << "the arrow points up";
    lift({160, 350});
    EXPECT_EQ(header->state(), TDXRefreshComponent::Refreshing);
    EXPECT_EQ(refreshes, 1);
    driver->settle();
    EXPECT_EQ(table->contentInset().top, 54);
    EXPECT_EQ(table->contentOffset().y, -54) << "the header stays in view while it refreshes";
    EXPECT_TRUE(driver->isVisible(header->stateLabel()));
    EXPECT_EQ(header->stateLabel()->text(), "正在刷新数据中...");
    EXPECT_TRUE(header->spinner()->isAnimating());
    EXPECT_TRUE(header->imageView()->isHidden());

    // Pulling again meanwhile starts nothing more.
    press({160, 150}, {160, 350});
    lift({160, 350});
    driver->settle();
    EXPECT_EQ(refreshes, 1);

    header->endRefreshing();
    driver->settle();
    EXPECT_EQ(header->state(), TDXRefreshComponent::Idle);
    EXPECT_EQ(table->contentInset().top, 0);
    EXPECT_EQ(table->contentOffset().y, 0);
    EXPECT_FALSE(header->spinner()->isAnimating());

    // Started by code, it scrolls itself into view.
    header->beginRefreshing();
    driver->settle();
    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(table->contentOffset().y, -54);
    header->removeFromList();
    EXPECT_EQ(table->contentInset().top, 0);
    EXPECT_EQ(TDXRefreshHeader::headerOf(*table), nullptr);
    EXPECT_EQ(header->superview(), nullptr);
}

TEST_F(RefreshTest, HeaderShowsPicturesOfTheScreensOwnAndKeepsTheListsInset) {
    table->setContentInset({64, 0, 0, 0});
    table->setContentOffset({0, -64});
    auto header = TDXRefreshHeader::headerWithRefreshingAction([this] { ++refreshes; });
    auto frame = [](UIColor c) { return UIImage::imageWithColor(c, {20, 20}); };
    header->setImages({frame(UIColor::redColor()), frame(UIColor::blueColor())}, 0.5,
                      TDXRefreshComponent::Refreshing);
    header->setTitle("加载中…", TDXRefreshComponent::Refreshing);
    header->installIn(*table);
    header->beginRefreshing();
    driver->settle();
    EXPECT_EQ(table->contentInset().top, 64 + 54);
    EXPECT_EQ(table->contentOffset().y, -64 - 54);
    EXPECT_TRUE(header->imageView()->isAnimating());
    EXPECT_FALSE(header->spinner()->isAnimating());
    EXPECT_EQ(header->stateLabel()->text(), "加载中…");
    header->endRefreshing();
    driver->settle();
    EXPECT_EQ(table->contentInset().top, 64);
    EXPECT_EQ(table->contentOffset().y, -64);
    // A second header on the same list takes the place of the first.
    auto second = TDXRefreshHeader::headerWithRefreshingAction(nullptr);
    second->installIn(*table);
    EXPECT_EQ(header->superview(), nullptr);
    EXPECT_EQ(TDXRefreshHeader::headerOf(*table), second.get());
}

TEST_F(RefreshTest, FooterLoadsWhenScrolledToAndSaysWhenThereIsNoMore) {
    auto footer = TDXRefreshFooter::footerWithRefreshingAction([this] { ++refreshes; });
    footer->installIn(*table);
    EXPECT_EQ(table->contentInset().bottom, 44);
    EXPECT_EQ(footer->frame(), CGRect(0, 30 * 44, 320, 44));
    EXPECT_EQ(footer->stateLabel()->text(), "点击或上拉加载更多");

    // Scrolled by code to the end: the user did not ask, nothing loads.
    table->setContentOffset(table->maxContentOffset());
    driver->settle();
    EXPECT_EQ(refreshes, 0);
    table->setContentOffset({0, table->maxContentOffset().y - 200});
    driver->drag({160, 400}, {160, 100});
    driver->settle();
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(footer->state(), TDXRefreshComponent::Refreshing);
    EXPECT_EQ(footer->stateLabel()->text(), "正在加载更多的数据...");
    driver->drag({160, 400}, {160, 100});
    EXPECT_EQ(refreshes, 1) << "one load at a time";

    // The next page arrives: the footer moves under it.
    rows->count = 40;
    table->reloadData();
    footer->endRefreshing();
    EXPECT_EQ(footer->frame().origin.y, 40 * 44);
    EXPECT_EQ(footer->state(), TDXRefreshComponent::Idle);

    // A failure offers a retry by tap; the last page stops it for good.
    table->setContentOffset(table->maxContentOffset());
    ASSERT_TRUE(driver->tap(footer.get()));
    EXPECT_EQ(refreshes, 2);
    footer->endRefreshingWithFailure();
    EXPECT_EQ(footer->stateLabel()->text(), "加载失败，点击重试");
    ASSERT_TRUE(driver->tap(footer.get()));
    EXPECT_EQ(refreshes, 3);
    footer->endRefreshingWithNoMoreData();
    EXPECT_EQ(footer->stateLabel()->text(), "已经全部加载完毕");
    driver->tap(footer.get());
    table->setContentOffset({0, table->maxContentOffset().y - 200});
    driver->drag({160, 400}, {160, 100});
    driver->settle();
    EXPECT_EQ(refreshes, 3);
    footer->resetNoMoreData();
    EXPECT_EQ(footer->state(), TDXRefreshComponent::Idle);
    footer->removeFromList();
    EXPECT_EQ(table->contentInset().bottom, 0);
    EXPECT_EQ(TDXRefreshFooter::footerOf(*table), nullptr);
}

}  // namespace
