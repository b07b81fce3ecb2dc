#include "client/account/ui/TDXVCLoginEx.h"

#include "client/foundation/TDXDataAccount.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/shell/TDXNavigationController.h"
#include "engine/bridge/TDEngineNames.h"
#include "tests/client/account/ui/AccountFixture.h"

namespace {

constexpr int32_t kApprove = 465, kEnd = 468;

class LoginExTest : public AccountTest {
protected:
    std::shared_ptr<TDXViewController> host = std::make_shared<TDXViewController>();
    std::shared_ptr<TDXVCLoginEx> vc;

    void open(bool isLogin) {
        auto account = TDXData::init<TDXDataAccount>();
        account->issuer = TDXData::init<TDXDataEntityIssuer>();
        account->issuer->nameApp = "潮汐";
        app->setLoginAccount(account);
        app->setIsOffline(false);
        driver->showRoot(host);
        vc = std::make_shared<TDXVCLoginEx>();
        vc->code = 4242;
        vc->isLogin = isLogin;
        host->presentViewController(TDXNavigationController::withRoot(vc), false);
        settle();
    }
    bool closed() const { return host->presentedViewController() == nullptr; }
};

TEST_F(LoginExTest, EachStateShowsItsTextAndButtons) {
    open(false);
    EXPECT_EQ(vc->labState()->text(), "Windows潮汐登录确认");
    EXPECT_EQ(vc->btnLogin()->titleForState(pf::UIControlStateNormal), "登录");
    ASSERT_NE(vc->btnCancel(), nullptr);
    host->dismissViewController(false);
    settle();
    open(true);
    EXPECT_EQ(vc->labState()->text(), "Windows潮汐已登录");
    EXPECT_EQ(vc->btnLogin()->titleForState(pf::UIControlStateNormal), "退出登录");
    EXPECT_EQ(vc->btnCancel(), nullptr);
}

TEST_F(LoginExTest, ApprovalIsOneAtATimeAndClosesOnSuccess) {
    open(false);
    engine->script(kApprove, {{0, {}, 0.2}});
    driver->tap(vc->btnLogin());
    EXPECT_FALSE(vc->btnLogin()->isEnabled());
    EXPECT_TRUE(vc->activityIndicator()->isAnimating());
    driver->tap(vc->btnLogin());
    EXPECT_EQ(engine->count(kApprove), 1u);
    EXPECT_EQ(TDXTLV(engine->last(kApprove)->tlv).seekLargeInt(_Tag_Code), 4242u);
    advance(1.4);
    EXPECT_FALSE(closed()) << "held until 1.5 s after the tap";
    advance(0.2);
    settle();
    EXPECT_TRUE(closed());
}

TEST_F(LoginExTest, ARefusedApprovalSaysWhyAndCanBeTriedAgain) {
    open(false);
    engine->script(kApprove, {{0x10066, {}, 0.1}});
    driver->tap(vc->btnLogin());
    advance(0.2);
    settle();
    EXPECT_FALSE(closed());
    EXPECT_EQ(TDXHUD::sharedView()->hudType(), TDXHUD::TypeFailure);
    EXPECT_TRUE(vc->btnLogin()->isEnabled());
    EXPECT_EQ(vc->btnLogin()->titleForState(pf::UIControlStateNormal), "登录");
    EXPECT_FALSE(vc->activityIndicator()->isAnimating());
    driver->tap(vc->btnLogin());
    EXPECT_EQ(engine->count(kApprove), 2u);
}

TEST_F(LoginExTest, EndingTheDesktopLoginClosesOnlyOnSuccess) {
    for (bool isLogin : {false, true}) {
        open(isLogin);
        auto* button = isLogin ? vc->btnLogin() : vc->btnCancel();
        engine->script(kEnd, {{0x10066, {}, 0.1}});
        driver->tap(button);
        advance(0.2);
        settle();
        EXPECT_FALSE(closed()) << isLogin;
        engine->script(kEnd, {{0, {}, 0.1}});
        driver->tap(button);
        advance(0.2);
        settle();
        EXPECT_TRUE(closed()) << isLogin;
    }
    EXPECT_EQ(engine->count(kApprove), 0u);
}

TEST_F(LoginExTest, BackClosesWithoutARequest) {
    open(false);
    vc->closeClick();
    settle();
    EXPECT_TRUE(closed());
    EXPECT_TRUE(engine->posted.empty());
}

}  // namespace
