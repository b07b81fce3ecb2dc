#include "client/account/ui/TDXVCLoginPassword.h"

#include "client/account/TDXLAPILogin.h"
#include "client/account/ui/TDXAccountCountdown.h"
#include "client/account/ui/TDXLoginHelper.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/UIHelper.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/base/utf16.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIWindow.h"

using namespace pf;

namespace {

// The older form's page with the service line at its foot.
template <class Screen>
std::shared_ptr<UIScrollView> buildPage(Screen& screen,
                                        std::shared_ptr<TDXVLoginNavigationBar>& bar) {
    auto scroll = TDXLoginHelper::buildPage(screen, bar);
    double sh = scroll->frame().size.height;
    scroll->addSubview(
        TDXVLoginTidemarService::initWithFrame(CGRect(0, sh - 50, scroll->frame().size.width, 40)));
    return scroll;
}

void hideBar(UIViewController& vc) {
    if (auto* nav = vc.navigationController()) nav->setNavigationBarHidden(true, false);
}

// Every step of a recovery names the account the same way: area code, then the number.
std::string accountOf(const TDXDataAccountHelp& help) {
    return help.strLocation.value_or("") + help.strPhoneNumber.value_or("");
}

}  // namespace

// ---- step one ----

TDXVCLoginPasswordVerify::~TDXVCLoginPasswordVerify() {
    if (timer_) timer_->invalidate();
}

std::shared_ptr<TDXVCLoginPasswordVerify> TDXVCLoginPasswordVerify::self() {
    return std::static_pointer_cast<TDXVCLoginPasswordVerify>(sharedController());
}

void TDXVCLoginPasswordVerify::viewDidLoad() {
    TDXViewController::viewDidLoad();
    setupData();
    setupUI();
}

void TDXVCLoginPasswordVerify::viewWillAppear(bool animated) {
    TDXViewController::viewWillAppear(animated);
    hideBar(*this);
}

void TDXVCLoginPasswordVerify::setupData() {
    accountHelp = TDXData::init<TDXDataAccountHelp>();
    accountHelp->strLocation = "+86";
}

void TDXVCLoginPasswordVerify::setupUI() {
    scrollView_ = buildPage(*this, navBar_);
    double w = scrollView_->frame().size.width - 50;
    double y = UIScreen::mainScreen().bounds().size.height <= 480 ? 0 : 45;
    std::weak_ptr<TDXVCLoginPasswordVerify> weak = self();
    auto delegate = std::static_pointer_cast<UITextFieldDelegate>(self());

    cellLocation_ =
        TDXVLoginDetailCell::initWithFrame(CGRect(25, y, w, 43), TDXVLoginDetailCell::kChooser);
    cellLocation_->setTitle("所在地");
    cellLocation_->setAreaDesc("中国（+86）");
    cellLocation_->button()->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto me = weak.lock()) me->areaChoose();
    });
    scrollView_->addSubview(cellLocation_);
    cellPhone_ =
        TDXVLoginDetailCell::initWithFrame(CGRect(25, y + 43, w, 43), TDXVLoginDetailCell::kField);
    cellPhone_->textField()->keyboardType = UIKeyboardType::NumberPad;
    cellPhone_->textField()->delegate = delegate;
    scrollView_->addSubview(cellPhone_);
    layoutStatus(0);
    cellVerify_ =
        TDXVLoginDetailCell::initWithFrame(CGRect(25, y + 86, w, 43), TDXVLoginDetailCell::kCode);
    cellVerify_->setTitle("验证码");
    cellVerify_->textField()->keyboardType = UIKeyboardType::NumberPad;
    cellVerify_->textField()->delegate = delegate;
    cellVerify_->button()->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto me = weak.lock()) me->getVerifyCode();
    });
    scrollView_->addSubview(cellVerify_);
}

void TDXVCLoginPasswordVerify::layoutStatus(int mode) {
    if (mode != 0) return;
    cellPhone_->setTitle("手机号");
    cellPhone_->setPlaceHolder("请输入常用手机号码");
}

