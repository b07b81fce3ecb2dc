#include "client/wallet/TDXWalletCardShare.h"

#include <cstdio>

#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/wallet/TDXVCWalletAddBankCard.h"
#include "client/wallet/TDXVCWalletAuth.h"
#include "client/wallet/TDXVCWalletBankCard.h"
#include "client/wallet/TDXVCWalletBluetoothIntro.h"
#include "client/wallet/TDXVCWalletNoBankCard.h"
#include "client/wallet/TDXVCWalletPocketCharge.h"
#include "client/wallet/TDXVCWalletPocketChargeResult.h"
#include "client/wallet/TDXVCWalletSelectBank.h"
#include "client/wallet/TDXVCWalletWithdraw.h"
#include "client/wallet/TDXVWalletPickers.h"
#include "client/wallet/TDXWalletScreens.h"
#include "client/widgets/TDXAlertView.h"
#include "platform/ui/UIControl.h"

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

std::shared_ptr<pf::UILabel> walletAddCardRow(pf::UIView& parent, double width,
                                              const TDXWalletCardRowStyle& style,
                                              const TDXWalletCardPtr& card,
                                              std::function<void()> tapped) {
    const auto& theme = TDXThemeConfig::sharedInstance();
    auto row = std::make_shared<pf::UIButton>(pf::CGRect{0, 15, width, 50});
    customStyleWithColor(*row, theme.color_ffffff(), 0);
    row->addAction(pf::UIControlEventTouchUpInside, [tapped = std::move(tapped)](pf::UIControl&) {
        if (tapped) tapped();
    });
    parent.addSubview(row);
    auto title = std::make_shared<pf::UILabel>(pf::CGRect{15, 10, style.titleWidth, 30});
    title->setText(style.title);
    title->setFont(theme.font_15());
    title->setTextColor(style.titleColor);
    row->addSubview(title);
    auto bank = std::make_shared<pf::UILabel>(style.bankFrame);
    bank->setFont(style.bankFont);
    bank->setTextColor(theme.color_16a8ef());
    if (card) bank->setText(card->showName());
    row->addSubview(bank);
    return bank;
}

void walletChooseCard(std::function<void(const TDXWalletCardPtr&)> chosen) {
    const double w = TDXBundle::mainScreenBounds().width;
    auto picker = TDXVWalletPickerPanel::make<TDXVWalletCardPickerView>(pf::CGRect{0, 0, w, 200});
    picker->setBackgroundColor(TDXThemeConfig::sharedInstance().color_Bg_VC());
    picker->block = std::move(chosen);
    TDXAlertView::actionSheetWithView(picker, [](int64_t, bool) {});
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
