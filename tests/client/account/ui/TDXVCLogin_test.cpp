#include "client/account/ui/TDXVCLogin.h"

#include <cstdlib>

#include "client/account/ui/TDXVCAccountVerify.h"
#include "client/account/ui/TDXVCLoginRegisterVerify.h"
#include "client/core/TDXClientEnv.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/shell/TDXNavigationController.h"
#include "client/shell/TDXVCMain.h"
#include "engine/bridge/TDEngineNames.h"
#include "tests/client/account/ui/AccountFixture.h"

namespace {

class OldLoginTest : public AccountTest {
protected:
    std::shared_ptr<TDXVCLogin> vc;
    std::shared_ptr<TDXNavigationController> nav;

    void SetUp() override {
        AccountTest::SetUp();
        engine->script(kIssuer, {{0, {}, 0.3}});
        engine->script(kChannel, {{0x10065, {}, 0.2}});
    }
    void TearDown() override {
        if (auto m = app->vcMain.lock()) m->cleanSelf();
        if (vc) vc->cleanSelf();
        vc.reset();
        nav.reset();
        AccountTest::TearDown();
    }
    void open(const std::vector<std::pair<std::string, uint64_t>>& saved = {},
              bool present = false) {
        engine->script(kList, {{0, savedList(saved), 0}});
        vc = std::make_shared<TDXVCLogin>();
        vc->setPresent(present);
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
        if (!account.empty() || !vc->textFieldAccount()->isHidden())
            type(vc->textFieldAccount(), account);
        type(vc->textFieldPassword(), password);
        vc->login();
    }
    void dropHud() {
        TDXHUD::dismiss();
        settle();
    }
    // Pushes a screen over the login screen and comes back, so it appears a second time.
    void appearAgain() {
        nav->pushViewController(std::make_shared<pf::UIViewController>(), false);
        settle();
        nav->popViewController(false);
        settle();
    }
    bool shown(const pf::UIView* v) const { return v && driver->isVisible(v); }
};

TEST_F(OldLoginTest, WithoutSavedLoginsTheTypedFormShows) {
    open();
    EXPECT_EQ(vc->accountHelp->accountType, TDXVCLogin::kTypeMobile);
    EXPECT_TRUE(shown(vc->textFieldAccount()));
    EXPECT_TRUE(shown(vc->textFieldPassword()));
    EXPECT_TRUE(shown(vc->imgVLogo()));
    EXPECT_FALSE(shown(vc->btnIcon()));
    EXPECT_FALSE(shown(vc->btnChangeMode()));
    EXPECT_FALSE(shown(vc->btnAreaNum())) << "the arrow waits for a later type-0 layout";
    EXPECT_FALSE(shown(vc->btnVisitor()));
    EXPECT_EQ(vc->btnClose(), nullptr);
    EXPECT_EQ(vc->labAreaNum()->text(), "账号");
    EXPECT_EQ(vc->textFieldAccount()->placeholder(), "请输入Velto号或手机号");
    EXPECT_EQ(vc->textFieldPassword()->returnKeyType, pf::UIReturnKeyType::Done);
    EXPECT_EQ(engine->count(kList), 1u);
    if (const char* dir = std::getenv("TIDEMAR_SNAPSHOT_DIR")) {
        EXPECT_TRUE(driver->snapshot(std::string(dir) + "/old_login.png"));
    }
}

TEST_F(OldLoginTest, TheAccountIsCheckedAndNormalisedBeforeAnythingIsSent) {
    struct Case {
        const char* typed;
        const char* password;
        const char* hud;   // the refusal, or nullptr when sent
        const char* sent;  // what the login carries
    } cases[] = {
        {"", "pw", "请输入账号", nullptr},
        {"abc", "pw", "Velto号长度在4-20之间", nullptr},
        {"a2345678901234567890b", "pw", "Velto号长度在4-20之间", nullptr},
        {"12345", "pw", "不是有效的Velto号", nullptr},
        // Lengths count UTF-16 units: each of these faces is two.
        {"abcdefghijk😀😀😀😀😀", "pw", "Velto号长度在4-20之间", nullptr},
        {"abcdefghij😀😀😀😀😀", "pw", "不是有效的Velto号", nullptr},
        {"me@mail.com", "pw", "不是有效的Velto号", nullptr},
        {"velto_1", "", "请输入密码", nullptr},
        {"velto_1-x", "pw", nullptr, "velto_1-x"},
        {"13800138000", "pw", nullptr, "+8613800138000"},
        {"13800138000*", "pw", nullptr, "+8613800138000*"},
        {"13800138000＊", "pw", nullptr, "+8613800138000*"},
        {"+8613800138000", "pw", nullptr, "8613800138000"},
    };
    open();
    engine->script(kLogin, {{0x10066, {}, 0}});
    for (const auto& c : cases) {
        size_t before = engine->count(kLogin);
        login(c.typed, c.password);
        if (c.hud) {
            EXPECT_EQ(hudText(), c.hud) << c.typed;
            EXPECT_EQ(engine->count(kLogin), before) << c.typed;
        } else {
            ASSERT_EQ(engine->count(kLogin), before + 1)
                << c.typed << " hud: " << hudText() << " field: " << vc->textFieldAccount()->text();
            EXPECT_EQ(lastSent(kLogin).seekString(_Tag_Account), c.sent);
            EXPECT_EQ(lastSent(kLogin).seekString(_Tag_Password), c.password);
            advance(2);
        }
        dropHud();
    }
}

TEST_F(OldLoginTest, FieldLimitsAndTheKeypad) {
    open();
    type(vc->textFieldPassword(), std::string(17, 'p'));
    EXPECT_EQ(vc->textFieldPassword()->text(), std::string(16, 'p'));
    EXPECT_EQ(hudText(), "密码长度最多16位");
    driver->typeText("*");
    EXPECT_EQ(vc->textFieldPassword()->text(), std::string(16, 'p') + "*")
        << "a star is always taken";
    dropHud();

    auto* account = vc->textFieldAccount();
    account->setText("");
    for (int d : {1, 3, 8, 0, 0, 1, 3, 8, 0, 0, 0}) vc->numberKeyboardInput(d);
    EXPECT_EQ(account->text(), "13800138000");
    vc->numberKeyboardInput(5);
    EXPECT_EQ(account->text(), "13800138000");
    EXPECT_EQ(hudText(), "手机号长度最多11位");
    vc->numberKeyboardBackspace();
    vc->numberKeyboardInputSpecial("*");
    EXPECT_EQ(account->text(), "1380013800*");
    account->setSelectedRange({0, 4});
    vc->numberKeyboardBackspace();
    EXPECT_EQ(account->text(), "013800*");
    account->setText("");
    vc->numberKeyboardBackspace();
    EXPECT_EQ(account->text(), "");
}

TEST_F(OldLoginTest, APastedNumberLosesItsDashesButNotItsSpaces) {
    open();
    type(vc->textFieldAccount(), "138-0013-8000");
    EXPECT_EQ(vc->textFieldAccount()->text(), "13800138000");
    type(vc->textFieldAccount(), "138 0013 8000");
    EXPECT_EQ(vc->textFieldAccount()->text(), "138 0013 8000");
    type(vc->textFieldAccount(), "velto-1");
    EXPECT_EQ(vc->textFieldAccount()->text(), "velto-1") << "a name keeps its dash";
    vc->layoutViewsForType(TDXVCLogin::kTypeVelto);
    type(vc->textFieldAccount(), "a-b");
    EXPECT_EQ(vc->textFieldAccount()->text(), "a-b") << "only the mobile form strips";
}

TEST_F(OldLoginTest, SuccessWaitsForTheEditionRecordThenSwitchesRoot) {
    open();
    engine->script(kLogin, {{0, TLVBuilder().u64(48, 4242).u8(697, 1).u64(815, 9).bytes(), 0.1}});
    TDXClientEnv::setLocalAddress("10.0.0.8", 9000);
    login("velto1", "pw");
    EXPECT_FALSE(vc->view()->isUserInteractionEnabled());
    EXPECT_EQ(lastSent(kLogin).seekString(_Tag_Host), "10.0.0.8");
    advance(0.2);
    ASSERT_NE(app->loginAccount(), nullptr);
    EXPECT_EQ(engine->count(kIssuer), 1u);
    EXPECT_EQ(lastSent(kIssuer).seekLargeInt(_Tag_Issuer),
              TDXThemeConfig::sharedInstance().issuerApp());
    EXPECT_EQ(engine->count(kChannel), 0u) << "the root waits for the edition record";
    advance(0.4);
    EXPECT_NE(app->loginAccount()->issuer, nullptr);
    EXPECT_EQ(engine->count(kChannel), 1u);
    EXPECT_TRUE(vc->view()->isUserInteractionEnabled());
}

TEST_F(OldLoginTest, ASuccessAfterTheScreenWentStillLogsIn) {
    open();
    engine->script(kLogin, {{0, TLVBuilder().u64(48, 4242).u8(697, 1).u64(815, 9).bytes(), 0.5}});
    login("velto1", "pw");
    vc->cleanSelf();
    advance(1.5);
    ASSERT_NE(app->loginAccount(), nullptr);
    EXPECT_EQ(engine->count(kIssuer), 1u);
    EXPECT_EQ(engine->count(kChannel), 1u);
}

TEST_F(OldLoginTest, RefusalsReenableTheScreenAndAnswerByKind) {
    open();
    engine->script(kLogin, {{82, TLVBuilder().u32(2, 8).t.data(), 0}});
    login("velto1", "bad");
    advance(2);
    settle();
    EXPECT_TRUE(vc->view()->isUserInteractionEnabled());
    ASSERT_TRUE(alertShowing());
    EXPECT_NE(driver->findByText("您已连续8次输入错误密码，若再输错0次，今日账号将被锁定！"),
              nullptr);
    TDXAlertView::dismiss();
    settle();

    engine->script(kLogin, {{83, {}, 0}});
    login("velto1", "pw");
    advance(2);
    settle();
    ASSERT_TRUE(alertShowing());
    ASSERT_NE(driver->findByClass<TDXRichTextView>(), nullptr)
        << "the locked alert with the hotline";
    TDXAlertView::dismiss();
    settle();

    engine->script(kLogin, {{0x10066, {}, 0}});
    login("velto1", "pw");
    advance(2);
    EXPECT_FALSE(alertShowing());
    EXPECT_EQ(hudText(), "登录出错：通讯失败,请检查您的网络~");
}

TEST_F(OldLoginTest, AProtectedAccountIsVerifiedWithTheAccountThatWasRefused) {
    open();
    engine->script(kLogin, {{84, TLVBuilder().u64(48, 777).t.data(), 0}});
    login("13800138000*", "pw");
    advance(2);
    settle();
    auto* verify = dynamic_cast<TDXVCAccountVerify*>(nav->topViewController().get());
    ASSERT_NE(verify, nullptr);
    EXPECT_EQ(verify->accountHelp, vc->accountHelp) << "the same form goes on";
    EXPECT_EQ(verify->accountHelp->accountCode, 777u);
    EXPECT_EQ(verify->accountHelp->strPassword, "pw");
    EXPECT_EQ(verify->refusedAccount, "+8613800138000*");
}

TEST_F(OldLoginTest, LayoutTypesSetTheAccountFieldsStyle) {
    TDXThemeConfig::sharedInstance().issuer()->issuerNameTDID = "Velto号";
    open();
    vc->layoutViewsForType(TDXVCLogin::kTypeVelto);
    EXPECT_EQ(vc->textFieldAccount()->placeholder(), "Velto号");
    EXPECT_EQ(vc->textFieldAccount()->keyboardType, pf::UIKeyboardType::ASCIICapable);
    EXPECT_EQ(vc->btnAreaNum(), nullptr);
    vc->layoutViewsForType(TDXVCLogin::kTypeEmail);
    EXPECT_EQ(vc->textFieldAccount()->placeholder(), "邮箱账号");
    EXPECT_EQ(vc->textFieldAccount()->keyboardType, pf::UIKeyboardType::EmailAddress);
    vc->layoutViewsForType(TDXVCLogin::kTypeMobile);
    ASSERT_NE(vc->btnAreaNum(), nullptr);
    vc->layoutViewsForType(TDXVCLogin::kTypeMobile);
    EXPECT_TRUE(shown(vc->btnAreaNum())) << "a second type-0 layout shows the arrow";
    for (int8_t t : {0, 1, 2, 3}) {
        vc->layoutViewsForType(t);
        EXPECT_TRUE(vc->btnVisitor()->isHidden()) << int(t);
    }
}

TEST_F(OldLoginTest, TheLinksOpenRecoveryAndRegistration) {
    open();
    driver->tap(vc->btnPassword());
    settle();
    EXPECT_NE(dynamic_cast<TDXVCLoginPasswordVerify*>(nav->topViewController().get()), nullptr);
    nav->popViewController(false);
    settle();
    driver->tap(vc->btnRegister());
    settle();
    EXPECT_NE(dynamic_cast<TDXVCLoginRegisterVerify*>(nav->topViewController().get()), nullptr);
}

TEST_F(OldLoginTest, TheAreaPickerSetsTheAreaCode) {
    open();
    driver->tap(vc->labAreaNum());
    settle();
    auto* area = dynamic_cast<TDXVCAccountHelpArea*>(nav->topViewController().get());
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->isForLogin);
    vc->areaDidChooseAreaName("", "+852");
    EXPECT_EQ(vc->labAreaNum()->text(), "账号");
    vc->areaDidChooseAreaName("香港", "+852");
    EXPECT_EQ(vc->labAreaNum()->text(), "+852");
    EXPECT_EQ(vc->accountHelp->strLocation, "+852");
}

