#include "client/wallet/TDXVCWalletPocket.h"

#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/wallet/TDXVCWalletSetPasswd.h"
#include "client/wallet/TDXWalletHelper.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "platform/base/notification.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIWindow.h"

using namespace pf;

std::optional<std::string> TDXVCWalletPocket::formatNo(const std::string& number) {
    for (char c : number)
        if (c < '0' || c > '9') return std::nullopt;
    std::string rest = number, out;
    while (!rest.empty()) {
        size_t cut = rest.size() > 4 ? rest.size() - 4 : 0;
        out = rest.substr(cut) + " " + out;
        rest.resize(cut);
    }
    return out;
}

void TDXVCWalletPocket::viewDidLoad() {
    TDXViewController::viewDidLoad();
    setupData();
    setup();
}

void TDXVCWalletPocket::viewWillAppear(bool animated) {
    TDXViewController::viewWillAppear(animated);
    // The helper's record, not the copy handed over: a top-up or withdrawal may have moved it.
    if (auto current = TDXWalletHelper::shareManager()->walletInfo) walletInfo = current;
    if (lblBalance) lblBalance->setText(walletYuan(walletInfo ? walletInfo->balance : 0));
}

void TDXVCWalletPocket::setupData() {
    auto helper = TDXWalletHelper::shareManager();
    auto take = [this, helper] {
        isHaveBindCard = helper->cards && !helper->cards->empty();
        cards = helper->cards.value_or(TDXWalletCardList{});
    };
    if (helper->cards) {
        take();
        return;
    }
    TDXNavigationItem::setLoading(navigationItem(), true);
    std::weak_ptr<TDXVCWalletPocket> weak =
        std::static_pointer_cast<TDXVCWalletPocket>(sharedController());
    helper->refrehBankCardList(false, [weak](const TDXDataErrorPtr&) {
        auto me = weak.lock();
        if (!me || me->hadCleaned()) return;
        auto helper = TDXWalletHelper::shareManager();
        me->isHaveBindCard = helper->cards && !helper->cards->empty();
        me->cards = helper->cards.value_or(TDXWalletCardList{});
        TDXNavigationItem::setLoading(me->navigationItem(), false);
    });
}

void TDXVCWalletPocket::setup() {
    edgesForExtendedLayout = UIRectEdgeNone;
    auto& theme = TDXThemeConfig::sharedInstance();
    TDXNavigationItem::setNewTitle(navigationItem(), std::string("零钱"));
    CGRect screen = UIScreen::mainScreen().bounds();
    double w = screen.size.width;
    auto scroll = std::make_shared<UIScrollView>(view()->bounds());
    scroll->setBackgroundColor(theme.color_ffffff());
    scroll->alwaysBounceVertical = true;
    scroll->showsVerticalScrollIndicator = false;
    view()->addSubview(scroll);
    double y = screen.size.height < 568 ? 20 : 42;
    auto pic = std::make_shared<UIImageView>(UIImage::imageNamed("ic_wallet_money"));
    pic->setFrame(CGRect((w - 115) / 2, y, 115, 115));
    scroll->addSubview(pic);
    y += 115 + 22;
    auto centred = [&](double h, const std::string& text, const UIColor& c, const UIFont& f) {
        auto l = std::make_shared<UILabel>(CGRect(0, y, w, h));
        l->setText(text);
        l->setTextColor(c);
        l->setFont(f);
        l->setTextAlignment(NSTextAlignment::Center);
        scroll->addSubview(l);
        return l;
    };
    centred(20, "我的零钱", theme.color_666666(), theme.font_17());
    y += 20 + 13;
    lblBalance = centred(25, walletYuan(walletInfo ? walletInfo->balance : 0), theme.color_16a8ef(),
                         fontWithSize_M(28));
    y += 25 + 20;
    std::weak_ptr<TDXVCWalletPocket> weak =
        std::static_pointer_cast<TDXVCWalletPocket>(sharedController());
    const char* titles[] = {"充值", "提现"};
    for (long i = 0; i < 2; ++i) {
        auto b = UIButton::buttonWithType(UIButtonType::Custom);
        b->setFrame(CGRect(25, y, w - 50, 40));
        b->setTag(i + 1);
        b->setTitle(std::string(titles[i]), UIControlStateNormal);
        b->setTitleFont(theme.font_17());
        customStyleWithColor(*b, i == 0 ? theme.color_16a8ef() : theme.color_eeeeee(), 3);
        if (i == 1) b->setTitleColor(theme.color_666666(), UIControlStateNormal);
        long tag = i + 1;
        b->addAction(UIControlEventTouchUpInside, [weak, tag](UIControl&) {
            if (auto me = weak.lock()) me->btnClick(tag);
        });
        scroll->addSubview(b);
        y += 40 + 14;
    }
    auto info = TDXWalletHelper::shareManager()->walletInfo;
    lblCard = centred(20, "潮汐支付卡号：" + formatNo(info ? info->cardNo : "").value_or(""),
                      theme.color_999999(), theme.font_12());
    y = screen.size.height - 90;
    centred(20, "本服务由潮汐支付提供技术支持", theme.color_999999(), theme.font_12());
    NotificationCenter::defaultCenter().addObserver(
        "WalletRefresh", nullptr,
        [weak](const Notification&) {
            if (auto me = weak.lock()) me->setupData();
        },
        this);
}

