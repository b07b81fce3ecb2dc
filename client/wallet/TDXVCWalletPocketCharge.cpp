#include "client/wallet/TDXVCWalletPocketCharge.h"

#include <string>

#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/wallet/TDXVCWalletSetPasswd.h"
#include "client/wallet/TDXVWalletPickers.h"
#include "client/wallet/TDXWalletCardShare.h"
#include "client/wallet/TDXWalletHelper.h"
#include "client/wallet/TDXWalletScreens.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITextField.h"

void TDXVCWalletPocketCharge::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName,
                                     [] { return std::make_shared<TDXVCWalletPocketCharge>(); });
}

void TDXVCWalletPocketCharge::viewDidLoad() {
    TDXViewController::viewDidLoad();
    // The content starts below the navigation bar.
    edgesForExtendedLayout = pf::UIRectEdgeNone;
    setui();
}

void TDXVCWalletPocketCharge::setui() {
    const auto& theme = TDXThemeConfig::sharedInstance();
    TDXNavigationItem::setNewTitle(navigationItem(), std::string("零钱充值"));
    const double w = TDXBundle::mainScreenBounds().width;
    if (cards.empty() && mArrData) cards = walletCardsOf(*mArrData);
    if (!cardInfo && !cards.empty()) cardInfo = cards.front();

    auto scroll = std::make_shared<pf::UIScrollView>(view()->bounds());
    view()->addSubview(scroll);

    std::weak_ptr<TDXVCWalletPocketCharge> weak =
        std::static_pointer_cast<TDXVCWalletPocketCharge>(sharedController());
    auto bank = walletAddCardRow(
        *scroll, w,
        {"银行卡", 75, theme.color_333333(), pf::CGRect{90, 0, w - 90 - 15, 25}, theme.font_Text()},
        cardInfo, [weak] {
            if (auto s = weak.lock(); s && !s->hadCleaned()) s->selectBank();
        });
    lblBank_ = bank;
    auto limit = std::make_shared<pf::UILabel>(pf::CGRect{90, 25, w - 90 - 15, 25});
    limit->setText("单日交易限额10000.00元");
    limit->setFont(theme.font_Text());
    limit->setTextColor(theme.color_999999());
    bank->superview()->addSubview(limit);

    auto amountRow = std::make_shared<pf::UIView>(pf::CGRect{0, 65, w, 50});
    amountRow->setBackgroundColor(theme.color_ffffff());
    scroll->addSubview(amountRow);
    auto line = std::make_shared<pf::UIView>(pf::CGRect{0, 0, w, 0.5});
    line->setBackgroundColor(theme.color_Separate());
    amountRow->addSubview(line);
    auto amountTitle = std::make_shared<pf::UILabel>(pf::CGRect{15, 10, 75, 30});
    amountTitle->setText("金额(元)");
    amountTitle->setFont(theme.font_15());
    amountTitle->setTextColor(theme.color_333333());
    amountRow->addSubview(amountTitle);
    auto field = std::make_shared<pf::UITextField>(pf::CGRect{90, 5, w - 90 - 15, 40});
    field->setPlaceholder("请输入金额");
    field->keyboardType = pf::UIKeyboardType::DecimalPad;
    amountRow->addSubview(field);
    textField_ = field;

    auto next = std::make_shared<pf::UIButton>(pf::CGRect{15, 65 + 50 + 15, w - 30, 40});
    next->setTitle(std::string("下一步"), pf::UIControlStateNormal);
    customStyleWithColor(*next, theme.color_16a8ef(), 3);
    next->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto s = weak.lock(); s && !s->hadCleaned()) s->setPassWd();
    });
    scroll->addSubview(next);
}

void TDXVCWalletPocketCharge::selectBank() {
    view()->endEditing(true);
    walletChooseCard(std::static_pointer_cast<TDXVCWalletPocketCharge>(sharedController()));
}

void TDXVCWalletPocketCharge::setPassWd() {
    auto field = textField_.lock();
    const std::string text = field ? field->text() : std::string();
    if (text.empty()) {
        TDXHUD::showWithText(std::string("请输入充值金额！"));
        return;
    }
    if (!TDXWalletHelper::isValidMoney(text)) return;
    const int64_t fen = TDXWalletHelper::moneyToFen(text);
    auto vc = std::make_shared<TDXVCWalletSetPasswd>();
    vc->money = static_cast<int32_t>(fen);
    vc->cardInfo = cardInfo;
    vc->passwdType = kPasswdTypeTopUp;
    if (auto* nav = aNavigationController(*this)) nav->pushViewController(vc, true);
}

void TDXVCWalletPocketCharge::cleanSelf() {
    if (hadCleaned()) return;
    cardInfo.reset();
    TDXViewController::cleanSelf();
}
