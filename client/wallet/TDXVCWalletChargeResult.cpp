#include "client/wallet/TDXVCWalletChargeResult.h"

#include <cstdio>

#include "client/core/TDXRichTextView.h"
#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/wallet/TDXWalletScreens.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIWindow.h"

using namespace pf;

namespace {

constexpr TDXColor kBlack = 0xFF000000u;  // the theme's "333333"

std::shared_ptr<TDXRichTextView> centred(const TDXText& text, const CGRect& frame) {
    auto v = TDXRichTextView::initWithTDXDataText(text, nullptr, frame);
    v->textAlignment = 1;
    return v;
}

TDXText textOf(const std::string& s, double size) {
    auto t = TDXDataText::initWithText(s, kBlack);
    t->font = TDXFontSpec{"", size, false};
    return t;
}

}  // namespace

void TDXVCWalletChargeResult::viewDidLoad() {
    TDXViewController::viewDidLoad();
    setui();
}

void TDXVCWalletChargeResult::setui() {
    edgesForExtendedLayout = UIRectEdgeNone;
    auto& theme = TDXThemeConfig::sharedInstance();
    TDXNavigationItem::setNewTitle(navigationItem(), std::string("充值详情"));
    double w = UIScreen::mainScreen().bounds().size.width;
    auto scroll = std::make_shared<UIScrollView>(view()->bounds());
    scroll->alwaysBounceVertical = true;
    view()->addSubview(scroll);

    auto pic = std::make_shared<UIImageView>(UIImage::imageNamed("ic_wallet_success"));
    pic->setFrame(CGRect((w - 60) / 2, 25, 60, 60));
    scroll->addSubview(pic);

    txtTitle = centred(textOf("支付成功", theme.fontSize(21)), CGRect(15, 100, w - 30, 30));
    scroll->addSubview(txtTitle);
    auto desc = TDXDataText::initWithText(dataText ? dataText->showText() : "", kBlack);
    desc->font = TDXFontSpec{"", theme.fontSize(14), false};
    txtDesc = centred(desc, CGRect(15, txtTitle->rFrame().maxY() + 10, w - 30, 15));
    scroll->addSubview(txtDesc);
    char amount[48];
    std::snprintf(amount, sizeof amount, "￥%0.2f", money / 100.0);
    txtMoney = centred(textOf(amount, theme.fontSize(17)),
                       CGRect(15, txtDesc->rFrame().maxY() + 10, w - 30, 20));
    scroll->addSubview(txtMoney);

    btnDone = UIButton::buttonWithType(UIButtonType::Custom);
    btnDone->setFrame(CGRect(15, txtMoney->rFrame().maxY() + 15, w - 30, 40));
    btnDone->setTitle(std::string("完成"), UIControlStateNormal);
    btnDone->setTitleFont(theme.font_Button());
    customStyleWithColor(*btnDone, theme.color_16a8ef(), 3);
    std::weak_ptr<TDXVCWalletChargeResult> weak =
        std::static_pointer_cast<TDXVCWalletChargeResult>(sharedController());
    btnDone->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto me = weak.lock()) me->doneClick();
    });
    scroll->addSubview(btnDone);

    // The back button leads past the password screen to the screen that asked for it.
    if (auto* nav = navigationController()) {
        auto stack = nav->viewControllers();
        for (auto it = stack.begin(); it != stack.end(); ++it) {
            if (TDXWalletScreens::className(**it) == "TDXVCWalletSetPasswd") {
                stack.erase(it);
                break;
            }
        }
        nav->setViewControllers(stack, false);
    }
}

void TDXVCWalletChargeResult::doneClick() {
    auto* nav = navigationController();
    if (auto to = TDXWalletScreens::find(nav, {"TDXVCWallet", "TDXVCWalletChargeFish"}, false))
        nav->popToViewController(to.get(), true);
}

void TDXVCWalletChargeResult::cleanSelf() {
    if (hadCleaned()) return;
    dataText.reset();
    TDXViewController::cleanSelf();
}