void TDXVCWalletPocket::btnClick(long tag) {
    auto helper = TDXWalletHelper::shareManager();
    uint8_t status =
        helper->authInfo ? helper->authInfo->status : uint8_t(TDXDataWalletRNAuthInfo::kNothing);
    auto* nav = navigationController();
    std::weak_ptr<TDXVCWalletPocket> weak =
        std::static_pointer_cast<TDXVCWalletPocket>(sharedController());
    auto alert = [weak](const std::string& text, const std::string& no, const std::string& yes,
                        std::function<void(TDXVCWalletPocket&)> go) {
        TDXAlertView::alertWithTitle(text, std::vector<std::string>{no, yes},
                                     [weak, go](int64_t index, bool) {
                                         TDXAlertView::dismiss();
                                         auto me = weak.lock();
                                         if (me && index == 1) go(*me);
                                     });
    };
    auto toAuth = [](TDXVCWalletPocket& me) {
        TDXWalletScreens::push(me.navigationController(), "TDXVCWalletAuth");
    };
    if (status == TDXDataWalletRNAuthInfo::kReview) {
        TDXHUD::showWithText(
            std::string("您已提交实名信息，我们将在2-3工作日完成审核，请耐心等待!"));
        return;
    }
    if (status == TDXDataWalletRNAuthInfo::kNothing) {
        alert("您还未实名认证，先完善实名信息", "取消", "去认证", toAuth);
        return;
    }
    if (status != TDXDataWalletRNAuthInfo::kApproved) {
        alert("您的实名认证请求没通过", "取消", "去修改", toAuth);
        return;
    }
    // Every road to a new card passes the payment password first.
    auto addCard = [](TDXVCWalletPocket& me) {
        auto pw = std::make_shared<TDXVCWalletSetPasswd>();
        pw->passwdType = TDXVCWalletSetPasswd::kAddCard;
        if (auto* nav = me.navigationController()) nav->pushViewController(pw, true);
    };
    if (tag != kCharge && tag != kWithdraw) return;
    if (!isHaveBindCard) {
        alert(tag == kCharge ? "使用充值功能需添加一张本人支持支付的储蓄卡"
                             : "使用提现功能需添加一张本人支持提现的储蓄卡",
              "否", "添加储蓄卡", addCard);
        return;
    }
    auto vc = TDXScreenRegistry::create(tag == kCharge ? "TDXVCWalletPocketCharge"
                                                       : "TDXVCWalletWithdraw");
    if (auto* base = dynamic_cast<TDXViewController*>(vc.get())) {
        auto data = std::make_shared<std::vector<std::shared_ptr<TDXData>>>();
        for (const auto& c : cards) data->push_back(c);
        base->mArrData = data;
    }
    if (nav) nav->pushViewController(vc, true);
}

void TDXVCWalletPocket::cleanSelf() {
    if (hadCleaned()) return;
    NotificationCenter::defaultCenter().removeObserversOf(this);
    TDXViewController::cleanSelf();
}
