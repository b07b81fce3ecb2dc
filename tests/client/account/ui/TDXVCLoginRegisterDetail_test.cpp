#include "client/account/ui/TDXVCLoginRegisterDetail.h"

#include "client/foundation/TDXDataAccount.h"
#include "client/shell/TDXNavigationController.h"
#include "client/shell/TDXVCMain.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/ui/UIWindow.h"
#include "tests/client/account/ui/AccountFixture.h"

namespace {

constexpr int32_t kRegister = 258;

class RegisterDetailTest : public AccountTest {
protected:
    std::shared_ptr<TDXViewController> first = std::make_shared<TDXViewController>();
    std::shared_ptr<TDXNavigationController> nav;
    std::shared_ptr<TDXVCLoginRegisterDetail> vc;

    void SetUp() override {
        AccountTest::SetUp();
        engine->script(kIssuer, {{0, {}, 0.1}});
        engine->script(kChannel, {{0x10065, {}, 0.1}});
        vc = std::make_shared<TDXVCLoginRegisterDetail>();
        vc->accountHelp = TDXData::init<TDXDataAccountHelp>();
        vc->accountHelp->strLocation = "+852";
        vc->accountHelp->strPhoneNumber = "91234567";
        vc->accountHelp->strVerifyCode = "123456";
        nav = TDXNavigationController::withRoot(first);
        driver->showRoot(nav);
        nav->pushViewController(vc, false);
        settle();
    }
    void TearDown() override {
        pf::UIApplication::sharedApplication().setInputLanguage("zh-Hans");
        if (auto m = app->vcMain.lock()) m->cleanSelf();
        AccountTest::TearDown();
    }
    pf::UITextField* nick() const { return vc->cellNickName()->textField(); }
    pf::UITextField* pwd() const { return vc->cellPwd()->textField(); }
    void fill(const std::string& n, const std::string& p, const std::string& p2) {
        nick()->setText(n);
        pwd()->setText(p);
        vc->cellPwdConfirm()->textField()->setText(p2);
    }
};

TEST_F(RegisterDetailTest, TypingRules) {
    driver->typeText(" ", pwd());
    driver->typeText(std::string(17, 'p'), pwd());
    EXPECT_EQ(pwd()->text(), std::string(16, 'p'));
    driver->typeText(" ", nick());
    EXPECT_EQ(nick()->text(), "");

    pf::UIApplication::sharedApplication().setInputLanguage("en-US");
    driver->typeText("123456789", nick());
    EXPECT_EQ(nick()->text(), "12345678");
    EXPECT_EQ(hudText(), "");

    pf::UIApplication::sharedApplication().setInputLanguage("zh-Hans");
    nick()->setText("1234567");
    driver->compose("yu", "鱼");
    EXPECT_EQ(nick()->text(), "1234567鱼");
    driver->typeText("\U0001F41F");
    EXPECT_EQ(nick()->text(), "1234567鱼");
    EXPECT_EQ(hudText(), "昵称最多只能8个字符");
    nick()->setText("1234567");
    driver->typeText("\U0001F41F");
    EXPECT_EQ(nick()->text(), "1234567") << "a pair of UTF-16 units is never split";
}

TEST_F(RegisterDetailTest, SubmitChecksNicknameThenPasswords) {
    struct Case {
        const char *n, *p, *p2, *text;
    } cases[] = {{"", "secret1", "secret1", "昵称不能为空"},
                 {"渔夫", "12345", "12345", "密码长度为6-16个字符"},
                 {"渔夫", "secret1", "secret2", "两次输入密码不一样"}};
    for (const auto& c : cases) {
        fill(c.n, c.p, c.p2);
        vc->rightNavItemClicked();
        EXPECT_EQ(hudText(), c.text) << c.n;
    }
    EXPECT_EQ(engine->count(kRegister), 0u);
}

TEST_F(RegisterDetailTest, RegistersWithTheAreaCodeThenLogsIn) {
    engine->script(kRegister, {{0, TLVBuilder().u64(48, 66).bytes(), 0.1}});
    engine->script(kLogin, {{0, TLVBuilder().u64(48, 66).u8(697, 1).bytes(), 0.1}});
    fill("渔夫小王", "secret1", "secret1");
    vc->rightNavItemClicked();
    auto sent = lastSent(kRegister);
    EXPECT_EQ(sent.seekString(_Tag_Phone), "+85291234567");
    EXPECT_EQ(sent.seekString(_Tag_VerifyCode), "123456");
    advance(0.15);
    EXPECT_FALSE(vc->view()->isUserInteractionEnabled());
    EXPECT_EQ(lastSent(kLogin).seekString(_Tag_Account), "+85291234567");
    advance(0.5);
    ASSERT_NE(app->loginAccount(), nullptr);
    EXPECT_EQ(app->loginAccount()->accountCode(), 66u);
}

TEST_F(RegisterDetailTest, AFailedLoginReturnsToTheRootAfterTwoSeconds) {
    engine->script(kRegister, {{0, TLVBuilder().u64(48, 66).bytes(), 0}});
    engine->script(kLogin, {{0x10066, {}, 0}});
    fill("渔夫", "secret1", "secret1");
    vc->rightNavItemClicked();
    advance(1.6);
    EXPECT_EQ(hudText(), "登录失败");
    advance(1.8);
    EXPECT_EQ(nav->topViewController().get(), vc.get());
    advance(0.2);
    settle();
    EXPECT_EQ(nav->topViewController().get(), first.get());
    EXPECT_TRUE(vc->view()->isUserInteractionEnabled());
}

}  // namespace
