// The me tab's wallet row: its refresh asks the wallet state, unless the issuer has the wallet
// switched off.
#include <gtest/gtest.h>

#include "client/core/TDXClientEnv.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/wallet/TDXWalletScreens.h"
#include "engine/bridge/TDEngineNames.h"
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

}  // namespace
