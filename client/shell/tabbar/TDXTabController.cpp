#include "client/shell/tabbar/TDXTabController.h"

#include <cmath>

#include "platform/ui/UIWindow.h"

using namespace pf;

std::shared_ptr<TDXTabController> TDXTabController::create(
    std::vector<std::shared_ptr<UIViewController>> vcs,
    std::vector<std::shared_ptr<TDXTabBarItem>> items, std::shared_ptr<TDXLModeTab> mode) {
    auto tc = std::make_shared<TDXTabController>();
    tc->viewControllersList = std::move(vcs);
    CGRect a = UIScreen::mainScreen().applicationFrame();
    double w = UIScreen::mainScreen().bounds().size.width;
    tc->container_ =
        std::make_shared<UIView>(CGRect(a.origin.x, 0, a.size.width, a.size.height + 20));
    tc->container_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth |
                                        UIViewAutoresizingFlexibleHeight);
    tc->container_->setAutoresizesSubviews(true);
    tc->transition_ = std::make_shared<UIView>(CGRect(0, 0, w, a.size.height + 20 - kBarHeight));
    tc->transition_->setBackgroundColor(UIColor::colorWithRGB255(239, 239, 244));
    tc->transition_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth |
                                         UIViewAutoresizingFlexibleHeight);
    tc->tabBar_ = TDXTabBar::create(CGRect(0, a.size.height + 20 - kBarHeight, w, kBarHeight),
                                    std::move(items), std::move(mode));
    tc->tabBar_->delegate = std::static_pointer_cast<TDXTabBarDelegate>(tc);
    std::weak_ptr<TDXTabController> weak = tc;
    tc->statusBarToken_ = NotificationCenter::defaultCenter().addObserver(
        "UIApplicationWillChangeStatusBarFrameNotification", nullptr,
        [weak](const Notification& n) {
            if (auto self = weak.lock()) self->handleApplicationWillChangeStatusBarFrame(n);
        });
    return tc;
}

TDXTabController::TDXTabController() = default;

TDXTabController::~TDXTabController() {
    if (statusBarToken_) NotificationCenter::defaultCenter().removeObserver(statusBarToken_);
}

void TDXTabController::loadView() {
    if (!container_) {
        UIViewController::loadView();
        return;
    }
    container_->addSubview(transition_);
    setView(container_);
}

void TDXTabController::cleanSelf() {
    viewControllersList.clear();
    container_.reset();
    transition_.reset();
    tabBar_.reset();
}

UIViewController* TDXTabController::selectedViewController() const {
    return selectedIndex_ < viewControllersList.size() ? viewControllersList[selectedIndex_].get()
                                                       : nullptr;
}

std::shared_ptr<TDXTabBarItem> TDXTabController::selectedItem() const {
    return tabBar_ ? tabBar_->getSelectedItemAtIndex(int64_t(selectedIndex_)) : nullptr;
}

void TDXTabController::setSelectedIndex(size_t index) {
    displayViewAtIndex(index);
    if (tabBar_) tabBar_->selectTabAtIndex(int64_t(index));
}

void TDXTabController::displayViewAtIndex(size_t index) {
    auto d = delegate.lock();
    UIViewController* next =
        index < viewControllersList.size() ? viewControllersList[index].get() : nullptr;
    if (d && !d->shouldSelectViewController(*this, next, index)) return;
    if (index == selectedIndex_ && transition_ && !transition_->subviews().empty()) return;
    if (auto* old = selectedViewController()) {
        old->viewWillDisappear(true);
        old->viewDidDisappear(true);
        if (old->isViewLoaded() && old != next) {
            old->view()->removeFromSuperview();
            old->removeFromParentViewController();
        }
    }
    selectedIndex_ = index;
    if (next) {
        // The selected stack shows in the content area; the bar rides on its root screen, so it
        // leaves with that screen when another is pushed.
        auto shared = viewControllersList[index];
        if (next->parentViewController() != this) addChildViewController(shared);
        if (transition_) {
            next->view()->setFrame(transition_->bounds());
            transition_->addSubview(next->view());
        }
        UIViewController* rootScreen = next;
        if (auto* nav = dynamic_cast<UINavigationController*>(next);
            nav && !nav->viewControllers().empty())
            rootScreen = nav->viewControllers().front().get();
        if (tabBar_) {
            rootScreen->view()->addSubview(tabBar_);
            for (auto& item : tabBar_->items()) {
                if (item->tag() == 0) item->viewBadge()->setAllowPan(index == 0);
                rootScreen->view()->addSubview(item->viewBadge());
            }
        }
    }
    if (d) d->didSelectViewController(*this, next, index);
}

void TDXTabController::tabBarDidSelectIndex(TDXTabBar&, int64_t i) {
    size_t index = size_t(i);
    if (index != selectedIndex_) {
        displayViewAtIndex(index);
    } else if (index != 0) {
        if (auto* nav = dynamic_cast<UINavigationController*>(selectedViewController()))
            nav->popToRootViewController(true);
    }
}

void TDXTabController::hidesTabBar(bool hide, bool animated, bool hideAll) {
    tabBarHidden = hide;
    if (!tabBar_) return;
    double h = view()->bounds().size.height;
    CGRect f = tabBar_->frame();
    if ((hide && f.origin.y >= h) || (!hide && f.origin.y == h - kBarHeight)) return;
    tabBar_->setUserInteractionEnabled(!hide);
    double y = hide ? f.origin.y + (hideAll ? 57.5 : kBarHeight) : h - kBarHeight;
    auto bar = tabBar_;
    auto move = [bar, f, y] { bar->setFrame(CGRect(f.origin.x, y, f.size.width, f.size.height)); };
    if (animated)
        UIView::animate(0.3, move);
    else
        move();
}

void TDXTabController::hidesTabBarSideways(bool hide, bool animated, int64_t direction) {
    if (!tabBar_) return;
    double h = view()->bounds().size.height;
    double p = std::trunc(UIScreen::mainScreen().applicationFrame().size.width);
    CGRect f = tabBar_->frame();
    CGRect to = f;
    if (direction != 0) {
        double x = hide ? -p : 0;
        if (f.origin.x == x) return;
        to.origin.x = x;
    } else {
        if (f.origin.y == (hide ? h : h - kBarHeight)) return;
        to.origin.y = f.origin.y + (hide ? kBarHeight : -kBarHeight);
    }
    auto bar = tabBar_;
    auto move = [bar, to] { bar->setFrame(to); };
    if (animated)
        UIView::animate(0.3, move);
    else
        move();
}

void TDXTabController::setTabBarTransparent(bool on) {
    tabBarTransparent_ = on;
    if (!transition_ || !container_) return;
    transition_->setFrame(on ? container_->bounds()
                             : CGRect(0, 0, 320, container_->bounds().size.height - kBarHeight));
}

void TDXTabController::changeLockStatus(bool lock) {
    if (tabBar_) tabBar_->changeLockStatus(lock);
}

void TDXTabController::handleApplicationWillChangeStatusBarFrame(const Notification& n) {
    const CGRect* frame = n.info<CGRect>("UIApplicationStatusBarFrameUserInfoKey");
    if (!frame || !tabBar_ || !tabBar_->superview()) return;
    CGRect screen = UIScreen::mainScreen().bounds();
    tabBar_->setFrame(CGRect(0, screen.size.height - kBarHeight - (frame->size.height - 20),
                             screen.size.width, kBarHeight));
}
