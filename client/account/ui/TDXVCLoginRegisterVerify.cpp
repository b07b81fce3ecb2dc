#include "client/account/ui/TDXVCLoginRegisterVerify.h"

#include "client/account/TDXLAPILogin.h"
#include "client/account/ui/TDXAccountCountdown.h"
#include "client/account/ui/TDXAccountFlow.h"
#include "client/account/ui/TDXLoginHelper.h"
#include "client/account/ui/TDXVCLoginRegisterDetail.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/UIHelper.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/base/utf16.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

using namespace pf;

TDXVCLoginRegisterVerify::~TDXVCLoginRegisterVerify() {
    stopTimer();
}

std::shared_ptr<TDXVCLoginRegisterVerify> TDXVCLoginRegisterVerify::self() {
    return std::static_pointer_cast<TDXVCLoginRegisterVerify>(sharedController());
}

void TDXVCLoginRegisterVerify::viewDidLoad() {
    TDXViewController::viewDidLoad();
    setupData();
    setupUI();
}

void TDXVCLoginRegisterVerify::viewWillAppear(bool animated) {
    TDXViewController::viewWillAppear(animated);
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true, false);
}

void TDXVCLoginRegisterVerify::setupData() {
    accountHelp = TDXData::init<TDXDataAccountHelp>();
    bool foreign = TDXLoginHelper::isForeign();
    accountHelp->accountType = foreign ? TDXDataAccountHelp::kEmail : TDXDataAccountHelp::kMobile;
    if (!foreign) accountHelp->strLocation = "+86";
    accountHelp->agreeTerm = true;
}

void TDXVCLoginRegisterVerify::setupUI() {
    CGSize s = UIScreen::mainScreen().bounds().size;
    std::weak_ptr<TDXVCLoginRegisterVerify> weak = self();
    scrollView_ = TDXLoginHelper::buildPage(*this, navBar_);
    double w = scrollView_->frame().size.width - 50;
    double y = s.height <= 480 ? 0 : 45;
    bool mobile = accountHelp->accountType == TDXDataAccountHelp::kMobile;
    auto delegate = std::static_pointer_cast<UITextFieldDelegate>(self());

    cellLocation_ =
        TDXVLoginDetailCell::initWithFrame(CGRect(25, y, w, 43), TDXVLoginDetailCell::kChooser);
    cellLocation_->setTitle("所在地");
    cellLocation_->setAreaDesc(mobile ? "中国（+86）" : "国外");
    cellLocation_->button()->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto me = weak.lock()) me->clickedToChooseArea();
    });
    scrollView_->addSubview(cellLocation_);

    cellPhone_ =
        TDXVLoginDetailCell::initWithFrame(CGRect(25, y + 43, w, 43), TDXVLoginDetailCell::kField);
    cellPhone_->textField()->delegate = delegate;
    scrollView_->addSubview(cellPhone_);
    layoutStatus(mobile ? 0 : 1);

    cellVerify_ =
        TDXVLoginDetailCell::initWithFrame(CGRect(25, y + 86, w, 43), TDXVLoginDetailCell::kCode);
    cellVerify_->setTitle("验证码");
    cellVerify_->setPlaceHolder("");
    cellVerify_->textField()->delegate = delegate;
    cellVerify_->textField()->keyboardType = UIKeyboardType::NumberPad;
    cellVerify_->button()->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto me = weak.lock()) me->clickedToGetVerifyCode();
    });
    scrollView_->addSubview(cellVerify_);

    footer_ = TDXVLoginDetailFooter::initWithFrame(CGRect(25, y + 129, w, 30), 0);
    footer_->delegate = std::static_pointer_cast<TDXVLoginDetailFooterDelegate>(self());
    scrollView_->addSubview(footer_);
    double sh = scrollView_->frame().size.height;
    scrollView_->addSubview(TDXVLoginTidemarService::initWithFrame(
        CGRect(0, sh - 55, scrollView_->frame().size.width, 15)));
}

