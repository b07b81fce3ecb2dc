#include "client/wallet/TDXVCWalletForgetPassWord.h"

#include "client/core/TDXDataText.h"
#include "client/core/TDXRichTextView.h"
#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/wallet/TDXLAPIWallet.h"
#include "client/wallet/TDXVCWalletSetPasswd.h"
#include "client/wallet/TDXWalletHelper.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

void TDXVCWalletForgetPassWord::viewDidLoad() {
    TDXViewController::viewDidLoad();
    setup();
}

void TDXVCWalletForgetPassWord::setup() {
    edgesForExtendedLayout = pf::UIRectEdgeNone;
    const auto& theme = TDXThemeConfig::sharedInstance();
    TDXNavigationItem::setNewTitle(navigationItem(), std::string("忘记支付密码"));
    const double w = pf::UIScreen::mainScreen().bounds().size.width;
    auto scroll = std::make_shared<pf::UIScrollView>(view()->bounds());
    scroll->alwaysBounceVertical = true;
    view()->addSubview(scroll);

    const double rowHeight = TDXTableViewCellOneSmall::getCellHeight();
    auto makeRow = [&](double y, const std::string& title) {
        auto cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOneSmall>(
            pf::UITableViewCellStyle::Default, std::string());
        cell->setFrame(pf::CGRect{0, y, w, rowHeight});
        cell->setBackgroundColor(theme.color_ffffff());
        cell->setHideLeftIcon(true);
        cell->setSeparateTopX(1);
        cell->setSeparateBottomX(1);
        auto t = TDXDataText::initWithText(title);
        t->font = specFromFont(theme.font_Title());
        cell->txtVTitle()->redrawViewWithTDXDataText(t);
        scroll->addSubview(cell);
        return cell;
    };

    auto mobileRow = makeRow(15, "手机号：");
    auto mobile = std::make_shared<pf::UITextField>(pf::CGRect{90, 0, w - 90 - 15, rowHeight});
    mobile->setFont(theme.font_Text());
    mobile->setEnabled(false);
    auto info = TDXWalletHelper::shareManager()->walletInfo;
    mobile->setText(info ? info->phone : std::string());
    mobileRow->contentView()->addSubview(mobile);
    textFeildMobile = mobile;

    auto codeRow = makeRow(15 + rowHeight, std::string());
    auto code = std::make_shared<pf::UITextField>(pf::CGRect{15, 0, w - 100 - 15, rowHeight});
    code->setPlaceholder("请输入收到的验证码");
    code->setFont(theme.font_Text());
    code->keyboardType = pf::UIKeyboardType::NumberPad;
    codeRow->contentView()->addSubview(code);
    textFeildVerty = code;

    auto weak = std::static_pointer_cast<TDXVCWalletForgetPassWord>(sharedController());
    std::weak_ptr<TDXVCWalletForgetPassWord> me = weak;
    auto button = std::make_shared<TDXVWalletButtonVertify>(
        pf::CGRect{w - 15 - 90, (rowHeight - 25) / 2, 90, 25});
    button->secodes = 60;
    button->addAction(pf::UIControlEventTouchUpInside, [me](pf::UIControl&) {
        if (auto s = me.lock(); s && !s->hadCleaned()) s->getVerty();
    });
    codeRow->contentView()->addSubview(button);
    btnGetVerty = button;

    auto nextButton =
        std::make_shared<pf::UIButton>(pf::CGRect{15, 15 + 2 * rowHeight + 30, w - 30, 40});
    nextButton->setTitle(std::string("下一步"), pf::UIControlStateNormal);
    nextButton->setTitleFont(theme.font_Button());
    customStyleWithColor(*nextButton, theme.color_16a8ef(), 3);
    nextButton->addAction(pf::UIControlEventTouchUpInside, [me](pf::UIControl&) {
        if (auto s = me.lock(); s && !s->hadCleaned()) s->next();
    });
    scroll->addSubview(nextButton);
}

void TDXVCWalletForgetPassWord::getVerty() {
    TDXHUD::showWithType(3, std::string("正在请求服务器发送验证码..."));
    std::weak_ptr<TDXVCWalletForgetPassWord> weak =
        std::static_pointer_cast<TDXVCWalletForgetPassWord>(sharedController());
    TDXLAPIWallet::walletSmsCheck(
        "99", std::string(), nullptr,
        [weak](const std::string& serialNo, const std::string&, const TDXDataErrorPtr& e) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            auto button = s->btnGetVerty.lock();
            if (e && e->succeed()) {
                if (button) button->startTimer();
                TDXHUD::showWithText(std::string("验证码已发送到您的手机！"));
                s->strVerifyWaterNo = serialNo;
            } else {
                if (button) button->resetButton();
                TDXHUD::showWithType(2, e ? e->errDesc() : std::string());
            }
        });
}

void TDXVCWalletForgetPassWord::next() {
    if (strVerifyWaterNo.empty()) {
        TDXHUD::showWithText(std::string("请点击获取验证码按钮,以获取验证码"));
        return;
    }
    auto field = textFeildVerty.lock();
    const std::string code = field ? field->text() : std::string();
    bool digits = code.size() == 6;
    for (char c : code)
        if (c < '0' || c > '9') digits = false;
    if (!digits) {
        TDXHUD::showWithText(std::string("验证码格式不对"));
        return;
    }
    auto setPasswd = std::make_shared<TDXVCWalletSetPasswd>();
    setPasswd->passwdType = 3;
    setPasswd->des = strVerifyWaterNo;
    setPasswd->recevCardNo = code;
    if (auto* nav = navigationController()) nav->pushViewController(setPasswd, true);
}

void TDXVCWalletForgetPassWord::cleanSelf() {
    if (auto b = btnGetVerty.lock()) b->resetButton();
    TDXViewController::cleanSelf();
}
