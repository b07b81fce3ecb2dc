// The about page and the friendly links: rows by build, the version row and its mark, the
// hidden entries to the friendly links and the log list, the prompt's choices, and the links'
// sections and rows.
#include "client/settings/TDXVCLeftPanelAboutTidemar.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/contacts/players/TDXPlayerRecords.h"
#include "client/core/TDXClientEnv.h"
#include "client/foundation/TDXAppSettings.h"
#include "client/foundation/TDXBuildSettings.h"
#include "client/foundation/TDXDataAccount.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/settings/TDXSettingsScreens.h"
#include "client/settings/TDXVCLeftPanelFriendLink.h"
#include "client/settings/TDXVCLeftPanelSetting.h"
#include "client/settings/log/TDXVCException.h"
#include "client/shell/AppDelegate.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXTableViewCell.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"
#include "tests/client/settings/SettingsRows.h"
#include "tests/client/shell/ShellFixture.h"

namespace {

constexpr uint64_t kAboutMe = (uint64_t{1} << 39) | 91;

class AboutTest : public ShellTest {
protected:
    std::shared_ptr<AppDelegate> app;
    std::shared_ptr<TDXDataAccount> account;
    std::shared_ptr<pf::UINavigationController> nav;
    std::string storeId;
    std::vector<std::string> opened;

    void SetUp() override {
        ShellTest::SetUp();
        app = std::make_shared<AppDelegate>();
        pf::UIApplication::sharedApplication().setDelegate(app);
        account = TDXData::init<TDXDataAccount>();
        account->account = std::make_shared<TDXLModeAccount>();
        account->account->accountCode = kAboutMe;
        account->issuer = std::make_shared<TDXDataEntityIssuer>();
        account->issuer->nameApp = "潮汐";
        app->setLoginAccount(account);
        TDXLoginAccount login;
        login.accountCode = kAboutMe;
        TDXClientEnv::setLoginAccount(login);
        TDXClientEnv::setOffline(false);
        TDXSettingsScreens::registerScreens();
        storeId = TDXBuildSettings::shared().appStoreBundleId;
        pf::UIApplication::sharedApplication().setOpenURLHandler([this](const std::string& u) {
            opened.push_back(u);
            return true;
        });
    }
    void TearDown() override {
        if (nav)
            for (auto& vc : nav->viewControllers()) cleanSelf(*vc);
        nav.reset();
        TDXBuildSettings::shared().appStoreBundleId = storeId;
        pf::UIApplication::sharedApplication().setOpenURLHandler(nullptr);
        TDXAppSettings::dispose();
        pf::UIApplication::sharedApplication().setDelegate(nullptr);
        ShellTest::TearDown();
    }
    void setInhouse(bool on) {
        TDXBuildSettings::shared().appStoreBundleId =
            on ? std::string("another.build") : TDXThemeConfig::sharedInstance().identifier();
    }
    template <class T>
    std::shared_ptr<T> open() {
        auto vc = std::make_shared<T>();
        nav = std::make_shared<pf::UINavigationController>(vc);
        driver->showRoot(nav);
        settle();
        return vc;
    }
    std::vector<std::string> titles(const TDXVCLeftPanelAboutTidemar& vc) {
        std::vector<std::string> out;
        for (const auto& r : vc.rows) out.push_back(r->title);
        return out;
    }
    TDXTableViewCellOneSmall* versionCell(TDXVCLeftPanelAboutTidemar& vc) {
        return dynamic_cast<TDXTableViewCellOneSmall*>(
            vc.tableViewRoot()->cellForRow(pf::NSIndexPath::forRow(1, 0)).get());
    }
};

TEST_F(AboutTest, AnAppStoreBuildHasThreeRowsAndAsksNothing) {
    setInhouse(false);
    auto vc = open<TDXVCLeftPanelAboutTidemar>();
    EXPECT_EQ(titles(*vc), (std::vector<std::string>{"欢迎页", "去评分", "意见反馈"}));
    EXPECT_EQ(engine->count(_Cmd_Operator_Ins_GetVersion), 0u);
    EXPECT_NE(driver->findByText("潮汐软件许可及服务协议"), nullptr);
}

TEST_F(AboutTest, TheVersionRowShowsANewerVersionInTheBadgeColour) {
    setInhouse(true);
    auto vc = open<TDXVCLeftPanelAboutTidemar>();
    ASSERT_EQ(titles(*vc), (std::vector<std::string>{"欢迎页", "版本更新", "去评分", "意见反馈"}));
    auto* cell = versionCell(*vc);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->labRightDesc()->text(), "已是最新版本");
    vc->strVersion = "2.1.3";
    vc->updateUI();
    settle();
    driver->snapshot((std::filesystem::temp_directory_path() / "settings_about.png").string());
    cell = versionCell(*vc);
    EXPECT_EQ(cell->labRightDesc()->text(), "NEW（2.1.3）");
    EXPECT_EQ(cell->labRightDesc()->textColor(), TDXThemeConfig::sharedInstance().color_Badge());
}

