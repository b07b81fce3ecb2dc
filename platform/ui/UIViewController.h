// View controllers with the appear/disappear lifecycle, modal presentation,
// navigation stacks with their bar and swipe back, and tab bar controllers.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/UIView.h"

namespace pf {

class UIImage;
class UIButton;
class UILabel;
class UINavigationController;
class UITabBarController;
class UINavigationBar;
class UITabBar;
class UIPanGestureRecognizer;
class UIGestureRecognizerDelegate;

// A button on a navigation bar: a title or image with an action, or a custom view.
class UIBarButtonItem {
public:
    UIBarButtonItem() = default;
    UIBarButtonItem(std::string title, std::function<void()> action)
        : title(std::move(title)), action(std::move(action)) {}
    static std::shared_ptr<UIBarButtonItem> withTitle(std::string title,
                                                      std::function<void()> action);
    static std::shared_ptr<UIBarButtonItem> withImage(std::shared_ptr<UIImage> image,
                                                      std::function<void()> action);
    static std::shared_ptr<UIBarButtonItem> withCustomView(std::shared_ptr<UIView> view);
    std::string title;
    std::shared_ptr<UIImage> image;
    std::shared_ptr<UIView> customView;
    std::function<void()> action;
    bool enabled = true;
    std::optional<UIColor> tintColor;
    int64_t tag = 0;
};

class UINavigationItem {
public:
    std::string title;
    std::shared_ptr<UIView> titleView;
    std::vector<std::shared_ptr<UIBarButtonItem>> leftBarButtonItems;
    std::vector<std::shared_ptr<UIBarButtonItem>> rightBarButtonItems;
    // Shown on the next screen's back button; empty: this screen's title.
    std::shared_ptr<UIBarButtonItem> backBarButtonItem;
    bool hidesBackButton = false;

    void setLeftBarButtonItem(std::shared_ptr<UIBarButtonItem> item);
    void setRightBarButtonItem(std::shared_ptr<UIBarButtonItem> item);
    std::shared_ptr<UIBarButtonItem> leftBarButtonItem() const;
    std::shared_ptr<UIBarButtonItem> rightBarButtonItem() const;
    std::function<void()> changed;  // the bar showing this item redraws
    // What an app's extension of the item keeps with it.
    std::shared_ptr<void> extra;
    void notifyChanged() {
        if (changed) changed();
    }
};

class UITabBarItem {
public:
    UITabBarItem() = default;
    UITabBarItem(std::string title, std::shared_ptr<UIImage> image,
                 std::shared_ptr<UIImage> selectedImage)
        : title(std::move(title)),
          image(std::move(image)),
          selectedImage(std::move(selectedImage)) {}
    virtual ~UITabBarItem() = default;
    std::string title;
    std::shared_ptr<UIImage> image;
    std::shared_ptr<UIImage> selectedImage;
    // Empty: no badge; "" is not shown either. A dot is a badge of one space.
    std::optional<std::string> badgeValue;
    int64_t tag = 0;
    bool enabled = true;
    void setBadgeValue(std::optional<std::string> v);
    std::function<void()> changed;
};

enum class UIModalPresentationStyle { FullScreen, OverFullScreen, OverCurrentContext };
enum class UIStatusBarStyle { Default, LightContent };

class UIViewController : public UIResponder {
public:
    UIViewController();
    ~UIViewController() override;
    UIViewController(const UIViewController&) = delete;
    UIViewController& operator=(const UIViewController&) = delete;

    template <class T = UIViewController, class... A>
    static std::shared_ptr<T> make(A&&... args) {
        return std::make_shared<T>(std::forward<A>(args)...);
    }
    std::shared_ptr<UIViewController> sharedController() { return sharedAs<UIViewController>(); }

    // The root view, made on first use by loadView, then viewDidLoad.
    const std::shared_ptr<UIView>& view();
    bool isViewLoaded() const { return view_ != nullptr; }
    void setView(std::shared_ptr<UIView> v);
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) {}
    virtual void viewDidAppear(bool animated) {}
    virtual void viewWillDisappear(bool animated) {}
    virtual void viewDidDisappear(bool animated) {}
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    virtual void didReceiveMemoryWarning() {}
    virtual UIStatusBarStyle preferredStatusBarStyle() const { return UIStatusBarStyle::Default; }
    virtual bool prefersStatusBarHidden() const { return false; }

    std::string title() const { return title_; }
    void setTitle(const std::string& t);
    UINavigationItem& navigationItem() { return navigationItem_; }
    std::shared_ptr<UITabBarItem> tabBarItem();
    void setTabBarItem(std::shared_ptr<UITabBarItem> item);
    bool hidesBottomBarWhenPushed = false;
    // Which edges the view runs under translucent bars; UIRectEdgeNone starts it below them.
    unsigned edgesForExtendedLayout = UIRectEdgeAll;
    // Swipe back from this screen: off, or limited to starting near the left edge (0: anywhere).
    bool allowsPopGesture = true;
    CGFloat popGestureMaxStartX = 0;
    bool automaticallyAdjustsScrollViewInsets = false;
    UIModalPresentationStyle modalPresentationStyle = UIModalPresentationStyle::FullScreen;

