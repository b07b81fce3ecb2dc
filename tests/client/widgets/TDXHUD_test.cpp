#include "client/widgets/TDXHUD.h"

#include <cmath>

#include "client/widgets/TDXMenuDrop.h"
#include "platform/graphics/font.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"
#include "tests/client/widgets/WidgetsFixture.h"

using namespace pf;

namespace {

class HUDTest : public WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        showScreen();
        recordHUDNotifications();
    }
    TDXHUD& hud() { return *TDXHUD::sharedView(); }
    bool onScreen() { return hud().overlayViewIfAny() && hud().overlayViewIfAny()->window(); }
};

TEST_F(HUDTest, DisplayTimeGrowsWithTheTextAndStopsAtFiveSeconds) {
    struct Case {
        std::string text;
        double seconds;
    };
    std::string seventy, hundred;
    for (int i = 0; i < 70; ++i) seventy += "字";
    for (int i = 0; i < 100; ++i) hundred += "a";
    for (const Case& c : {Case{"", 0.5}, Case{"已完成", 0.68}, Case{seventy, 4.7},
                          Case{hundred, 5.0}, Case{"😀", 0.62}}) {
        EXPECT_NEAR(TDXHUD::displayDurationForString(c.text), c.seconds, 1e-9) << c.text;
    }
    EXPECT_NEAR(TDXHUD::displayDurationForString(std::nullopt), 0.5, 1e-9);
}

TEST_F(HUDTest, ATextShowsAtOnceLetsTouchesThroughAndGoesAfterItsDisplayTime) {
    TDXHUD::showWithText("已完成");
    ASSERT_TRUE(onScreen());
    EXPECT_TRUE(TDXHUD::isVisible());
    EXPECT_FALSE(hud().overlayViewIfAny()->isUserInteractionEnabled());
    CGSize text = sizeWithFont("已完成", hud().stringLabel()->font(), 200);
    CGRect box = hud().hudViewIfAny()->bounds();
    EXPECT_EQ(box.size.width, std::ceil(text.width) + 20);
    EXPECT_EQ(box.size.height, std::ceil(text.height) + 20);

    advance(0.67);
    EXPECT_TRUE(onScreen());
    advance(0.02);  // 0.68 s: the fade starts
    EXPECT_EQ(posted.back(), "TDXHUDWillDisappearNotification");
    driver->settle();
    EXPECT_FALSE(onScreen());
    EXPECT_FALSE(TDXHUD::isVisible());
    EXPECT_EQ(posted, (std::vector<std::string>{
                          "TDXHUDWillAppearNotification", "TDXHUDDidAppearNotification",
                          "TDXHUDWillDisappearNotification", "TDXHUDDidDisappearNotification"}));
}

TEST_F(HUDTest, ASpinnerDismissedOrReplacedBeforeItsDelayNeverShows) {
    TDXHUD::showWithType(TDXHUD::TypeSpinner);
    advance(0.1);
    TDXHUD::dismiss();
    advance(1);
    EXPECT_FALSE(onScreen());
    EXPECT_TRUE(posted.empty());

    TDXHUD::showWithType(TDXHUD::TypeSpinner, "加载中");
    advance(0.1);
    TDXHUD::showWithText("好了");
    EXPECT_TRUE(onScreen());
    EXPECT_EQ(hud().stringLabel()->text(), "好了");
    advance(0.15);  // the spinner's delay passes without effect
    EXPECT_EQ(hud().spinnerIfAny() ? hud().spinnerIfAny()->superview() : nullptr, nullptr);
}

TEST_F(HUDTest, ASpinnerWithoutTextSitsInAHundredPointBoxAndIgnoresAnEarlyTouchDismiss) {
    TDXHUD::showWithType(TDXHUD::TypeSpinner);
    TDXHUD::touchDismiss(true);
    advance(0.2);
    ASSERT_TRUE(onScreen());
    EXPECT_FALSE(hud().touchDismissOn()) << "the delayed show sets it back";
    EXPECT_EQ(hud().hudViewIfAny()->bounds().size, (CGSize{100, 100}));
    ASSERT_NE(hud().spinnerIfAny(), nullptr);
    EXPECT_EQ(hud().spinnerIfAny()->bounds().size, (CGSize{80, 80}));
    EXPECT_EQ(hud().spinnerIfAny()->center(), (CGPoint{50, 50}));
    EXPECT_TRUE(hud().overlayViewIfAny()->isUserInteractionEnabled());
    // A touch does not dismiss a spinner but is still reported.
    driver->tapAt({10, 300});
    EXPECT_TRUE(onScreen());
    EXPECT_EQ(posted.back(), "TDXHUDDidReceiveTouchEventNotification");
}

