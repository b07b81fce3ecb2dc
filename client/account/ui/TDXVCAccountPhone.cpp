#include "client/account/ui/TDXVCAccountPhone.h"

#include "client/account/TDXAccountTool.h"
#include "client/account/TDXLAPILogin.h"
#include "client/account/ui/TDXAccountViews.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXDataAccount.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXStringExt.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewExt.h"
#include "client/shell/TDXNavigationController.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/base/notification.h"
#include "platform/base/utf16.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UILabel.h"

using namespace pf;
namespace V = TDXAccountViews;

TDXVCAccountPhone::TDXVCAccountPhone() = default;

TDXVCAccountPhone::~TDXVCAccountPhone() {
    NotificationCenter::defaultCenter().removeObserversOf(this);
}

std::shared_ptr<TDXVCAccountPhone> TDXVCAccountPhone::self() {
    return std::static_pointer_cast<TDXVCAccountPhone>(sharedController());
}

void TDXVCAccountPhone::viewDidLoad() {
    TDXViewController::viewDidLoad();
    setIsPopGuestureEnable(false);
    std::weak_ptr<TDXVCAccountPhone> weak = self();
    NotificationCenter::defaultCenter().addObserver(
        UITextFieldTextDidChangeNotification, nullptr,
        [weak](const Notification& n) {
            if (auto s = weak.lock()) s->handleTextFieldTextDidChange(n.sender);
        },
        this);
    TDXNavigationItem::setNewTitle(navigationItem(), verifyType == 1 ? "找回密码" : "手机验证");
    setupUI();
}

void TDXVCAccountPhone::setupUI() {
    auto root = view();
    double w = tdxw::screenWidth(), h = tdxw::screenHeight();
    root->setBackgroundColor(colorWithARGBString("#f5f5f5"));
    std::weak_ptr<TDXVCAccountPhone> weak = self();
    auto tap = std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto s = weak.lock()) s->methodEndEditing();
    });
    tap->cancelsTouchesInView = false;
    root->addGestureRecognizer(tap);
    auto delegate = std::static_pointer_cast<UITextFieldDelegate>(self());

    viewAct_ = V::row(CGRect(0, 79, w, 44));
    root->addSubview(viewAct_);
    auto prefix = std::make_shared<UILabel>(CGRect(15, 1, 50, 42));
    prefix->setText("+86");
    prefix->setTextColor(V::tint());
    prefix->setFont(UIFont::systemFontOfSize(16));
    viewAct_->addSubview(prefix);
    double fx = prefix->frame().maxX() + 38;
    textFieldAct_ = V::field(CGRect(fx, 1, w - fx, 42), "请输入手机号");
    textFieldAct_->keyboardType = UIKeyboardType::NumberPad;
    textFieldAct_->delegate = delegate;
    viewAct_->addSubview(textFieldAct_);

    viewCode_ = V::row(CGRect(0, viewAct_->frame().maxY() + 15, w, 44));
    viewCode_->layer().addSublayer(lineWithFrame(CGRect(w - 120, 0.5, 0.5, 43)));
    root->addSubview(viewCode_);
    textFieldCode_ = V::field(CGRect(18, 1, w - 138, 42), "请输入短信验证码");
    textFieldCode_->keyboardType = UIKeyboardType::NumberPad;
    textFieldCode_->delegate = delegate;
    viewCode_->addSubview(textFieldCode_);
    btnCode_ = V::codeButton(CGRect(w - 119, 1, 118, 42));
    btnCode_->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto s = weak.lock()) s->actionGetCheckCode();
    });
    viewCode_->addSubview(btnCode_);

    btnNext_ = V::actionButton(CGRect(12, viewCode_->frame().maxY() + 15, w - 24, 40), "下一步");
    btnNext_->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto s = weak.lock()) s->actionNextStep();
    });
    root->addSubview(btnNext_);

    if (verifyType == 0) {
        agreementView_ = TDXVAccountAgreementView::initWithFrame(
            CGRect(12, btnNext_->frame().maxY() + 12, w - 24, 20));
        agreementView_->delegate =
            std::static_pointer_cast<TDXVAccountAgreementViewDelegate>(self());
        root->addSubview(agreementView_);
    }
    hotlineView_ = TDXVAccountHotlineView::initWithFrame(CGRect((w - 180) / 2, h - 45, 180, 30));
    root->addSubview(hotlineView_);
}

void TDXVCAccountPhone::methodEndEditing() {
    if (isViewLoaded()) view()->endEditing(true);
}

std::string TDXVCAccountPhone::account() const {
    return "+86" + textFieldAct_->text();
}

bool TDXVCAccountPhone::shouldChangeCharactersInRange(UITextField& tf, NSRange,
                                                      const std::string& replacement) {
    if (replacement.empty()) return true;
    // A star means nothing in a phone number with a fixed country code, and the clean-up after
    // it would wipe the digits typed so far; in the code field it may stand, and is refused on
    // "下一步".
    if (replacement == "*") return &tf != textFieldAct_.get();
    if (!V::readsAsInteger(replacement)) return false;
    if (&tf == textFieldCode_.get())
        return utf16Length(tf.text()) + utf16Length(replacement) < kCodeLength + 1;
    return true;
}

