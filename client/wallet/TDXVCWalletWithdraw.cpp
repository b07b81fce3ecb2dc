#include "client/wallet/TDXVCWalletWithdraw.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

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
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITextField.h"

namespace {

std::string yuanFormat(const char* format, int64_t a, int64_t b) {
    char buf[256];
    std::snprintf(buf, sizeof buf, format, static_cast<double>(a) / 100.0,
                  static_cast<double>(b) / 100.0);
    return buf;
}

}  // namespace

void TDXVCWalletWithdraw::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName,
                                     [] { return std::make_shared<TDXVCWalletWithdraw>(); });
}

int64_t TDXVCWalletWithdraw::feeOfAmount(int64_t amount) {
    return amount <= 10000 ? 100 : amount / 100;
}

int64_t TDXVCWalletWithdraw::feeOfBalance(int64_t balance) {
    return balance <= 10000 ? 100 : static_cast<int64_t>(static_cast<double>(balance) * 0.01);
}

void TDXVCWalletWithdraw::viewDidLoad() {
    TDXViewController::viewDidLoad();
    // The content starts below the navigation bar.
    edgesForExtendedLayout = pf::UIRectEdgeNone;
    setui();
}

int64_t TDXVCWalletWithdraw::balance() const {
    auto info = TDXWalletHelper::shareManager()->walletInfo;
    return info ? info->balance : 0;
}

void TDXVCWalletWithdraw::showBalance() {
    if (auto l = lblMoney_.lock())
        l->setText("零钱余额" + walletYuan(static_cast<int32_t>(balance())));
}

void TDXVCWalletWithdraw::setui() {
    const auto& theme = TDXThemeConfig::sharedInstance();
    TDXNavigationItem::setNewTitle(navigationItem(), std::string("零钱提现"));
    const double w = TDXBundle::mainScreenBounds().width;
    if (cards.empty() && mArrData) cards = walletCardsOf(*mArrData);
    if (!cardInfo && !cards.empty()) cardInfo = cards.front();
    std::weak_ptr<TDXVCWalletWithdraw> weak = me();

    auto scroll = std::make_shared<pf::UIScrollView>(view()->bounds());
    view()->addSubview(scroll);

    lblBank_ = walletAddCardRow(*scroll, w,
                                {"到账银行卡", 80, theme.color_666666(),
                                 pf::CGRect{95, 12.5, w - 95 - 15, 25}, theme.font_Button()},
                                cardInfo, [weak] {
                                    if (auto s = weak.lock(); s && !s->hadCleaned())
                                        s->selectBank();
                                });

    auto panel = std::make_shared<pf::UIView>(pf::CGRect{0, 65, w, 50});
    panel->setBackgroundColor(theme.color_ffffff());
    scroll->addSubview(panel);
    auto line = std::make_shared<pf::UIView>(pf::CGRect{0, 0, w, 0.5});
    line->setBackgroundColor(theme.color_Separate());
    panel->addSubview(line);
    auto title = std::make_shared<pf::UILabel>(pf::CGRect{15, 0, 80, 25});
    title->setText("提现金额");
    auto sign = std::make_shared<pf::UILabel>(pf::CGRect{15, 25, 80, 25});
    sign->setText("      ￥");
    for (auto& l : {title, sign}) {
        l->setFont(theme.font_15());
        l->setTextColor(theme.color_666666());
        panel->addSubview(l);
    }
    auto field = std::make_shared<pf::UITextField>(pf::CGRect{95, 5, w - 95 - 75, 40});
    field->setPlaceholder("请输入金额");
    field->setFont(theme.font_15());
    field->keyboardType = pf::UIKeyboardType::DecimalPad;
    panel->addSubview(field);
    textField_ = field;
    auto all = std::make_shared<pf::UIButton>(pf::CGRect{w - 75, 25, 65, 20});
    all->setTitle(std::string("全部提现"), pf::UIControlStateNormal);
    all->setTitleColor(theme.color_16a8ef(), pf::UIControlStateNormal);
    all->setTitleFont(theme.font_Button());
    all->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto s = weak.lock(); s && !s->hadCleaned()) s->drawAll();
    });
    panel->addSubview(all);

    auto money = std::make_shared<pf::UILabel>(pf::CGRect{15, 65 + 50 + 5, w - 30, 25});
    money->setFont(theme.font_Text());
    money->setTextColor(theme.color_666666());
    scroll->addSubview(money);
    lblMoney_ = money;
    showBalance();

    auto draw = std::make_shared<pf::UIButton>(pf::CGRect{15, 65 + 50 + 5 + 25 + 5, w - 30, 40});
    draw->setTitle(std::string("提现"), pf::UIControlStateNormal);
    customStyleWithColor(*draw, theme.color_16a8ef(), 3);
    draw->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto s = weak.lock(); s && !s->hadCleaned()) s->withDraw();
    });
    scroll->addSubview(draw);
}