void TDXVCLoginRegisterVerify::layoutStatus(int mode) {
    if (mode != 0 && mode != 1) return;
    cellPhone_->setTitle(mode == 0 ? "手机号" : "邮箱");
    cellPhone_->setPlaceHolder(mode == 0 ? "请输入常用手机号码" : "请输入常用邮箱");
    cellPhone_->textField()->keyboardType =
        mode == 0 ? UIKeyboardType::NumberPad : UIKeyboardType::EmailAddress;
}

std::string TDXVCLoginRegisterVerify::account() const {
    return TDXVCLoginRegisterDetail::accountOf(*accountHelp);
}

void TDXVCLoginRegisterVerify::leftNavItemClicked() {
    if (auto* nav = navigationController()) nav->popViewController(true);
}

void TDXVCLoginRegisterVerify::selfEndEditing() {
    if (isViewLoaded()) view()->endEditing(true);
}

void TDXVCLoginRegisterVerify::clickedToChooseArea() {
    // The row shows an arrow: it opens the picker, as the recovery screen's does.
    auto picker = std::make_shared<TDXVCAccountHelpArea>();
    picker->delegate = std::static_pointer_cast<TDXVCAccountHelpAreaDelegata>(self());
    if (auto* nav = navigationController()) nav->pushViewController(picker, true);
}

void TDXVCLoginRegisterVerify::setupAlertViewForAccountTips() {
    CGSize s = UIScreen::mainScreen().bounds().size;
    auto tip =
        std::make_shared<UIView>(CGRect((s.width - 270) / 2, (s.height - 70) * 0.4, 270, 75));
    tip->setBackgroundColor(UIColor::whiteColor().colorWithAlphaComponent(0.85));
    tip->layer().cornerRadius = 5;
    tip->layer().masksToBounds = true;
    bool mobile = accountHelp->accountType == TDXDataAccountHelp::kMobile;
    auto title = std::make_shared<UILabel>(CGRect(0, 10, 270, 25));
    title->setTextColor(colorWithARGBString("#16a8ef"));
    title->setFont(UIFont::systemFontOfSize(15));
    title->setTextAlignment(NSTextAlignment::Center);
    title->setText(mobile ? "请使用您本人手机号码注册!" : "请使用您本人的邮箱账号注册!");
    tip->addSubview(title);
    auto detail = std::make_shared<UILabel>(CGRect(0, 39, 270, 30));
    detail->setTextColor(colorWithARGBString("#16a8ef"));
    detail->setFont(UIFont::systemFontOfSize(12));
    detail->setNumberOfLines(0);
    detail->setTextAlignment(NSTextAlignment::Center);
    auto issuer = TDXThemeConfig::sharedInstance().issuer();
    detail->setText(mobile ? "（非本人号码，" + (issuer ? issuer->nameIssuer : std::string()) +
                                 "将无法保护其权益）"
                           : "（为保障账号安全，请务必用常用邮箱注册）");
    tip->addSubview(detail);
    view()->addSubview(tip);
    std::weak_ptr<UIView> weakTip = tip;
    UIHelper::delayDoingWithAsyc(kTipSeconds, nullptr, [weakTip](std::shared_ptr<void>) {
        if (auto t = weakTip.lock()) t->removeFromSuperview();
    });
}

void TDXVCLoginRegisterVerify::textFieldDidBeginEditing(UITextField& tf) {
    if (&tf == cellPhone_->textField()) setupAlertViewForAccountTips();
}

bool TDXVCLoginRegisterVerify::textFieldShouldReturn(UITextField& tf) {
    tf.resignFirstResponder();
    return true;
}

void TDXVCLoginRegisterVerify::textFieldDidEndEditing(UITextField&) {
    accountHelp->strPhoneNumber = cellPhone_->textField()->text();
    accountHelp->strVerifyCode = cellVerify_->textField()->text();
}

