#include "client/shell/TDXNavigationController.h"

#include <algorithm>

#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/shell/AppDelegate.h"
#include "client/shell/TDXNavButton.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/shell/TDXViewController.h"

using namespace pf;

namespace {

// Decides the edge swipe-back first, then lets the platform's own rule have its say.
class EdgeDelegate : public UIGestureRecognizerDelegate {
public:
    EdgeDelegate(TDXNavigationController* nav, std::weak_ptr<UIGestureRecognizerDelegate> platform)
        : nav_(nav), platform_(std::move(platform)) {}
    bool gestureRecognizerShouldBegin(UIGestureRecognizer& g) override {
        if (!nav_->gestureRecognizerShouldBegin(g)) return false;
        auto p = platform_.lock();
        return p ? p->gestureRecognizerShouldBegin(g) : true;
    }
    bool shouldRecognizeSimultaneously(UIGestureRecognizer&, UIGestureRecognizer&) override {
        return false;
    }

private:
    TDXNavigationController* nav_;
    std::weak_ptr<UIGestureRecognizerDelegate> platform_;
};

}  // namespace

TDXNavigationController::TDXNavigationController() = default;

TDXNavigationController::TDXNavigationController(std::shared_ptr<UIViewController> root)
    : UINavigationController(std::move(root)) {}

std::shared_ptr<TDXNavigationController> TDXNavigationController::withRoot(
    std::shared_ptr<UIViewController> root) {
    auto nav = std::make_shared<TDXNavigationController>();
    if (root) nav->setViewControllers({std::move(root)}, false);
    return nav;
}

std::shared_ptr<UINavigationBar> TDXNavigationController::makeNavigationBar() {
    return std::make_shared<TDXNavbar>();
}

void TDXNavigationController::viewDidLoad() {
    UINavigationController::viewDidLoad();
    delegate = std::static_pointer_cast<TDXNavigationController>(sharedController());
    popGestureEnabled = true;
    setFullScreenPopEnabled(true);
    if (auto* edge = interactivePopGestureRecognizer()) {
        edgeDelegate_ = std::make_shared<EdgeDelegate>(this, edge->delegate);
        edge->delegate = edgeDelegate_;
    }
    auto& t = TDXThemeConfig::sharedInstance();
    if (!viewStatusBg_.lock()) {
        auto& bar = navigationBar();
        // The bar here runs under the status bar: the strip is its top 20 points.
        auto strip = std::make_shared<UIView>(CGRect(0, 0, bar.bounds().size.width, 20));
        strip->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
        bar.addSubview(strip);
        viewStatusBg_ = strip;
        setStatusBarBgColor(t.color_Bg_Sta());
        bar.translucent = true;
    }
    setNavigationBarColorStr(colorToString(t.color_Bg_Nav()));
}

void TDXNavigationController::lendTabItem(UIViewController& vc) {
    vc.hidesBottomBarWhenPushed = true;
    vc.setTabBarItem(tabBarItem());
}

void TDXNavigationController::pushViewController(const std::shared_ptr<UIViewController>& vc,
                                                 bool animated) {
    isPush_ = true;
    if (vc) lendTabItem(*vc);
    UINavigationController::pushViewController(vc, animated);
}

void TDXNavigationController::setViewControllers(std::vector<std::shared_ptr<UIViewController>> vcs,
                                                 bool animated) {
    if (vcs.size() >= 2) {
        isPush_ = true;
        for (size_t i = 1; i < vcs.size(); ++i) lendTabItem(*vcs[i]);
    }
    // Screens the new stack drops are cleaned, like any screen that leaves a stack.
    std::vector<std::shared_ptr<UIViewController>> dropped;
    for (const auto& old : viewControllers())
        if (std::find(vcs.begin(), vcs.end(), old) == vcs.end()) dropped.push_back(old);
    UINavigationController::setViewControllers(std::move(vcs), animated);
    for (const auto& vc : dropped) ::cleanSelf(*vc);
}

