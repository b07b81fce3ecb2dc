// The app from launch to the main screens through the real engine, its account module and
// transport, against the loopback peer holding one account. The engine runs on its own threads;
// engine and screens share the test driver's manual clock, pumped while answers arrive.
#include <gtest/gtest.h>

#include "client/account/ui/TDXAccountFlow.h"
#include "engine/grive/grive_public.h"
#include "tests/support/app_e2e_fixture.h"

namespace {

class LoginEndToEnd : public AppEndToEnd {
protected:
    LoginEndToEnd() : AppEndToEnd("tdx_e2e") {}
};

TEST_F(LoginEndToEnd, AWrongPasswordIsRefusedThenTheRightOneReachesTheMainScreens) {
    app->didFinishLaunching(pf::UIApplication::sharedApplication());
    ASSERT_TRUE(pumpUntil([&] { return loginScreen() != nullptr; }));
    auto* vc = loginScreen();

    login(vc, "velto2026", "wrong");
    ASSERT_TRUE(pumpUntil([&] { return TDXAlertView::sharedView()->isShowing(); }));
    EXPECT_NE(driver->findByTextContaining("输入错误密码"), nullptr);
    TDXAlertView::dismiss();
    driver->settle();

    login(vc, "velto2026", "tide2026");
    ASSERT_TRUE(pumpUntil([&] { return onMain(); }));
    ASSERT_NE(app->loginAccount(), nullptr);
    EXPECT_EQ(app->loginAccount()->accountCode(), code);
    EXPECT_EQ(accounts->Get(code).logins, 1);
    EXPECT_TRUE(accounts->Get(code).online);
}

}  // namespace

namespace {

TEST_F(LoginEndToEnd, AGuestLoginReachesTheMainScreens) {
    app->didFinishLaunching(pf::UIApplication::sharedApplication());
    ASSERT_TRUE(pumpUntil([&] { return loginScreen() != nullptr; }));
    TDXAccountFlow::loginForTourism("潮汐");
    ASSERT_TRUE(pumpUntil([&] { return onMain(); }));
    ASSERT_NE(app->loginAccount(), nullptr);
    EXPECT_NE(app->loginAccount()->accountCode(), 0u);
    EXPECT_TRUE(accounts->Get(app->loginAccount()->accountCode()).guest);
}

}  // namespace
