#include "client/account/ui/TDXVCAccountLogin.h"

#include "client/account/ui/TDXAccountFlow.h"
#include "client/core/TDXClientEnv.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/shell/SmudgyWindow.h"
#include "client/shell/TDXNavigationController.h"
#include "client/shell/TDXVCMain.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/ui/UIWindow.h"
#include "tests/client/account/ui/AccountFixture.h"

namespace {

// Stands in for the screens the login screen opens, so a test can see what they were given.
class StepScreen : public TDXViewController, public TDXAccountStep {};

class LoginScreenTest : public AccountTest {
protected:
    std::shared_ptr<TDXVCAccountLogin> vc;
    std::shared_ptr<TDXNavigationController> nav;

    void SetUp() override {
        AccountTest::SetUp();
        for (const char* name : {"TDXVCAccountPhone", "TDXVCAccountException"})
            TDXScreenRegistry::registerClass(name, [] { return std::make_shared<StepScreen>(); });
        engine->script(kIssuer, {{0, {}, 0.3}});
        engine->script(kChannel, {{0x10065, {}, 0.2}});
    }
    void TearDown() override {
        if (auto m = app->vcMain.lock()) m->cleanSelf();
        vc.reset();
        nav.reset();
        AccountTest::TearDown();
    }
    void open(const std::vector<std::pair<std::string, uint64_t>>& saved = {}) {
        engine->script(kList, {{0, savedList(saved), 0}});
        vc = std::make_shared<TDXVCAccountLogin>();
        nav = TDXNavigationController::withRoot(vc);
        driver->showRoot(nav);
        settle();
    }
    void type(pf::UITextField* field, const std::string& text) {
        driver->tap(field);
        field->setText("");
        driver->typeText(text, field);
    }
    void login(const std::string& account, const std::string& password) {
        type(vc->textFieldAct(), account);
        type(vc->textFieldPwd(), password);
        driver->tap(vc->btnLogin());
    }
    void refuse(int32_t status, TDXTLV answer = {}) {
        engine->script(kLogin, {{status, answer.data(), 0}});
    }
    StepScreen* pushed() const { return dynamic_cast<StepScreen*>(nav->topViewController().get()); }
};

TEST_F(LoginScreenTest, FormChecksStopBeforeAnythingIsSent) {
    struct Case {
        const char* account;
        const char* password;
        const char* text;
    } cases[] = {
        {"", "", "请先输入账号"},
        {"", "secret", "请先输入账号"},
        {"velto1", "", "请先输入密码"},
        {"velto1", "se cret", "密码不能包含空格"},
        {"velto1", "se\u3000cret", "密码不能包含空格"},
    };
    open();
    for (const auto& c : cases) {
        login(c.account, c.password);
        EXPECT_EQ(hudText(), c.text) << c.account << "/" << c.password;
        TDXHUD::dismiss();
        settle();
    }
    EXPECT_EQ(engine->count(kLogin), 0u);
}

TEST_F(LoginScreenTest, MainlandNumbersGetTheCountryCodeOthersGoAsTyped) {
    struct Case {
        const char* typed;
        const char* sent;
    } cases[] = {
        {"13800138000", "+8613800138000"},
        {"13800138000*", "+8613800138000*"},
        {"velto_1", "velto_1"},
        {"+8613800138000", "+8613800138000"},
    };
    open();
    refuse(6);
    for (const auto& c : cases) {
        login(c.typed, "pw");
        advance(2);
        EXPECT_EQ(lastSent(kLogin).seekString(_Tag_Account), c.sent) << c.typed;
        EXPECT_EQ(lastSent(kLogin).seekString(_Tag_Password), "pw");
        TDXHUD::dismiss();
        settle();
    }
}

TEST_F(LoginScreenTest, FieldsStopAtTheirLimitButAlwaysTakeAStar) {
    open();
    type(vc->textFieldPwd(), std::string(20, 'p'));
    EXPECT_EQ(vc->textFieldPwd()->text(), std::string(16, 'p'));
    driver->typeText("*");
    EXPECT_EQ(vc->textFieldPwd()->text(), std::string(16, 'p') + "*");
    type(vc->textFieldAct(), std::string(30, 'a'));
    EXPECT_EQ(vc->textFieldAct()->text(), std::string(21, 'a'));
    driver->deleteBackward();
    driver->typeText("中");
    EXPECT_EQ(vc->textFieldAct()->text(), std::string(20, 'a') + "中");
}

TEST_F(LoginScreenTest, SuccessKeepsTheSpinnerUntilTheIssuerRecordThenSwitchesRoot) {
    open();
    engine->script(kLogin, {{0, TLVBuilder().u64(48, 4242).u8(697, 1).u64(815, 9).bytes(), 0.1}});
    TDXClientEnv::setLocalAddress("10.0.0.8", 9000);
    login("velto1", "pw");
    EXPECT_FALSE(vc->view()->isUserInteractionEnabled());
    EXPECT_EQ(lastSent(kLogin).seekString(_Tag_Host), "10.0.0.8");
    advance(0.35);
    ASSERT_NE(app->loginAccount(), nullptr);
    EXPECT_EQ(app->loginAccount()->accountCode(), 4242u);
    EXPECT_EQ(engine->count(kIssuer), 1u);
    EXPECT_EQ(engine->count(kChannel), 0u) << "root waits for the issuer record";
    EXPECT_EQ(hudText(), "正在登录");
    advance(0.3);
    EXPECT_NE(app->loginAccount()->issuer, nullptr);
    EXPECT_EQ(engine->count(kChannel), 1u);
    EXPECT_FALSE(TDXHUD::isVisible());
}

TEST_F(LoginScreenTest, ARefusalIsHeldForAMomentThenShownByKind) {
    open();
    refuse(82, TLVBuilder().u32(2, 8).t);
    login("velto1", "bad");
    advance(1.4);
    EXPECT_FALSE(alertShowing());
    EXPECT_FALSE(vc->view()->isUserInteractionEnabled());
    advance(0.2);
    ASSERT_TRUE(alertShowing());
    EXPECT_NE(driver->findByText("您已连续8次输入错误密码，若再输错0次，今日账号将被锁定！"),
              nullptr);
    EXPECT_TRUE(vc->view()->isUserInteractionEnabled());
    EXPECT_EQ(vc->textFieldAct()->text(), "velto1") << "the form keeps what was typed";
}

TEST_F(LoginScreenTest, AProtectedAccountGoesOnToVerificationWithTheAttempt) {
    open();
    refuse(84, TLVBuilder().u64(48, 777).t);
    login("13800138000", "pw");
    advance(2);
    settle();
    auto* step = pushed();
    ASSERT_NE(step, nullptr);
    ASSERT_NE(step->accountMode, nullptr);
    EXPECT_EQ(step->accountMode->strAct, "+8613800138000");
    EXPECT_EQ(step->accountMode->strPwd, "pw");
    EXPECT_EQ(step->accountMode->accountCode, 777u);
}

TEST_F(LoginScreenTest, ALockedAccountOffersTheHotline) {
    TDXThemeConfig::sharedInstance().issuer()->phoneService = "4008001234";
    open();
    refuse(83);
    login("velto1", "pw");
    advance(2);
    settle();
    ASSERT_TRUE(alertShowing());
    auto* rich = driver->findByClass<TDXRichTextView>();
    ASSERT_NE(rich, nullptr);
    vc->richTextViewTouchEndRun(*rich, nullptr);
    auto& opened = pf::UIApplication::sharedApplication().openedURLs();
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back(), "tel://4008001234");
}

