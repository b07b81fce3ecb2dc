#include "client/account/ui/TDXVCAccountVerifyDetail.h"

#include "client/account/ui/TDXVCAccountVerify.h"
#include "client/shell/TDXNavigationController.h"
#include "engine/bridge/TDEngineNames.h"
#include "tests/client/account/ui/AccountFixture.h"

namespace {

class VerifyDetailTest : public AccountTest {
protected:
    std::shared_ptr<TDXVCAccountVerify> sms = std::make_shared<TDXVCAccountVerify>();
    std::shared_ptr<TDXNavigationController> nav;

    void SetUp() override {
        AccountTest::SetUp();
        nav = TDXNavigationController::withRoot(sms);
        driver->showRoot(nav);
        settle();
    }
    TDXVCAccountVerifyDetail* top() const {
        return dynamic_cast<TDXVCAccountVerifyDetail*>(nav->topViewController().get());
    }
    void openAvatar() {
        auto page = std::make_shared<TDXVCAccountVerifyDetail>();
        nav->pushViewController(page, false);
        settle();
    }
};

TEST_F(VerifyDetailTest, PagesLeadOnByWhetherAnyFriendIsPicked) {
    openAvatar();
    auto* avatar = top();
    ASSERT_EQ(avatar->mArrItems().size(), 16u);
    EXPECT_DOUBLE_EQ(avatar->mArrItems()[0]->frame().size.width,
                     avatar->mArrItems()[0]->frame().size.height);
    avatar->btnConfirmClicedToFriendVerify();
    settle();
    auto* friends = top();
    ASSERT_NE(friends, avatar);
    EXPECT_EQ(friends->verifyType, TDXVCAccountVerifyDetail::kFriend);
    EXPECT_DOUBLE_EQ(friends->mArrItems()[0]->frame().size.height,
                     friends->mArrItems()[0]->frame().size.width + 5);

    friends->btnConfirmClicedToFinalVerify();
    settle();
    EXPECT_EQ(top()->verifyType, TDXVCAccountVerifyDetail::kWrong);
    EXPECT_EQ(top()->labDesc()->textAlignment(), pf::NSTextAlignment::Center);
    nav->popViewController(false);
    settle();

    auto& item = friends->mArrItems()[5];
    item->btnIcon()->sendActionsForControlEvents(pf::UIControlEventTouchUpInside);
    ASSERT_NE(item->sharpLayer(), nullptr);
    item->btnIcon()->sendActionsForControlEvents(pf::UIControlEventTouchUpInside);
    EXPECT_EQ(item->sharpLayer(), nullptr);
    item->setSelected(true);
    friends->btnConfirmClicedToFinalVerify();
    settle();
    EXPECT_EQ(top()->verifyType, TDXVCAccountVerifyDetail::kWrongThree);

    top()->btnVerifySmsClicked();
    settle();
    EXPECT_EQ(nav->topViewController().get(), sms.get());
}

TEST_F(VerifyDetailTest, AgainGoesBackToTheAvatarPageAndLeavingLogsOut) {
    openAvatar();
    auto* avatar = top();
    avatar->btnConfirmClicedToFriendVerify();
    settle();
    top()->btnConfirmClicedToFinalVerify();
    settle();
    top()->btnVerifyAgainClicked();
    settle();
    EXPECT_EQ(top(), avatar);

    engine->script(260, {{0, {}, 0.1}});
    avatar->btnLogoutClicek();
    advance(0.2);
    settle();
    EXPECT_EQ(engine->count(_Cmd_Acct_Logout), 1u);
    EXPECT_TRUE(app->isOffline());
}

}  // namespace