void TDXVCLoginPasswordVerify::areaChoose() {
    auto picker = std::make_shared<TDXVCAccountHelpArea>();
    picker->delegate = std::static_pointer_cast<TDXVCAccountHelpAreaDelegata>(self());
    if (auto* nav = navigationController()) nav->pushViewController(picker, true);
}

void TDXVCLoginPasswordVerify::areaDidChooseAreaName(const std::string& name,
                                                     const std::string& number) {
    accountHelp->strLocation = number;
    accountHelp->accountType = TDXDataAccountHelp::kMobile;
    cellLocation_->setAreaDesc(name + "（" + number + "）");
    layoutStatus(0);
}

std::string TDXVCLoginPasswordVerify::account() const {
    return accountOf(*accountHelp);
}

void TDXVCLoginPasswordVerify::leftNavItemClicked() {
    if (auto* nav = navigationController()) nav->popViewController(true);
}

void TDXVCLoginPasswordVerify::selfEndEditing() {
    if (isViewLoaded()) view()->endEditing(true);
}

void TDXVCLoginPasswordVerify::textFieldDidEndEditing(UITextField& tf) {
    if (&tf == cellPhone_->textField())
        accountHelp->strPhoneNumber = tf.text();
    else if (&tf == cellVerify_->textField())
        accountHelp->strVerifyCode = tf.text();
}

bool TDXVCLoginPasswordVerify::shouldChangeCharactersInRange(UITextField& tf, NSRange,
                                                             const std::string& replacement) {
    if (replacement.empty()) return true;
    if (replacement == " ") return false;
    size_t length = utf16Length(tf.text()) + utf16Length(replacement);
    if (&tf == cellPhone_->textField()) return length < 12;
    if (&tf == cellVerify_->textField() && length >= 7) {
        TDXHUD::showWithText(std::string("验证码长度为6位"));
        return false;
    }
    return true;
}

void TDXVCLoginPasswordVerify::getVerifyCode() {
    selfEndEditing();
    accountHelp->strPhoneNumber = cellPhone_->textField()->text();
    if (auto why = accountHelp->errorPhoneNumber()) {
        TDXHUD::showWithText(*why);
        return;
    }
    TDXHUD::showWithType(TDXHUD::TypeSpinner, std::string("正在获取验证码"));
    cellVerify_->button()->setUserInteractionEnabled(false);
    // Held until the answer has run, so the countdown starts even after the user left.
    auto me = self();
    std::weak_ptr<TDXVCLoginPasswordVerify> weak = me;
    TDXLAPILogin::loginFindPasswordGetVerifyCodeWithAccount(
        account(),
        [me] {
            TDXHUD::showWithText(std::string("验证码已发送"));
            if (me->timer_) me->timer_->invalidate();
            me->timer_ = TDXStartTitleCountdown(me->cellVerify_->buttonShared(), kWait);
        },
        [weak](const std::string& text) {
            auto s = weak.lock();
            if (!s) return;
            s->cellVerify_->button()->setUserInteractionEnabled(true);
            TDXHUD::showWithText(text);
        });
}

void TDXVCLoginPasswordVerify::rightNavItemClicked() {
    selfEndEditing();
    accountHelp->strPhoneNumber = cellPhone_->textField()->text();
    accountHelp->strVerifyCode = cellVerify_->textField()->text();
    auto why = accountHelp->errorPhoneNumber();
    if (!why) why = accountHelp->errorVerifyCode();
    if (why) {
        TDXHUD::showWithText(*why);
        return;
    }
    TDXHUD::showWithType(TDXHUD::TypeSpinner, std::string("正在验证"));
    std::weak_ptr<TDXVCLoginPasswordVerify> weak = self();
    TDXLAPILogin::loginFindPasswordQueryVerifyCodeWithAccount(
        account(), *accountHelp->strVerifyCode,
        [weak] {
            auto s = weak.lock();
            if (!s) return;
            TDXHUD::dismiss();
            s->turnToPasswordNew();
        },
        [](const std::string& text) { TDXHUD::showWithText(text); });
}

void TDXVCLoginPasswordVerify::turnToPasswordNew() {
    auto next = std::make_shared<TDXVCLoginPasswordNew>();
    next->accountHelp = accountHelp;
    if (auto* nav = navigationController()) nav->pushViewController(next, true);
}