void TDXVCAccountPhone::handleTextFieldTextDidChange(const void* sender) {
    if (!sender || sender != textFieldAct_.get()) return;
    std::string text;
    for (char c : textFieldAct_->text())
        if (c != '-' && c != ' ') text += c;
    text = V::stripCountryPrefix(text);
    if (!V::readsAsInteger(text)) {
        textFieldAct_->setText("");
        return;
    }
    if (text.size() > kPhoneLength) text.resize(kPhoneLength);
    textFieldAct_->setText(text);
}

void TDXVCAccountPhone::actionGetCheckCode() {
    methodEndEditing();
    if (textFieldAct_->text().empty()) {
        TDXHUD::showWithText(std::string("请输入手机号"));
        return;
    }
    std::string act = account();
    if (!TDXAccountTool::isMainlandMobile(act)) {
        TDXHUD::showWithText(std::string("请输入合法的手机号"));
        return;
    }
    countdown_.stop();
    timeStart_ = TDXAccountCountdown::nowSeconds();
    btnCode_->setEnabled(false);
    TDXHUD::showWithType(TDXHUD::TypeSpinner, std::string("正在获取"));
    std::weak_ptr<TDXVCAccountPhone> weak = self();
    auto success = [weak] {
        auto s = weak.lock();
        if (!s || s->hadCleaned()) return;
        TDXHUD::showWithType(TDXHUD::TypeSuccess, std::string("获取成功"));
        s->countdown_.start(s->btnCode_, s->timeStart_);
    };
    auto failure = [weak](const std::string& text) {
        auto s = weak.lock();
        if (!s || s->hadCleaned()) return;
        s->btnCode_->setEnabled(true);
        TDXHUD::showWithText(text);
    };
    if (verifyType == 1)
        TDXLAPILogin::loginFindPasswordGetVerifyCodeWithAccount(act, success, failure);
    else
        TDXLAPILogin::loginGetCheckCodeWithAccount(act, success, failure);
}

void TDXVCAccountPhone::actionNextStep() {
    methodEndEditing();
    const std::string& phone = textFieldAct_->text();
    const std::string& code = textFieldCode_->text();
    std::string why;
    if (phone.empty())
        why = "请输入手机号";
    else if (!TDXAccountTool::isMainlandMobile(phone))
        why = "请输入合法的手机号";
    else if (code.empty())
        why = "请输入验证码";
    else if (!V::readsAsInteger(code) || utf16Length(code) != kCodeLength)
        why = "请输入合法的验证码";
    if (!why.empty()) {
        TDXHUD::showWithText(why);
        return;
    }
    accountMode = std::make_shared<TDXDataAccountMode>();
    accountMode->strAct = account();
    accountMode->strCode = code;
    btnNext_->setEnabled(false);
    if (verifyType == 0 && agreementView_ && !agreementView_->agreed()) {
        TDXHUD::showWithText(std::string("请先阅读并同意使用条款和隐私协议"));
        btnNext_->setEnabled(true);
        return;
    }
    TDXHUD::showWithType(TDXHUD::TypeSpinner, std::string("正在验证"));
    std::weak_ptr<TDXVCAccountPhone> weak = self();
    auto success = [weak] {
        auto s = weak.lock();
        if (!s || s->hadCleaned()) return;
        TDXHUD::dismiss();
        s->btnNext_->setEnabled(true);
        auto next = TDXScreenRegistry::create(s->verifyType == 1 ? "TDXVCAccountPassword"
                                                                 : "TDXVCAccountRegister");
        if (auto* step = dynamic_cast<TDXAccountStep*>(next.get()))
            step->accountMode = s->accountMode;
        if (auto* nav = s->navigationController()) nav->pushViewController(next, true);
    };
    auto failure = [weak](const std::string& text) {
        auto s = weak.lock();
        if (!s || s->hadCleaned()) return;
        s->btnNext_->setEnabled(true);
        TDXHUD::showWithText(text);
    };
    if (verifyType == 1)
        TDXLAPILogin::loginFindPasswordQueryVerifyCodeWithAccount(accountMode->strAct, code,
                                                                  success, failure);
    else
        TDXLAPILogin::loginQueryVerifyCodeAccount(accountMode->strAct, code, true, success,
                                                  failure);
}

void TDXVCAccountPhone::accountAgrementViewDidClickedDetail(TDXVAccountAgreementView&) {
    TDXAccountFlow::presentTermsPage(*this);
}

void TDXVCAccountPhone::cleanSelf() {
    if (hadCleaned()) return;
    NotificationCenter::defaultCenter().removeObserversOf(this);
    countdown_.stop();
    if (textFieldAct_) textFieldAct_->delegate.reset();
    if (textFieldCode_) textFieldCode_->delegate.reset();
    TDXViewController::cleanSelf();
}