TEST_F(HUDTest, AMessageOverASpinnerKeepsTheMaskAndTakesTouchesToDismiss) {
    TDXHUD::showWithType(TDXHUD::TypeSpinner, "加载中");
    advance(0.2);
    TDXHUD::showWithType(TDXHUD::TypeSuccess, "成功");
    EXPECT_EQ(hud().maskType(), TDXHUD::MaskBlack);
    EXPECT_TRUE(hud().overlayViewIfAny()->isUserInteractionEnabled());
    EXPECT_TRUE(hud().touchDismissOn());
    EXPECT_EQ(hud().activityCount(), 1u);
    driver->tapAt({10, 300});
    driver->settle();
    EXPECT_FALSE(onScreen());
}

TEST_F(HUDTest, TheFirstMessagesDismissalWinsAndAStaleOneDoesNothing) {
    TDXHUD::showWithText("1234567890123456789012345");  // 2.0 s
    advance(1);
    TDXHUD::showWithText(std::string(80, 'x'));  // 5 s
    advance(0.99);
    EXPECT_TRUE(onScreen());
    advance(0.02);
    driver->settle();
    EXPECT_FALSE(onScreen());

    // Shown, dismissed, shown again: the first message's pending dismissal finds a new overlay.
    TDXHUD::showWithText("一二三四五六七八九十");  // 1.1 s
    advance(0.2);
    TDXHUD::dismiss();
    driver->settle(0.5);
    TDXHUD::showWithText(std::string(60, 'y'));  // 4.1 s
    advance(1.0);                                // the first message's time has passed
    EXPECT_TRUE(onScreen());
    EXPECT_EQ(hud().stringLabel()->text(), std::string(60, 'y'));
}

TEST_F(HUDTest, PopActivityCountsShowsAndDoesNothingAtZero) {
    TDXHUD::popActivity();
    EXPECT_EQ(hud().activityCount(), 0u);
    EXPECT_FALSE(onScreen());
    TDXHUD::showWithType(TDXHUD::TypeSpinner);
    advance(0.2);
    TDXHUD::showWithText("再来");
    EXPECT_EQ(hud().activityCount(), 1u)
        << "a message over a visible overlay does not bring it up again";
    TDXHUD::popActivity();
    driver->settle(0.3);
    EXPECT_FALSE(onScreen());
}

TEST_F(HUDTest, TheBoxSitsAtFortyFivePercentOfTheHeightAboveTheKeyboard) {
    TDXHUD::showWithText("看");
    // 568-pt window, no keyboard.
    EXPECT_EQ(hud().hudViewIfAny()->center().y, std::floor(568 * 0.45));
    UIKeyboardInfo info;
    info.frameBegin = CGRect(0, 568, 320, 216);
    info.animationDuration = 0;
    hud().positionHUD(&info, true);
    EXPECT_EQ(hud().hudViewIfAny()->center().y, 176) << "(568 + 40 - 216) * 0.45";
}

class Chooser : public TDXMenuDropDelegate {
public:
    std::vector<std::string> heard;
    void menuDropDidSelectItem(TDXMenuDrop&, TDXMenuDropItem& item) override {
        heard.push_back(item.title);
    }
    void menuDropDidSelectItemAtIndex(TDXMenuDrop&, int64_t row) override {
        heard.push_back(std::to_string(row));
    }
};

TEST_F(HUDTest, AMenuThroughTheOverlayReportsTheEntryThenTheRowAndCloses) {
    auto chooser = std::make_shared<Chooser>();
    TDXHUD::menuDropWithItems(
        TDXMenuDropItem::itemsWithTitles({"删除", "分享", "帮助"}, std::nullopt), 2, chooser);
    driver->settle(0.3);
    auto* row = driver->findByText("分享");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(hud().menuDrop()->dropView()->frame(), (CGRect{206, 54, 108, 3 * 36 + 30}));
    ASSERT_TRUE(driver->tap(row));
    driver->settle();
    EXPECT_EQ(chooser->heard, (std::vector<std::string>{"分享", "1"}));
    EXPECT_FALSE(onScreen());
}

}  // namespace
