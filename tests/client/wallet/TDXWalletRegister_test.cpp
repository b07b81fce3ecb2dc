// The me tab's wallet row: its refresh asks the wallet state, unless the issuer has the wallet
// switched off; before the me tab itself is there, its stand-in carries the row to the wallet.
#include <gtest/gtest.h>

#include "client/core/TDXClientEnv.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/wallet/TDXVCWallet.h"
#include "client/wallet/TDXWalletHelper.h"
#include "client/wallet/TDXWalletScreens.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/ui/UIControl.h"
#include "tests/client/shell/ShellFixture.h"

namespace {

class WalletRowTest : public ShellTest {};

TEST_F(WalletRowTest, TheRefreshFollowsTheIssuersWalletSwitch) {
    TDXClientEnv::setOffline(false);
    auto issuer = TDXThemeConfig::sharedInstance().issuer();
    ASSERT_TRUE(issuer);
    const bool was = issuer->hideWallet;
    issuer->hideWallet = true;
    EXPECT_TRUE(TDXWalletScreens::hiddenForMe());
    TDXWalletScreens::refreshForMe();
    settle();
    EXPECT_EQ(engine->count(_Cmd_Weel_Payment_Entry), 0u);
    issuer->hideWallet = false;
    TDXWalletScreens::refreshForMe();
    settle();
    EXPECT_EQ(engine->count(_Cmd_Weel_Payment_Entry), 1u);
    issuer->hideWallet = was;
    advance(5);
}

TEST_F(WalletRowTest, TheMeTabsStandInOpensTheWallet) {
    TDXWalletScreens::registerScreens();
    auto helper = TDXWalletHelper::shareManager();
    helper->walletInfo = TDXData::init<TDXDataWalletInfo>();
    helper->walletInfo->isGesOpen = false;
    auto own = std::make_shared<TDXVCStandIn>("TDXVCOwn");
    auto nav = std::make_shared<pf::UINavigationController>(own);
    driver->showRoot(nav);
    settle();
    ASSERT_EQ(own->entryRows().size(), 1u);
    EXPECT_EQ(own->entryRows()[0]->currentTitle(), "钱包");
    ASSERT_TRUE(driver->tap(own->entryRows()[0].get()));
    settle();
    auto home = std::dynamic_pointer_cast<TDXVCWallet>(nav->topViewController());
    ASSERT_TRUE(home);
    EXPECT_EQ(home->navTitle, "钱包");
    for (auto& vc : nav->viewControllers()) ::cleanSelf(*vc);
    helper->walletInfo.reset();
    advance(5);
}

}  // namespace
