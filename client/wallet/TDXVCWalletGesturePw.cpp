#include "client/wallet/TDXVCWalletGesturePw.h"

#include <algorithm>
#include <cstdio>

#include "client/foundation/TDXAppSettings.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/UIHelper.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/wallet/TDXLAPIWallet.h"
#include "client/wallet/TDXVCWalletSetPasswd.h"
#include "client/wallet/TDXWalletHelper.h"
#include "client/wallet/TDXWalletTags.h"
#include "client/widgets/TDXHUD.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIWindow.h"

using namespace pf;
using namespace wallet_tags;

namespace {

constexpr int kMaxTries = 5;
constexpr double kLockSeconds = 600;

std::string format(const char* fmt, long v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

}  // namespace

std::weak_ptr<TDXVCWalletGesturePw> TDXVCWalletGesturePw::self() {
    return std::static_pointer_cast<TDXVCWalletGesturePw>(sharedController());
}

void TDXVCWalletGesturePw::viewDidLoad() {
    TDXViewController::viewDidLoad();
    setIsPopGuestureEnable(false);
    setup();
}

void TDXVCWalletGesturePw::viewWillAppear(bool animated) {
    TDXViewController::viewWillAppear(animated);
    setTitle();
}

void TDXVCWalletGesturePw::setup() {
    edgesForExtendedLayout = UIRectEdgeNone;
    auto& theme = TDXThemeConfig::sharedInstance();
    CGRect screen = UIScreen::mainScreen().bounds();
    double w = screen.size.width, h = screen.size.height;
    double side = w - 70, top = (h - 64 - side) / 2;
    auto lock = std::make_shared<TDXVGestureLockView>(CGRect(35, top, side, side));
    lock->normalImage = UIImage::imageNamed("ic_wallet_pw_nor");
    lock->selectedImage = UIImage::imageNamed("ic_wallet_pw_sel");
    lock->lineColor = colorWithARGBString("#19a6e0");
    lock->lineWidth = 1.5;
    lock->delegate = std::static_pointer_cast<TDXVGestureLockViewDelegate>(self().lock());
    view()->addSubview(lock);
    lock_ = lock;
    auto tint = std::make_shared<UILabel>(CGRect(15, top - 50, w - 30, 30));
    tint->setTextAlignment(NSTextAlignment::Center);
    tint->setFont(theme.font_Title());
    tint->setTextColor(theme.color_666666());
    view()->addSubview(tint);
    tint_ = tint;
    auto forget = UIButton::buttonWithType(UIButtonType::Custom);
    forget->setFrame(CGRect((w - 100) / 2, h - 64 - 104, 100, 30));
    forget->setTitle(std::string("忘记手势密码"), UIControlStateNormal);
    forget->setTitleColor(theme.color_16a8ef(), UIControlStateNormal);
    forget->setTitleFont(theme.font_Button());
    auto weak = self();
    forget->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto me = weak.lock()) me->forgetPassWd();
    });
    view()->addSubview(forget);
    forget_ = forget;
    if (type == kSet) {
        // Going back from the new gesture skips the payment password screen.
        if (auto* nav = navigationController()) {
            auto stack = nav->viewControllers();
            for (auto it = stack.begin(); it != stack.end(); ++it) {
                if (TDXWalletScreens::className(**it) == TDXVCWalletSetPasswd::kClassName) {
                    stack.erase(it);
                    nav->setViewControllers(stack, false);
                    break;
                }
            }
        }
    }
    setTitle();
}

void TDXVCWalletGesturePw::setTitle() {
    static const char* kTitles[] = {"", "输入手势密码", "设置手势密码", "修改手势密码"};
    const char* prompt = "";
    if (type == kCheck) prompt = "请输入手势密码";
    if (type == kSet) prompt = step == 0 ? "请设置手势密码" : "再次绘制解锁图案";
    if (type == kChange)
        prompt = step == 0   ? "请输入原手势密码"
                 : step == 1 ? "请设置新手势密码"
                             : "再次绘制解锁图案";
    if (type >= kCheck && type <= kChange)
        TDXNavigationItem::setNewTitle(navigationItem(), std::string(kTitles[type]));
    if (auto f = forget_.lock()) f->setHidden(type != kCheck);
    if (auto t = lblTint()) {
        t->setText(prompt);
        t->setTextColor(TDXThemeConfig::sharedInstance().color_666666());
    }
}