TEST_F(OldLoginTest, TheGuestLoginNamesTheEditionsAppOnABoundDevice) {
    TDXThemeConfig::sharedInstance().issuer()->nameApp = "潮汐";
    engine->script(266, {{1025, {}, 0.1}});
    open();
    vc->loginForTourism();
    advance(0.3);
    settle();
    EXPECT_NE(driver->findByText("此设备已注册并绑定过潮汐账号，请使用正式账号登录"), nullptr);
    EXPECT_EQ(app->loginAccount(), nullptr);
}

TEST_F(OldLoginTest, PresentedFromTheSideMenuItClosesAndLoadsNoSavedLogin) {
    open({{"velto1", 12}}, true);
    EXPECT_EQ(engine->count(kList), 0u);
    EXPECT_EQ(vc->accountHelp->accountType, TDXVCLogin::kTypeMobile);
    ASSERT_NE(vc->btnClose(), nullptr);
    EXPECT_TRUE(shown(vc->btnClose()));
    if (const char* dir = std::getenv("TIDEMAR_SNAPSHOT_DIR")) {
        EXPECT_TRUE(driver->snapshot(std::string(dir) + "/old_login_presented.png"));
    }
}

TEST_F(OldLoginTest, TheShellReachesTheScreenByNameAndMarksItPresented) {
    auto screen = TDXScreenRegistry::create("TDXVCLogin");
    auto* login = dynamic_cast<TDXVCLogin*>(screen.get());
    ASSERT_NE(login, nullptr);
    login->mDicParam = std::make_shared<std::map<std::string, std::any>>();
    (*login->mDicParam)["present"] = true;
    login->view();
    EXPECT_TRUE(login->isPresent());
    EXPECT_NE(login->btnClose(), nullptr);
    login->cleanSelf();
}

