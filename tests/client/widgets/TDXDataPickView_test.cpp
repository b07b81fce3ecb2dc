#include "client/widgets/TDXDataPickView.h"

#include "client/widgets/TDXAlertView.h"
#include "platform/ui/UIControl.h"
#include "tests/client/widgets/WidgetsFixture.h"

using namespace pf;

namespace {

class PickTest : public WidgetsTest {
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
};

struct Opener : TDXDataPickViewDelegate {
    std::vector<std::optional<std::string>> heard;
    void pickerViewGetChoseStr(TDXDataPickView&, const std::optional<std::string>& s) override {
        heard.push_back(s);
        TDXAlertView::dismiss();
    }
};

TEST_F(PickTest, FinishReportsTheCurrentRowAndTheSheetIsReusedForTheNextChoice) {
    auto opener = std::make_shared<Opener>();
    for (int round = 0; round < 2; ++round) {
        auto pick = TDXDataPickView::initWithFrame({0, 568 - 244, 320, 244}, {"男", "女", "保密"});
        pick->setDelegate(opener);
        TDXAlertView::actionSheetWithView(pick, nullptr);
        driver->settle();
        if (round == 1) pick->setSelRow(2);
        ASSERT_TRUE(driver->tap(driver->findByText("完成")));
        driver->settle();
    }
    EXPECT_EQ(opener->heard, (std::vector<std::optional<std::string>>{"男", "保密"}));
    EXPECT_FALSE(TDXAlertView::sharedView()->isShowing());
}

TEST_F(PickTest, ScrollingChoosesAndAnEmptyListReportsNothing) {
    auto opener = std::make_shared<Opener>();
    auto pick = TDXDataPickView::initWithFrame({0, 0, 320, 244}, {"白羊座", "金牛座", "双子座"});
    pick->setDelegate(opener);
    pick->didSelectRow(*pick->pickView(), 2, 0);
    pick->clickBtn();
    auto empty = TDXDataPickView::initWithFrame({0, 0, 320, 244}, {});
    empty->setDelegate(opener);
    empty->clickBtn();
    EXPECT_EQ(opener->heard, (std::vector<std::optional<std::string>>{"双子座", std::nullopt}));
    auto lonely = TDXDataPickView::initWithFrame({0, 0, 320, 244}, {"a"});
    lonely->clickBtn();  // no delegate: nothing happens
}

}  // namespace
