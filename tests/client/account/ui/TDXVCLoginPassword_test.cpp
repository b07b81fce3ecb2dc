#include "client/account/ui/TDXVCLoginPassword.h"

#include "client/shell/TDXNavigationController.h"
#include "engine/bridge/TDEngineNames.h"
#include "tests/client/account/ui/AccountFixture.h"

namespace {

constexpr int32_t kPwdCode = 275, kPwdCheck = 284, kPwdSet = 281;

class OlderLogin : public TDXViewController, public TDXOlderLoginRoot {};

class RecoveryTest : public AccountTest {
protected:
    std::shared_ptr<OlderLogin> login = std::make_shared<OlderLogin>();
    std::shared_ptr<TDXNavigationController> nav;
    std::shared_ptr<TDXVCLoginPasswordVerify> vc;

    void SetUp() override {
        AccountTest::SetUp();
        nav = TDXNavigationController::withRoot(login);
        driver->showRoot(nav);
        vc = std::make_shared<TDXVCLoginPasswordVerify>();
        nav->pushViewController(vc, false);
        settle();
    }
    pf::UITextField* phone() const { return vc->cellPhone()->textField(); }
    pf::UITextField* code() const { return vc->cellVerify()->textField(); }
};

TEST_F(RecoveryTest, StepOneChecksAndNamesTheAccountWithItsArea) {
    vc->getVerifyCode();
    EXPECT_EQ(hudText(), "请输入手机号码");
    phone()->setText("12800138000");
    vc->getVerifyCode();
    EXPECT_EQ(hudText(), "请输入正确手机号码");
    phone()->setText("");
    driver->typeText("138001380001", phone());
    EXPECT_EQ(phone()->text(), "13800138000") << "a 12th character is refused";
    EXPECT_EQ(engine->count(kPwdCode), 0u);

    vc->areaDidChooseAreaName("中国\uFF65香港", "+852");
    EXPECT_EQ(vc->cellLocation()->areaDesc(), "中国\uFF65香港（+852）");
    phone()->setText("91234567");
    engine->script(kPwdCode, {{0, {}, 0.1}});
    vc->getVerifyCode();
    EXPECT_EQ(lastSent(kPwdCode).seekString(_Tag_Account), "+85291234567");
    advance(0.2);
    EXPECT_EQ(hudText(), "验证码已发送");
    EXPECT_EQ(vc->cellVerify()->button()->titleForState(pf::UIControlStateNormal), "30秒");
    advance(30);
    EXPECT_EQ(vc->cellVerify()->button()->titleForState(pf::UIControlStateNormal), "获取");

    code()->setText("12345");
    vc->rightNavItemClicked();
    EXPECT_EQ(hudText(), "验证码格式不对");
    EXPECT_EQ(engine->count(kPwdCheck), 0u);
}

TEST_F(RecoveryTest, TheNewPasswordGoesWithTheSameAccountAndReturnsToLogin) {
    phone()->setText("13800138000");
    code()->setText("123456");
    engine->script(kPwdCheck, {{0, {}, 0.1}});
    vc->rightNavItemClicked();
    EXPECT_EQ(lastSent(kPwdCheck).seekString(_Tag_Phone), "+8613800138000");
    advance(0.2);
    settle();
    auto* step2 = dynamic_cast<TDXVCLoginPasswordNew*>(nav->topViewController().get());
    ASSERT_NE(step2, nullptr);
    EXPECT_EQ(step2->accountHelp, vc->accountHelp);

    struct Case {
        const char *p, *p2, *text;
    } cases[] = {{"12345", "12345", "密码长度为6-16个字符"},
                 {"secret1", "secret2", "两次输入密码不一样"}};
    for (const auto& c : cases) {
        step2->cellPwd()->textField()->setText(c.p);
        step2->cellPwdConfirm()->textField()->setText(c.p2);
        step2->rightNavItemClicked();
        EXPECT_EQ(hudText(), c.text);
    }
    EXPECT_EQ(engine->count(kPwdSet), 0u);

    engine->script(kPwdSet, {{0, {}, 0.1}});
    step2->cellPwd()->textField()->setText("secret1");
    step2->cellPwdConfirm()->textField()->setText("secret1");
    step2->rightNavItemClicked();
    auto sent = lastSent(kPwdSet);
    EXPECT_EQ(sent.seekString(_Tag_Phone), "+8613800138000")
        << "the same account form as the other steps";
    EXPECT_EQ(sent.seekString(_Tag_VerifyProof), "123456");
    advance(0.2);
    EXPECT_EQ(hudText(), "重设密码成功");
    EXPECT_TRUE(login->noneDefault);
    advance(1.8);
    EXPECT_NE(nav->topViewController().get(), login.get());
    advance(0.3);
    settle();
    EXPECT_EQ(nav->topViewController().get(), login.get());
}

}  // namespace
