#include "client/wallet/TDXVCWalletPocketChargeResult.h"

#include <string>

#include "client/core/TDXDataText.h"
#include "client/core/TDXRichTextView.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/wallet/TDXVCWalletSetPasswd.h"
#include "client/wallet/TDXWalletCardShare.h"
#include "client/wallet/TDXWalletScreens.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"

void TDXVCWalletPocketChargeResult::registerScreens() {
    TDXScreenRegistry::registerClass(
        kClassName, [] { return std::make_shared<TDXVCWalletPocketChargeResult>(); });
}

void TDXVCWalletPocketChargeResult::viewDidLoad() {
    TDXViewController::viewDidLoad();
    // The content starts below the navigation bar.
    edgesForExtendedLayout = pf::UIRectEdgeNone;
    setup();
}

void TDXVCWalletPocketChargeResult::setup() {
    const auto& theme = TDXThemeConfig::sharedInstance();
    TDXNavigationItem::setNewTitle(navigationItem(), std::string("充值详情"));
    const double w = TDXBundle::mainScreenBounds().width;
    const bool withdraw = type == kWithdraw;
    const bool processing = !withdraw && tradeStatus == TDXDataWalletTrade::kProcess;

    auto scroll = std::make_shared<pf::UIScrollView>(view()->bounds());
    scroll->alwaysBounceVertical = true;
    view()->addSubview(scroll);

    auto img = std::make_shared<pf::UIImageView>(pf::CGRect{(w - 50) / 2, 25, 50, 50});
    img->setImage(
        imageWithFileName(withdraw || processing ? "ic_wallet_withdraw" : "ic_wallet_success"));
    scroll->addSubview(img);
    imgResult_ = img;
    auto label = std::make_shared<pf::UILabel>(pf::CGRect{0, 25 + 50 + 15, w, 30});
    label->setFont(theme.font_Title());
    label->setTextColor(theme.color_333333());
    label->setTextAlignment(pf::NSTextAlignment::Center);
    label->setText(withdraw ? "提现申请已提交" : processing ? "处理中" : "充值成功");
    scroll->addSubview(label);
    lblResult_ = label;

    const double rowHeight = TDXTableViewCellOneSmall::getCellHeight();
    auto makeRow = [&](double y, const std::string& title, const std::string& desc) {
        auto cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOneSmall>(
            pf::UITableViewCellStyle::Default, std::string());
        cell->setFrame(pf::CGRect{0, y, w, rowHeight});
        cell->setBackgroundColor(theme.color_ffffff());
        cell->setHideLeftIcon(true);
        auto t = TDXDataText::initWithText(title);
        t->font = specFromFont(theme.font_Title());
        cell->txtVTitle()->redrawViewWithTDXDataText(t);
        cell->setWidthRightLabDesc(200);
        cell->labRightDesc()->setText(desc);
        scroll->addSubview(cell);
        return cell;
    };
    const double y1 = 25 + 50 + 15 + 30 + 15;
    cell1_ = makeRow(y1, "储蓄卡", cardInfo ? cardInfo->showName() : std::string());
    auto amountRow = makeRow(y1 + rowHeight, "充值金额", walletYuan(money));
    cell2_ = amountRow;

    auto done = std::make_shared<pf::UIButton>(pf::CGRect{15, y1 + 2 * rowHeight + 15, w - 30, 40});
    done->setTitle(std::string("完成"), pf::UIControlStateNormal);
    customStyleWithColor(*done, theme.color_16a8ef(), 3);
    std::weak_ptr<TDXVCWalletPocketChargeResult> weak =
        std::static_pointer_cast<TDXVCWalletPocketChargeResult>(sharedController());
    done->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto s = weak.lock(); s && !s->hadCleaned()) s->doneClick();
    });
    scroll->addSubview(done);

    walletRemoveFromStack(aNavigationController(*this), TDXVCWalletSetPasswd::kClassName);
    if (withdraw) {
        auto t = TDXDataText::initWithText("提现金额");
        t->font = specFromFont(theme.font_Title());
        amountRow->txtVTitle()->redrawViewWithTDXDataText(t);
        TDXNavigationItem::setNewTitle(navigationItem(), std::string("提现详情"));
    }
}

void TDXVCWalletPocketChargeResult::doneClick() {
    auto* nav = aNavigationController(*this);
    if (auto home = TDXWalletScreens::find(nav, {"TDXVCWallet"}, false))
        nav->popToViewController(home.get(), true);
}