void TDXVCWalletWithdraw::viewWillAppear(bool animated) {
    TDXViewController::viewWillAppear(animated);
    if (!lblMoney_.lock()) return;
    TDXNavigationItem::setLoading(navigationItem(), true);
    std::weak_ptr<TDXVCWalletWithdraw> weak = me();
    TDXWalletHelper::shareManager()->refrehWallet([weak](const TDXDataErrorPtr&) {
        auto s = weak.lock();
        if (!s || s->hadCleaned()) return;
        TDXNavigationItem::setLoading(s->navigationItem(), false);
        s->showBalance();
    });
}

void TDXVCWalletWithdraw::selectBank() {
    view()->endEditing(true);
    walletChooseCard(me());
}

void TDXVCWalletWithdraw::withDraw() {
    view()->endEditing(true);
    auto field = textField_.lock();
    const std::string text = field ? field->text() : std::string();
    if (!TDXWalletHelper::isValidMoney(text)) return;
    const int64_t fen = TDXWalletHelper::moneyToFen(text);
    const int64_t amount = fen, fee = feeOfAmount(amount), have = balance();
    if (have >= amount + fee) {
        std::weak_ptr<TDXVCWalletWithdraw> weak = me();
        TDXAlertView::alertWithTitle(
            yuanFormat("提现%0.2f元会扣取手续费%0.2f元，是否继续？", amount, fee),
            std::vector<std::string>{"取消", "确定"}, [weak, amount](int64_t index, bool) {
                TDXAlertView::dismiss();
                auto s = weak.lock();
                if (index == 1 && s && !s->hadCleaned()) s->pushVC(amount);
            });
        return;
    }
    TDXAlertView::alertWithTitle(yuanFormat("零钱不够，扣除手续费%0.2f元后，最多能提现%0.2f元", fee,
                                            std::max<int64_t>(0, have - fee)),
                                 std::vector<std::string>{"确定"},
                                 [](int64_t, bool) { TDXAlertView::dismiss(); });
}

void TDXVCWalletWithdraw::drawAll() {
    view()->endEditing(true);
    const int64_t have = balance(), fee = feeOfBalance(have);
    if (have > kMaxDrawAll) {
        TDXHUD::showWithText(std::string("提现金额不能大于3万"));
        return;
    }
    // Nothing is left to withdraw once the fee is taken: say so instead of offering zero.
    if (have - fee < 1) {
        TDXAlertView::alertWithTitle(
            yuanFormat("零钱不够，扣除手续费%0.2f元后，最多能提现%0.2f元", fee, 0),
            std::vector<std::string>{"确定"}, [](int64_t, bool) { TDXAlertView::dismiss(); });
        return;
    }
    std::weak_ptr<TDXVCWalletWithdraw> weak = me();
    const int64_t amount = have - fee;
    TDXAlertView::alertWithTitle(
        yuanFormat("提现会扣手续费%0.2f元,实际提现金额%0.2f元,是否全部提现？", fee, amount),
        std::vector<std::string>{"取消", "确定"}, [weak, amount](int64_t index, bool) {
            TDXAlertView::dismiss();
            auto s = weak.lock();
            if (index == 1 && s && !s->hadCleaned()) s->pushVC(amount);
        });
}

void TDXVCWalletWithdraw::pushVC(int64_t amount) {
    auto vc = std::make_shared<TDXVCWalletSetPasswd>();
    vc->money = static_cast<int32_t>(amount);
    vc->passwdType = kPasswdTypeWithdraw;
    vc->cardInfo = cardInfo;
    if (auto* nav = aNavigationController(*this)) nav->pushViewController(vc, true);
}