TEST_F(LoginScreenTest, OtherFailuresShowTheFailureHud) {
    open();
    refuse(0x10066);
    login("velto1", "pw");
    advance(2);
    EXPECT_FALSE(alertShowing());
    EXPECT_EQ(TDXHUD::sharedView()->hudType(), TDXHUD::TypeFailure);
    EXPECT_EQ(hudText(), "通讯失败,请检查您的网络~");
}

TEST_F(LoginScreenTest, LeavingTheScreenDropsALateSuccess) {
    open();
    engine->script(kLogin, {{0, TLVBuilder().u64(48, 4242).bytes(), 1}});
    login("velto1", "pw");
    vc->cleanSelf();
    advance(2);
    EXPECT_EQ(app->loginAccount(), nullptr);
    EXPECT_EQ(engine->count(kIssuer), 0u);
}

TEST_F(LoginScreenTest, RegisterAndRecoveryOpenPhoneVerificationInTheirModes) {
    open();
    driver->tap(vc->btnRegister());
    settle();
    ASSERT_NE(pushed(), nullptr);
    EXPECT_EQ(pushed()->verifyType, 0);
    nav->popViewController(false);
    settle();
    driver->tap(vc->btnFindPwd());
    settle();
    ASSERT_NE(pushed(), nullptr);
    EXPECT_EQ(pushed()->verifyType, 1);
}

