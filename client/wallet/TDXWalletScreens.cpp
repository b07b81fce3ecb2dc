#include "client/wallet/TDXWalletScreens.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "client/shell/TDXViewController.h"

using namespace pf;

namespace TDXWalletScreens {

std::string className(const UIViewController& vc) {
    if (auto* standIn = dynamic_cast<const TDXVCStandIn*>(&vc)) return standIn->className();
    const char* mangled = typeid(vc).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : mangled;
    std::free(plain);
    return name;
}

std::shared_ptr<UIViewController> find(UINavigationController* nav,
                                       std::initializer_list<const char*> names, bool fromTop) {
    if (!nav) return nullptr;
    const auto& stack = nav->viewControllers();
    auto match = [&](const std::shared_ptr<UIViewController>& vc) {
        std::string n = className(*vc);
        for (const char* want : names)
            if (n == want) return true;
        return false;
    };
    if (fromTop) {
        for (auto it = stack.rbegin(); it != stack.rend(); ++it)
            if (match(*it)) return *it;
    } else {
        for (const auto& vc : stack)
            if (match(vc)) return vc;
    }
    return nullptr;
}

std::shared_ptr<UIViewController> push(UINavigationController* nav, const std::string& name,
                                       const std::function<void(TDXWalletScreenInput&)>& feed) {
    auto vc = TDXScreenRegistry::create(name);
    if (feed)
        if (auto* input = dynamic_cast<TDXWalletScreenInput*>(vc.get())) feed(*input);
    if (nav && vc) nav->pushViewController(vc, true);
    return vc;
}

std::shared_ptr<UIViewController> pushGesture(UINavigationController* nav, long type) {
    return push(nav, "TDXVCWalletGesturePw",
                [type](TDXWalletScreenInput& in) { in.setType(type); });
}

}  // namespace TDXWalletScreens
