#include "client/account/ui/TDXVCAccountVerify.h"

#include "client/account/TDXLAPILogin.h"
#include "client/account/ui/TDXAccountCountdown.h"
#include "client/account/ui/TDXAccountFlow.h"
#include "client/account/ui/TDXLoginHelper.h"
#include "client/account/ui/TDXVCAccountVerifyDetail.h"
#include "client/core/TDXRichTextView.h"
#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXViewExt.h"
#include "client/shell/AppDelegate.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIWindow.h"

using namespace pf;

TDXVCAccountVerify::~TDXVCAccountVerify() {
    if (timer_) timer_->invalidate();
}

std::shared_ptr<TDXVCAccountVerify> TDXVCAccountVerify::self() {
    return std::static_pointer_cast<TDXVCAccountVerify>(sharedController());
}

void TDXVCAccountVerify::viewDidLoad() {
    TDXViewController::viewDidLoad();
    if (!accountHelp) accountHelp = TDXData::init<TDXDataAccountHelp>();
    setupUI();
    setupData();
}

void TDXVCAccountVerify::viewWillAppear(bool animated) {
    TDXViewController::viewWillAppear(animated);
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true, false);
}

void TDXVCAccountVerify::setupUI() {
    auto& t = tdxw::theme();
    auto root = view();
    double w = tdxw::screenWidth();
    UIColor blue = colorWithARGBString("#159fe3");
    root->setBackgroundColor(blue);
    std::weak_ptr<TDXVCAccountVerify> weak = self();
    auto tap = std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto me = weak.lock()) me->closeEditing();
    });
    tap->cancelsTouchesInView = false;
    root->addGestureRecognizer(tap);

    viewBg_ = std::make_shared<UIView>(root->bounds());
    root->addSubview(viewBg_);
    viewBg_->layer().addSublayer(lineWithFrame(CGRect(0, 70, w, 0.5)));
    auto imgV = std::make_shared<UIImageView>(CGRect((w - 32) / 2, 92, 32, 53));
    imgV->setImage(imageWithFileName("ic_login_phone"));
    viewBg_->addSubview(imgV);
    auto label = [&](double y, const UIFont& font, const std::string& text) {
        auto l = std::make_shared<UILabel>(CGRect(0, y, w, lineHeightUsed(font)));
        l->setFont(font);
        l->setTextColor(t.color_ffffff());
        l->setTextAlignment(NSTextAlignment::Center);
        l->setText(text);
        viewBg_->addSubview(l);
        return l;
    };
    labTips_ = label(imgV->frame().maxY() + 17, t.font_13(), "您开启了账号保护，请验证手机");
    labPhone_ = label(labTips_->frame().maxY() + 33, t.font_15(), "");

    viewInput_ = std::make_shared<UIView>(CGRect(24, labPhone_->frame().maxY() + 33, w - 48, 44));
    viewInput_->setBackgroundColor(UIColor::clearColor());
    viewBg_->addSubview(viewInput_);
    double iw = viewInput_->frame().size.width;
    viewInput_->layer().addSublayer(lineWithFrame(CGRect(0, 0, iw, 0.5)));
    viewInput_->layer().addSublayer(lineWithFrame(CGRect(0, 43.5, iw, 0.5)));
    viewInput_->layer().addSublayer(lineWithFrame(CGRect(iw - 75, 5.5, 0.5, 33)));
    auto caption = std::make_shared<UILabel>(CGRect(0, 0.5, 55, 43));
    caption->setText("验证码");
    caption->setFont(t.font_15());
    caption->setTextColor(t.color_ffffff());
    viewInput_->addSubview(caption);
    btnCode_ = UIButton::buttonWithType(UIButtonType::Custom);
    btnCode_->setFrame(CGRect(iw - 74.5, 0.5, 74.5, 43));
    btnCode_->setTitle("获取", UIControlStateNormal);
    btnCode_->setTitleFont(t.font_15());
    btnCode_->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto me = weak.lock()) me->btnClickedToGetVerifyCode();
    });
    viewInput_->addSubview(btnCode_);
    textField_ = TDXLoginHelper::textFieldWithFrame(CGRect(55, 0.5, iw - 130, 43));
    textField_->keyboardType = UIKeyboardType::NumberPad;
    textField_->setPlaceholder("输入验证码");
    viewInput_->addSubview(textField_);

    CGRect bf(viewInput_->frame().origin.x, viewInput_->frame().maxY() + 35, iw, 40);
    btnConfirm_ = UIButton::buttonWithType(UIButtonType::Custom);
    btnConfirm_->setFrame(bf);
    btnConfirm_->setTitle("确定", UIControlStateNormal);
    btnConfirm_->setTitleColor(colorWithARGBString("#2d9ad2"), UIControlStateNormal);
    btnConfirm_->setTitleFont(t.font_15());
    customStyle(*btnConfirm_, "ffffff", 3);
    btnConfirm_->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto me = weak.lock()) me->btnClickedToConfirm();
    });
    viewBg_->addSubview(btnConfirm_);

    viewHud_ = std::make_shared<UIView>(bf);
    viewHud_->setBackgroundColor(UIColor::whiteColor());
    viewHud_->layer().cornerRadius = 3;
    viewHud_->layer().masksToBounds = true;
    viewHud_->setHidden(true);
    const std::string busy = "正在进行验证...";
    double tw =
        TDXRichTextView::sizeOfText(busy, TDXFontSpec{{}, t.fontSize_15(), false}, 200).width;
    auto progress = std::make_shared<UILabel>(CGRect((bf.size.width - tw) / 2 + 10, 0, tw, 40));
    progress->setText(busy);
    progress->setFont(t.font_15());
    progress->setTextColor(t.color_Title());
    progress->setTextAlignment(NSTextAlignment::Center);
    viewHud_->addSubview(progress);
    spinner_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::Gray);
    spinner_->setFrame(CGRect(progress->frame().origin.x - 20, 12.5, 15, 15));
    spinner_->setTag(1000);
    spinner_->color = t.color_Title();
    spinner_->hidesWhenStopped = true;
    viewHud_->addSubview(spinner_);
    viewBg_->addSubview(viewHud_);

    // Verification without the phone is not offered from here.
    double lh = lineHeightUsed(t.font_15());
    labLink_ = std::make_shared<UILabel>(CGRect(0, root->bounds().size.height - 53 - lh, w, lh));
    labLink_->setText("手机不在身边？");
    labLink_->setFont(t.font_14());
    labLink_->setTextColor(colorWithARGBString("#ffffff"));
    labLink_->setTextAlignment(NSTextAlignment::Center);
    labLink_->setHidden(true);
    labLink_->setUserInteractionEnabled(true);
    labLink_->addGestureRecognizer(
        std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
            auto me = weak.lock();
            if (!me) return;
            auto detail = std::make_shared<TDXVCAccountVerifyDetail>();
            detail->verifyType = TDXVCAccountVerifyDetail::kAvatar;
            if (auto* nav = me->navigationController()) nav->pushViewController(detail, true);
        }));
    viewBg_->addSubview(labLink_);

    navBar_ = TDXVLoginNavigationBar::initWithFrame(CGRect(0, 20, w, 44));
    navBar_->setBackgroundColor(blue);
    navBar_->setTitle("登录验证");
    navBar_->setLeftButton(
        [weak] {
            if (auto me = weak.lock()) me->pullBack();
        },
        "ic_login_back_nor", "ic_login_back_pre");
    root->addSubview(navBar_);
}