    // Containment.
    UIViewController* parentViewController() const { return parent_; }
    const std::vector<std::shared_ptr<UIViewController>>& childViewControllers() const {
        return children_;
    }
    void addChildViewController(const std::shared_ptr<UIViewController>& child);
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(UIViewController* parent) {}
    virtual void didMoveToParentViewController(UIViewController* parent) {}
    UINavigationController* navigationController() const;
    UITabBarController* tabBarController() const;

    // Modal presentation; the completion runs once the transition is over on the clock.
    void presentViewController(const std::shared_ptr<UIViewController>& vc, bool animated,
                               std::function<void()> completion = nullptr);
    void dismissViewController(bool animated, std::function<void()> completion = nullptr);
    std::shared_ptr<UIViewController> presentedViewController() const { return presented_; }
    UIViewController* presentingViewController() const { return presenting_; }

    // Appearance state, as the lifecycle calls left it.
    bool isAppearing() const { return appearState_ == 1; }
    bool isVisible() const { return appearState_ == 2; }
    bool isBeingPresented() const { return beingPresented_; }
    bool isMovingToParent() const { return movingToParent_; }
    bool isMovingFromParent() const { return movingFromParent_; }

    UIResponder* nextResponder() const override;

    // Internal: containers call these so each screen gets each call once, in order.
    void beginAppearance(bool appearing, bool animated);
    void endAppearance();
    void setParentInternal(UIViewController* p) { parent_ = p; }
    void setMovingInternal(bool toParent, bool fromParent) {
        movingToParent_ = toParent;
        movingFromParent_ = fromParent;
    }
    // Children whose appearance follows this controller's (the visible ones).
    virtual std::vector<UIViewController*> appearanceChildren() const;

private:
    friend class UIWindow;
    std::shared_ptr<UIView> view_;
    std::string title_;
    UINavigationItem navigationItem_;
    std::shared_ptr<UITabBarItem> tabBarItem_;
    UIViewController* parent_ = nullptr;
    std::vector<std::shared_ptr<UIViewController>> children_;
    std::shared_ptr<UIViewController> presented_;
    UIViewController* presenting_ = nullptr;
    int appearState_ = 0;  // 0 gone, 1 appearing, 2 shown, 3 disappearing
    bool appearAnimated_ = false;
    bool beingPresented_ = false;
    bool movingToParent_ = false;
    bool movingFromParent_ = false;
    bool loading_ = false;
};

class UINavigationControllerDelegate {
public:
    virtual ~UINavigationControllerDelegate() = default;
    virtual void willShowViewController(UINavigationController& nav, UIViewController& vc,
                                        bool animated) {}
    virtual void didShowViewController(UINavigationController& nav, UIViewController& vc,
                                       bool animated) {}
};

class UINavigationController : public UIViewController {
public:
    UINavigationController();
    explicit UINavigationController(std::shared_ptr<UIViewController> root);
    ~UINavigationController() override;

    static constexpr double kTransitionDuration = 0.35;
    static constexpr CGFloat kBarHeight = 44;

    const std::vector<std::shared_ptr<UIViewController>>& viewControllers() const { return stack_; }
    // The stack operations are virtual so an app's navigation class can act around them.
    virtual void setViewControllers(std::vector<std::shared_ptr<UIViewController>> vcs,
                                    bool animated = false);
    std::shared_ptr<UIViewController> topViewController() const;
    std::shared_ptr<UIViewController> visibleViewController() const;
    virtual void pushViewController(const std::shared_ptr<UIViewController>& vc, bool animated);
    virtual std::shared_ptr<UIViewController> popViewController(bool animated);
    virtual std::vector<std::shared_ptr<UIViewController>> popToViewController(
        const UIViewController* vc, bool animated);
    virtual std::vector<std::shared_ptr<UIViewController>> popToRootViewController(bool animated);
    bool isTransitioning() const { return transitioning_; }

    UINavigationBar& navigationBar();
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated = false);
    std::weak_ptr<UINavigationControllerDelegate> delegate;

    // Swipe back: from the left edge, or (when on) from anywhere with a rightward pan.
    UIPanGestureRecognizer* interactivePopGestureRecognizer() const { return edgePop_.get(); }
    UIPanGestureRecognizer* fullScreenPopGestureRecognizer() const { return fullPop_.get(); }
    void setFullScreenPopEnabled(bool on);
    // How far from the left edge a full-screen swipe may start (0: anywhere).
    void setFullScreenPopMaxStartX(CGFloat x);
    bool popGestureEnabled = true;

    void loadView() override;
    void viewDidLoad() override;
    std::vector<UIViewController*> appearanceChildren() const override;