// ---- saved logins ----

TEST_F(OldLoginTest, SavedLoginsShowTheFirstAndLoginSendsItsName) {
    open({{"+8613800138000", 11}, {"velto1", 12}});
    EXPECT_EQ(vc->accountHelp->accountType, TDXVCLogin::kTypeSaved);
    EXPECT_EQ(vc->labAccount()->text(), "+8613800138000");
    EXPECT_EQ(vc->btnChangeMode()->currentTitle(), "切换账号");
    EXPECT_TRUE(shown(vc->btnChangeMode()));
    EXPECT_TRUE(shown(vc->btnIcon()));
    EXPECT_FALSE(shown(vc->textFieldAccount()));
    EXPECT_FALSE(shown(vc->imgVLogo()));
    if (const char* dir = std::getenv("TIDEMAR_SNAPSHOT_DIR")) {
        EXPECT_TRUE(driver->snapshot(std::string(dir) + "/old_login_saved.png"));
    }
    engine->script(kLogin, {{0x10066, {}, 0}});
    login("", "pw");
    EXPECT_EQ(lastSent(kLogin).seekString(_Tag_Account), "+8613800138000");
}

TEST_F(OldLoginTest, TheModeButtonAndTheLogoSwitchBetweenTypedAndSaved) {
    open({{"velto1", 12}, {"velto2", 13}});
    driver->tap(vc->btnChangeMode());
    EXPECT_TRUE(shown(vc->textFieldAccount()));
    EXPECT_TRUE(shown(vc->imgVLogo()));
    EXPECT_FALSE(shown(vc->btnIcon()));
    EXPECT_EQ(vc->btnChangeMode()->currentTitle(), "切换账号");
    engine->script(kLogin, {{0x10066, {}, 0}});
    login("velto9", "pw");
    EXPECT_EQ(lastSent(kLogin).seekString(_Tag_Account), "velto9")
        << "the typed account, not the saved one";
    advance(2);
    dropHud();
    driver->tap(vc->imgVLogo());
    EXPECT_EQ(vc->accountHelp->accountType, TDXVCLogin::kTypeSaved);
    EXPECT_TRUE(shown(vc->btnIcon()));
    EXPECT_EQ(vc->labAccount()->text(), "velto1");
}

