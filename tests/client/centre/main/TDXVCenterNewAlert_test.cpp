// The new-user gift card: its fixed tiles and welcome, and a confirm that only calls its block.
#include "client/feeds/centre/TDXVCenterNewAlert.h"

#include <gtest/gtest.h>

#include "client/widgets/TDXAlertView.h"
#include "tests/client/centre/main/CentreFixture.h"

namespace {

using namespace centre_test;

class NewAlertTest : public CentreTest {};

TEST_F(NewAlertTest, ConfirmCallsTheBlockOncePerTapAndLeavesTheCard) {
    int confirms = 0;
    auto card = TDXVCenterNewAlert::alertWithConfirmBlock([&] { ++confirms; });
    show(std::make_shared<TDXViewController>());
    TDXAlertView::alertWithView(card, [](int64_t, bool) {});
    advance(0.5);
    settle();
    ASSERT_TRUE(card->superview());
    EXPECT_TRUE(driver->findByText("新手竿3根"));
    EXPECT_TRUE(driver->findByText("气10方"));
    render("newbie");
    ASSERT_TRUE(driver->tap(card->btnConfirm.get()));
    ASSERT_TRUE(driver->tap(card->btnConfirm.get()));
    EXPECT_EQ(confirms, 2);
    EXPECT_TRUE(card->superview()) << "the card does not close itself";
    card->disMiss();
    settle();
    EXPECT_FALSE(card->superview());

    EXPECT_EQ(TDXVCenterNewAlert::welcomeText("潮码"),
              "Hi，欢迎您加入潮码，潮码赠送给您新手大礼包哦~\n快去鱼塘钓一钓，鱼网捞一捞吧~");
    auto bare = TDXVCenterNewAlert::alertWithConfirmBlock(nullptr);
    bare->actionDidClickedConfirm();  // nothing to call: nothing happens
}

}  // namespace