TEST_F(LoginScreenTest, SavedLoginsFillTheFormAndTypingFindsTheirPicture) {
    open({{"+8613800138000", 11}, {"velto1", 12}});
    EXPECT_EQ(vc->textFieldAct()->text(), "+8613800138000");
    EXPECT_TRUE(vc->imgVAct()->isHighlighted());
    EXPECT_FALSE(vc->btnIcon()->isHidden());
    EXPECT_TRUE(vc->btnLogo()->isHidden());
    settle();
    EXPECT_FALSE(vc->imgVSwitch()->isHidden()) << "more than one login is saved";

    type(vc->textFieldAct(), "138-0013 8000");
    EXPECT_EQ(vc->textFieldAct()->text(), "13800138000");
    EXPECT_FALSE(vc->btnIcon()->isHidden());
    type(vc->textFieldAct(), "nobody");
    EXPECT_TRUE(vc->btnIcon()->isHidden());
    EXPECT_FALSE(vc->btnLogo()->isHidden());
}

TEST_F(LoginScreenTest, LoginsHandedOverByTheShellAreUsedWithoutAsking) {
    auto acc = TDXData::init<TDXDataAccount>();
    acc->account = std::make_shared<TDXLModeAccount>();
    acc->account->accountCode = 5;
    acc->strAccount = "handed";
    app->mArrAccountLists = std::make_shared<std::vector<std::shared_ptr<TDXDataAccount>>>(1, acc);
    open({{"other", 6}});
    EXPECT_EQ(vc->textFieldAct()->text(), "handed");
    EXPECT_EQ(engine->count(kList), 0u);
    EXPECT_TRUE(app->mArrAccountLists->empty());
}

TEST_F(LoginScreenTest, ATypedAccountShowsThePictureOfItsCodeOnlyForTheLatestId) {
    open();
    engine->script(kCodeOfId, {{0, TLVBuilder().u64(48, 99).bytes(), 0.1}});
    type(vc->textFieldAct(), "13800138000");
    driver->tap(vc->textFieldPwd());
    advance(0.2);
    EXPECT_EQ(lastSent(kCodeOfId).seekString(_Tag_Name), "+8613800138000");
    EXPECT_FALSE(vc->btnIcon()->isHidden());
    engine->script(kCodeOfId, {{0, TLVBuilder().u64(48, 0).bytes(), 0.1}});
    type(vc->textFieldAct(), "velto9");
    driver->tap(vc->textFieldPwd());
    advance(0.2);
    EXPECT_TRUE(vc->btnIcon()->isHidden());
    size_t asked = engine->count(kCodeOfId);
    type(vc->textFieldAct(), "abc");
    driver->tap(vc->textFieldPwd());
    EXPECT_EQ(engine->count(kCodeOfId), asked) << "too short to look up";
}

