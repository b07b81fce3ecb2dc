// The player screens over the scripted engine: a logged-in account with an edition that names
// the ID "号", the screens installed by class name, and answers built from a few tags.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "client/contacts/TDXFriendTags.h"
#include "client/contacts/players/ui/TDXPlayerScreens.h"
#include "client/core/TDXClientEnv.h"
#include "client/foundation/TDXDataAccount.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/shell/AppDelegate.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIViewController.h"
#include "tests/client/shell/ShellFixture.h"

class PlayerScreensTest : public ShellTest {
protected:
    static constexpr uint64_t kMe = (uint64_t{1} << 39) | 7;
    static constexpr uint64_t kOther = (uint64_t{1} << 39) | 9;
    std::shared_ptr<AppDelegate> app;
    std::shared_ptr<TDXDataAccount> account;
    std::shared_ptr<pf::UINavigationController> nav;

    void SetUp() override {
        ShellTest::SetUp();
        TDXLoginAccount a;
        a.accountCode = kMe;
        TDXClientEnv::setLoginAccount(a);
        TDXClientEnv::setOffline(false);
        TDXClientEnv::setGlobalQueue([](std::function<void()> task) { task(); });
        app = std::make_shared<AppDelegate>();
        pf::UIApplication::sharedApplication().setDelegate(app);
        account = std::make_shared<TDXDataAccount>();
        account->playerCode = kMe;
        account->account = std::make_shared<TDXLModeAccount>();
        account->account->accountCode = kMe;
        account->issuer = std::make_shared<TDXDataEntityIssuer>();
        account->issuer->issuerNameTDID = "号";
        account->issuer->issuerNameZoneFriend = "鱼圈";
        account->issuer->nameApp = "Velto";
        app->setLoginAccount(account);
        TDXPlayerScreens::install();
    }
    void TearDown() override {
        TDXAlertView::dismiss();
        nav.reset();
        ShellTest::TearDown();
        app.reset();
    }
    template <class T>
    std::shared_ptr<T> show(std::shared_ptr<T> vc) {
        nav = std::make_shared<pf::UINavigationController>(vc);
        driver->showRoot(nav);
        settle();
        return vc;
    }
    static std::string hudText() {
        return TDXHUD::isVisible() ? TDXHUD::sharedView()->stringLabel()->text() : std::string();
    }
    // Renders the window where a person can look at it.
    void render(const std::string& name) {
        settle();
        driver->snapshot(
            (std::filesystem::temp_directory_path() / ("tdx_players_" + name + ".png")).string());
    }
    // Presses an alert button by its position.
    void pressAlert(int64_t index) {
        settle();
        if (auto* b = driver->findByTag(TDXAlertView::kButtonTagBase + index)) driver->tap(b);
        settle();
    }
    static TDXBytes stranger() { return TLVBuilder().u8(friend_tags::kFriendship, 2).bytes(); }
};