bool TDXVCLoginRegisterVerify::shouldChangeCharactersInRange(UITextField& tf, NSRange,
                                                             const std::string& replacement) {
    if (replacement.empty()) return true;
    if (replacement == " ") return false;
    size_t length = utf16Length(tf.text()) + utf16Length(replacement);
    if (&tf == cellPhone_->textField() && length >= 12) {
        TDXHUD::showWithText(std::string("手机号长度最多为11位"));
        return false;
    }
    if (&tf == cellVerify_->textField() && length >= 7) {
        TDXHUD::showWithText(std::string("验证码长度为6位"));
        return false;
    }
    return true;
}

void TDXVCLoginRegisterVerify::clickedToGetVerifyCode() {
    selfEndEditing();
    accountHelp->strPhoneNumber = cellPhone_->textField()->text();
    if (auto why = accountHelp->errorPhoneNumber()) {
        TDXHUD::showWithText(*why);
        return;
    }
    auto* button = cellVerify_->button();
    TDXHUD::showWithType(TDXHUD::TypeSpinner, std::string("正在获取验证码"));
    button->setUserInteractionEnabled(false);
    std::weak_ptr<TDXVCLoginRegisterVerify> weak = self();
    TDXLAPILogin::loginGetCheckCodeWithAccount(
        account(),
        [weak] {
            auto me = weak.lock();
            if (!me || me->hadCleaned()) return;
            TDXHUD::showWithText(std::string("获取验证码成功"));
            me->stopTimer();
            me->timer_ = TDXStartTitleCountdown(me->cellVerify_->buttonShared(), kWait);
        },
        [weak](const std::string& text) {
            auto me = weak.lock();
            if (!me || me->hadCleaned()) return;
            me->cellVerify_->button()->setUserInteractionEnabled(true);
            TDXHUD::showWithText(text);
        });
}

void TDXVCLoginRegisterVerify::stopTimer() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void TDXVCLoginRegisterVerify::rightNavItemClicked() {
    selfEndEditing();
    accountHelp->strInviteCode.reset();
    accountHelp->strPhoneNumber = cellPhone_->textField()->text();
    accountHelp->strVerifyCode = cellVerify_->textField()->text();
    auto why = accountHelp->errorPhoneNumber();
    if (!why) why = accountHelp->errorVerifyCode();
    if (!why) why = accountHelp->errorAgreeTerm();
    if (why) {
        TDXHUD::showWithText(*why);
        return;
    }
    TDXHUD::showWithType(TDXHUD::TypeSpinner, std::string("正在验证"));
    std::weak_ptr<TDXVCLoginRegisterVerify> weak = self();
    TDXLAPILogin::loginQueryVerifyCodeAccount(
        account(), *accountHelp->strVerifyCode, true,
        [weak] {
            auto me = weak.lock();
            if (!me || me->hadCleaned()) return;
            TDXHUD::dismiss();
            auto next = std::make_shared<TDXVCLoginRegisterDetail>();
            next->accountHelp = me->accountHelp;
            if (auto* nav = me->navigationController()) nav->pushViewController(next, true);
        },
        [](const std::string& text) { TDXHUD::showWithText(text); });
}

void TDXVCLoginRegisterVerify::areaDidChooseAreaName(const std::string& name,
                                                     const std::string& number) {
    if (!name.empty() && !number.empty()) {
        accountHelp->strLocation = number;
        accountHelp->accountType = TDXDataAccountHelp::kMobile;
        cellLocation_->setAreaDesc(name + "（" + number + "）");
        layoutStatus(0);
        return;
    }
    accountHelp->strLocation.reset();
    accountHelp->accountType = TDXDataAccountHelp::kEmail;
    cellLocation_->setAreaDesc(name);
    layoutStatus(1);
}

void TDXVCLoginRegisterVerify::agreeTermsDidChanged(bool agreed) {
    accountHelp->agreeTerm = agreed;
}

void TDXVCLoginRegisterVerify::turnServiceDetailButtonDidClicked() {
    TDXAccountFlow::presentTermsPage(*this);
}

void TDXVCLoginRegisterVerify::cleanSelf() {
    if (hadCleaned()) return;
    stopTimer();
    TDXViewController::cleanSelf();
}
