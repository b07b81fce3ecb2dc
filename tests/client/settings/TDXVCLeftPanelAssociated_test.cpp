// Vice accounts: the list's sections for the main and a vice account in use, the switch, the
// form's ID filtering, limits and checks, the confirmation before the paid command, and the
// stack rebuilt after a vice account is opened.
#include "client/settings/TDXVCLeftPanelAssociated.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/core/TDXClientEnv.h"
#include "client/foundation/TDXDataAccount.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/settings/TDXSettingsScreens.h"
#include "client/settings/TDXVCLeftPanelAccountSafe.h"
#include "client/shell/AppDelegate.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"
#include "tests/client/settings/SettingsRows.h"
#include "tests/client/shell/ShellFixture.h"

namespace {

constexpr uint64_t kMain = (uint64_t{1} << 39) | 31;
constexpr uint16_t kTagCode = 48, kTagVice = 52;

class ViceTest : public ShellTest {
protected:
    std::shared_ptr<AppDelegate> app;
    std::shared_ptr<TDXDataAccount> account;
    std::shared_ptr<pf::UINavigationController> nav;

    void SetUp() override {
        ShellTest::SetUp();
        app = std::make_shared<AppDelegate>();
        pf::UIApplication::sharedApplication().setDelegate(app);
        account = TDXData::init<TDXDataAccount>();
        account->account = std::make_shared<TDXLModeAccount>();
        account->account->accountCode = kMain;
        account->playerCode = kMain;
        account->hostAccountCode = kMain;
        account->issuer = std::make_shared<TDXDataEntityIssuer>();
        account->issuer->issuerNameTDID = "潮号";
        account->issuer->nameApp = "潮汐";
        app->setLoginAccount(account);
        TDXLoginAccount login;
        login.accountCode = kMain;
        TDXClientEnv::setLoginAccount(login);
        TDXClientEnv::setOffline(false);
        TDXSettingsScreens::registerScreens();
    }
    void TearDown() override {
        TDXAlertView::dismiss();
        if (nav)
            for (auto& vc : nav->viewControllers()) cleanSelf(*vc);
        nav.reset();
        pf::UIApplication::sharedApplication().setDelegate(nullptr);
        ShellTest::TearDown();
    }
    void answerVice(std::vector<uint64_t> vice) {
        TLVBuilder b;
        b.u64(kTagCode, kMain);
        for (uint64_t v : vice) b.u64(kTagVice, v);
        engine->script(_Cmd_Acct_Account_Entry, {{0, b.bytes(), 0.05}});
    }
    template <class T>
    std::shared_ptr<T> push(std::shared_ptr<T> vc) {
        if (!nav) {
            nav = std::make_shared<pf::UINavigationController>(vc);
            driver->showRoot(nav);
        } else {
            nav->pushViewController(vc, false);
        }
        settle();
        advance(0.1);
        settle();
        return vc;
    }
    std::vector<size_t> shape(const TDXVCLeftPanelAssociated& vc) {
        std::vector<size_t> out;
        for (const auto& s : vc.sections) out.push_back(s.size());
        return out;
    }
    std::string hud() { return TDXHUD::sharedView()->stringLabel()->text(); }
};

TEST_F(ViceTest, TheListShowsTheAddRowOnlyForAMainAccountWithRoom) {
    answerVice({});
    auto vc = push(std::make_shared<TDXVCLeftPanelAssociated>());
    driver->snapshot((std::filesystem::temp_directory_path() / "settings_vice_list.png").string());
    EXPECT_EQ(shape(*vc), (std::vector<size_t>{1, 0, 1}));
    EXPECT_EQ(vc->sections[0][0]->playerCode, kMain);

    answerVice({kMain + 1, kMain + 2, kMain + 3});
    vc->setupData();
    advance(0.1);
    EXPECT_EQ(shape(*vc), (std::vector<size_t>{1, 3}));

    // A vice account in use: the main account leads the associated ones; no add row.
    account->account->accountCode = kMain + 2;
    vc->setupData();
    advance(0.1);
    ASSERT_EQ(shape(*vc), (std::vector<size_t>{1, 3}));
    EXPECT_EQ(vc->sections[1][0]->playerCode, kMain);
    EXPECT_EQ(vc->sections[1][1]->playerCode, kMain + 1);
    EXPECT_EQ(vc->sections[1][2]->playerCode, kMain + 3);
}

TEST_F(ViceTest, SwitchingKeepsTheAccountOnFailureAndReplacesItOnSuccess) {
    answerVice({kMain + 1});
    auto vc = push(std::make_shared<TDXVCLeftPanelAssociated>());
    auto target = vc->sections[1][0];
    engine->script(_Cmd_Acct_Account_Switch, {{5, {}, 0.05}});
    vc->switchTo(target);
    advance(0.1);
    EXPECT_EQ(app->loginAccount(), account);
    engine->script(_Cmd_Acct_Account_Switch, {{0, {}, 0.05}});
    vc->switchTo(target);
    advance(0.1);
    auto now = app->loginAccount();
    ASSERT_NE(now, account);
    EXPECT_EQ(now->account->accountCode, kMain + 1);
    EXPECT_EQ(now->hostAccountCode, kMain);
    EXPECT_EQ(account->account->accountCode, kMain);
}

TEST_F(ViceTest, TheIdFieldTakesLettersAndDigitsStartingWithALetter) {
    auto form = push(std::make_shared<TDXVCLeftPanelDeputyCode>());
    driver->snapshot((std::filesystem::temp_directory_path() / "settings_vice_form.png").string());
    auto* field = form->fishText();
    ASSERT_NE(field, nullptr);
    driver->tap(field);
    driver->typeText("7", field);
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(hud(), "请已字母作为潮号开头");
    driver->typeText("ab-c_d9", field);
    EXPECT_EQ(form->strFishNum, "abcd9");

    field->setText("");
    driver->typeText("abcdefghijklmnopqrstuvwxy", field);
    EXPECT_EQ(field->text(), "abcdefghijklmnopqrst");
    EXPECT_EQ(hud(), "潮号长度最多不能超过20位");
}

TEST_F(ViceTest, TheFormChecksInOrderAndAsksBeforePaying) {
    struct Case {
        const char* id;
        const char* nick;
        const char* complaint;
    } cases[] = {{"", "nick", "请输入潮号"},
                 {"abc", "", "请输入昵称"},
                 {"abc", "nick", "潮号的最小长度为4位"},
                 {"9abc", "nick", "请已字母作为潮号开头"},
                 {"abcd", "nick", ""}};
    auto form = std::make_shared<TDXVCLeftPanelDeputyCode>();
    push(form);
    for (const auto& c : cases) {
        form->strFishNum = c.id;
        form->strNickName = c.nick;
        EXPECT_EQ(form->complaint(), c.complaint) << c.id;
    }
    auto lines = TDXVCLeftPanelDeputyCode::getDescAry(0);
    EXPECT_EQ(lines[1].strDesc, "您已开通0个副账号");
    EXPECT_EQ(lines[1].rang, (std::vector<pf::NSRange>{{4, 1}}));
    EXPECT_EQ(lines[2].strDesc, "当前开通第一个,需要支付钻石鱼100g");
    EXPECT_EQ(lines[2].rang, (std::vector<pf::NSRange>{{4, 3}, {15, 4}}));

    // "取消" sends nothing.
    form->btnClicked();
    settle();
    ASSERT_NE(driver->findByText("取消"), nullptr);
    driver->tap(driver->findByText("取消"));
    settle();
    EXPECT_EQ(engine->count(_Cmd_Player_Set_Vest), 0u);
}

TEST_F(ViceTest, AnOpenedViceAccountRebuildsTheStackOnAFreshList) {
    answerVice({});
    auto safe = push(std::make_shared<TDXVCLeftPanelAccountSafe>());
    auto list = push(std::make_shared<TDXVCLeftPanelAssociated>());
    auto form = push(std::make_shared<TDXVCLeftPanelDeputyCode>());
    form->strFishNum = "harbor7";
    form->strNickName = "港口";
    engine->script(_Cmd_Player_Set_Vest, {{552, {}, 0.05}});
    form->btnClicked();
    settle();
    driver->tap(driver->findByText("确认"));
    advance(0.1);
    settle();
    EXPECT_EQ(nav->topViewController(), form);
    EXPECT_EQ(form->strFishNum, "harbor7");

    engine->script(_Cmd_Player_Set_Vest, {{0, {}, 0.05}});
    form->btnClicked();
    settle();
    driver->tap(driver->findByText("确认"));
    advance(0.1);
    settle();
    ASSERT_EQ(nav->viewControllers().size(), 3u);
    EXPECT_EQ(nav->viewControllers()[0], safe);
    EXPECT_EQ(nav->viewControllers()[1], list);
    EXPECT_NE(dynamic_cast<TDXVCLeftPanelAssociated*>(nav->topViewController().get()), nullptr);
    EXPECT_NE(nav->topViewController(), list);
}

TEST_F(ViceTest, AccountSafetyOpensTheListExceptForGuests) {
    answerVice({});
    push(std::make_shared<TDXVCLeftPanelAccountSafe>());
    auto* row = settingsRow(*driver, "关联账号");
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(driver->tap(row->titleIfAny().get()));
    settle();
    EXPECT_NE(dynamic_cast<TDXVCLeftPanelAssociated*>(nav->topViewController().get()), nullptr);

    account->isVisitor = true;
    auto guest = std::make_shared<TDXVCLeftPanelAccountSafe>();
    push(guest);
    EXPECT_EQ(guest->mDataInfo.size(), 2u);
}

}  // namespace
