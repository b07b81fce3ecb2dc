#include "client/account/ui/TDXVCLoginRegisterDetail.h"

#include "client/account/TDXLAPILogin.h"
#include "client/account/ui/TDXAccountFlow.h"
#include "client/account/ui/TDXLoginHelper.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/UIHelper.h"
#include "client/shell/AppDelegate.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXVTextLimitInput.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/base/notification.h"
#include "platform/base/utf16.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIWindow.h"

using namespace pf;

TDXVCLoginRegisterDetail::~TDXVCLoginRegisterDetail() {
    NotificationCenter::defaultCenter().removeObserversOf(this);
}

std::shared_ptr<TDXVCLoginRegisterDetail> TDXVCLoginRegisterDetail::self() {
    return std::static_pointer_cast<TDXVCLoginRegisterDetail>(sharedController());
}

std::string TDXVCLoginRegisterDetail::accountOf(const TDXDataAccountHelp& help) {
    std::string number = help.strPhoneNumber.value_or("");
    if (help.accountType == TDXDataAccountHelp::kMobile)
        return help.strLocation.value_or("") + number;
    return number;
}

void TDXVCLoginRegisterDetail::viewDidLoad() {
    TDXViewController::viewDidLoad();
    if (!accountHelp) accountHelp = TDXData::init<TDXDataAccountHelp>();
    setupUI();
}

void TDXVCLoginRegisterDetail::viewWillAppear(bool animated) {
    TDXViewController::viewWillAppear(animated);
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true, false);
}

void TDXVCLoginRegisterDetail::setupUI() {
    std::weak_ptr<TDXVCLoginRegisterDetail> weak = self();
    scrollView_ = TDXLoginHelper::buildPage(*this, navBar_);
    double w = scrollView_->frame().size.width - 50;
    auto delegate = std::static_pointer_cast<UITextFieldDelegate>(self());
    auto row = [&](double y, int32_t type, const std::string& title, UIKeyboardType keyboard) {
        auto c = TDXVLoginDetailCell::initWithFrame(CGRect(25, y, w, 43), type);
        c->setTitle(title);
        c->setPlaceHolder("");
        c->textField()->delegate = delegate;
        c->textField()->keyboardType = keyboard;
        scrollView_->addSubview(c);
        return c;
    };
    cellNickName_ = row(45, TDXVLoginDetailCell::kField, "昵称", UIKeyboardType::Default);
    cellPwd_ = row(88, TDXVLoginDetailCell::kPassword, "设置密码", UIKeyboardType::ASCIICapable);
    cellPwdConfirm_ =
        row(131, TDXVLoginDetailCell::kPassword, "再次确认", UIKeyboardType::ASCIICapable);
    scrollView_->addSubview(TDXVLoginDetailFooter::initWithFrame(CGRect(25, 174, w, 30), 1));
    double sh = scrollView_->frame().size.height;
    scrollView_->addSubview(TDXVLoginTidemarService::initWithFrame(
        CGRect(0, sh - 50, scrollView_->frame().size.width, 40)));

    NotificationCenter::defaultCenter().addObserver(
        UITextFieldTextDidChangeNotification, nullptr,
        [weak](const Notification& n) {
            if (auto me = weak.lock()) me->handleTextDidChange(n.sender);
        },
        this);
}

void TDXVCLoginRegisterDetail::leftNavItemClicked() {
    if (auto* nav = navigationController()) nav->popViewController(true);
}

void TDXVCLoginRegisterDetail::selfEndEditing() {
    if (isViewLoaded()) view()->endEditing(true);
}

void TDXVCLoginRegisterDetail::handleTextDidChange(const void* sender) {
    auto* field = cellNickName_ ? cellNickName_->textField() : nullptr;
    if (!field || sender != field) return;
    bool chinese = UIApplication::sharedApplication().inputLanguage() == "zh-Hans";
    if (chinese && field->markedTextRange()) return;
    if (utf16Length(field->text()) <= kMaxNickname) return;
    // Cut between whole characters: a pair of UTF-16 units is never split.
    field->setText(TDXCutText(field->text(), kMaxNickname));
    if (chinese) TDXHUD::showWithText(std::string("昵称最多只能8个字符"));
}

bool TDXVCLoginRegisterDetail::shouldChangeCharactersInRange(UITextField& tf, NSRange,
                                                             const std::string& replacement) {
    if (replacement.empty()) return true;
    if (replacement == " ") return false;
    if (cellNickName_ && &tf == cellNickName_->textField()) return true;
    return utf16Length(tf.text()) + utf16Length(replacement) <= kMaxPassword;
}

void TDXVCLoginRegisterDetail::textFieldDidEndEditing(UITextField&) {
    copyFields();
}

void TDXVCLoginRegisterDetail::copyFields() {
    accountHelp->strNiceName = cellNickName_->textField()->text();
    accountHelp->strPassword = cellPwd_->textField()->text();
    accountHelp->strPassword2 = cellPwdConfirm_->textField()->text();
}

void TDXVCLoginRegisterDetail::rightNavItemClicked() {
    selfEndEditing();
    copyFields();
    auto why = accountHelp->errorNickName();
    if (!why) why = accountHelp->errorPassword2();
    if (why) {
        TDXHUD::showWithText(*why);
        return;
    }
    std::string account = accountOf(*accountHelp);
    TDXHUD::showWithType(TDXHUD::TypeSpinner, std::string("正在验证"));
    std::weak_ptr<TDXVCLoginRegisterDetail> weak = self();
    TDXLAPILogin::loginRegisterWithAccount(
        account, *accountHelp->strPassword, *accountHelp->strNiceName,
        accountHelp->strVerifyCode.value_or(""),
        [weak, account](uint64_t) {
            auto me = weak.lock();
            if (!me || me->hadCleaned()) return;
            TDXHUD::showWithType(TDXHUD::TypeSpinner, std::string("注册成功\n正在进行登录"));
            me->view()->setUserInteractionEnabled(false);
            me->login(account);
        },
        [](const std::string& text) { TDXHUD::showWithText(text); });
}

void TDXVCLoginRegisterDetail::login(const std::string& account) {
    auto app = AppDelegate::shared();
    std::optional<std::string> ip;
    if (app && !app->localIP().empty()) ip = app->localIP();
    std::weak_ptr<TDXVCLoginRegisterDetail> weak = self();
    TDXLAPILogin::loginWithAccount(
        account, accountHelp->strPassword.value_or(""), std::nullopt, ip,
        [weak](const std::shared_ptr<TDXDataAccount>& acc) {
            auto me = weak.lock();
            if (!me || me->hadCleaned()) return;
            TDXAccountFlow::finishLogin(
                acc, [] { TDXHUD::dismiss(); }, false);
        },
        [weak](TDXLoginRefusal, uint64_t, const std::string&) {
            auto me = weak.lock();
            if (!me || me->hadCleaned()) return;
            TDXHUD::showWithType(TDXHUD::TypeFailure, std::string("登录失败"));
            UIHelper::delayDoingWithAsyc(kBackDelay, nullptr, [weak](std::shared_ptr<void>) {
                auto s = weak.lock();
                if (!s || s->hadCleaned()) return;
                s->view()->setUserInteractionEnabled(true);
                if (auto* nav = s->navigationController()) nav->popToRootViewController(true);
            });
        });
}