TEST_F(OldLoginTest, ChoosingFromTheListFliesTheAvatarInAndAppearingAgainResets) {
    open({{"velto1", 12}, {"velto2", 13}});
    driver->tap(vc->btnIcon());
    settle();
    ASSERT_NE(vc->viewAccountList(), nullptr);
    vc->textFieldPassword()->setText("typed");
    auto second = vc->viewAccountList()->mArrAccountList()[1];
    vc->accountListDidSelectAccount(second, pf::CGRect(40, 300, 40, 40));
    EXPECT_EQ(vc->textFieldPassword()->text(), "");
    EXPECT_TRUE(vc->imgVSwitch()->isHidden());
    advance(TDXVCLogin::kFlight + 0.01);
    EXPECT_TRUE(vc->btnIcon()->isHidden()) << "the flying avatar stands in while it springs";
    advance(TDXVCLogin::kSpringDelay + TDXVCLogin::kSpring + 0.01);
    EXPECT_FALSE(vc->btnIcon()->isHidden());
    EXPECT_FALSE(vc->imgVSwitch()->isHidden());
    EXPECT_EQ(vc->labAccount()->text(), "velto2");
    EXPECT_EQ(vc->dataAccount, second);
    settle();
    EXPECT_EQ(vc->mArrAccountLists.front()->strAccount, "velto1") << "a choice does not reorder";

    appearAgain();
    EXPECT_EQ(vc->labAccount()->text(), "velto1");
}