void TDXVCWalletGesturePw::warn(const std::string& text) {
    if (auto t = lblTint()) {
        t->setText(text);
        t->setTextColor(TDXThemeConfig::sharedInstance().color_Badge());
    }
    doAnimate();
}

void TDXVCWalletGesturePw::doAnimate() {
    auto t = lblTint();
    if (!t) return;
    CGRect f = t->frame();
    CGRect moved = f;
    moved.origin.x += 10;
    t->setFrame(moved);
    UIView::animate(0.7, [t, f] { t->setFrame(f); });
}

void TDXVCWalletGesturePw::gestureLockViewDidBegin(TDXVGestureLockView&, const std::string&) {
    setTitle();
}

void TDXVCWalletGesturePw::gestureLockViewDidEnd(TDXVGestureLockView&,
                                                 const std::string& passcode) {
    std::string code;
    std::copy_if(passcode.begin(), passcode.end(), std::back_inserter(code),
                 [](char c) { return c != ','; });
    if (code.size() < 4) {
        warn("至少连接4个点，请重新绘制");
        return;
    }
    if (type == kSet)
        setPassWord(code);
    else if (type == kChange)
        editPassWord(code);
    else
        check(code);
}

std::string TDXVCWalletGesturePw::lockText(long type, int32_t status, uint32_t wrongTries,
                                           uint32_t lockTime, double now) {
    if (status == kWalletStatusGestureWrong) {
        if (static_cast<int>(wrongTries) >= kMaxTries) return "多次输入错误，请10分钟后再试";
        if (type == kChange) return "与原密码不一致，请重新输入";
        return format("密码错误，你还可以输入%ld次", kMaxTries - static_cast<long>(wrongTries));
    }
    if (status == kWalletStatusGestureLocked) {
        long left = static_cast<long>(kLockSeconds - (now - lockTime));
        if (left > 59) return format("您的帐号已经被锁住,%ld分钟之后再试", left / 60);
        if (left > 0) return format("您的帐号已经被锁住,%ld秒之后再试", left);
        return "";
    }
    return "";
}

void TDXVCWalletGesturePw::refused(const TDXDataErrorPtr& e, uint32_t wrongTries,
                                   uint32_t lockTime) {
    if (e->errStatus == kWalletStatusGestureWrong || e->errStatus == kWalletStatusGestureLocked) {
        warn(lockText(type, e->errStatus, wrongTries, lockTime, TDXAppSettings::timeServer()));
        return;
    }
    TDXHUD::showWithText(e->errDesc());
}

void TDXVCWalletGesturePw::check(const std::string& code) {
    auto weak = self();
    TDXLAPIWallet::walletValidateGesture(
        code, [weak](uint32_t tries, uint32_t lockTime, bool, const TDXDataErrorPtr& e) {
            auto me = weak.lock();
            if (!me || me->hadCleaned()) return;
            if (!e->succeed()) {
                me->refused(e, tries, lockTime);
                return;
            }
            if (auto* nav = me->navigationController())
                if (nav->presentedViewController()) nav->dismissViewController(true, nullptr);
            if (me->block) me->block();
        });
}