void TDXVCAccountVerify::setupData() {
    const auto& f = *accountHelp;
    std::string number = f.strPhoneNumber.value_or("");
    labPhone_->setText(f.accountType == 0 ? f.strLocation.value_or("") + number : number);
}

void TDXVCAccountVerify::closeEditing() {
    if (isViewLoaded()) view()->endEditing(true);
}

void TDXVCAccountVerify::showHud(bool on) {
    if (hadCleaned()) return;
    if (on)
        spinner_->startAnimating();
    else
        spinner_->stopAnimating();
    viewHud_->setHidden(!on);
    viewInput_->setUserInteractionEnabled(!on);
}

void TDXVCAccountVerify::btnClickedToGetVerifyCode() {
    closeEditing();
    TDXHUD::showWithType(TDXHUD::TypeSpinner, std::string("正在获取验证码"));
    std::weak_ptr<TDXVCAccountVerify> weak = self();
    TDXLAPILogin::loginGetExceptionCheckCode(
        accountHelp->accountCode,
        [weak] {
            TDXHUD::dismiss();
            auto me = weak.lock();
            if (!me) return;
            me->btnCode_->setUserInteractionEnabled(false);
            if (me->timer_) me->timer_->invalidate();
            me->timer_ = TDXStartTitleCountdown(me->btnCode_, kWait);
        },
        [](const std::string&) { TDXHUD::showWithText(std::string("获取验证码失败")); });
}

void TDXVCAccountVerify::btnClickedToConfirm() {
    closeEditing();
    accountHelp->strVerifyCode = textField_->text();
    if (auto why = accountHelp->errorVerifyCode()) {
        TDXHUD::showWithText(*why);
        return;
    }
    btnConfirm_->setEnabled(false);
    showHud(true);
    auto app = AppDelegate::shared();
    std::optional<std::string> ip;
    if (app && !app->localIP().empty()) ip = app->localIP();
    std::string account = refusedAccount.empty() ? labPhone_->text() : refusedAccount;
    std::weak_ptr<TDXVCAccountVerify> weak = self();
    TDXLAPILogin::loginWithAccount(
        account, accountHelp->strPassword.value_or(""), accountHelp->strVerifyCode, ip,
        [weak](const std::shared_ptr<TDXDataAccount>& acc) {
            acc->isVisitor = false;
            // A screen left meanwhile does not stop the app from going on with the login.
            TDXAccountFlow::finishLogin(
                acc,
                [weak] {
                    if (auto me = weak.lock()) {
                        me->showHud(false);
                        me->btnConfirm_->setEnabled(true);
                    }
                },
                false);
        },
        [weak](TDXLoginRefusal, uint64_t, const std::string& text) {
            auto me = weak.lock();
            if (me) {
                me->showHud(false);
                me->btnConfirm_->setEnabled(true);
            }
            TDXHUD::showWithText(text);
        });
}