TEST_F(LoginScreenTest, ThePopupOpensUnderTheLogoAndClosesFromTheCoverOrTheLastDeletion) {
    open();
    driver->tap(vc->btnLogo());
    settle();
    EXPECT_TRUE(vc->viewCover()->isHidden()) << "nothing saved, nothing to show";

    open({{"velto1", 12}});
    driver->tap(vc->btnIcon());
    settle();
    ASSERT_FALSE(vc->viewCover()->isHidden());
    auto* list = vc->listView();
    ASSERT_NE(list, nullptr);
    auto icon = driver->frameOnScreen(vc->btnIcon());
    EXPECT_DOUBLE_EQ(driver->frameOnScreen(list).origin.y, icon.maxY() + 12);
    EXPECT_TRUE(driver->hits(vc->btnIcon())) << "the picture stays above the cover";
    driver->tapAt(pf::CGPoint(20, 600));
    settle();
    EXPECT_TRUE(vc->viewCover()->isHidden());
    EXPECT_EQ(vc->listView(), nullptr);

    engine->script(kDelete, {{0, {}, 0}});
    driver->tap(vc->btnIcon());
    settle();
    auto* cell = driver->findByClass<TDXVAccountCell>();
    ASSERT_NE(cell, nullptr);
    driver->tap(cell->btnDelete());
    advance(0.1);
    settle();
    EXPECT_EQ(lastSent(kDelete).seekString(_Tag_Account), "velto1");
    EXPECT_TRUE(vc->mArrActLists.empty());
    EXPECT_EQ(vc->textFieldAct()->text(), "");
    EXPECT_FALSE(vc->btnLogo()->isHidden());
    EXPECT_TRUE(vc->viewCover()->isHidden());
}

TEST_F(LoginScreenTest, PickingASavedLoginFillsTheFormAndClosesThePopup) {
    open({{"velto1", 12}, {"velto2", 13}});
    driver->tap(vc->btnIcon());
    settle();
    auto* second = driver->findByText("velto2");
    ASSERT_NE(second, nullptr);
    driver->tap(second);
    settle();
    EXPECT_EQ(vc->textFieldAct()->text(), "velto2");
    EXPECT_EQ(vc->textFieldPwd()->text(), "");
    EXPECT_TRUE(vc->viewCover()->isHidden());
}

// The whole road from an app with nobody logged in to the main screens.
TEST_F(LoginScreenTest, TheShellOpensTheLoginScreenAndALoginReachesTheMainScreens) {
    engine->script(271, {{0, {}, 0.1}});
    engine->script(kList, {{0, {}, 0}});
    engine->script(kLogin, {{0, TLVBuilder().u64(48, 4242).u8(697, 1).bytes(), 0.1}});
    app->didFinishLaunching(pf::UIApplication::sharedApplication());
    advance(1);
    settle();
    auto* rootNav =
        dynamic_cast<pf::UINavigationController*>(app->window()->rootViewController().get());
    ASSERT_NE(rootNav, nullptr);
    auto* login = dynamic_cast<TDXVCAccountLogin*>(rootNav->topViewController().get());
    ASSERT_NE(login, nullptr);
    type(login->textFieldAct(), "velto1");
    type(login->textFieldPwd(), "pw");
    driver->tap(login->btnLogin());
    advance(2);
    settle();
    EXPECT_NE(dynamic_cast<TDXVCMain*>(app->window()->rootViewController().get()), nullptr);
}

}  // namespace

namespace {

TEST_F(LoginScreenTest, ASavedListArrivingLateLeavesWhatWasTypedAlone) {
    engine->script(kList, {{0, savedList({{"velto1", 12}}), 1}});
    vc = std::make_shared<TDXVCAccountLogin>();
    nav = TDXNavigationController::withRoot(vc);
    driver->showRoot(nav);
    type(vc->textFieldAct(), "velto9");
    advance(1.5);
    EXPECT_EQ(vc->textFieldAct()->text(), "velto9");
    EXPECT_TRUE(vc->btnIcon()->isHidden());
    EXPECT_EQ(vc->mArrActLists.size(), 1u) << "the list is still there for the pop-up";
}

}  // namespace
