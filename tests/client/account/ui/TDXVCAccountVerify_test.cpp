#include "client/account/ui/TDXVCAccountVerify.h"

#include "client/foundation/TDXDataAccount.h"
#include "client/shell/TDXNavigationController.h"
#include "client/shell/TDXVCMain.h"
#include "engine/bridge/TDEngineNames.h"
#include "tests/client/account/ui/AccountFixture.h"

namespace {

constexpr int32_t kExceptionCode = 287;

class AccountVerifyTest : public AccountTest {
protected:
    std::shared_ptr<TDXViewController> first = std::make_shared<TDXViewController>();
    std::shared_ptr<TDXNavigationController> nav;
    std::shared_ptr<TDXVCAccountVerify> vc;

    void open(int8_t type, const std::string& refused = {}) {
        engine->script(kIssuer, {{0, {}, 0.1}});
        engine->script(kChannel, {{0x10065, {}, 0.1}});
        vc = std::make_shared<TDXVCAccountVerify>();
        vc->accountHelp = TDXData::init<TDXDataAccountHelp>();
        vc->accountHelp->accountType = type;
        vc->accountHelp->strLocation = "+86";
        vc->accountHelp->strPhoneNumber = type == 0 ? "13800138000" : "velto9";
        vc->accountHelp->strPassword = "pw";
        vc->accountHelp->accountCode = 777;
        vc->refusedAccount = refused;
        nav = TDXNavigationController::withRoot(first);
        driver->showRoot(nav);
        nav->pushViewController(vc, false);
        settle();
    }
    void TearDown() override {
        if (auto m = app->vcMain.lock()) m->cleanSelf();
        AccountTest::TearDown();
    }
};

TEST_F(AccountVerifyTest, TheAccountLineAndTheHiddenLink) {
    open(0);
    EXPECT_EQ(vc->labPhone()->text(), "+8613800138000");
    EXPECT_TRUE(vc->labLink()->isHidden());
    open(2);
    EXPECT_EQ(vc->labPhone()->text(), "velto9");
}

TEST_F(AccountVerifyTest, CodeRequestCountsAMinuteAndAFailureSaysOnlyThatItFailed) {
    open(0);
    engine->script(kExceptionCode, {{0x10066, {}, 0.1}});
    vc->btnClickedToGetVerifyCode();
    EXPECT_EQ(TDXTLV(engine->last(kExceptionCode)->tlv).seekLargeInt(_Tag_Code), 777u);
    advance(0.2);
    EXPECT_EQ(hudText(), "获取验证码失败");
    EXPECT_TRUE(vc->btnCode()->isUserInteractionEnabled());
    engine->script(kExceptionCode, {{0, {}, 0.1}});
    vc->btnClickedToGetVerifyCode();
    advance(0.2);
    EXPECT_EQ(vc->btnCode()->titleForState(pf::UIControlStateNormal), "60秒");
    EXPECT_FALSE(vc->btnCode()->isUserInteractionEnabled());
    advance(60);
    EXPECT_EQ(vc->btnCode()->titleForState(pf::UIControlStateNormal), "获取");
    EXPECT_TRUE(vc->btnCode()->isUserInteractionEnabled());
}

TEST_F(AccountVerifyTest, TheLoginIsRepeatedWithTheRefusedAccountAndTheCode) {
    open(0, "+8613800138000*");
    for (const char* bad : {"", "12345", "12a456"}) {
        vc->textField()->setText(bad);
        vc->btnClickedToConfirm();
    }
    EXPECT_EQ(engine->count(kLogin), 0u);

    engine->script(kLogin, {{84, TLVBuilder().u64(48, 777).bytes(), 0}});
    vc->textField()->setText("123456");
    vc->btnClickedToConfirm();
    EXPECT_FALSE(vc->viewHud()->isHidden());
    EXPECT_FALSE(vc->viewInput()->isUserInteractionEnabled());
    auto sent = lastSent(kLogin);
    EXPECT_EQ(sent.seekString(_Tag_Account), "+8613800138000*")
        << "exactly the account the refused login sent";
    EXPECT_EQ(sent.seekString(_Tag_Password), "pw");
    EXPECT_EQ(sent.seekString(_Tag_VerifyCode), "123456");
    advance(2);
    EXPECT_TRUE(vc->viewHud()->isHidden());
    EXPECT_TRUE(vc->btnConfirm()->isEnabled());
    EXPECT_EQ(vc->textField()->text(), "123456");

    engine->script(kLogin, {{0, TLVBuilder().u64(48, 777).u8(660, 1).u8(697, 1).bytes(), 0.1}});
    vc->btnClickedToConfirm();
    vc->pullBack();  // leaving does not stop the login from going through
    advance(0.5);
    ASSERT_NE(app->loginAccount(), nullptr);
    EXPECT_FALSE(app->loginAccount()->isVisitor);
    EXPECT_EQ(engine->count(kChannel), 1u);
}

}  // namespace
