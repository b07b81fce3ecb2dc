#include "client/shell/web/TDXStackManager.h"

#include <map>

#include "client/shell/TDXViewController.h"

using namespace pf;

namespace TDXStackManager {

namespace {

std::map<std::string, std::function<bool(const UIViewController&)>>& registry() {
    static std::map<std::string, std::function<bool(const UIViewController&)>> r;
    return r;
}

bool isKindOf(const UIViewController& vc, const std::string& name) {
    auto it = registry().find(name);
    if (it != registry().end() && it->second(vc)) return true;
    auto* standIn = dynamic_cast<const TDXVCStandIn*>(&vc);
    return standIn && standIn->className() == name;
}

UIViewController* fallback(const UINavigationController& nav) {
    const auto& stack = nav.viewControllers();
    if (stack.empty()) return nullptr;
    return stack.size() > 1 ? stack[stack.size() - 2].get() : stack.back().get();
}

}  // namespace

void registerClassName(const std::string& name,
                       std::function<bool(const UIViewController&)> kindOf) {
    registry()[name] = std::move(kindOf);
}

UIViewController* findViewController(const UINavigationController& nav,
                                     const std::string& className) {
    for (const auto& vc : nav.viewControllers())
        if (isKindOf(*vc, className)) return vc.get();
    return fallback(nav);
}

Screens popToViewControllerWithClassName(UINavigationController& nav, const std::string& className,
                                         bool animated) {
    UIViewController* target = findViewController(nav, className);
    return target ? nav.popToViewController(target, animated) : Screens{};
}

UIViewController* findViewControllerEx(const UINavigationController& nav,
                                       const std::type_info& cls) {
    for (const auto& vc : nav.viewControllers())
        if (typeid(*vc) == cls) return vc.get();
    return fallback(nav);
}

Screens popToViewControllerWithClass(UINavigationController& nav, const std::type_info& cls, bool) {
    UIViewController* target = findViewControllerEx(nav, cls);
    return target ? nav.popToViewController(target, true) : Screens{};
}

void pushViewControllerWithTransition(UINavigationController& nav,
                                      const std::shared_ptr<UIViewController>& vc,
                                      unsigned transition) {
    nav.pushViewController(vc, false);
    UIView::transition(nav.view(), 0.5, transition | UIViewAnimationOptionBeginFromCurrentState,
                       [] {});
}

}  // namespace TDXStackManager
