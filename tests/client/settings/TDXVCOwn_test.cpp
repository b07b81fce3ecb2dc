// The me tab and the settings menu: rows by edition, the user ID line, the new-version marks,
// red dots for this tab only, the guest's registration prompt and the order of the log-out.
#include "client/settings/TDXVCOwn.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXSmallRecords.h"
#include "client/foundation/TDXAppSettings.h"
#include "client/foundation/TDXDataAccount.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/settings/TDXSettingsScreens.h"
#include "client/settings/TDXVCLeftPanelMySeal.h"
#include "client/settings/TDXVCLeftPanelSelPlace.h"
#include "client/settings/TDXVCLeftPanelSetting.h"
#include "client/settings/log/TDXVCException.h"
#include "client/shell/AppDelegate.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/shell/tabbar/TDXUITabBarItem.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXDataCell.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/ui/UIControl.h"
#include "tests/client/settings/SettingsRows.h"
#include "tests/client/shell/ShellFixture.h"

namespace {

constexpr uint64_t kMe = (uint64_t{1} << 39) | 78;

class MeTabTest : public ShellTest {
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
        account->account->accountCode = kMe;
        account->issuer = std::make_shared<TDXDataEntityIssuer>();
        account->issuer->issuerNameTDID = "潮号";
        account->issuer->nameApp = "潮汐";
        app->setLoginAccount(account);
        TDXLoginAccount login;
        login.accountCode = kMe;
        TDXClientEnv::setLoginAccount(login);
        TDXClientEnv::setOffline(false);
        TDXSettingsScreens::registerScreens();
        engine->script(_Cmd_Get_PlayerInfo, {{0, {}, 1000}});
    }
    void TearDown() override {
        if (nav) {
            for (auto& vc : nav->viewControllers()) cleanSelf(*vc);
        }
        nav.reset();
        TDXAppSettings::dispose();
        pf::UIApplication::sharedApplication().setDelegate(nullptr);
        ShellTest::TearDown();
    }
    template <class T>
    std::shared_ptr<T> open() {
        auto vc = std::make_shared<T>();
        nav = std::make_shared<pf::UINavigationController>(vc);
        driver->showRoot(nav);
        settle();
        return vc;
    }
    void snapshot(const std::string& name) {
        driver->snapshot((std::filesystem::temp_directory_path() / name).string());
    }
    pf::UIView* dotOf(const std::string& title) {
        auto* row = settingsRow(*driver, title);
        return row ? row->contentView()->viewWithTag(TDXVCOwn::kDotTag) : nullptr;
    }
};

TEST_F(MeTabTest, RowsFollowTheEditionAndTheHeaderShowsTheUserId) {
    auto vc = open<TDXVCOwn>();
    snapshot("settings_me_tab.png");
    EXPECT_EQ(vc->sections.size(), 5u);
    auto* header = dynamic_cast<TDXTableViewCellOne*>(
        vc->tableView()->cellForRow(pf::NSIndexPath::forRow(0, 0)).get());
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->secondIfAny()->originalMsgText()->showText(), "潮号：未设置");
    cleanSelf(*vc);
    nav.reset();

    account->issuer->hideBasket = account->issuer->hideGift = account->issuer->hideStock = true;
    account->tidemarID = "velto";
    vc = open<TDXVCOwn>();
    // Header, friends and groups, management centre, settings.
    ASSERT_EQ(vc->sections.size(), 4u);
    EXPECT_EQ(vc->sections[1][0]->title, "好友");
    header = dynamic_cast<TDXTableViewCellOne*>(
        vc->tableView()->cellForRow(pf::NSIndexPath::forRow(0, 0)).get());
    EXPECT_EQ(header->secondIfAny()->originalMsgText()->showText(), "潮号：velto");
}

TEST_F(MeTabTest, NewVersionDotsTheSettingsRowInItsMiddle) {
    TDXAppSettings::sharedInstance()->versionStatus = 1;
    open<TDXVCOwn>();
    auto* dot = dotOf("设置");
    ASSERT_NE(dot, nullptr);
    EXPECT_FALSE(dot->isHidden());
    EXPECT_DOUBLE_EQ(dot->frame().origin.y, (TDXTableViewCellOneSmall::getCellHeight() - 8) * 0.5);
    EXPECT_TRUE(dotOf("好友")->isHidden());
}

TEST_F(MeTabTest, RedDotsOfThisTabOnly) {
    auto vc = open<TDXVCOwn>();
    auto item = std::make_shared<TDXUITabBarItem>();
    item->setIndex(4);
    vc->setTabBarItem(item);
    auto kv = std::make_shared<TDXKeyValue>();
    kv->aKey = 8242;
    kv->lValue = 3;
    kv->tabIndex = 1;
    pf::NotificationCenter::defaultCenter().post(TDXVCOwn::kNotifyReddot, nullptr,
                                                 {{"object", kv}});
    settle();
    EXPECT_TRUE(dotOf("鱼仓")->isHidden());
    kv->tabIndex = 4;
    kv->aKey = 99;
    pf::NotificationCenter::defaultCenter().post(TDXVCOwn::kNotifyReddot, nullptr,
                                                 {{"object", kv}});
    settle();
    EXPECT_TRUE(dotOf("鱼仓")->isHidden());
    kv->aKey = 8242;
    pf::NotificationCenter::defaultCenter().post(TDXVCOwn::kNotifyReddot, nullptr,
                                                 {{"object", kv}});
    settle();
    EXPECT_FALSE(dotOf("鱼仓")->isHidden());
}

