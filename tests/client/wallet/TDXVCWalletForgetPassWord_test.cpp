// The forgotten payment password: the SMS code button's countdown, the failures that leave an
// earlier code usable, and the checks before the new password is asked for.
#include "client/wallet/TDXVCWalletForgetPassWord.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "client/core/TDXClientEnv.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/wallet/TDXVCWalletSetPasswd.h"
#include "client/wallet/TDXWalletHelper.h"
#include "client/wallet/TDXWalletScreens.h"
#include "client/wallet/TDXWalletTags.h"
#include "engine/bridge/TDEngineNames.h"
#include "tests/client/shell/ShellFixture.h"

using namespace wallet_tags;

namespace {

class ForgetPassWordTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        TDXClientEnv::setOffline(false);
        TDXWalletScreens::registerScreens();
        auto helper = TDXWalletHelper::shareManager();
        helper->walletInfo = TDXData::init<TDXDataWalletInfo>();
        helper->walletInfo->phone = "13800001111";
        root_ = std::make_shared<TDXViewController>();
        nav = std::make_shared<pf::UINavigationController>(root_);
        driver->showRoot(nav);
        settle();
        TDXWalletScreens::push(nav.get(), "TDXVCWalletForgetPassWord");
        settle();
        vc = std::dynamic_pointer_cast<TDXVCWalletForgetPassWord>(nav->topViewController());
        ASSERT_TRUE(vc);
    }
    void TearDown() override {
        vc.reset();
        for (auto& c : nav->viewControllers()) ::cleanSelf(*c);
        TDXWalletHelper::shareManager()->walletInfo.reset();
        nav.reset();
        root_.reset();
        ShellTest::TearDown();
    }
    void sendsCode(const char* serial) {
        engine->script(_Cmd_Weel_Payment_VerifySms,
                       {{0, TLVBuilder().str(kTagSmsSerial, serial).bytes(), 0.1}});
    }
    TDXVWalletButtonVertify* button() { return vc->btnGetVerty.lock().get(); }
    void typeCode(const std::string& code) {
        vc->textFeildVerty.lock()->setText(code);
        vc->next();
        settle();
    }

    std::shared_ptr<TDXViewController> root_;
    std::shared_ptr<pf::UINavigationController> nav;
    std::shared_ptr<TDXVCWalletForgetPassWord> vc;
};

TEST_F(ForgetPassWordTest, TheCodeButtonCountsDownFromSixtyAfterTheWalletSentTheCode) {
    EXPECT_EQ(vc->textFeildMobile.lock()->text(), "13800001111");
    driver->snapshot((std::filesystem::temp_directory_path() / "wallet_forget_pw.png").string());
    sendsCode("SMS42");
    ASSERT_TRUE(driver->tap(button()));
    // While the request is on its way the button stays as it was.
    EXPECT_TRUE(button()->isEnabled());
    EXPECT_EQ(button()->currentTitle(), "获取验证码");
    advance(0.1);
    EXPECT_EQ(TDXTLV(engine->last(_Cmd_Weel_Payment_VerifySms)->tlv).seekString(kTagSmsPurpose),
              "99");
    EXPECT_EQ(vc->strVerifyWaterNo, "SMS42");
    EXPECT_EQ(button()->currentTitle(), "获取验证码(60)");
    EXPECT_FALSE(button()->isEnabled());
    advance(1);
    EXPECT_EQ(button()->currentTitle(), "获取验证码(59)");
    advance(58);
    EXPECT_EQ(button()->currentTitle(), "获取验证码(1)");
    EXPECT_FALSE(button()->isEnabled());
    driver->snapshot(
        (std::filesystem::temp_directory_path() / "wallet_forget_pw_counting.png").string());
    advance(1);
    EXPECT_EQ(button()->currentTitle(), "获取验证码");
    EXPECT_TRUE(button()->isEnabled());
    EXPECT_FALSE(button()->isCounting());
    // A second countdown starts from sixty again.
    ASSERT_TRUE(driver->tap(button()));
    advance(0.1);
    EXPECT_EQ(button()->currentTitle(), "获取验证码(60)");
    EXPECT_EQ(engine->count(_Cmd_Weel_Payment_VerifySms), 2u);
}

TEST_F(ForgetPassWordTest, AFailedSendingResetsTheButtonAndKeepsTheEarlierCode) {
    sendsCode("SMS1");
    vc->getVerty();
    advance(0.1);
    engine->script(_Cmd_Weel_Payment_VerifySms, {{0x10067, {}, 0.1}});
    vc->getVerty();
    advance(0.1);
    EXPECT_TRUE(button()->isEnabled());
    EXPECT_EQ(button()->currentTitle(), "获取验证码");
    EXPECT_EQ(vc->strVerifyWaterNo, "SMS1");
    typeCode("654321");
    auto next = std::dynamic_pointer_cast<TDXVCWalletSetPasswd>(nav->topViewController());
    ASSERT_TRUE(next);
    EXPECT_EQ(next->des, "SMS1");
}

TEST_F(ForgetPassWordTest, NextNeedsASentCodeAndSixDigits) {
    typeCode("123456");
    EXPECT_TRUE(driver->findByText("请点击获取验证码按钮,以获取验证码"));
    EXPECT_EQ(nav->topViewController(), vc);
    sendsCode("SMS7");
    vc->getVerty();
    advance(0.1);
    for (const char* bad : {"", "12345", "1234567", "12a456", "12 456"}) {
        typeCode(bad);
        EXPECT_TRUE(driver->findByText("验证码格式不对")) << bad;
        EXPECT_EQ(nav->topViewController(), vc) << bad;
        advance(3);
    }
    typeCode("904817");
    auto next = std::dynamic_pointer_cast<TDXVCWalletSetPasswd>(nav->topViewController());
    ASSERT_TRUE(next);
    EXPECT_EQ(next->passwdType, 3);
    EXPECT_EQ(next->des, "SMS7");
    EXPECT_EQ(next->recevCardNo, "904817");
}

}  // namespace
