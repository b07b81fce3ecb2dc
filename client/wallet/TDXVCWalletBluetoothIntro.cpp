#include "client/wallet/TDXVCWalletBluetoothIntro.h"

#include <string>

#include "client/core/TDXDataText.h"
#include "client/core/TDXRichTextView.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/shell/TDXNavigationItem.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIScrollView.h"

void TDXVCWalletBluetoothIntro::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName,
                                     [] { return std::make_shared<TDXVCWalletBluetoothIntro>(); });
}

void TDXVCWalletBluetoothIntro::viewDidLoad() {
    TDXViewController::viewDidLoad();
    // The content starts below the navigation bar.
    edgesForExtendedLayout = pf::UIRectEdgeNone;
    setup();
}

void TDXVCWalletBluetoothIntro::setup() {
    const auto& theme = TDXThemeConfig::sharedInstance();
    TDXNavigationItem::setNewTitle(navigationItem(), std::string("蓝牙卡"));
    const auto screen = TDXBundle::mainScreenBounds();
    const double w = screen.width;
    const double contentHeight = screen.height - 64;

    auto scroll = std::make_shared<pf::UIScrollView>(view()->bounds());
    scroll->setBackgroundColor(theme.color_ffffff());
    scroll->showsVerticalScrollIndicator = false;
    scroll->alwaysBounceVertical = true;
    scroll->setContentSize(pf::CGSize{w, contentHeight});
    view()->addSubview(scroll);
    scrollView_ = scroll;

    const double bannerHeight = w * 123 / 320;
    auto banner = std::make_shared<pf::UIImageView>(pf::CGRect{0, 0, w, bannerHeight});
    banner->setImage(imageWithFileName("ic_gift_banner"));
    scroll->addSubview(banner);

    auto text = TDXDataText::initWithText(
        "蓝牙卡是一款集公交卡、银行卡于一身的多应用智能超级卡片，一张蓝牙智能IC卡，一个手机APP，"
        "便捷管理您的所有卡片，一卡解决您的公交、银行卡支付问题！");
    text->font = specFromFont(theme.font_Content());
    text->color = tdxColorFromColor(theme.color_Content());
    text->numberOfline = -1;
    TDXRichTextView::sizeOfTDXDataText(*text, w - 30);
    auto desc = TDXRichTextView::initWithTDXDataText(
        text, nullptr, pf::CGRect{15, bannerHeight + 15, text->widthUsed, text->heightUsed});
    scroll->addSubview(desc);
    const pf::CGRect used = desc->rFrame();

    std::weak_ptr<TDXVCWalletBluetoothIntro> weak =
        std::static_pointer_cast<TDXVCWalletBluetoothIntro>(sharedController());
    auto onTap = [weak](pf::UIControl& c) {
        if (auto s = weak.lock(); s && !s->hadCleaned()) s->btnClick(c);
    };
    auto connect = std::make_shared<pf::UIButton>(
        pf::CGRect{(w - 90) / 2, used.origin.y + used.size.height + 30, 90, 28});
    connect->setTag(1);
    connect->setTitle(std::string("连接蓝牙卡"), pf::UIControlStateNormal);
    connect->setTitleFont(theme.font_Button());
    customStyleWithColor(*connect, theme.color_16a8ef(), 3);
    connect->addAction(pf::UIControlEventTouchUpInside, onTap);
    scroll->addSubview(connect);

    auto apply =
        std::make_shared<pf::UIButton>(pf::CGRect{(w - 120) / 2, contentHeight - 28, 120, 28});
    apply->setTag(2);
    apply->setTitle(std::string("没有蓝牙卡,申领"), pf::UIControlStateNormal);
    apply->setTitleColor(theme.color_16a8ef(), pf::UIControlStateNormal);
    apply->setTitleFont(theme.font_Button());
    apply->addAction(pf::UIControlEventTouchUpInside, onTap);
    scroll->addSubview(apply);
}

pf::UIButton* TDXVCWalletBluetoothIntro::button(int64_t tag) const {
    auto scroll = scrollView_.lock();
    if (!scroll) return nullptr;
    for (auto& v : scroll->subviews())
        if (auto b = std::dynamic_pointer_cast<pf::UIButton>(v); b && b->tag() == tag)
            return b.get();
    return nullptr;
}

void TDXVCWalletBluetoothIntro::btnClick(pf::UIControl& sender) {
    if (sender.tag() != 1) return;
    if (auto* nav = aNavigationController(*this))
        nav->pushViewController(TDXScreenRegistry::create("TDXVCWalletBankCard"), true);
}

void TDXVCWalletBluetoothIntro::cleanSelf() {
    if (hadCleaned()) return;
    scrollView_.reset();
    TDXViewController::cleanSelf();
}
