// The navigation stack of every tab and of the login screens: hides the tab bar under pushed
// screens, cleans every screen that leaves the stack, allows the edge swipe-back only where it
// is safe, and paints a strip behind the status bar.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIViewController.h"

class TDXNavigationController : public pf::UINavigationController,
                                public pf::UINavigationControllerDelegate {
public:
    TDXNavigationController();
    explicit TDXNavigationController(std::shared_ptr<pf::UIViewController> root);
    static std::shared_ptr<TDXNavigationController> withRoot(
        std::shared_ptr<pf::UIViewController> root);

    void viewDidLoad() override;

    void pushViewController(const std::shared_ptr<pf::UIViewController>& vc,
                            bool animated) override;
    void setViewControllers(std::vector<std::shared_ptr<pf::UIViewController>> vcs,
                            bool animated = false) override;
    std::shared_ptr<pf::UIViewController> popViewController(bool animated) override;
    std::vector<std::shared_ptr<pf::UIViewController>> popToRootViewController(
        bool animated) override;
    std::vector<std::shared_ptr<pf::UIViewController>> popToViewController(
        const pf::UIViewController* vc, bool animated) override;
    // Pops to the topmost screen for which `isOfClass` holds; nothing when none does.
    std::vector<std::shared_ptr<pf::UIViewController>> popToViewControllerWithClass(
        const std::function<bool(pf::UIViewController&)>& isOfClass, bool animated);
    template <class T>
    std::vector<std::shared_ptr<pf::UIViewController>> popToViewControllerWithClass(bool animated) {
        return popToViewControllerWithClass(
            [](pf::UIViewController& vc) { return dynamic_cast<T*>(&vc) != nullptr; }, animated);
    }

    void didShowViewController(pf::UINavigationController& nav, pf::UIViewController& vc,
                               bool animated) override;
    // The edge swipe-back rule (and, at the root, arming the side drawer).
    bool gestureRecognizerShouldBegin(pf::UIGestureRecognizer& g);

    pf::UIViewController* currentShowVC() const { return currentShowVC_.lock().get(); }
    bool isPush() const { return isPush_; }
    const std::string& navigationBarColorStr() const { return navigationBarColorStr_; }
    void setNavigationBarColorStr(const std::optional<std::string>& color);
    const pf::UIColor& statusBarBgColor() const { return statusBarBgColor_; }
    void setStatusBarBgColor(const std::optional<pf::UIColor>& color);
    pf::UIView* viewStatusBg() const { return viewStatusBg_.lock().get(); }

protected:
    std::shared_ptr<pf::UINavigationBar> makeNavigationBar() override;

private:
    void beforePop();
    void lendTabItem(pf::UIViewController& vc);
    bool isPush_ = false;
    std::weak_ptr<pf::UIViewController> currentShowVC_;
    std::string navigationBarColorStr_;
    pf::UIColor statusBarBgColor_;
    std::weak_ptr<pf::UIView> viewStatusBg_;
    std::shared_ptr<pf::UIGestureRecognizerDelegate> edgeDelegate_;
};
