#include "client/account/ui/TDXVCAccountRegister.h"

#include "client/account/TDXAccountTool.h"
#include "client/shell/TDXNavigationController.h"
#include "client/shell/TDXVCMain.h"
#include "engine/bridge/TDEngineNames.h"
#include "tests/client/account/ui/AccountFixture.h"

namespace {

constexpr int32_t kRegister = 258, kNewPassword = 281;

std::shared_ptr<TDXDataAccountMode> proven() {
    auto m = std::make_shared<TDXDataAccountMode>();
    m->strAct = "+8613800138000";
    m->strCode = "123456";
    return m;
}

// A stack of login screen stand-in, then the screen under test.
template <class Screen>
class FormTest : public AccountTest {
protected:
    std::shared_ptr<Screen> vc;
    std::shared_ptr<TDXNavigationController> nav;
    std::shared_ptr<TDXViewController> first = std::make_shared<TDXViewController>();

    void SetUp() override {
        AccountTest::SetUp();
        engine->script(kIssuer, {{0, {}, 0.1}});
        engine->script(kChannel, {{0x10065, {}, 0.1}});
        vc = std::make_shared<Screen>();
        vc->accountMode = proven();
        nav = TDXNavigationController::withRoot(first);
        driver->showRoot(nav);
        nav->pushViewController(vc, false);
        settle();
    }
    void TearDown() override {
        if (auto m = app->vcMain.lock()) m->cleanSelf();
        vc.reset();
        nav.reset();
        AccountTest::TearDown();
    }
};

using RegisterTest = FormTest<TDXVCAccountRegister>;
using PasswordTest = FormTest<TDXVCAccountPassword>;

TEST_F(RegisterTest, NicknameThenPasswordRulesInOrder) {
    const std::string emoji = "\U0001F41F";  // two UTF-16 units
    struct Case {
        std::string name, password;
        const char* text;  // nullptr: accepted
    } cases[] = {
        {"", "secret1", "昵称不能为空"},
        {"a b", "x", "昵称不能包含空格"},
        {"123456789", "secret1", "昵称最多只能8个字"},
        {"一二三四五六七八九", "secret1", "昵称最多只能8个字"},
        {"1234567" + emoji, "secret1", "昵称最多只能8个字"},
        {"12345678", "", "密码不能为空"},
        {"渔夫", "sec ret1", "密码不能包含空格"},
        {"渔夫", "12345", "密码长度为6-16个字符"},
        {"渔夫", std::string(17, 'p'), "密码长度为6-16个字符"},
    };
    for (const auto& c : cases) {
        vc->textFieldName()->setText(c.name);
        vc->textFieldPwd()->setText(c.password);
        driver->tap(vc->btnFinish());
        EXPECT_EQ(hudText(), c.text) << c.name << "/" << c.password;
    }
    EXPECT_EQ(engine->count(kRegister), 0u);
}

TEST_F(RegisterTest, RegistersThenLogsInAndReachesTheRoot) {
    engine->script(kRegister, {{0, TLVBuilder().u64(48, 55).bytes(), 0.1}});
    engine->script(kLogin, {{0, TLVBuilder().u64(48, 55).u8(697, 1).bytes(), 0.1}});
    vc->textFieldName()->setText("渔夫小王");
    vc->textFieldPwd()->setText("pw\tpw12");  // a tab is not a space
    driver->tap(vc->btnFinish());
    driver->tap(vc->btnFinish());
    auto sent = lastSent(kRegister);
    EXPECT_EQ(sent.seekString(_Tag_Phone), "+8613800138000");
    EXPECT_EQ(sent.seekString(_Tag_VerifyCode), "123456");
    advance(0.15);
    EXPECT_EQ(engine->count(kRegister), 1u) << "a second press while it runs sends nothing";
    EXPECT_EQ(lastSent(kLogin).seekString(_Tag_Account), "+8613800138000");
    EXPECT_EQ(lastSent(kLogin).seekString(_Tag_Password), "pw\tpw12");
    advance(0.5);
    ASSERT_NE(app->loginAccount(), nullptr);
    EXPECT_EQ(app->loginAccount()->accountCode(), 55u);
    EXPECT_EQ(engine->count(kChannel), 1u);
}

TEST_F(RegisterTest, ARefusedRegistrationCanBeSentAgainWithTheSameCode) {
    engine->script(kRegister, {{0x10066, {}, 0.1}});
    vc->textFieldName()->setText("渔夫");
    vc->textFieldPwd()->setText("secret1");
    driver->tap(vc->btnFinish());
    advance(0.2);
    EXPECT_EQ(hudText(), "通讯失败,请检查您的网络~");
    EXPECT_TRUE(vc->btnFinish()->isEnabled());
    driver->tap(vc->btnFinish());
    advance(0.2);
    EXPECT_EQ(engine->count(kRegister), 2u);
    EXPECT_EQ(lastSent(kRegister).seekString(_Tag_VerifyCode), "123456");
}

TEST_F(RegisterTest, AFailedLoginAfterRegisteringGoesBackToTheLoginScreen) {
    engine->script(kRegister, {{0, TLVBuilder().u64(48, 55).bytes(), 0}});
    engine->script(kLogin, {{0x10066, {}, 0}});
    vc->textFieldName()->setText("渔夫");
    vc->textFieldPwd()->setText("secret1");
    driver->tap(vc->btnFinish());
    advance(1.6);
    EXPECT_EQ(hudText(), "登录失败");
    EXPECT_EQ(nav->topViewController().get(), vc.get());
    advance(0.5);
    settle();
    EXPECT_EQ(nav->topViewController().get(), first.get());
    EXPECT_EQ(app->loginAccount(), nullptr);
}

TEST_F(PasswordTest, ChecksThenSetsAndReturnsToTheLoginScreen) {
    struct Case {
        std::string password;
        const char* text;
    } cases[] = {{"", "密码不能为空"},
                 {"a b", "密码不能包含空格"},
                 {"12345", "密码长度为6-16个字符"},
                 {std::string(17, 'p'), "密码长度为6-16个字符"}};
    for (const auto& c : cases) {
        vc->textFieldPwd()->setText(c.password);
        driver->tap(vc->btnFinish());
        EXPECT_EQ(hudText(), c.text) << c.password;
    }
    EXPECT_EQ(engine->count(kNewPassword), 0u);

    engine->script(kNewPassword, {{0x10066, {}, 0.1}});
    vc->textFieldPwd()->setText(std::string(16, 'p'));
    driver->tap(vc->btnFinish());
    advance(0.2);
    EXPECT_TRUE(vc->btnFinish()->isEnabled());
    engine->script(kNewPassword, {{0, {}, 0.1}});
    driver->tap(vc->btnFinish());
    auto sent = lastSent(kNewPassword);
    EXPECT_EQ(sent.seekString(_Tag_Phone), "+8613800138000");
    EXPECT_EQ(sent.seekString(_Tag_VerifyProof), "123456");
    EXPECT_EQ(sent.seekString(_Tag_Password), std::string(16, 'p'));
    advance(0.2);
    EXPECT_FALSE(vc->btnFinish()->isEnabled());
    EXPECT_EQ(nav->topViewController().get(), vc.get());
    advance(1.0);
    settle();
    EXPECT_EQ(nav->topViewController().get(), first.get());
}

}  // namespace
