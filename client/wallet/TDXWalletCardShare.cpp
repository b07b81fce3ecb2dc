#include "client/wallet/TDXWalletCardShare.h"

#include <cstdio>

#include "client/wallet/TDXVCWalletAddBankCard.h"
#include "client/wallet/TDXVCWalletAuth.h"
#include "client/wallet/TDXVCWalletBankCard.h"
#include "client/wallet/TDXVCWalletBluetoothIntro.h"
#include "client/wallet/TDXVCWalletNoBankCard.h"
#include "client/wallet/TDXVCWalletPocketCharge.h"
#include "client/wallet/TDXVCWalletPocketChargeResult.h"
#include "client/wallet/TDXVCWalletSelectBank.h"
#include "client/wallet/TDXVCWalletWithdraw.h"
#include "client/wallet/TDXWalletScreens.h"

std::string walletYuanPlain(int64_t fen) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%0.2f", static_cast<double>(fen) / 100.0);
    return buf;
}

TDXWalletCardList walletCardsOf(const std::vector<std::shared_ptr<TDXData>>& list) {
    TDXWalletCardList cards;
    for (const auto& d : list)
        if (auto c = std::dynamic_pointer_cast<TDXDataWalletBankCardInfo>(d)) cards.push_back(c);
    return cards;
}

void walletRemoveFromStack(pf::UINavigationController* nav, const char* className) {
    auto vc = TDXWalletScreens::find(nav, {className}, false);
    if (!vc) return;
    auto stack = nav->viewControllers();
    std::erase(stack, vc);
    nav->setViewControllers(std::move(stack), false);
}

void walletRegisterCardScreens() {
    TDXVCWalletAddBankCard::registerScreens();
    TDXVCWalletAuth::registerScreens();
    TDXVCWalletBankCard::registerScreens();
    TDXVCWalletBluetoothIntro::registerScreens();
    TDXVCWalletNoBankCard::registerScreens();
    TDXVCWalletPocketCharge::registerScreens();
    TDXVCWalletPocketChargeResult::registerScreens();
    TDXVCWalletSelectBankCardType::registerScreens();
    TDXVCWalletSelectBank::registerScreens();
    TDXVCWalletWithdraw::registerScreens();
}
