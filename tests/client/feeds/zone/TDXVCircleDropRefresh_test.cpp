#include "client/feeds/zone/TDXVCircleDropRefresh.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ZoneFixture.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"

namespace {

class RefreshCounter : public TDXVCircleDropRefreshDelegate {
public:
    void dropRefreshStartRefresh(TDXVCircleDropRefresh&) override { ++started; }
    int started = 0;
};

class DropRefresh : public ZoneTest {
protected:
    void SetUp() override {
        ZoneTest::SetUp();
        list = std::make_shared<pf::UIScrollView>(pf::CGRect{0, 64, 375, 500});
        list->setContentSize(pf::CGSize{375, 2000});
        screen->view()->addSubview(list);
        strip = TDXVCircleDropRefresh::initWithFrame(pf::CGRect{0, -50, 375, 50});
        strip->setDelegate(counter);
        strip->dropRefreshWillBeginDragging(*list);
    }
    // Scrolls the list to y as a finished drag leaves it, and tells the strip.
    void scrollTo(double y) {
        list->setContentOffset(pf::CGPoint{0, y});
        strip->dropRefreshDidScroll(*list);
    }
    double arrowTurn() const {
        auto t = strip->imgMark()->transform();
        return std::atan2(t.b, t.a);
    }
    // Lets the strip's animations and delayed steps run.
    void wait(double seconds = 0.3) { advance(seconds); }
    void refresh() {
        scrollTo(-61);
        wait();
        ASSERT_EQ(counter->started, 1);
    }

    std::shared_ptr<pf::UIScrollView> list;
    std::shared_ptr<TDXVCircleDropRefresh> strip;
    std::shared_ptr<RefreshCounter> counter = std::make_shared<RefreshCounter>();
};

}  // namespace

TEST_F(DropRefresh, ArrowFollowsThePullAndOnlyAPullPastTheThresholdRefreshes) {
    EXPECT_EQ(strip->superview(), list.get());
    scrollTo(-55);  // d = -5: half way
    EXPECT_NEAR(arrowTurn(), M_PI / 2, 1e-9);
    EXPECT_EQ(strip->lbTitle()->text(), "下拉刷新");
    scrollTo(-60);  // d = -10 exactly: armed, but letting go here does not refresh
    EXPECT_NEAR(std::fabs(arrowTurn()), M_PI, 1e-9);
    EXPECT_EQ(strip->lbTitle()->text(), "松开刷新");
    wait();
    EXPECT_FALSE(strip->isLoading());
    EXPECT_EQ(counter->started, 0);

    scrollTo(-61);
    EXPECT_TRUE(strip->isLoading());
    EXPECT_EQ(counter->started, 0) << "the zone hears of it once the inset has grown";
    wait();
    EXPECT_EQ(counter->started, 1);
    EXPECT_DOUBLE_EQ(list->contentInset().top, 50);
    EXPECT_EQ(strip->lbTitle()->text(), "加载中…");
    scrollTo(-100);
    scrollTo(0);
    wait();
    EXPECT_EQ(counter->started, 1);
    EXPECT_DOUBLE_EQ(list->contentInset().top, 50);
}

TEST_F(DropRefresh, YuquanScreensPullSixtyFourPointsFurther) {
    strip->setIsRefreshYuquan(true);
    scrollTo(-61 - 63);
    EXPECT_FALSE(strip->isLoading());
    scrollTo(-61 - 64);
    EXPECT_TRUE(strip->isLoading());
}

TEST_F(DropRefresh, SuccessShowsItselfThenGivesTheInsetBack) {
    refresh();
    std::vector<bool> told;
    strip->dropRefreshFinishedRefreshSucceed(true, [&](bool ok) { told.push_back(ok); });
    advance(1.0);
    EXPECT_EQ(strip->lbTitle()->text(), "刷新成功");
    EXPECT_EQ(told, std::vector<bool>{true});
    EXPECT_DOUBLE_EQ(list->contentInset().top, 50);
    advance(0.5);
    wait();
    EXPECT_DOUBLE_EQ(list->contentInset().top, 0);
    EXPECT_FALSE(strip->isLoading());
}

TEST_F(DropRefresh, FailureGivesTheInsetBackWithoutSuccessAndStillTellsTheBlock) {
    refresh();
    std::vector<bool> told;
    strip->dropRefreshFinishedRefreshSucceed(false, [&](bool ok) { told.push_back(ok); });
    advance(1.0);
    EXPECT_NE(strip->lbTitle()->text(), "刷新成功");
    EXPECT_EQ(told, std::vector<bool>{true});
    advance(0.5);
    wait();
    EXPECT_DOUBLE_EQ(list->contentInset().top, 0);
    EXPECT_FALSE(strip->isLoading());
    EXPECT_FALSE(strip->imgMark()->isAnimating());
}

TEST_F(DropRefresh, ASecondFinishIsIgnoredAndTheInsetShrinksOnce) {
    list->setContentInset(pf::UIEdgeInsets{20, 0, 0, 0});
    refresh();
    EXPECT_DOUBLE_EQ(list->contentInset().top, 70);
    strip->dropRefreshFinishedRefreshSucceed(true);
    advance(0.5);
    strip->dropRefreshFinishedRefreshSucceed(true);
    strip->dropRefreshFinishedRefreshSucceed(false);
    wait();
    advance(3);
    wait();
    EXPECT_DOUBLE_EQ(list->contentInset().top, 20);
    // A finish without a refresh leaves the feed's own inset alone too.
    strip->dropRefreshFinishedRefreshSucceed(false);
    advance(2);
    wait();
    EXPECT_DOUBLE_EQ(list->contentInset().top, 20);
    // And the next pull works as before.
    scrollTo(-61 - 20);
    wait();
    EXPECT_EQ(counter->started, 2);
    EXPECT_DOUBLE_EQ(list->contentInset().top, 70);
}