// ---- step two ----

std::shared_ptr<TDXVCLoginPasswordNew> TDXVCLoginPasswordNew::self() {
    return std::static_pointer_cast<TDXVCLoginPasswordNew>(sharedController());
}

void TDXVCLoginPasswordNew::viewDidLoad() {
    TDXViewController::viewDidLoad();
    if (!accountHelp) accountHelp = TDXData::init<TDXDataAccountHelp>();
    setupUI();
}

void TDXVCLoginPasswordNew::viewWillAppear(bool animated) {
    TDXViewController::viewWillAppear(animated);
    hideBar(*this);
}

void TDXVCLoginPasswordNew::setupUI() {
    scrollView_ = buildPage(*this, navBar_);
    double w = scrollView_->frame().size.width - 50;
    double y = UIScreen::mainScreen().bounds().size.height <= 480 ? 10 : 45;
    auto delegate = std::static_pointer_cast<UITextFieldDelegate>(self());
    auto row = [&](double top, const std::string& title) {
        auto c = TDXVLoginDetailCell::initWithFrame(CGRect(25, top, w, 43),
                                                    TDXVLoginDetailCell::kPassword);
        c->setTitle(title);
        c->setPlaceHolder("");
        c->textField()->keyboardType = UIKeyboardType::ASCIICapable;
        c->textField()->delegate = delegate;
        scrollView_->addSubview(c);
        return c;
    };
    cellPwd_ = row(y, "设置密码");
    cellPwdConfirm_ = row(y + 43, "再次确认");
    scrollView_->addSubview(TDXVLoginDetailFooter::initWithFrame(CGRect(25, y + 86, w, 30), 1));
}

void TDXVCLoginPasswordNew::leftNavItemClicked() {
    if (auto* nav = navigationController()) nav->popViewController(true);
}

void TDXVCLoginPasswordNew::selfEndEditing() {
    if (isViewLoaded()) view()->endEditing(true);
}

void TDXVCLoginPasswordNew::textFieldDidEndEditing(UITextField& tf) {
    if (&tf == cellPwd_->textField())
        accountHelp->strPassword = tf.text();
    else if (&tf == cellPwdConfirm_->textField())
        accountHelp->strPassword2 = tf.text();
}

bool TDXVCLoginPasswordNew::shouldChangeCharactersInRange(UITextField& tf, NSRange,
                                                          const std::string& replacement) {
    if (replacement.empty()) return true;
    if (replacement == " ") return false;
    return utf16Length(tf.text()) + utf16Length(replacement) < 17;
}

void TDXVCLoginPasswordNew::rightNavItemClicked() {
    selfEndEditing();
    accountHelp->strPassword = cellPwd_->textField()->text();
    accountHelp->strPassword2 = cellPwdConfirm_->textField()->text();
    if (auto why = accountHelp->errorPassword2()) {
        TDXHUD::showWithText(*why);
        return;
    }
    TDXHUD::showWithType(TDXHUD::TypeSpinner, std::string("正在验证信息"));
    std::weak_ptr<TDXVCLoginPasswordNew> weak = self();
    TDXLAPILogin::loginFindPasswordSetNewPasswordWithAccount(
        accountOf(*accountHelp), accountHelp->strVerifyCode.value_or(""), *accountHelp->strPassword,
        [weak] {
            TDXHUD::showWithText(std::string("重设密码成功"));
            if (auto s = weak.lock()) s->turnToLogin();
        },
        [](const std::string& text) { TDXHUD::showWithText(text); });
}

void TDXVCLoginPasswordNew::turnToLogin() {
    auto* nav = navigationController();
    if (!nav || nav->viewControllers().empty()) return;
    auto first = nav->viewControllers().front();
    auto* root = dynamic_cast<TDXOlderLoginRoot*>(first.get());
    if (!root) return;
    root->noneDefault = true;
    std::weak_ptr<UIViewController> weakFirst = first;
    UIHelper::delayDoingWithAsyc(kBackDelay, nullptr, [weakFirst](std::shared_ptr<void>) {
        auto f = weakFirst.lock();
        if (f && f->navigationController())
            f->navigationController()->popToViewController(f.get(), true);
    });
}
