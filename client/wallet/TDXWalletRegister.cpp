// The wallet's screens by class name.
#include "client/shell/TDXViewController.h"
#include "client/wallet/TDXVCWalletChargeResult.h"
#include "client/wallet/TDXVCWalletSetPasswd.h"
#include "client/wallet/TDXWalletCardShare.h"
#include "client/wallet/TDXWalletScreens.h"

namespace TDXWalletScreens {

void registerScreens() {
    TDXScreenRegistry::registerClass(TDXVCWalletSetPasswd::kClassName,
                                     [] { return std::make_shared<TDXVCWalletSetPasswd>(); });
    TDXScreenRegistry::registerClass(TDXVCWalletChargeResult::kClassName,
                                     [] { return std::make_shared<TDXVCWalletChargeResult>(); });
    walletRegisterCardScreens();
}

}  // namespace TDXWalletScreens
