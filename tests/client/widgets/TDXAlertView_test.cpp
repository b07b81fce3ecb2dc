#include "client/widgets/TDXAlertView.h"

#include "platform/ui/CALayer.h"
#include "platform/ui/UIWindow.h"
#include "tests/client/widgets/WidgetsFixture.h"

using namespace pf;

namespace {

class AlertTest : public WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        showScreen();
    }
    void TearDown() override {
        TDXAlertView::sharedView()->clean();
        TDXAlertView::sharedView()->removeFromSuperview();
        WidgetsTest::TearDown();
    }
    struct Press {
        std::string who;
        int64_t index;
        bool cancel;
        bool operator==(const Press&) const = default;
    };
    TDXAlertView::Block record(const std::string& who) {
        return [this, who](int64_t i, bool c) { presses.push_back({who, i, c}); };
    }
    bool tapButton(const std::string& title) {
        driver->settle();
        UIView* v = driver->findByAccessibilityLabel(title);
        return v && driver->tap(v);
    }
    std::vector<Press> presses;
};

TEST_F(AlertTest, QueuedAlertsShowOneByOneAndHearOnlyTheirOwnButtons) {
    TDXAlertView::alertWithTitle(std::string("第一"), std::vector<std::string>{"取消"},
                                 record("a"));
    TDXAlertView::alertWithTitle(std::string("第二"), std::vector<std::string>{"好", "取消"},
                                 record("b"));
    driver->settle();
    EXPECT_NE(driver->findByText("第一"), nullptr);
    EXPECT_EQ(driver->findByText("第二"), nullptr);
    ASSERT_TRUE(tapButton("取消"));
    driver->settle();
    EXPECT_EQ(driver->findByText("第一"), nullptr);
    EXPECT_NE(driver->findByText("第二"), nullptr);
    ASSERT_TRUE(tapButton("好"));
    ASSERT_TRUE(tapButton("取消"));
    driver->settle();
    EXPECT_EQ(presses, (std::vector<Press>{{"a", 0, true}, {"b", 0, false}, {"b", 1, true}}));
    EXPECT_FALSE(TDXAlertView::sharedView()->isShowing());
}

TEST_F(AlertTest, ConfirmLeavesTheAlertUpUnlessAskedToDismiss) {
    TDXAlertView::alertWithTitle(std::string("删除？"), std::nullopt, record("a"));
    ASSERT_TRUE(tapButton("确定"));
    driver->settle();
    EXPECT_TRUE(TDXAlertView::sharedView()->isShowing());
    TDXAlertView::dismissWhileComfirm(true);
    ASSERT_TRUE(tapButton("确定"));
    driver->settle();
    EXPECT_FALSE(TDXAlertView::sharedView()->isShowing());
    EXPECT_FALSE(TDXAlertView::sharedView()->autoDismissOn()) << "cleaning resets the flag";
    EXPECT_EQ(presses, (std::vector<Press>{{"a", 1, false}, {"a", 1, false}}));
}

TEST_F(AlertTest, ACancelCallbackThatAlsoDismissesKeepsTheNextAlert) {
    TDXAlertView::alertWithTitle(std::string("一"), std::vector<std::string>{"取消"},
                                 [this](int64_t i, bool c) {
                                     presses.push_back({"a", i, c});
                                     TDXAlertView::dismiss();
                                 });
    TDXAlertView::alertWithTitle(std::string("二"), std::vector<std::string>{"取消"}, record("b"));
    ASSERT_TRUE(tapButton("取消"));
    driver->settle();
    EXPECT_NE(driver->findByText("二"), nullptr);
    EXPECT_TRUE(TDXAlertView::sharedView()->isShowing());
}

TEST_F(AlertTest, ThreeButtonsStandInAColumnWithBordersOnlyAtTheEnds) {
    TDXAlertView::alertWithTitle(std::string("选"), "内容",
                                 std::vector<std::string>{"甲", "乙", "丙"}, record("a"));
    driver->settle();
    auto* a = driver->findByTag(TDXAlertView::kButtonTagBase);
    auto* b = driver->findByTag(TDXAlertView::kButtonTagBase + 1);
    auto* c = driver->findByTag(TDXAlertView::kButtonTagBase + 2);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(b->frame().origin.y - a->frame().origin.y, 40);
    EXPECT_EQ(c->frame().origin.y - b->frame().origin.y, 40);
    EXPECT_EQ(a->frame().size.width, 272);
    EXPECT_EQ(a->layer().borderWidth, 0.5);
    EXPECT_EQ(b->layer().borderWidth, 0);
    EXPECT_EQ(c->layer().borderWidth, 0.5);
    EXPECT_EQ(a->superview()->frame().size.width, 270);
}