void TDXVCWalletGesturePw::setPassWord(const std::string& code) {
    if (step == 0) {
        firstPw = code;
        step = 1;
        setTitle();
        return;
    }
    auto weak = self();
    if (code != firstPw) {
        TDXNavigationItem::setItemWithTarget(
            navigationItem(), false,
            [weak] {
                if (auto me = weak.lock()) me->reset();
            },
            std::string("重置"), std::nullopt);
        warn("两次图案不一致，请重新绘制");
        return;
    }
    TDXLAPIWallet::walletGesture(kGestureSet, code, "", [weak](bool, const TDXDataErrorPtr& e) {
        auto me = weak.lock();
        if (!me || me->hadCleaned()) return;
        if (!e->succeed()) {
            TDXHUD::showWithText(e->errDesc());
            return;
        }
        TDXHUD::showWithType(TDXHUD::TypeSuccess, std::string("手势密码设置成功"));
        auto helper = TDXWalletHelper::shareManager();
        if (helper->walletInfo) helper->walletInfo->isGesOpen = true;
        auto* nav = me->navigationController();
        auto to = TDXWalletScreens::find(nav, {"TDXVCWalletSecurity", "TDXVCWallet"}, true);
        if (!to) return;
        std::weak_ptr<UIViewController> weakTo = to;
        UIHelper::delayDoingWithAsyc(0.5, nullptr, [weak, weakTo](std::shared_ptr<void>) {
            auto me = weak.lock();
            auto to = weakTo.lock();
            if (me && to)
                if (auto* nav = me->navigationController())
                    nav->popToViewController(to.get(), true);
        });
    });
}

void TDXVCWalletGesturePw::editPassWord(const std::string& code) {
    auto weak = self();
    if (step == 0) {
        firstPw = code;
        TDXLAPIWallet::walletValidateGesture(
            code, [weak](uint32_t tries, uint32_t lockTime, bool, const TDXDataErrorPtr& e) {
                auto me = weak.lock();
                if (!me || me->hadCleaned()) return;
                if (!e->succeed()) {
                    me->refused(e, tries, lockTime);
                    return;
                }
                me->step = 1;
                me->setTitle();
            });
        return;
    }
    if (step == 1) {
        secondPw = code;
        step = 2;
        setTitle();
        return;
    }
    if (code != secondPw) {
        TDXNavigationItem::setItemWithTarget(
            navigationItem(), false,
            [weak] {
                if (auto me = weak.lock()) me->reset();
            },
            std::string("重置"), std::nullopt);
        warn("两次图案不一致，请重新绘制");
        return;
    }
    TDXLAPIWallet::walletGesture(
        kGestureChange, firstPw, code, [weak](bool, const TDXDataErrorPtr& e) {
            auto me = weak.lock();
            if (!me || me->hadCleaned()) return;
            if (!e->succeed()) {
                TDXHUD::showWithText(e->errDesc());
                return;
            }
            TDXHUD::showWithType(TDXHUD::TypeSuccess, std::string("修改成功"));
            auto* nav = me->navigationController();
            auto to = TDXWalletScreens::find(nav, {"TDXVCWalletSecurity"}, false);
            if (!to) return;
            std::weak_ptr<UIViewController> weakTo = to;
            UIHelper::delayDoingWithAsyc(0.5, nullptr, [weak, weakTo](std::shared_ptr<void>) {
                auto me = weak.lock();
                auto to = weakTo.lock();
                if (me && to)
                    if (auto* nav = me->navigationController())
                        nav->popToViewController(to.get(), true);
            });
        });
}

void TDXVCWalletGesturePw::reset() {
    if (type == kSet) step = 0;
    if (type == kChange) step = 1;
    setTitle();
    TDXNavigationItem::setItemWithTarget(navigationItem(), false, nullptr, std::nullopt,
                                         std::nullopt);
}

void TDXVCWalletGesturePw::forgetPassWd() {
    if (type != kCheck) return;
    auto pw = std::make_shared<TDXVCWalletSetPasswd>();
    pw->passwdType = TDXVCWalletSetPasswd::kGesture;
    // Covering the home, this screen has no stack of its own: the home's is used.
    auto* nav = navigationController();
    if (!nav && parentViewController()) nav = parentViewController()->navigationController();
    if (nav) nav->pushViewController(pw, true);
}
