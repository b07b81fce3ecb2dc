#include "client/account/ui/TDXVCLoginRegisterVerify.h"

#include "client/account/ui/TDXVCLoginRegisterDetail.h"
#include "client/shell/TDXNavigationController.h"
#include "engine/bridge/TDEngineNames.h"
#include "tests/client/account/ui/AccountFixture.h"

namespace {

constexpr int32_t kCode = 257, kCheck = 263;

class RegisterVerifyTest : public AccountTest {
protected:
    std::shared_ptr<TDXNavigationController> nav;
    std::shared_ptr<TDXVCLoginRegisterVerify> vc;

    void SetUp() override {
        AccountTest::SetUp();
        vc = std::make_shared<TDXVCLoginRegisterVerify>();
        nav = TDXNavigationController::withRoot(vc);
        driver->showRoot(nav);
        settle();
    }
    void TearDown() override {
        vc->cleanSelf();
        AccountTest::TearDown();
    }
    pf::UITextField* phone() const { return vc->cellPhone()->textField(); }
    pf::UITextField* code() const { return vc->cellVerify()->textField(); }
    pf::UIButton* codeButton() const { return vc->cellVerify()->button(); }
};

TEST_F(RegisterVerifyTest, TypingLimitsSayWhy) {
    driver->typeText(" ", phone());
    EXPECT_EQ(phone()->text(), "");
    driver->typeText("138001380001", phone());
    EXPECT_EQ(phone()->text(), "13800138000");
    EXPECT_EQ(hudText(), "手机号长度最多为11位");
    phone()->setText("");
    phone()->insertText("123456789012");
    EXPECT_EQ(phone()->text(), "") << "a long paste is refused whole";
    driver->typeText("1234567", code());
    EXPECT_EQ(code()->text(), "123456");
    EXPECT_EQ(hudText(), "验证码长度为6位");
}

TEST_F(RegisterVerifyTest, ACodeRequestWaitsThirtySecondsInTheButtonTitle) {
    driver->tap(codeButton());
    EXPECT_EQ(hudText(), "请输入手机号码");
    phone()->setText("12800138000");
    driver->tap(codeButton());
    EXPECT_EQ(hudText(), "请输入正确手机号码");
    EXPECT_EQ(engine->count(kCode), 0u);

    engine->script(kCode, {{0x10066, {}, 0.1}});
    phone()->setText("13800138000");
    driver->tap(codeButton());
    EXPECT_FALSE(codeButton()->isUserInteractionEnabled());
    EXPECT_EQ(lastSent(kCode).seekString(_Tag_Account), "+8613800138000");
    advance(0.2);
    EXPECT_TRUE(codeButton()->isUserInteractionEnabled());
    EXPECT_FALSE(vc->isCounting());

    engine->script(kCode, {{0, {}, 0.1}});
    driver->tap(codeButton());
    advance(0.1);
    EXPECT_EQ(codeButton()->titleForState(pf::UIControlStateNormal), "30秒");
    advance(29);
    EXPECT_EQ(codeButton()->titleForState(pf::UIControlStateNormal), "1秒");
    EXPECT_FALSE(codeButton()->isUserInteractionEnabled());
    advance(1);
    EXPECT_EQ(codeButton()->titleForState(pf::UIControlStateNormal), "获取");
    EXPECT_TRUE(codeButton()->isUserInteractionEnabled());
}

TEST_F(RegisterVerifyTest, SubmitChecksThenHandsTheSameFormOn) {
    phone()->setText("13800138000");
    code()->setText("12345");
    vc->rightNavItemClicked();
    EXPECT_EQ(hudText(), "验证码格式不对");
    code()->setText("123456");
    vc->footer()->agreeServiceTerms();
    vc->rightNavItemClicked();
    EXPECT_EQ(hudText(), "请同意服务条款");
    EXPECT_EQ(engine->count(kCheck), 0u);

    vc->footer()->agreeServiceTerms();
    engine->script(kCheck, {{0, {}, 0.1}});
    vc->rightNavItemClicked();
    EXPECT_EQ(lastSent(kCheck).seekString(_Tag_Phone), "+8613800138000");
    advance(0.2);
    settle();
    auto* next = dynamic_cast<TDXVCLoginRegisterDetail*>(nav->topViewController().get());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->accountHelp, vc->accountHelp);
}

TEST_F(RegisterVerifyTest, AnAreaWithoutNumberSwitchesToEmail) {
    vc->areaDidChooseAreaName("中国\uFF65香港", "+852");
    EXPECT_EQ(vc->cellLocation()->areaDesc(), "中国\uFF65香港（+852）");
    EXPECT_EQ(vc->accountHelp->strLocation, "+852");
    vc->areaDidChooseAreaName("国外", "");
    EXPECT_EQ(vc->accountHelp->accountType, TDXDataAccountHelp::kEmail);
    EXPECT_EQ(vc->cellPhone()->title(), "邮箱");
    EXPECT_EQ(phone()->keyboardType, pf::UIKeyboardType::EmailAddress);
    phone()->setText("fisher@tide.com");
    engine->script(kCode, {{0, {}, 0.1}});
    driver->tap(codeButton());
    EXPECT_EQ(lastSent(kCode).seekString(_Tag_Account), "fisher@tide.com");
}

}  // namespace
