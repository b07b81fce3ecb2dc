// The wallet's screens by class name.
#include "client/foundation/TDXDataAccount.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/shell/AppDelegate.h"
#include "client/shell/TDXNavigationController.h"
#include "client/shell/TDXViewController.h"
#include "client/wallet/TDXVCWallet.h"
#include "client/wallet/TDXVCWalletChargeFish.h"
#include "client/wallet/TDXVCWalletChargeResult.h"
#include "client/wallet/TDXVCWalletForgetPassWord.h"
#include "client/wallet/TDXVCWalletGesturePw.h"
#include "client/wallet/TDXVCWalletPocket.h"
#include "client/wallet/TDXVCWalletSecurity.h"
#include "client/wallet/TDXVCWalletSetPasswd.h"
#include "client/wallet/TDXVCWalletTradeRecord.h"
#include "client/wallet/TDXVCWalletTransfer.h"
#include "client/wallet/TDXWalletCardShare.h"
#include "client/wallet/TDXWalletHelper.h"
#include "client/wallet/TDXWalletScreens.h"
#include "client/widgets/TDXHUD.h"

namespace TDXWalletScreens {

namespace {

// The wallet state is refreshing for the me tab.
bool& refreshing() {
    static bool on = false;
    return on;
}

}  // namespace

bool hiddenForMe() {
    std::shared_ptr<TDXDataEntityIssuer> issuer;
    if (auto app = AppDelegate::shared(); app && app->loginAccount())
        issuer = app->loginAccount()->issuer;
    if (!issuer) issuer = TDXThemeConfig::sharedInstance().issuer();
    return issuer && issuer->hideWallet;
}

void openFromMe(TDXViewController& from) {
    if (refreshing()) {
        TDXHUD::showWithText(std::string("正在获取钱包信息,请稍候再试"));
        return;
    }
    auto info = TDXWalletHelper::shareManager()->walletInfo;
    auto home = std::make_shared<TDXVCWallet>();
    home->isOpen = info && info->isGesOpen;
    home->navTitle = "钱包";
    if (auto* nav = from.navigationController()) nav->pushViewController(home, true);
}

void refreshForMe() {
    // An issuer without the wallet asks nothing of it.
    if (hiddenForMe()) return;
    refreshing() = true;
    TDXWalletHelper::shareManager()->refrehWallet(
        [](const TDXDataErrorPtr&) { refreshing() = false; });
}

void registerScreens() {
    // The me tab's wallet row.
    TDXStandInEntries::add("TDXVCOwn", {"钱包", "ic_own_wallet", openFromMe, refreshForMe});
    TDXScreenRegistry::registerClass(TDXVCWalletSetPasswd::kClassName,
                                     [] { return std::make_shared<TDXVCWalletSetPasswd>(); });
    TDXScreenRegistry::registerClass(TDXVCWallet::kClassName,
                                     [] { return std::make_shared<TDXVCWallet>(); });
    TDXScreenRegistry::registerClass(TDXVCWalletGesturePw::kClassName,
                                     [] { return std::make_shared<TDXVCWalletGesturePw>(); });
    TDXScreenRegistry::registerClass(TDXVCWalletSecurity::kClassName,
                                     [] { return std::make_shared<TDXVCWalletSecurity>(); });
    TDXScreenRegistry::registerClass(TDXVCWalletPocket::kClassName,
                                     [] { return std::make_shared<TDXVCWalletPocket>(); });
    TDXScreenRegistry::registerClass(TDXVCWalletTradeRecord::kClassName,
                                     [] { return std::make_shared<TDXVCWalletTradeRecord>(); });
    TDXScreenRegistry::registerClass(TDXVCWalletTradeDetail::kClassName,
                                     [] { return std::make_shared<TDXVCWalletTradeDetail>(); });
    TDXScreenRegistry::registerClass(TDXVCWalletTransfer::kClassName,
                                     [] { return std::make_shared<TDXVCWalletTransfer>(); });
    TDXScreenRegistry::registerClass(TDXVCWalletChargeResult::kClassName,
                                     [] { return std::make_shared<TDXVCWalletChargeResult>(); });
    TDXScreenRegistry::registerClass(TDXVCWalletChargeFish::kClassName,
                                     [] { return std::make_shared<TDXVCWalletChargeFish>(); });
    TDXScreenRegistry::registerClass(TDXVCWalletForgetPassWord::kClassName,
                                     [] { return std::make_shared<TDXVCWalletForgetPassWord>(); });
    walletRegisterCardScreens();
}

}  // namespace TDXWalletScreens