TEST_F(OldLoginTest, DeletingSavedLoginsUpdatesBothListsAndEndsInTheTypedForm) {
    auto acc = [](const std::string& name, uint64_t code) {
        auto a = TDXData::init<TDXDataAccount>();
        a->account = std::make_shared<TDXLModeAccount>();
        a->account->accountCode = code;
        a->strAccount = name;
        return a;
    };
    app->mArrAccountLists = std::make_shared<std::vector<std::shared_ptr<TDXDataAccount>>>(
        std::vector{acc("velto1", 12), acc("velto2", 13), acc("velto3", 14)});
    open();
    EXPECT_EQ(engine->count(kList), 0u) << "the shell's logins are used without asking";
    ASSERT_EQ(vc->labAccount()->text(), "velto1");

    vc->accountListDidDeleteAccount(acc("velto2", 13));
    EXPECT_EQ(vc->labAccount()->text(), "velto1") << "another account went";
    EXPECT_EQ(app->mArrAccountLists->size(), 2u);
    vc->accountListDidDeleteAccount(acc("velto1", 12));
    EXPECT_EQ(vc->labAccount()->text(), "velto3") << "the shown one went: the next shows";
    vc->accountListDidDeleteAccount(acc("velto3", 14));
    EXPECT_TRUE(app->mArrAccountLists->empty());
    EXPECT_EQ(vc->accountHelp->accountType, TDXVCLogin::kTypeMobile);
    EXPECT_TRUE(shown(vc->textFieldAccount()));
}

TEST_F(OldLoginTest, BackFromPasswordRecoveryNoSavedLoginShows) {
    open({{"velto1", 12}});
    ASSERT_EQ(vc->accountHelp->accountType, TDXVCLogin::kTypeSaved);
    // What the new-password screen does before it goes back to the root of the stack.
    auto* root = dynamic_cast<TDXOlderLoginRoot*>(nav->viewControllers().front().get());
    ASSERT_NE(root, nullptr);
    root->noneDefault = true;
    appearAgain();
    EXPECT_EQ(vc->accountHelp->accountType, TDXVCLogin::kTypeMobile);
    EXPECT_TRUE(shown(vc->textFieldAccount()));
    EXPECT_FALSE(shown(vc->btnIcon()));
}

}  // namespace
