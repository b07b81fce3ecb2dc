// The send-fish selection: rows of candidates, the selection in the order it was made, and the
// title row that reports it.
#include "client/feeds/zone/TDXVCircleAlertView.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "client/widgets/TDXAlertView.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIViewController.h"
#include "tests/client/shell/ShellFixture.h"

namespace circle_alert {

class Recorder : public TDXVCCircleAlertViewDelegate {
public:
    void selSendFish(const std::vector<TDXCircleSelModel>& selected) override {
        std::vector<uint64_t> codes;
        for (auto& m : selected) codes.push_back(m->code);
        calls.push_back(codes);
    }
    std::vector<std::vector<uint64_t>> calls;
};

class CircleAlertTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        screen = std::make_shared<pf::UIViewController>();
        driver->showRoot(screen);
        settle();
        alert = std::make_shared<TDXVCircleAlertView>();
        alert->delegate = recorder;
    }
    void pick(int64_t row) {
        auto tv = alert->tableV.lock();
        ASSERT_TRUE(tv);
        alert->didSelectRow(*tv, pf::NSIndexPath{0, row});
        advance(0.2);
    }
    void pressTitle(pf::UIView& content) {
        auto* row =
            dynamic_cast<pf::UIControl*>(content.viewWithTag(TDXVCircleAlertView::kTagTitleRow));
        ASSERT_TRUE(row);
        row->sendActionsForControlEvents(pf::UIControlEventTouchUpInside);
    }
    std::shared_ptr<pf::UIViewController> screen;
    std::shared_ptr<TDXVCircleAlertView> alert;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(CircleAlertTest, TheSelectionKeepsTheOrderOfTicking) {
    auto content = alert->getSendFishAlertV("捧场鱼(5g)", "", "ic_circle_temp1", {"11", "22", "x"});
    ASSERT_EQ(alert->mArrSendFish.size(), 3u);
    EXPECT_EQ(alert->mArrSendFish[2]->code, 0u) << "a text that is not a number";
    TDXAlertView::alertWithView(content, std::vector<std::string>{"取消", "确定"},
                                [](int64_t, bool) {});
    pick(1);
    pick(0);
    driver->snapshot((std::filesystem::temp_directory_path() / "zone38b_send_fish.png").string());
    pressTitle(*content);
    ASSERT_EQ(recorder->calls.size(), 1u);
    EXPECT_EQ(recorder->calls[0], (std::vector<uint64_t>{22, 11}));

    pick(0);
    pick(1);
    EXPECT_TRUE(alert->mArrSelectCodes.empty()) << "ticked twice is unticked";
    pressTitle(*content);
    EXPECT_EQ(recorder->calls.size(), 1u) << "nothing is reported without a selection";
    TDXAlertView::dismiss();
}

TEST_F(CircleAlertTest, TheViewKeepsItsSize) {
    alert->setFrame(pf::CGRect{{10, 20}, {50, 60}});
    EXPECT_EQ(alert->frame().origin.x, 10);
    EXPECT_EQ(alert->frame().size.width, 270);
    EXPECT_EQ(alert->frame().size.height, 270);
    auto content = alert->getSendFishAlertV("t", {});
    EXPECT_EQ(alert->mArrSendFish.size(), 0u);
}

}  // namespace circle_alert