void TDXNavigationController::beforePop() {
    isPush_ = false;
    auto current = currentShowVC_.lock();
    if (!current) return;
    auto visible = visibleViewController();
    if (visible && current != visible) currentShowVC_ = visible;
    if (auto c = currentShowVC_.lock()) {
        if (c->isViewLoaded()) c->view()->endEditing(true);
        c->resignFirstResponder();
    }
}

std::shared_ptr<UIViewController> TDXNavigationController::popViewController(bool animated) {
    beforePop();
    return UINavigationController::popViewController(animated);
}

std::vector<std::shared_ptr<UIViewController>> TDXNavigationController::popToRootViewController(
    bool animated) {
    bool hadCurrent = currentShowVC_.lock() != nullptr;
    beforePop();
    if (hadCurrent) {
        auto stack = viewControllers();
        for (size_t i = 1; i < stack.size(); ++i) ::cleanSelf(*stack[i]);
    }
    return UINavigationController::popToRootViewController(animated);
}

std::vector<std::shared_ptr<UIViewController>> TDXNavigationController::popToViewController(
    const UIViewController* target, bool animated) {
    bool hadCurrent = currentShowVC_.lock() != nullptr;
    beforePop();
    auto stack = viewControllers();
    size_t ti = stack.size(), ci = stack.size();
    auto current = currentShowVC_.lock();
    for (size_t i = 0; i < stack.size(); ++i) {
        if (stack[i].get() == target) ti = i;
        if (stack[i] == current) ci = i;
    }
    if (ti == stack.size()) return {};
    if (hadCurrent)
        for (size_t i = ti + 1; i < std::min(ci, stack.size()); ++i) ::cleanSelf(*stack[i]);
    return UINavigationController::popToViewController(target, animated);
}

std::vector<std::shared_ptr<UIViewController>>
TDXNavigationController::popToViewControllerWithClass(
    const std::function<bool(UIViewController&)>& isOfClass, bool animated) {
    auto stack = viewControllers();
    for (size_t i = stack.size(); i-- > 0;)
        if (isOfClass(*stack[i])) return popToViewController(stack[i].get(), animated);
    return {};
}

void TDXNavigationController::didShowViewController(UINavigationController&,
                                                    UIViewController& shown, bool) {
    auto current = currentShowVC_.lock();
    if (current.get() == &shown) return;
    const auto& stack = viewControllers();
    if (current && !isPush_ && (stack.empty() || stack.front() != current)) {
        ::cleanSelf(*current);
        TDXNavigationItem::setLoading(current->navigationItem(), false);
    }
    if (stack.size() == 1)
        currentShowVC_.reset();
    else
        currentShowVC_ = shown.sharedController();
}

bool TDXNavigationController::gestureRecognizerShouldBegin(UIGestureRecognizer& g) {
    if (&g != interactivePopGestureRecognizer()) return true;
    auto current = currentShowVC_.lock();
    if (!current) {
        auto top = topViewController();
        auto* base = top ? dynamic_cast<TDXViewController*>(top.get()) : nullptr;
        bool popOk = base ? base->isPopGuestureEnable() : (top && top->allowsPopGesture);
        auto app = AppDelegate::shared();
        if (app && dynamic_cast<UIPanGestureRecognizer*>(&g) && popOk && !app->isOffline() &&
            !isNavigationBarHidden()) {
            if (auto drawer = app->vcLeftPanel.lock()) drawer->isStart = true;
        }
        return false;
    }
    return current == topViewController() && !isNavigationBarHidden();
}

void TDXNavigationController::setNavigationBarColorStr(const std::optional<std::string>& color) {
    navigationBarColorStr_ =
        color ? *color : colorToString(TDXThemeConfig::sharedInstance().color_Bg_Nav());
    if (auto* bar = dynamic_cast<TDXNavbar*>(&navigationBar()))
        bar->setBgColorStr(navigationBarColorStr_);
}

void TDXNavigationController::setStatusBarBgColor(const std::optional<UIColor>& color) {
    statusBarBgColor_ = color ? *color : TDXThemeConfig::sharedInstance().color_Bg_Nav();
    if (auto strip = viewStatusBg_.lock()) strip->setBackgroundColor(statusBarBgColor_);
}