TEST_F(MeTabTest, MenuMarksOnlyTheAboutRowAndStopsGuests) {
    TDXAppSettings::sharedInstance()->versionStatus = 1;
    open<TDXVCLeftPanelSetting>();
    snapshot("settings_menu.png");
    for (const char* t : {"账号安全", "消息提醒", "隐私设置", "通用设置", "关于潮汐"}) {
        auto* row = settingsRow(*driver, t);
        ASSERT_NE(row, nullptr) << t;
        auto mark = row->labRightDescIfAny();
        const bool shown = mark && !mark->isHidden() && mark->text() == "NEW";
        EXPECT_EQ(shown, std::string(t) == "关于潮汐") << t;
    }
    account->isVisitor = true;
    ASSERT_TRUE(driver->tap(settingsRow(*driver, "账号安全")->titleIfAny().get()));
    settle();
    ASSERT_TRUE(driver->tap(driver->findByText("注册")));
    settle();
    auto* standIn = dynamic_cast<TDXVCStandIn*>(nav->topViewController().get());
    ASSERT_NE(standIn, nullptr);
    EXPECT_EQ(standIn->className(), "TDXVCLoginRegisterVerify");
}

TEST_F(MeTabTest, LogOutClearsFirstOnlyWhenAskedThenListsAndLogsOut) {
    for (bool tick : {false, true}) {
        engine->posted.clear();
        auto menu = open<TDXVCLeftPanelSetting>();
        ASSERT_TRUE(driver->tap(menu->logoutButton()));
        settle();
        if (tick) {
            ASSERT_TRUE(driver->tap(driver->findByTag(TDXAlertView::kRemainCheckTag)));
        }
        ASSERT_TRUE(driver->tap(driver->findByText("确定")));
        advance(0.5);
        std::vector<int32_t> order;
        for (const auto& p : engine->posted)
            if (p.cmd == _Cmd_Msg_Media_Clear || p.cmd == _Cmd_Msg_Clear ||
                p.cmd == _Cmd_Acct_Account_List || p.cmd == _Cmd_Acct_Logout)
                order.push_back(p.cmd);
        const std::vector<int32_t> want =
            tick ? std::vector<int32_t>{_Cmd_Msg_Media_Clear, _Cmd_Msg_Clear,
                                        _Cmd_Acct_Account_List, _Cmd_Acct_Logout}
                 : std::vector<int32_t>{_Cmd_Acct_Account_List, _Cmd_Acct_Logout};
        EXPECT_EQ(order, want) << "ticked " << tick;
        EXPECT_TRUE(app->isOffline());
        if (nav) {
            for (auto& vc : nav->viewControllers()) cleanSelf(*vc);
        }
        nav.reset();
        TDXClientEnv::setOffline(false);
        app->setIsOffline(false);
        app->setLoginAccount(account);
    }
}

}  // namespace

namespace {

TEST_F(MeTabTest, RegionPickerHandsThePrefixAndStays) {
    auto vc = open<TDXVCLeftPanelSelPlace>();
    std::vector<std::string> picked;
    vc->selPlaceBlock([&](const std::string& p) { picked.push_back(p); });
    ASSERT_TRUE(driver->tap(settingsRow(*driver, "中国·香港")->titleIfAny().get()));
    settle();
    EXPECT_EQ(picked, std::vector<std::string>{"+852"});
    EXPECT_EQ(nav->topViewController(), vc);
    // Without a block a tap does nothing more.
    vc->selPlaceBlock(nullptr);
    EXPECT_TRUE(driver->tap(settingsRow(*driver, "中国")->titleIfAny().get()));
}

TEST_F(MeTabTest, MySealsShowsTheSameRowsOnBothPages) {
    auto vc = open<TDXVCLeftPanelMySeal>();
    snapshot("settings_my_seals.png");
    ASSERT_EQ(vc->tables.size(), 2u);
    for (auto& tv : vc->tables) {
        ASSERT_EQ(tv->numberOfSections(), 3);
        EXPECT_EQ(tv->numberOfRows(0), 3);
        EXPECT_EQ(tv->numberOfRows(1), 3);
        EXPECT_EQ(tv->numberOfRows(2), 1);
    }
    EXPECT_EQ(vc->arrSegment(), (std::vector<std::string>{"我贴的章", "贴我的章"}));
}

}  // namespace

TEST_F(MeTabTest, AThreeSecondPressOnTheTitleOpensTheLogList) {
    auto vc = open<TDXVCOwn>();
    auto* title = vc->navigationItem().titleView->viewWithTag(TDXNavigationItem::kTagTitle);
    ASSERT_NE(title, nullptr);
    driver->longPress(title, 2.0);
    settle();
    EXPECT_EQ(driver->findByText("崩溃日志"), nullptr);
    driver->longPress(title, 3.5);
    settle();
    ASSERT_NE(driver->findByTextContaining("模式"), nullptr);
    ASSERT_TRUE(driver->tap(driver->findByText("崩溃日志")));
    settle();
    EXPECT_NE(dynamic_cast<TDXVCException*>(nav->topViewController().get()), nullptr);
}
