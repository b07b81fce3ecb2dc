#include "client/account/ui/TDXVCAccountRegister.h"

#include "client/account/TDXAccountTool.h"
#include "client/account/TDXLAPILogin.h"
#include "client/account/ui/TDXAccountViews.h"
#include "client/account/ui/TDXVAccountLines.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/UIHelper.h"
#include "client/shell/AppDelegate.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/base/utf16.h"
#include "platform/ui/UIGestureRecognizer.h"

using namespace pf;
namespace V = TDXAccountViews;

namespace {

template <class Screen>
void endEditingOnTap(Screen& screen) {
    std::weak_ptr<Screen> weak = std::static_pointer_cast<Screen>(screen.sharedController());
    auto tap = std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto s = weak.lock()) s->methodEndEditing();
    });
    tap->cancelsTouchesInView = false;
    screen.view()->addGestureRecognizer(tap);
}

void addHotline(UIView& root) {
    double w = tdxw::screenWidth(), h = tdxw::screenHeight();
    root.addSubview(TDXVAccountHotlineView::initWithFrame(CGRect((w - 180) / 2, h - 45, 180, 30)));
}

// Back to the first screen of the stack (the login screen) after `delay`, if the screen is
// still there then.
void popToLoginLater(const std::weak_ptr<TDXViewController>& weak, double delay) {
    UIHelper::delayDoingWithAsyc(delay, nullptr, [weak](std::shared_ptr<void>) {
        auto s = weak.lock();
        if (!s || s->hadCleaned()) return;
        if (auto* nav = s->navigationController()) nav->popToRootViewController(true);
    });
}

}  // namespace

// ---- registration ----

std::shared_ptr<TDXVCAccountRegister> TDXVCAccountRegister::self() {
    return std::static_pointer_cast<TDXVCAccountRegister>(sharedController());
}

void TDXVCAccountRegister::viewDidLoad() {
    TDXViewController::viewDidLoad();
    setIsPopGuestureEnable(false);
    TDXNavigationItem::setNewTitle(navigationItem(), "注册");
    setupUI();
}

void TDXVCAccountRegister::setupUI() {
    auto root = view();
    double w = tdxw::screenWidth();
    root->setBackgroundColor(colorWithARGBString("#f5f5f5"));
    endEditingOnTap(*this);
    auto delegate = std::static_pointer_cast<UITextFieldDelegate>(self());
    textFieldName_ = V::labeledRow(*root, 82, "昵称", "设置昵称", true);
    textFieldName_->delegate = delegate;
    textFieldPwd_ = V::labeledRow(*root, 126, "密码", "设置密码", false);
    textFieldPwd_->setSecureTextEntry(true);
    textFieldPwd_->delegate = delegate;
    auto desc = V::ruleLabel(
        *root, 126 + 44 + 5,
        "密码由6-16个字符组成，不能带空格，为了您的帐号安全请设置区别于其他软件的登录密码");
    btnFinish_ = V::actionButton(CGRect(12, desc->frame().maxY() + 12, w - 24, 40), "完成");
    btnFinish_->setTitleFont(tdxw::theme().font_14());
    std::weak_ptr<TDXVCAccountRegister> weak = self();
    btnFinish_->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto s = weak.lock()) s->actionFinish();
    });
    root->addSubview(btnFinish_);
    addHotline(*root);
}

void TDXVCAccountRegister::methodEndEditing() {
    if (isViewLoaded()) view()->endEditing(true);
}

void TDXVCAccountRegister::actionFinish() {
    methodEndEditing();
    if (!btnFinish_->isEnabled()) return;
    std::string name = textFieldName_->text();
    std::string password = textFieldPwd_->text();
    std::optional<std::string> why;
    if (name.empty())
        why = "昵称不能为空";
    else if (name.find(' ') != std::string::npos)
        why = "昵称不能包含空格";
    else if (utf16Length(name) > kMaxNickname)
        why = "昵称最多只能8个字";
    else
        why = V::passwordProblem(password);
    if (why) {
        TDXHUD::showWithText(*why);
        return;
    }
    if (!accountMode) accountMode = std::make_shared<TDXDataAccountMode>();
    accountMode->strName = name;
    accountMode->strPwd = password;
    btnFinish_->setEnabled(false);
    TDXHUD::showWithType(TDXHUD::TypeSpinner, std::string("正在注册"));
    std::weak_ptr<TDXVCAccountRegister> weak = self();
    TDXLAPILogin::loginRegisterWithAccount(
        accountMode->strAct, accountMode->strPwd, accountMode->strName, accountMode->strCode,
        [weak](uint64_t) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            TDXHUD::showWithType(TDXHUD::TypeSpinner, std::string("注册成功\n正在登录..."));
            s->login();
        },
        [weak](const std::string& text) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            s->btnFinish_->setEnabled(true);
            TDXHUD::showWithText(text);
        });
}