TEST_F(AboutTest, OpeningClearsAPendingNewVersionMarkOnly) {
    struct Case {
        uint8_t before, after;
    } cases[] = {{1, 2}, {0, 0}, {2, 2}};
    for (const auto& c : cases) {
        TDXAppSettings::sharedInstance()->versionStatus = c.before;
        auto vc = open<TDXVCLeftPanelAboutTidemar>();
        EXPECT_EQ(TDXAppSettings::sharedInstance()->versionStatus, c.after) << int(c.before);
        cleanSelf(*vc);
        nav.reset();
    }
}

TEST_F(AboutTest, FiveTapsOnTheVersionOpenTheLogsAndTheIconTheLinks) {
    auto vc = open<TDXVCLeftPanelAboutTidemar>();
    auto* line = vc->versionLabel();
    ASSERT_NE(line, nullptr);
    for (int i = 0; i < 4; ++i) driver->tap(line);
    settle();
    EXPECT_EQ(nav->topViewController(), vc);
    advance(2);
    for (int i = 0; i < 5; ++i) driver->tap(line);
    settle();
    EXPECT_NE(dynamic_cast<TDXVCException*>(nav->topViewController().get()), nullptr);
    nav->popViewController(false);
    settle();
    ASSERT_TRUE(driver->tap(vc->iconButton()));
    settle();
    EXPECT_NE(dynamic_cast<TDXVCLeftPanelFriendLink*>(nav->topViewController().get()), nullptr);
}

TEST_F(AboutTest, ThePromptIgnoresOrOpensOnlyASecureDownload) {
    setInhouse(true);
    auto vc = open<TDXVCLeftPanelAboutTidemar>();
    account->issuer->urlDownload = "http://dl.tidemar.example/client";
    vc->versionChosen(1);
    EXPECT_TRUE(opened.empty());
    account->issuer->urlDownload = "https://dl.tidemar.example/client";
    vc->versionChosen(1);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://dl.tidemar.example/client"}));
    EXPECT_FALSE(TDXAppSettings::sharedInstance()->isVersionIgnore);
    vc->versionChosen(2);
    EXPECT_TRUE(TDXAppSettings::sharedInstance()->isVersionIgnore);
}

TEST_F(AboutTest, FriendlyLinksListTheIssuerThenTheMerchants) {
    auto entries = [](std::vector<uint64_t> codes) {
        TDXBytes b;
        for (uint64_t c : codes)
            for (int i = 0; i < 16; ++i) b.push_back(i < 8 ? uint8_t(c >> (8 * i)) : 0);
        return b;
    };
    TLVBuilder answer;
    answer.data(815, entries({501})).data(50, entries({601, 0, 602}));
    engine->script(_Cmd_Get_PlayerInfo, {{0, answer.bytes(), 0.1}});
    auto vc = open<TDXVCLeftPanelFriendLink>();
    advance(0.2);
    settle();
    driver->snapshot(
        (std::filesystem::temp_directory_path() / "settings_friend_links.png").string());
    ASSERT_EQ(vc->sections.size(), 2u);
    EXPECT_EQ(vc->tableView()->numberOfRows(0), 1);
    EXPECT_EQ(vc->tableView()->numberOfRows(1), 2);
    EXPECT_NE(driver->findByText("发行方"), nullptr);
    EXPECT_NE(driver->findByText("优秀商户"), nullptr);
    vc->didSelectRow(*vc->tableView(), pf::NSIndexPath::forRow(1, 1));
    settle();
    auto* entity = dynamic_cast<TDXViewController*>(nav->topViewController().get());
    ASSERT_NE(entity, nullptr);
    ASSERT_TRUE(entity->mDicParam);
    EXPECT_EQ(std::any_cast<uint64_t>(entity->mDicParam->at("entityCode")), 602u);
    EXPECT_EQ(std::any_cast<int>(entity->mDicParam->at("type")), 0);
}

}  // namespace

namespace {

TEST_F(AboutTest, TheSettingsMenuOpensTheAboutPage) {
    open<TDXVCLeftPanelSetting>();
    auto* row = settingsRow(*driver, "关于潮汐");
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(driver->tap(row->titleIfAny().get()));
    settle();
    EXPECT_NE(dynamic_cast<TDXVCLeftPanelAboutTidemar*>(nav->topViewController().get()), nullptr);
}

}  // namespace
