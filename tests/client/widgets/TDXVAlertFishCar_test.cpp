#include "client/widgets/TDXVAlertFishCar.h"

#include "client/core/TDXDataText.h"
#include "client/widgets/TDXAlertView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "tests/client/widgets/WidgetsFixture.h"

using namespace pf;

namespace {

class FishCarTest : public WidgetsTest {
protected:
    void TearDown() override {
        TDXAlertView::sharedView()->clean();
        TDXAlertView::sharedView()->removeFromSuperview();
        WidgetsTest::TearDown();
    }
    static std::vector<std::shared_ptr<TDXDataText>> cars(int n) {
        std::vector<std::shared_ptr<TDXDataText>> out;
        for (int i = 0; i < n; ++i)
            out.push_back(TDXDataText::initWithText("车" + std::to_string(i + 1)));
        return out;
    }
};

TEST_F(FishCarTest, TheRightArrowWrapsAndTheLeftStopsAtTheFirst) {
    showScreen();
    auto chooser = TDXVAlertFishCar::initWithCarArr(cars(3));
    int64_t chosen = -1;
    TDXAlertView::alertWithView(chooser, std::vector<std::string>{"取消", "确定"},
                                [&](int64_t i, bool) {
                                    chosen = chooser->clickCount();
                                    TDXAlertView::dismiss();
                                });
    driver->settle();
    UIView* right = driver->findByTag(TDXVAlertFishCar::kRightTag);
    UIView* left = driver->findByTag(TDXVAlertFishCar::kLeftTag);
    ASSERT_TRUE(right && left);
    ASSERT_TRUE(driver->tap(left));
    EXPECT_EQ(chooser->clickCount(), 0);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(driver->tap(right));
    EXPECT_EQ(chooser->clickCount(), 0);
    EXPECT_EQ(chooser->labCarCount()->text(), "1/3");
    ASSERT_TRUE(driver->tap(right));
    driver->settle();
    EXPECT_EQ(chooser->labCarName()->text(), "车2");
    EXPECT_EQ(chooser->scrollFishCar()->contentOffset().x, 200);
    ASSERT_TRUE(driver->tap(driver->findByAccessibilityLabel("确定")));
    EXPECT_EQ(chosen, 1);
}

TEST_F(FishCarTest, OneCarHidesTheArrowsAndNoneHidesTheCount) {
    auto one = TDXVAlertFishCar::initWithCarArr(cars(1));
    EXPECT_TRUE(one->viewWithTag(TDXVAlertFishCar::kLeftTag)->isHidden());
    EXPECT_TRUE(one->viewWithTag(TDXVAlertFishCar::kRightTag)->isHidden());
    EXPECT_EQ(one->labCarCount()->text(), "1/1");
    EXPECT_EQ(one->frame().size, (CGSize{270, 244}));
    auto none = TDXVAlertFishCar::initWithCarArr({});
    EXPECT_TRUE(none->labCarCount()->isHidden());
    EXPECT_EQ(none->scrollFishCar()->contentSize().width, 0);
}

TEST(TDXVAlert, KeepsTheLastCallback) {
    TDXVAlert a;
    EXPECT_FALSE(a.block());
    int calls = 0;
    a.actionResult([&](const std::any&) { calls += 1; });
    a.actionResult([&](const std::any&) { calls += 10; });
    a.block()(std::any());
    EXPECT_EQ(calls, 10);
}

}  // namespace
