#include "client/account/ui/TDXVCAccountException.h"

#include "client/account/TDXAccountTool.h"
#include "client/shell/TDXNavigationController.h"
#include "client/shell/TDXVCMain.h"
#include "engine/bridge/TDEngineNames.h"
#include "tests/client/account/ui/AccountFixture.h"

namespace {

constexpr int32_t kExceptionCode = 287;

class ExceptionScreenTest : public AccountTest {
protected:
    std::shared_ptr<TDXVCAccountException> vc;

    void SetUp() override {
        AccountTest::SetUp();
        engine->script(kIssuer, {{0, {}, 0.2}});
        engine->script(kChannel, {{0x10065, {}, 0.2}});
        vc = std::make_shared<TDXVCAccountException>();
        vc->accountMode = std::make_shared<TDXDataAccountMode>();
        vc->accountMode->strAct = "+8613800138000";
        vc->accountMode->strPwd = "pw";
        vc->accountMode->accountCode = 777;
        driver->showRoot(TDXNavigationController::withRoot(vc));
        settle();
    }
    void TearDown() override {
        if (auto m = app->vcMain.lock()) m->cleanSelf();
        vc->cleanSelf();
        vc.reset();
        AccountTest::TearDown();
    }
    void enter(const std::string& code) {
        driver->tap(vc->textFieldCode());
        vc->textFieldCode()->setText("");
        driver->typeText(code, vc->textFieldCode());
        driver->tap(vc->btnFinish());
    }
    std::string codeTitle() const {
        return vc->btnCode()->titleForState(pf::UIControlStateDisabled).value_or("");
    }
};

TEST_F(ExceptionScreenTest, ShowsTheAccountAndChecksTheCodeBeforeSending) {
    EXPECT_EQ(vc->labAccount()->text(), "+8613800138000");
    struct Case {
        const char* code;
        const char* text;
    } cases[] = {{"", "请先输入验证码"},
                 {"12345", "请输入合法的验证码"},
                 {"1234567", "请输入合法的验证码"},
                 {"12a456", "请输入合法的验证码"}};
    for (const auto& c : cases) {
        vc->textFieldCode()->setText(c.code);
        driver->tap(vc->btnFinish());
        EXPECT_EQ(hudText(), c.text) << c.code;
    }
    EXPECT_EQ(engine->count(kLogin), 0u);
}

TEST_F(ExceptionScreenTest, ACodeRequestCountsDownAMinuteFromTheTap) {
    engine->script(kExceptionCode, {{0, {}, 2}});
    driver->tap(vc->btnCode());
    EXPECT_FALSE(vc->btnCode()->isEnabled());
    EXPECT_EQ(TDXTLV(engine->last(kExceptionCode)->tlv).seekLargeInt(_Tag_Code), 777u);
    advance(2);
    EXPECT_TRUE(vc->isCounting());
    EXPECT_EQ(codeTitle(), "重新获取(58)") << "counted from the tap, not the answer";
    advance(57);
    EXPECT_FALSE(vc->btnCode()->isEnabled());
    EXPECT_EQ(codeTitle(), "重新获取(01)");
    advance(1);
    EXPECT_TRUE(vc->btnCode()->isEnabled());
    EXPECT_FALSE(vc->isCounting());
    EXPECT_EQ(vc->btnCode()->titleForState(pf::UIControlStateNormal), "获取");
}

TEST_F(ExceptionScreenTest, ARefusedCodeRequestLeavesTheButtonReady) {
    engine->script(kExceptionCode, {{0x10066, {}, 0.1}});
    driver->tap(vc->btnCode());
    advance(0.2);
    EXPECT_TRUE(vc->btnCode()->isEnabled());
    EXPECT_FALSE(vc->isCounting());
    EXPECT_EQ(hudText(), "通讯失败,请检查您的网络~");
}

TEST_F(ExceptionScreenTest, TheLoginIsRepeatedWithTheCodeAndReachesTheRoot) {
    engine->script(kLogin, {{0, TLVBuilder().u64(48, 777).u8(660, 1).u8(697, 1).bytes(), 0.1}});
    enter("123456");
    EXPECT_FALSE(vc->btnFinish()->isEnabled());
    auto sent = lastSent(kLogin);
    EXPECT_EQ(sent.seekString(_Tag_Account), "+8613800138000");
    EXPECT_EQ(sent.seekString(_Tag_Password), "pw");
    EXPECT_EQ(sent.seekString(_Tag_VerifyCode), "123456");
    advance(0.5);
    ASSERT_NE(app->loginAccount(), nullptr);
    EXPECT_FALSE(app->loginAccount()->isVisitor);
    EXPECT_EQ(engine->count(kChannel), 1u);
}

TEST_F(ExceptionScreenTest, ARefusedLoginKeepsTheCodeAndCanBeRetried) {
    engine->script(kLogin, {{84, TLVBuilder().u64(48, 777).bytes(), 0}});
    enter("654321");
    advance(2);
    EXPECT_TRUE(vc->btnFinish()->isEnabled());
    EXPECT_TRUE(vc->view()->isUserInteractionEnabled());
    EXPECT_EQ(vc->textFieldCode()->text(), "654321");
    EXPECT_FALSE(hudText().empty());
    EXPECT_EQ(app->loginAccount(), nullptr);
}

}  // namespace