protected:
    // The bar class of this controller (an app may bring its own).
    virtual std::shared_ptr<UINavigationBar> makeNavigationBar();

private:
    void install(UIViewController* vc);
    void layoutContent();
    void transition(std::shared_ptr<UIViewController> from, std::shared_ptr<UIViewController> to,
                    bool push, bool animated,
                    std::vector<std::shared_ptr<UIViewController>> removed);
    void handlePopPan(UIPanGestureRecognizer& g);
    void finishInteractive(bool complete, double duration);
    friend class PopGestureDelegate;
    void updateBar();
    CGRect contentFrame(const UIViewController* vc) const;

    std::vector<std::shared_ptr<UIViewController>> stack_;
    std::shared_ptr<UINavigationBar> bar_;
    std::shared_ptr<UIView> container_;
    std::shared_ptr<UIPanGestureRecognizer> edgePop_;
    std::shared_ptr<UIPanGestureRecognizer> fullPop_;
    std::shared_ptr<UIViewController> interactiveFrom_;
    std::shared_ptr<UIViewController> interactiveTo_;
    std::shared_ptr<UIGestureRecognizerDelegate> popDelegate_;
    uint64_t transitionGen_ = 0;
    bool barHidden_ = false;
    bool transitioning_ = false;
    bool interactive_ = false;
};

class UITabBarControllerDelegate {
public:
    virtual ~UITabBarControllerDelegate() = default;
    virtual bool shouldSelectViewController(UITabBarController& tbc, UIViewController& vc) {
        return true;
    }
    virtual void didSelectViewController(UITabBarController& tbc, UIViewController& vc) {}
};

class UITabBarController : public UIViewController {
public:
    UITabBarController();
    ~UITabBarController() override;
    static constexpr CGFloat kBarHeight = 49;

    const std::vector<std::shared_ptr<UIViewController>>& viewControllers() const {
        return childViewControllers();
    }
    void setViewControllers(std::vector<std::shared_ptr<UIViewController>> vcs);
    size_t selectedIndex() const { return selected_; }
    void setSelectedIndex(size_t index);
    std::shared_ptr<UIViewController> selectedViewController() const;
    UITabBar& tabBar();
    std::weak_ptr<UITabBarControllerDelegate> delegate;
    // Hides the bar while the selected navigation stack shows a screen that asks for it.
    void updateTabBarVisibility();
    // A tap on an item, as the bar reports it: asks the delegate, selects, tells it.
    void userSelectedIndex(size_t index);

    void loadView() override;
    std::vector<UIViewController*> appearanceChildren() const override;

private:
    void showSelected(size_t old);
    void layoutContent();
    std::shared_ptr<UITabBar> bar_;
    std::shared_ptr<UIView> container_;
    size_t selected_ = 0;
};

// The bars the containers show.
class UINavigationBar : public UIView {
public:
    UINavigationBar();
    std::optional<UIColor> barTintColor;
    UIColor titleColor = UIColor::blackColor();
    std::shared_ptr<UIImage> backgroundImage;
    std::shared_ptr<UIImage> backIndicatorImage;
    bool translucent = true;
    void showItem(UINavigationItem* item, const std::string& backTitle, bool showBack,
                  std::function<void()> backAction);
    UILabel* titleLabel() const { return title_.get(); }
    UIButton* backButton() const { return back_.get(); }
    void layoutSubviews() override;
    void drawRect(CGContext& ctx, const CGRect& rect) override;

private:
    std::shared_ptr<UILabel> title_;
    std::shared_ptr<UIButton> back_;
    std::shared_ptr<UIView> titleView_;
    std::vector<std::shared_ptr<UIView>> left_, right_;
};

class UITabBar : public UIView {
public:
    UITabBar();
    std::optional<UIColor> barTintColor;
    UIColor selectedColor = UIColor::colorWithRGB255(0, 122, 255);
    UIColor normalColor = UIColor::colorWithRGB255(146, 146, 146);
    std::shared_ptr<UIImage> backgroundImage;
    bool translucent = true;
    void setItems(std::vector<std::shared_ptr<UITabBarItem>> items);
    const std::vector<std::shared_ptr<UITabBarItem>>& items() const { return items_; }
    void setSelectedIndex(size_t i);
    size_t selectedIndex() const { return selected_; }
    std::function<void(size_t)> onSelect;
    // The item views (buttons), for hit-testing and finding in tests.
    const std::vector<std::shared_ptr<UIView>>& itemViews() const { return views_; }
    void layoutSubviews() override;
    void drawRect(CGContext& ctx, const CGRect& rect) override;

private:
    void rebuild();
    std::vector<std::shared_ptr<UITabBarItem>> items_;
    std::vector<std::shared_ptr<UIView>> views_;
    size_t selected_ = 0;
};

}  // namespace pf