void TDXVCAccountRegister::login() {
    auto app = AppDelegate::shared();
    std::optional<std::string> ip;
    if (app && !app->localIP().empty()) ip = app->localIP();
    std::weak_ptr<TDXVCAccountRegister> weak = self();
    TDXLAPILogin::loginWithAccount(
        accountMode->strAct, accountMode->strPwd, std::nullopt, ip,
        [weak](const std::shared_ptr<TDXDataAccount>& acc) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            TDXAccountFlow::finishLogin(
                acc, [] { TDXHUD::dismiss(); }, false);
        },
        [weak](TDXLoginRefusal, uint64_t, const std::string&) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            TDXHUD::showWithType(TDXHUD::TypeFailure, std::string("登录失败"));
            popToLoginLater(s, kBackDelay);
        });
}

// ---- new password ----

std::shared_ptr<TDXVCAccountPassword> TDXVCAccountPassword::self() {
    return std::static_pointer_cast<TDXVCAccountPassword>(sharedController());
}

void TDXVCAccountPassword::viewDidLoad() {
    TDXViewController::viewDidLoad();
    setIsPopGuestureEnable(false);
    TDXNavigationItem::setNewTitle(navigationItem(), "设置密码");
    setupUI();
}

void TDXVCAccountPassword::setupUI() {
    auto root = view();
    double w = tdxw::screenWidth();
    root->setBackgroundColor(colorWithARGBString("#f5f5f5"));
    endEditingOnTap(*this);
    textFieldPwd_ = V::labeledRow(*root, 82, "密码", "设置密码", false);
    textFieldPwd_->setSecureTextEntry(true);
    textFieldPwd_->delegate = std::static_pointer_cast<UITextFieldDelegate>(self());
    auto desc = V::ruleLabel(*root, 82 + 44 + 5, "密码由6-16个字符组成，不能带空格");
    btnFinish_ = V::actionButton(CGRect(12, desc->frame().maxY() + 12, w - 24, 40), "完成");
    btnFinish_->setTitleFont(tdxw::theme().font_16());
    std::weak_ptr<TDXVCAccountPassword> weak = self();
    btnFinish_->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto s = weak.lock()) s->actionFinish();
    });
    root->addSubview(btnFinish_);
    addHotline(*root);
}

void TDXVCAccountPassword::methodEndEditing() {
    if (isViewLoaded()) view()->endEditing(true);
}

void TDXVCAccountPassword::actionFinish() {
    methodEndEditing();
    if (!btnFinish_->isEnabled()) return;
    std::string password = textFieldPwd_->text();
    if (auto why = V::passwordProblem(password)) {
        TDXHUD::showWithText(*why);
        return;
    }
    if (!accountMode) accountMode = std::make_shared<TDXDataAccountMode>();
    accountMode->strPwd = password;
    btnFinish_->setEnabled(false);
    TDXHUD::showWithType(TDXHUD::TypeSpinner, std::string("正在设置"));
    std::weak_ptr<TDXVCAccountPassword> weak = self();
    TDXLAPILogin::loginFindPasswordSetNewPasswordWithAccount(
        accountMode->strAct, accountMode->strCode, accountMode->strPwd,
        [weak] {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            TDXHUD::showWithType(TDXHUD::TypeSuccess, std::string("设置成功"));
            popToLoginLater(s, kBackDelay);
        },
        [weak](const std::string& text) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            s->btnFinish_->setEnabled(true);
            TDXHUD::showWithText(text);
        });
}