TEST_F(AlertTest, TheBackdropClosesOnlyWhenAskedAndReportsMinusOne) {
    TDXAlertView::alertWithTitle(std::string("背景"), std::nullopt, record("a"));
    driver->settle();
    driver->tapAt({5, 5});
    driver->settle();
    EXPECT_TRUE(TDXAlertView::sharedView()->isShowing());
    TDXAlertView::touchDismiss(true);
    driver->tapAt({5, 5});
    driver->settle();
    EXPECT_FALSE(TDXAlertView::sharedView()->isShowing());
    EXPECT_EQ(presses, (std::vector<Press>{{"a", -1, true}}));
}

TEST_F(AlertTest, ASheetWithOnlyCancelReportsIndexZeroAndAnySheetButtonCloses) {
    auto header = std::make_shared<UIView>(CGRect(0, 0, 298, 40));
    TDXAlertView::actionSheetWithView(header, true, record("s"));
    ASSERT_TRUE(tapButton("取消"));
    driver->settle();
    EXPECT_FALSE(TDXAlertView::sharedView()->isShowing());

    TDXAlertView::actionSheetWithTitle("分享到", {"朋友圈", "微信"}, record("t"));
    driver->settle();
    auto* sheet = driver->findByTag(TDXAlertView::kSheetTag);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->frame().origin.y + sheet->frame().size.height, 568)
        << "slid up by its own height";
    EXPECT_TRUE(TDXAlertView::sharedView()->touchDismissOn()) << "set when the slide ended";
    ASSERT_TRUE(tapButton("朋友圈"));
    driver->settle();
    EXPECT_FALSE(TDXAlertView::sharedView()->isShowing());
    EXPECT_EQ(presses, (std::vector<Press>{{"s", 0, true}, {"t", 0, false}}));
}

TEST_F(AlertTest, ACoveredAlertIsClosedSilentlyByTheNextRequest) {
    TDXAlertView::alertWithTitle(std::string("旧"), std::nullopt, record("old"));
    driver->settle();
    auto cover = std::make_shared<UIView>(CGRect(0, 0, 320, 568));
    driver->window()->addSubview(cover);
    TDXAlertView::alertWithTitle(std::string("新"), std::nullopt, record("new"));
    driver->settle();
    cover->removeFromSuperview();
    EXPECT_NE(driver->findByText("新"), nullptr);
    EXPECT_TRUE(presses.empty());
}

TEST_F(AlertTest, AHostViewServesEveryAlertUntilCleaned) {
    auto host = std::make_shared<UIView>(CGRect(0, 0, 320, 568));
    screen->view()->addSubview(host);
    TDXAlertView::alertWithTitle(std::string("一"), std::nullopt, record("a"));
    TDXAlertView::alertWithTitle(std::string("二"), "", std::vector<std::string>{"取消"}, host,
                                 record("b"));
    EXPECT_EQ(TDXAlertView::sharedView()->customSuperView(), host.get());
    ASSERT_TRUE(tapButton("取消"));
    driver->settle();
    EXPECT_EQ(TDXAlertView::sharedView()->superview(), host.get());
    ASSERT_TRUE(tapButton("取消"));
    driver->settle();
    EXPECT_EQ(TDXAlertView::sharedView()->customSuperView(), nullptr);
    TDXAlertView::alertWithTitle(std::string("三"), std::nullopt, record("c"));
    driver->settle();
    EXPECT_EQ(TDXAlertView::sharedView()->superview(), driver->window().get());
}

TEST_F(AlertTest, TheRemindViewCarriesACheckBoxThatToggles) {
    auto v = TDXAlertView::viewForAlertRemain("以后还提醒吗");
    EXPECT_EQ(v->frame().size.width, 270);
    bool checked = false;
    TDXAlertView::alertWithView(v, std::vector<std::string>{"知道了"}, [&](int64_t, bool) {
        checked =
            v->viewWithTag(TDXAlertView::kRemainCheckTag) &&
            static_cast<UIControl*>(v->viewWithTag(TDXAlertView::kRemainCheckTag))->isSelected();
        TDXAlertView::dismiss();
    });
    driver->settle();
    ASSERT_TRUE(driver->tap(driver->findByTag(TDXAlertView::kRemainCheckTag)));
    ASSERT_TRUE(tapButton("知道了"));
    EXPECT_TRUE(checked);
}

}  // namespace
