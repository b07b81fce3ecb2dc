// Help overlays and the shortcuts between the main tabs.
#include "client/foundation/TDXAppSettings.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/UIHelper.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

UIHelper::HelpOverlay& UIHelper::helpOverlay() {
    static HelpOverlay overlay;
    return overlay;
}

void UIHelper::showHelpViewWithKey(const std::string& key, pf::CGPoint delta, pf::CGRect frame,
                                   std::function<void(bool)> block) {
    showHelpViewWithArray({TDXHelpEntry{key, frame, delta}}, std::move(block));
}

void UIHelper::showHelpViewWithArray(const std::vector<TDXHelpEntry>& entries,
                                     std::function<void(bool)> block) {
    auto& overlay = helpOverlay();
    if (!overlay) return;
    overlay(entries, [block](const std::string& key) {
        if (auto s = TDXAppSettings::sharedInstance()) s->setValueForKey(key, true);
        if (block) block(true);
    });
}

UIHelper::Navigation& UIHelper::navigation() {
    static Navigation n;
    return n;
}

namespace {

using NavPtr = std::shared_ptr<pf::UINavigationController>;

struct Tabs {
    std::shared_ptr<pf::UITabBarController> tab;
    NavPtr selected;  // C: the selected tab's stack
    NavPtr target;    // T: the stack at the target index
};

Tabs tabsFor(size_t target) {
    Tabs t;
    auto& get = UIHelper::navigation().mainTabController;
    if (!get || !(t.tab = get())) return t;
    t.selected =
        std::dynamic_pointer_cast<pf::UINavigationController>(t.tab->selectedViewController());
    const auto& all = t.tab->viewControllers();
    if (target < all.size())
        t.target = std::dynamic_pointer_cast<pf::UINavigationController>(all[target]);
    return t;
}

// Cleans the screens above the root; they stay on the stack.
void cleanPushed(const NavPtr& nav) {
    auto& clean = UIHelper::navigation().cleanScreen;
    if (!nav || !clean) return;
    for (size_t i = 1; i < nav->viewControllers().size(); ++i) {
        auto vc = nav->viewControllers()[i];  // kept alive while it cleans itself
        clean(*vc);
    }
}

void popToTab(size_t index) {
    Tabs t = tabsFor(index);
    if (!t.tab) return;
    if (t.selected && t.selected->isNavigationBarHidden()) {
        pf::UIApplication::sharedApplication().setStatusBarHidden(false);
        t.selected->setNavigationBarHidden(false, false);
    }
    if (t.selected != t.target) {
        cleanPushed(t.selected);
        if (t.selected) t.selected->popToRootViewController(false);
    }
    cleanPushed(t.target);
    if (t.target != t.selected)
        t.tab->setSelectedIndex(index);
    else if (t.selected)
        t.selected->popToRootViewController(false);
}

}  // namespace

void UIHelper::pushToMessageController(const std::shared_ptr<pf::UIViewController>& vc) {
    Tabs t = tabsFor(0);
    if (!t.tab || !vc) return;
    if (t.selected != t.target) {
        cleanPushed(t.selected);
        if (t.selected) t.selected->popToRootViewController(false);
    }
    cleanPushed(t.target);
    if (t.target && t.target == t.selected) {
        t.selected->popToRootViewController(false);
        t.selected->pushViewController(vc, true);
        return;
    }
    t.tab->setSelectedIndex(0);
    // The tab switch settles first; the message stack is not popped to its root.
    std::weak_ptr<pf::UINavigationController> target = t.target;
    delayDoingWithAsyc(0.01, nullptr, [target, vc](std::shared_ptr<void>) {
        if (auto nav = target.lock()) nav->pushViewController(vc, true);
    });
}

void UIHelper::popToMessage() {
    popToTab(0);
}

void UIHelper::popToWork() {
    popToTab(1);
}

void UIHelper::pushToMall() {
    Tabs t = tabsFor(0);
    auto& make = navigation().mallScreen;
    if (!t.selected || !make) return;
    if (auto mall = make(TDXThemeConfig::sharedInstance().isInhouse()))
        t.selected->pushViewController(mall, true);
}
