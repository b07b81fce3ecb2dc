// Returning to a screen of a given class on a navigation stack: the first match from the root,
// or one screen back when there is none.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/ui/UIViewController.h"

namespace TDXStackManager {

using Screens = std::vector<std::shared_ptr<pf::UIViewController>>;

// Screens are named for these lookups by registering their class (subclasses match too); a
// stand-in screen answers to the class name it stands in for.
void registerClassName(const std::string& name,
                       std::function<bool(const pf::UIViewController&)> isKindOf);
template <class T>
void registerClass(const std::string& name) {
    registerClassName(name, [](const pf::UIViewController& vc) {
        return dynamic_cast<const T*>(&vc) != nullptr;
    });
}

// The first screen from the root of the named class or a subclass; else the one below the top,
// or the only one.
pf::UIViewController* findViewController(const pf::UINavigationController& nav,
                                         const std::string& className);
Screens popToViewControllerWithClassName(pf::UINavigationController& nav,
                                         const std::string& className, bool animated);

// As above, matching only screens of exactly the class.
pf::UIViewController* findViewControllerEx(const pf::UINavigationController& nav,
                                           const std::type_info& cls);
// Always animates, whatever `animated` says.
Screens popToViewControllerWithClass(pf::UINavigationController& nav, const std::type_info& cls,
                                     bool animated);

// Pushes without the stack's own animation, inside a half-second view transition.
void pushViewControllerWithTransition(pf::UINavigationController& nav,
                                      const std::shared_ptr<pf::UIViewController>& vc,
                                      unsigned transition);

}  // namespace TDXStackManager
