// A tab container drawn by the app: a content area above a 49-point custom tab bar, child
// navigation stacks, hiding of the bar downwards or sideways, and the items' unread bubbles,
// which only the first tab lets a finger drag.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "client/shell/tabbar/TDXTabBar.h"
#include "platform/base/notification.h"
#include "platform/ui/UIViewController.h"

class TDXTabController;

class TDXTabControllerDelegate {
public:
    virtual ~TDXTabControllerDelegate() = default;
    virtual bool shouldSelectViewController(TDXTabController& tc, pf::UIViewController* vc,
                                            size_t index) {
        return true;
    }
    virtual void didSelectViewController(TDXTabController& tc, pf::UIViewController* vc,
                                         size_t index) {}
};

class TDXTabController : public pf::UIViewController, public TDXTabBarDelegate {
public:
    static constexpr double kBarHeight = 49;

    static std::shared_ptr<TDXTabController> create(
        std::vector<std::shared_ptr<pf::UIViewController>> viewControllers,
        std::vector<std::shared_ptr<TDXTabBarItem>> items, std::shared_ptr<TDXLModeTab> mode);
    TDXTabController();
    ~TDXTabController() override;

    void loadView() override;
    void cleanSelf();

    size_t selectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(size_t index);
    void displayViewAtIndex(size_t index);
    void tabBarDidSelectIndex(TDXTabBar& bar, int64_t index) override;

    void hidesTabBar(bool hide, bool animated) { hidesTabBar(hide, animated, true); }
    void hidesTabBar(bool hide, bool animated, bool hideAll);
    void hidesTabBarSideways(bool hide, bool animated, int64_t direction);
    bool tabBarTransparent() const { return tabBarTransparent_; }
    void setTabBarTransparent(bool on);
    void changeLockStatus(bool lock);
    void handleApplicationWillChangeStatusBarFrame(const pf::Notification& n);

    pf::UIViewController* selectedViewController() const;
    std::shared_ptr<TDXTabBarItem> selectedItem() const;
    const std::shared_ptr<TDXTabBar>& tabBar() const { return tabBar_; }
    pf::UIView* containerView() const { return container_.get(); }
    pf::UIView* transitionView() const { return transition_.get(); }
    std::vector<std::shared_ptr<pf::UIViewController>> viewControllersList;
    std::weak_ptr<TDXTabControllerDelegate> delegate;
    bool tabBarHidden = false;
    int64_t animateDriect = 0;

private:
    std::shared_ptr<pf::UIView> container_, transition_;
    std::shared_ptr<TDXTabBar> tabBar_;
    size_t selectedIndex_ = 0;
    bool tabBarTransparent_ = false;
    pf::ObserverToken statusBarToken_ = 0;
};
