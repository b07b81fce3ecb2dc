#include "client/wallet/TDXVCWalletNoBankCard.h"

#include <string>
#include <vector>

#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/wallet/TDXVCWalletSetPasswd.h"
#include "client/wallet/TDXWalletHelper.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"

void TDXVCWalletNoBankCard::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName,
                                     [] { return std::make_shared<TDXVCWalletNoBankCard>(); });
}

void TDXVCWalletNoBankCard::viewDidLoad() {
    TDXViewController::viewDidLoad();
    // The content starts below the navigation bar.
    edgesForExtendedLayout = pf::UIRectEdgeNone;
    setup();
}

void TDXVCWalletNoBankCard::setup() {
    const auto& theme = TDXThemeConfig::sharedInstance();
    TDXNavigationItem::setNewTitle(navigationItem(), std::string("银行卡"));
    const auto screen = TDXBundle::mainScreenBounds();
    const double w = screen.width;

    auto scroll = std::make_shared<pf::UIScrollView>(view()->bounds());
    scroll->alwaysBounceVertical = true;
    scroll->showsVerticalScrollIndicator = false;
    view()->addSubview(scroll);
    scrollView_ = scroll;

    const double top = screen.height < 568 ? 20 : 42;
    auto img = std::make_shared<pf::UIImageView>(pf::CGRect{(w - 115) / 2, top, 115, 115});
    img->setImage(imageWithFileName("ic_wallet_no_card"));
    scroll->addSubview(img);
    img_ = img;
    auto label = std::make_shared<pf::UILabel>(pf::CGRect{0, top + 115 + 22, w, 20});
    label->setTextAlignment(pf::NSTextAlignment::Center);
    label->setText("暂无绑定银行卡");
    label->setTextColor(theme.color_666666());
    label->setFont(theme.font_21());
    scroll->addSubview(label);

    std::weak_ptr<TDXVCWalletNoBankCard> weak =
        std::static_pointer_cast<TDXVCWalletNoBankCard>(sharedController());
    const std::vector<std::string> titles = {"添加银行卡"};
    double y = top + 115 + 22 + 20 + 60;
    for (size_t i = 0; i < titles.size(); ++i, y += 40 + 14) {
        auto b = std::make_shared<pf::UIButton>(pf::CGRect{25, y, w - 50, 40});
        b->setTag(static_cast<int64_t>(i) + 1);
        b->setTitle(titles[i], pf::UIControlStateNormal);
        b->setTitleFont(theme.font_17());
        customStyleWithColor(*b, theme.color_16a8ef(), 3);
        b->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
            if (auto s = weak.lock(); s && !s->hadCleaned()) s->btnClick();
        });
        scroll->addSubview(b);
        if (i == 0) btnAdd_ = b;
    }

    auto footer = std::make_shared<pf::UILabel>(pf::CGRect{0, screen.height - 84, w, 20});
    footer->setTextAlignment(pf::NSTextAlignment::Center);
    footer->setTextColor(theme.color_999999());
    footer->setFont(theme.font_12());
    footer->setText("本服务由合作支付机构提供技术支持");
    scroll->addSubview(footer);
}

void TDXVCWalletNoBankCard::btnClick() {
    auto auth = TDXWalletHelper::shareManager()->authInfo;
    const uint8_t status = auth ? auth->status : uint8_t{TDXDataWalletRNAuthInfo::kReview};
    if (status == TDXDataWalletRNAuthInfo::kReview) {
        TDXHUD::showWithText(
            std::string("您已提交实名信息，我们将在2-3工作日完成审核，请耐心等待!"));
        return;
    }
    auto* nav = aNavigationController(*this);
    if (status == TDXDataWalletRNAuthInfo::kApproved) {
        auto vc = std::make_shared<TDXVCWalletSetPasswd>();
        vc->passwdType = 4;
        if (nav) nav->pushViewController(vc, true);
        return;
    }
    const bool none = status == TDXDataWalletRNAuthInfo::kNothing;
    std::weak_ptr<TDXVCWalletNoBankCard> weak =
        std::static_pointer_cast<TDXVCWalletNoBankCard>(sharedController());
    TDXAlertView::alertWithTitle(
        std::string(none ? "您还未实名认证，先完善实名信息" : "您的实名认证请求没通过"),
        std::vector<std::string>{"取消", none ? "去认证" : "去修改"}, [weak](int64_t index, bool) {
            TDXAlertView::dismiss();
            auto s = weak.lock();
            if (index != 1 || !s || s->hadCleaned()) return;
            if (auto* n = aNavigationController(*s))
                n->pushViewController(TDXScreenRegistry::create("TDXVCWalletAuth"), true);
        });
}

void TDXVCWalletNoBankCard::cleanSelf() {
    if (hadCleaned()) return;
    scrollView_.reset();
    TDXViewController::cleanSelf();
}
