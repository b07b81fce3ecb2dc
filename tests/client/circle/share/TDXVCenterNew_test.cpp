#include "client/feeds/circle/TDXVCenterNew.h"

#include "CircleFixture.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

namespace {

class CenterNewTest : public CircleTest {
protected:
    std::shared_ptr<TDXVCenterNew> bar;
    void SetUp() override {
        CircleTest::SetUp();
        bar = TDXVCenterNew::initWithFrame(pf::CGRect{{265, 80}, {110, 27}});
        nav->topViewController()->view()->addSubview(bar);
    }
};

TEST_F(CenterNewTest, ANewBarIsTheRoundTabOnly) {
    auto bg = bar->viewNewBg.lock();
    EXPECT_DOUBLE_EQ(bg->frame().origin.x, 110 - 27);
    EXPECT_TRUE(bar->labNew.lock()->isHidden());
    EXPECT_TRUE(bar->imgVIcon.lock()->image());
}

TEST_F(CenterNewTest, CountsOpenTheBarWithATwoDigitBadge) {
    struct Case {
        int64_t count;
        const char* badge;
        double badgeWidth;
        double bgX;
    } cases[] = {{7, "7", 18, 8}, {42, "42", 23, 0}, {100, "99", 23, 0}, {5000, "99", 23, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        bar->updateNewMsgView(kOther, c.count);
        auto badge = bar->labCount.lock();
        EXPECT_EQ(badge->text(), c.badge);
        EXPECT_DOUBLE_EQ(badge->frame().size.width, c.badgeWidth);
        EXPECT_DOUBLE_EQ(bar->viewNewBg.lock()->frame().origin.x, c.bgX);
        EXPECT_FALSE(bar->labNew.lock()->isHidden());
        // Each part starts where the one before ends.
        auto label = bar->labNew.lock();
        EXPECT_DOUBLE_EQ(badge->frame().origin.x,
                         label->frame().origin.x + label->frame().size.width);
        EXPECT_DOUBLE_EQ(bar->imgVArrow.lock()->frame().origin.x,
                         badge->frame().origin.x + badge->frame().size.width);
    }
    bar->updateNewMsgView(kOther, 42);
    render("center_new");
}

TEST_F(CenterNewTest, NothingNewAfterACountCollapsesAgain) {
    for (int64_t none : {0, -3}) {
        bar->updateNewMsgView(kOther, 5);
        bar->updateNewMsgView(0, none);
        auto bg = bar->viewNewBg.lock();
        EXPECT_DOUBLE_EQ(bg->frame().origin.x, 110 - 27);
        EXPECT_TRUE(bar->labNew.lock()->isHidden());
        // The badge lies beyond the bar's right edge.
        auto badge = bar->labCount.lock();
        EXPECT_GT(bg->frame().origin.x + badge->frame().origin.x, 110 - 1);
    }
}

}  // namespace
