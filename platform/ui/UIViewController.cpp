#include "platform/ui/UIViewController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/graphics/context.h"
#include "platform/graphics/image.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

namespace pf {

// ---- items

std::shared_ptr<UIBarButtonItem> UIBarButtonItem::withTitle(std::string title,
                                                            std::function<void()> action) {
    return std::make_shared<UIBarButtonItem>(std::move(title), std::move(action));
}

std::shared_ptr<UIBarButtonItem> UIBarButtonItem::withImage(std::shared_ptr<UIImage> image,
                                                            std::function<void()> action) {
    auto i = std::make_shared<UIBarButtonItem>();
    i->image = std::move(image);
    i->action = std::move(action);
    return i;
}

std::shared_ptr<UIBarButtonItem> UIBarButtonItem::withCustomView(std::shared_ptr<UIView> view) {
    auto i = std::make_shared<UIBarButtonItem>();
    i->customView = std::move(view);
    return i;
}

void UINavigationItem::setLeftBarButtonItem(std::shared_ptr<UIBarButtonItem> item) {
    leftBarButtonItems.clear();
    if (item) leftBarButtonItems.push_back(std::move(item));
    notifyChanged();
}

void UINavigationItem::setRightBarButtonItem(std::shared_ptr<UIBarButtonItem> item) {
    rightBarButtonItems.clear();
    if (item) rightBarButtonItems.push_back(std::move(item));
    notifyChanged();
}

std::shared_ptr<UIBarButtonItem> UINavigationItem::leftBarButtonItem() const {
    return leftBarButtonItems.empty() ? nullptr : leftBarButtonItems.front();
}

std::shared_ptr<UIBarButtonItem> UINavigationItem::rightBarButtonItem() const {
    return rightBarButtonItems.empty() ? nullptr : rightBarButtonItems.front();
}

void UITabBarItem::setBadgeValue(std::optional<std::string> v) {
    badgeValue = std::move(v);
    if (changed) changed();
}

// ---- view controller

UIViewController::UIViewController() = default;

UIViewController::~UIViewController() {
    if (view_) view_->setViewControllerInternal(nullptr);
    for (auto& c : children_) c->parent_ = nullptr;
    if (presented_) presented_->presenting_ = nullptr;
}

const std::shared_ptr<UIView>& UIViewController::view() {
    if (!view_ && !loading_) {
        loading_ = true;
        loadView();
        if (!view_) view_ = std::make_shared<UIView>(UIScreen::mainScreen().bounds());
        view_->setViewControllerInternal(this);
        loading_ = false;
        viewDidLoad();
    }
    return view_;
}

void UIViewController::setView(std::shared_ptr<UIView> v) {
    if (view_) view_->setViewControllerInternal(nullptr);
    view_ = std::move(v);
    if (view_) view_->setViewControllerInternal(this);
}

void UIViewController::loadView() {
    setView(std::make_shared<UIView>(UIScreen::mainScreen().bounds()));
}

void UIViewController::setTitle(const std::string& t) {
    title_ = t;
    navigationItem_.title = t;
    navigationItem_.notifyChanged();
    if (tabBarItem_ && tabBarItem_->title.empty()) {
        tabBarItem_->title = t;
        if (tabBarItem_->changed) tabBarItem_->changed();
    }
}

std::shared_ptr<UITabBarItem> UIViewController::tabBarItem() {
    if (!tabBarItem_) {
        tabBarItem_ = std::make_shared<UITabBarItem>();
        tabBarItem_->title = title_;
    }
    return tabBarItem_;
}

void UIViewController::setTabBarItem(std::shared_ptr<UITabBarItem> item) {
    tabBarItem_ = std::move(item);
    if (auto* t = tabBarController()) t->setViewControllers(t->viewControllers());
}

void UIViewController::addChildViewController(const std::shared_ptr<UIViewController>& child) {
    if (!child || child.get() == this) return;
    if (child->parent_ == this) return;
    auto keep = child;
    if (child->parent_) child->removeFromParentViewController();
    child->willMoveToParentViewController(this);
    children_.push_back(child);
    child->parent_ = this;
}

void UIViewController::removeFromParentViewController() {
    UIViewController* p = parent_;
    if (!p) return;
    auto keep = sharedController();
    auto it = std::find_if(p->children_.begin(), p->children_.end(),
                           [&](const auto& c) { return c.get() == this; });
    parent_ = nullptr;
    if (it != p->children_.end()) p->children_.erase(it);
    didMoveToParentViewController(nullptr);
}

UINavigationController* UIViewController::navigationController() const {
    for (UIViewController* p = parent_; p; p = p->parent_)
        if (auto* n = dynamic_cast<UINavigationController*>(p)) return n;
    return nullptr;
}

UITabBarController* UIViewController::tabBarController() const {
    for (UIViewController* p = parent_; p; p = p->parent_)
        if (auto* t = dynamic_cast<UITabBarController*>(p)) return t;
    return nullptr;
}

UIResponder* UIViewController::nextResponder() const {
    if (view_ && view_->superview()) return view_->superview();
    return parent_;
}

std::vector<UIViewController*> UIViewController::appearanceChildren() const {
    std::vector<UIViewController*> out;
    for (auto& c : children_)
        if (c->isViewLoaded() && c->view_->superview()) out.push_back(c.get());
    return out;
}

void UIViewController::beginAppearance(bool appearing, bool animated) {
    auto keep = sharedController();
    appearAnimated_ = animated;
    if (appearing) {
        if (appearState_ == 1 || appearState_ == 2) return;
        view();
        appearState_ = 1;
        viewWillAppear(animated);
    } else {
        if (appearState_ == 0 || appearState_ == 3) return;
        appearState_ = 3;
        viewWillDisappear(animated);
    }
    for (auto* c : appearanceChildren()) c->beginAppearance(appearing, animated);
}

void UIViewController::endAppearance() {
    auto keep = sharedController();
    if (appearState_ == 1) {
        appearState_ = 2;
        viewDidAppear(appearAnimated_);
    } else if (appearState_ == 3) {
        appearState_ = 0;
        viewDidDisappear(appearAnimated_);
    } else {
        return;
    }
    for (auto* c : appearanceChildren()) c->endAppearance();
    beingPresented_ = false;
    movingToParent_ = movingFromParent_ = false;
}

namespace {

UIWindow* windowFor(UIViewController* vc) {
    if (vc->isViewLoaded() && vc->view()->window()) return vc->view()->window();
    return UIApplication::sharedApplication().keyWindow();
}

}  // namespace

void UIViewController::presentViewController(const std::shared_ptr<UIViewController>& vc,
                                             bool animated, std::function<void()> completion) {
    if (!vc || vc->presenting_) return;
    UIViewController* presenter = this;
    while (presenter->parent_) presenter = presenter->parent_;
    while (presenter->presented_) presenter = presenter->presented_.get();
    UIWindow* w = windowFor(presenter);
    if (!w) {
        std::fprintf(stderr, "ui: presenting a screen with no window to show it in\n");
        return;
    }
    presenter->presented_ = vc;
    vc->presenting_ = presenter;
    vc->beingPresented_ = true;
    bool covers = vc->modalPresentationStyle == UIModalPresentationStyle::FullScreen;
    auto& v = vc->view();
    CGRect b = w->bounds();
    v->setFrame(b);
    v->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    vc->beginAppearance(true, animated);
    if (covers) presenter->beginAppearance(false, animated);
    w->addSubview(v);
    std::weak_ptr<UIViewController> wp = presenter->sharedController();
    std::weak_ptr<UIViewController> wv = vc;
    auto finish = [wp, wv, covers, completion](bool) {
        auto p = wp.lock();
        auto q = wv.lock();
        if (q) q->endAppearance();
        if (p && covers) {
            p->endAppearance();
            if (p->isViewLoaded() && q && q->presenting_ == p.get()) p->view()->setHidden(true);
        }
        if (completion) completion();
    };
    if (animated) {
        UIView::performWithoutAnimation([&] { v->setFrame(b.offsetBy(0, b.size.height)); });
        UIView::animate(
            0.35, 0, UIViewAnimationOptionCurveEaseOut, [&] { v->setFrame(b); }, finish);
    } else {
        UIView::animate(
            0, [] {}, finish);
    }
}

void UIViewController::dismissViewController(bool animated, std::function<void()> completion) {
    UIViewController* presenter = this;
    if (!presented_) {
        if (!presenting_) {
            // A child of a presented screen dismisses what its container presents.
            UIViewController* top = this;
            while (top->parent_) top = top->parent_;
            if (top != this) return top->dismissViewController(animated, std::move(completion));
            if (completion) completion();
            return;
        }
        presenter = presenting_;
    }
    auto vc = presenter->presented_;
    // Anything the dismissed screen presented goes with it, without its own transition.
    std::vector<std::shared_ptr<UIViewController>> chain;
    for (auto c = vc->presented_; c; c = c->presented_) chain.push_back(c);
    for (auto& c : chain) {
        c->beginAppearance(false, false);
        if (c->isViewLoaded()) c->view()->removeFromSuperview();
        c->endAppearance();
    }
    for (auto& c : chain) {
        c->presenting_ = nullptr;
        c->presented_.reset();
    }
    vc->presented_.reset();
    bool covers = vc->modalPresentationStyle == UIModalPresentationStyle::FullScreen;
    vc->beginAppearance(false, animated);
    if (covers && presenter->isViewLoaded()) {
        presenter->view()->setHidden(false);
        presenter->beginAppearance(true, animated);
    }
    std::weak_ptr<UIViewController> wp = presenter->sharedController();
    auto finish = [wp, vc, covers, completion](bool) {
        if (vc->isViewLoaded()) {
            vc->view()->removeFromSuperview();
            vc->view()->removeAllAnimations();
        }
        vc->endAppearance();
        auto p = wp.lock();
        if (p && covers) p->endAppearance();
        if (p && p->presented_ == vc) p->presented_.reset();
        vc->presenting_ = nullptr;
        if (completion) completion();
    };
    if (animated && vc->isViewLoaded()) {
        auto v = vc->view();
        CGRect f = v->frame();
        UIView::animate(
            0.3, 0, UIViewAnimationOptionCurveEaseIn,
            [&] { v->setFrame(f.offsetBy(0, f.size.height)); }, finish);
    } else {
        UIView::animate(
            0, [] {}, finish);
    }
}

// ---- navigation controller

class PopGestureDelegate : public UIGestureRecognizerDelegate {
public:
    explicit PopGestureDelegate(UINavigationController* nav) : nav_(nav) {}
    bool gestureRecognizerShouldBegin(UIGestureRecognizer& g) override {
        if (!nav_->popGestureEnabled || nav_->stack_.size() < 2 || nav_->transitioning_)
            return false;
        auto top = nav_->stack_.back();
        if (!top->allowsPopGesture) return false;
        if (&g == nav_->fullPop_.get() && top->popGestureMaxStartX > 0) {
            CGPoint p = g.locationInView(nav_->view().get());
            auto& pan = static_cast<UIPanGestureRecognizer&>(g);
            CGPoint t = pan.translationInView(nav_->view().get());
            if (p.x - t.x > top->popGestureMaxStartX) return false;
        }
        return true;
    }
    bool shouldRecognizeSimultaneously(UIGestureRecognizer&, UIGestureRecognizer&) override {
        return false;
    }

private:
    UINavigationController* nav_;
};

UINavigationController::UINavigationController() = default;

UINavigationController::UINavigationController(std::shared_ptr<UIViewController> root) {
    if (root) {
        addChildViewController(root);
        stack_.push_back(std::move(root));
    }
}

UINavigationController::~UINavigationController() = default;

void UINavigationController::loadView() {
    auto v = std::make_shared<UIView>(UIScreen::mainScreen().bounds());
    v->setBackgroundColor(UIColor::whiteColor());
    v->setClipsToBounds(true);
    container_ = std::make_shared<UIView>(v->bounds());
    container_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth |
                                    UIViewAutoresizingFlexibleHeight);
    v->addSubview(container_);
    bar_ = makeNavigationBar();
    bar_->setFrame(CGRect(0, 0, v->bounds().size.width, 20 + kBarHeight));
    bar_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    v->addSubview(bar_);
    popDelegate_ = std::make_shared<PopGestureDelegate>(this);
    auto handler = [this](UIGestureRecognizer& g) {
        handlePopPan(static_cast<UIPanGestureRecognizer&>(g));
    };
    edgePop_ = std::make_shared<UIScreenEdgePanGestureRecognizer>(handler);
    edgePop_->delegate = popDelegate_;
    v->addGestureRecognizer(edgePop_);
    fullPop_ = std::make_shared<UIFullScreenPopGestureRecognizer>(handler);
    fullPop_->delegate = popDelegate_;
    fullPop_->setEnabled(false);
    v->addGestureRecognizer(fullPop_);
    setView(v);
}

void UINavigationController::viewDidLoad() {
    for (auto& vc : stack_)
        if (vc == stack_.back()) install(vc.get());
    updateBar();
}

std::shared_ptr<UINavigationBar> UINavigationController::makeNavigationBar() {
    return std::make_shared<UINavigationBar>();
}

UINavigationBar& UINavigationController::navigationBar() {
    view();
    return *bar_;
}

std::shared_ptr<UIViewController> UINavigationController::topViewController() const {
    return stack_.empty() ? nullptr : stack_.back();
}

std::shared_ptr<UIViewController> UINavigationController::visibleViewController() const {
    auto top = topViewController();
    if (top && top->presentedViewController()) return top->presentedViewController();
    return top;
}

std::vector<UIViewController*> UINavigationController::appearanceChildren() const {
    if (stack_.empty() || !stack_.back()->isViewLoaded() || !stack_.back()->view()->superview())
        return {};
    return {stack_.back().get()};
}

void UINavigationController::setFullScreenPopEnabled(bool on) {
    view();
    fullPop_->setEnabled(on);
}

void UINavigationController::setFullScreenPopMaxStartX(CGFloat x) {
    view();
    static_cast<UIFullScreenPopGestureRecognizer*>(fullPop_.get())->maxStartX = x;
}

CGRect UINavigationController::contentFrame(const UIViewController* vc) const {
    CGRect b = container_->bounds();
    bool underTop = (vc->edgesForExtendedLayout & UIRectEdgeTop) && bar_->translucent;
    if (!barHidden_ && !underTop) {
        CGFloat top = 20 + kBarHeight;
        b = CGRect(b.origin.x, b.origin.y + top, b.size.width, b.size.height - top);
    }
    return b;
}

void UINavigationController::install(UIViewController* vc) {
    auto& v = vc->view();
    v->setFrame(contentFrame(vc));
    v->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    if (v->superview() != container_.get()) container_->addSubview(v);
}

void UINavigationController::layoutContent() {
    if (!isViewLoaded()) return;
    for (auto& vc : stack_)
        if (vc->isViewLoaded() && vc->view()->superview() == container_.get())
            vc->view()->setFrame(contentFrame(vc.get()));
}

void UINavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    view();
    barHidden_ = hidden;
    CGRect f = bar_->frame();
    CGRect target(f.origin.x, hidden ? -f.size.height : 0, f.size.width, f.size.height);
    if (animated) {
        if (!hidden) bar_->setHidden(false);
        UIView::animate(
            0.25, [&] { bar_->setFrame(target); },
            [bar = bar_, hidden,
             this_ = std::weak_ptr<UIViewController>(sharedController())](bool) {
                auto keep = this_.lock();
                if (keep && hidden && static_cast<UINavigationController*>(keep.get())->barHidden_)
                    bar->setHidden(true);
            });
    } else {
        bar_->setFrame(target);
        bar_->setHidden(hidden);
    }
    layoutContent();
}

void UINavigationController::updateBar() {
    if (!isViewLoaded() || stack_.empty()) return;
    auto top = stack_.back();
    std::string back;
    bool showBack = stack_.size() > 1 && !top->navigationItem().hidesBackButton &&
                    top->navigationItem().leftBarButtonItems.empty();
    if (stack_.size() > 1) {
        auto& prev = stack_[stack_.size() - 2];
        back = prev->navigationItem().backBarButtonItem
                   ? prev->navigationItem().backBarButtonItem->title
                   : prev->navigationItem().title;
        if (back.empty() || sizeWithFont(back, UIFont::systemFontOfSize(17)).width > 90)
            back = "返回";
    }
    std::weak_ptr<UIViewController> weak = sharedController();
    for (auto& vc : stack_) vc->navigationItem().changed = nullptr;
    top->navigationItem().changed = [weak] {
        if (auto s = weak.lock()) static_cast<UINavigationController*>(s.get())->updateBar();
    };
    bar_->showItem(&top->navigationItem(), back, showBack, [weak] {
        if (auto s = weak.lock())
            static_cast<UINavigationController*>(s.get())->popViewController(true);
    });
}

void UINavigationController::transition(std::shared_ptr<UIViewController> from,
                                        std::shared_ptr<UIViewController> to, bool push,
                                        bool animated,
                                        std::vector<std::shared_ptr<UIViewController>> removed) {
    if (!isViewLoaded() || !view()->window()) animated = false;
    bool visible = isVisible() || isAppearing();
    uint64_t gen = ++transitionGen_;
    transitioning_ = animated;
    if (auto d = delegate.lock())
        if (to) d->willShowViewController(*this, *to, animated);
    if (to) {
        if (push) to->setMovingInternal(true, false);
        install(to.get());
        if (!push && from && from->isViewLoaded())
            container_->bringSubviewToFront(from->view().get());
    }
    if (from && push == false) from->setMovingInternal(false, true);
    if (visible) {
        if (from && from != to) from->beginAppearance(false, animated);
        if (to && from != to) to->beginAppearance(true, animated);
    }
    updateBar();
    if (auto* tbc = tabBarController()) tbc->updateTabBarVisibility();
    std::weak_ptr<UIViewController> weak = sharedController();
    auto finish = [weak, from, to, removed, gen, visible, animated](bool) {
        auto self = weak.lock();
        auto* nav = static_cast<UINavigationController*>(self.get());
        if (from && from != to && from->isViewLoaded() &&
            (!nav || nav->topViewController() != from)) {
            from->view()->removeFromSuperview();
            from->view()->setTransform({});
        }
        if (to && to->isViewLoaded()) to->view()->setTransform({});
        if (visible) {
            if (from && from != to) from->endAppearance();
            if (to && from != to) to->endAppearance();
        }
        for (auto& r : removed)
            if (r->parentViewController() == nav || !nav) r->removeFromParentViewController();
        if (nav && gen == nav->transitionGen_) nav->transitioning_ = false;
        if (nav && to)
            if (auto d = nav->delegate.lock()) d->didShowViewController(*nav, *to, animated);
    };
    if (!animated || !from || !to || from == to) {
        finish(true);
        return;
    }
    CGFloat w = container_->bounds().size.width;
    auto fv = from->view();
    auto tv = to->view();
    UIView::performWithoutAnimation(
        [&] { tv->setTransform(CGAffineTransform::makeTranslation(push ? w : -w / 3, 0)); });
    UIView::animate(
        kTransitionDuration, 0, UIViewAnimationOptionCurveEaseOut,
        [&] {
            tv->setTransform({});
            fv->setTransform(CGAffineTransform::makeTranslation(push ? -w / 3 : w, 0));
        },
        finish);
}

void UINavigationController::pushViewController(const std::shared_ptr<UIViewController>& vc,
                                                bool animated) {
    if (!vc) return;
    if (std::find(stack_.begin(), stack_.end(), vc) != stack_.end())
        return;  // already on the stack
    auto from = topViewController();
    addChildViewController(vc);
    stack_.push_back(vc);
    if (!isViewLoaded()) return;
    transition(from, vc, true, animated, {});
}

std::shared_ptr<UIViewController> UINavigationController::popViewController(bool animated) {
    if (stack_.size() < 2) return nullptr;
    auto from = stack_.back();
    stack_.pop_back();
    if (!isViewLoaded()) {
        from->removeFromParentViewController();
        return from;
    }
    transition(from, stack_.back(), false, animated, {from});
    return from;
}

std::vector<std::shared_ptr<UIViewController>> UINavigationController::popToViewController(
    const UIViewController* vc, bool animated) {
    auto it =
        std::find_if(stack_.begin(), stack_.end(), [&](const auto& p) { return p.get() == vc; });
    if (it == stack_.end() || it + 1 == stack_.end()) return {};
    std::vector<std::shared_ptr<UIViewController>> removed(it + 1, stack_.end());
    auto from = stack_.back();
    stack_.erase(it + 1, stack_.end());
    if (!isViewLoaded()) {
        for (auto& r : removed) r->removeFromParentViewController();
        return removed;
    }
    // The screens between leave without being shown.
    for (auto& r : removed)
        if (r != from && r->isViewLoaded()) r->view()->removeFromSuperview();
    transition(from, stack_.back(), false, animated, removed);
    return removed;
}

std::vector<std::shared_ptr<UIViewController>> UINavigationController::popToRootViewController(
    bool animated) {
    if (stack_.empty()) return {};
    return popToViewController(stack_.front().get(), animated);
}

void UINavigationController::setViewControllers(std::vector<std::shared_ptr<UIViewController>> vcs,
                                                bool animated) {
    auto from = topViewController();
    std::vector<std::shared_ptr<UIViewController>> removed;
    for (auto& old : stack_)
        if (std::find(vcs.begin(), vcs.end(), old) == vcs.end()) removed.push_back(old);
    bool wasInStack =
        !vcs.empty() && std::find(stack_.begin(), stack_.end(), vcs.back()) != stack_.end();
    stack_.clear();
    for (auto& vc : vcs) {
        if (!vc || std::find(stack_.begin(), stack_.end(), vc) != stack_.end()) continue;
        addChildViewController(vc);
        stack_.push_back(vc);
    }
    auto to = topViewController();
    if (!isViewLoaded()) {
        for (auto& r : removed) r->removeFromParentViewController();
        return;
    }
    for (auto& r : removed)
        if (r != from && r->isViewLoaded()) r->view()->removeFromSuperview();
    if (from == to) {
        for (auto& r : removed) r->removeFromParentViewController();
        updateBar();
        return;
    }
    transition(from, to, !wasInStack, animated && from && to, removed);
}

void UINavigationController::handlePopPan(UIPanGestureRecognizer& g) {
    CGFloat w = container_->bounds().size.width;
    switch (g.state()) {
        case UIGestureRecognizerState::Began: {
            if (stack_.size() < 2 || transitioning_) return;
            interactiveFrom_ = stack_.back();
            interactiveTo_ = stack_[stack_.size() - 2];
            interactive_ = true;
            transitioning_ = true;
            install(interactiveTo_.get());
            container_->bringSubviewToFront(interactiveFrom_->view().get());
            interactiveFrom_->beginAppearance(false, true);
            interactiveTo_->beginAppearance(true, true);
            [[fallthrough]];
        }
        case UIGestureRecognizerState::Changed: {
            if (!interactive_) return;
            CGFloat x = std::clamp<CGFloat>(g.translationInView(view().get()).x, 0, w);
            UIView::performWithoutAnimation([&] {
                interactiveFrom_->view()->setTransform(CGAffineTransform::makeTranslation(x, 0));
                interactiveTo_->view()->setTransform(
                    CGAffineTransform::makeTranslation(-w / 3 + x / 3, 0));
            });
            break;
        }
        case UIGestureRecognizerState::Ended: {
            if (!interactive_) return;
            CGFloat x = g.translationInView(view().get()).x;
            bool complete = x > w / 2 || g.velocityInView(view().get()).x > 500;
            finishInteractive(complete, kTransitionDuration * (complete ? (1 - x / w) : x / w));
            break;
        }
        default:
            if (interactive_) finishInteractive(false, 0.2);
            break;
    }
}

void UINavigationController::finishInteractive(bool complete, double duration) {
    interactive_ = false;
    auto from = interactiveFrom_, to = interactiveTo_;
    interactiveFrom_.reset();
    interactiveTo_.reset();
    CGFloat w = container_->bounds().size.width;
    if (complete) {
        stack_.pop_back();
        from->setMovingInternal(false, true);
        updateBar();
        if (auto* tbc = tabBarController()) tbc->updateTabBarVisibility();
    } else {
        // Cancelled: the screens turn back.
        to->beginAppearance(false, true);
        from->beginAppearance(true, true);
    }
    std::weak_ptr<UIViewController> weak = sharedController();
    uint64_t gen = ++transitionGen_;
    UIView::animate(
        std::max(0.05, duration), 0, UIViewAnimationOptionCurveEaseOut,
        [&] {
            from->view()->setTransform(complete ? CGAffineTransform::makeTranslation(w, 0)
                                                : CGAffineTransform{});
            to->view()->setTransform(complete ? CGAffineTransform{}
                                              : CGAffineTransform::makeTranslation(-w / 3, 0));
        },
        [weak, from, to, complete, gen](bool) {
            auto self = weak.lock();
            auto* nav = static_cast<UINavigationController*>(self.get());
            from->view()->setTransform({});
            to->view()->setTransform({});
            if (complete) {
                from->view()->removeFromSuperview();
                from->endAppearance();
                to->endAppearance();
                if (nav && from->parentViewController() == nav)
                    from->removeFromParentViewController();
            } else {
                to->view()->removeFromSuperview();
                to->endAppearance();
                from->endAppearance();
            }
            if (nav && nav->transitionGen_ == gen) nav->transitioning_ = false;
        });
}

// ---- navigation bar

UINavigationBar::UINavigationBar() {
    title_ = std::make_shared<UILabel>();
    title_->setFont(UIFont::boldSystemFontOfSize(17));
    title_->setTextAlignment(NSTextAlignment::Center);
    addSubview(title_);
}

namespace {

std::shared_ptr<UIView> barButtonView(const std::shared_ptr<UIBarButtonItem>& item, UIColor tint) {
    if (item->customView) return item->customView;
    auto b = std::make_shared<UIButton>(UIButtonType::System);
    if (!item->title.empty()) b->setTitle(item->title, UIControlStateNormal);
    if (item->image) b->setImage(item->image, UIControlStateNormal);
    b->setTitleColor(item->tintColor.value_or(tint), UIControlStateNormal);
    b->setTitleFont(UIFont::systemFontOfSize(16));
    b->setEnabled(item->enabled);
    b->setTag(item->tag);
    std::weak_ptr<UIBarButtonItem> wi = item;
    b->addAction(UIControlEventTouchUpInside, [wi](UIControl&) {
        if (auto i = wi.lock())
            if (i->action) i->action();
    });
    CGSize s = b->sizeThatFits({});
    b->setFrame(CGRect(0, 0, std::max<CGFloat>(44, s.width + 12), 44));
    return b;
}

}  // namespace

void UINavigationBar::showItem(UINavigationItem* item, const std::string& backTitle, bool showBack,
                               std::function<void()> backAction) {
    for (auto& v : left_) v->removeFromSuperview();
    for (auto& v : right_) v->removeFromSuperview();
    left_.clear();
    right_.clear();
    if (titleView_) titleView_->removeFromSuperview();
    titleView_ = item ? item->titleView : nullptr;
    if (titleView_) addSubview(titleView_);
    title_->setText(item ? item->title : std::string());
    title_->setTextColor(titleColor);
    title_->setHidden(titleView_ != nullptr);
    if (back_) back_->removeFromSuperview();
    back_.reset();
    UIColor tint = tintColor();
    if (showBack) {
        back_ = std::make_shared<UIButton>(UIButtonType::System);
        back_->setTitle("‹ " + backTitle, UIControlStateNormal);
        back_->setTitleColor(tint, UIControlStateNormal);
        back_->setTitleFont(UIFont::systemFontOfSize(17));
        back_->setAccessibilityLabel("返回");
        if (backIndicatorImage) back_->setImage(backIndicatorImage, UIControlStateNormal);
        back_->addAction(UIControlEventTouchUpInside, [backAction](UIControl&) {
            if (backAction) backAction();
        });
        addSubview(back_);
    }
    if (item) {
        for (auto& i : item->leftBarButtonItems) {
            auto v = barButtonView(i, tint);
            addSubview(v);
            left_.push_back(v);
        }
        for (auto& i : item->rightBarButtonItems) {
            auto v = barButtonView(i, tint);
            addSubview(v);
            right_.push_back(v);
        }
    }
    setNeedsLayout();
    setNeedsDisplay();
}

void UINavigationBar::layoutSubviews() {
    CGRect b = bounds();
    CGFloat top = b.size.height - 44;
    CGFloat x = 8;
    if (back_) {
        CGSize s = back_->sizeThatFits({});
        back_->setFrame(CGRect(x, top, std::min<CGFloat>(s.width + 8, 110), 44));
        x += back_->frame().size.width;
    }
    for (auto& v : left_) {
        CGRect f = v->frame();
        v->setFrame(CGRect(x, top + (44 - f.size.height) / 2, f.size.width, f.size.height));
        x += f.size.width;
    }
    CGFloat rx = b.size.width - 8;
    for (auto& v : right_) {
        CGRect f = v->frame();
        rx -= f.size.width;
        v->setFrame(CGRect(rx, top + (44 - f.size.height) / 2, f.size.width, f.size.height));
    }
    CGFloat side = std::max(x, b.size.width - rx);
    CGRect titleRect(side, top, std::max<CGFloat>(0, b.size.width - 2 * side), 44);
    title_->setFrame(titleRect);
    if (titleView_) {
        CGRect f = titleView_->frame();
        titleView_->setCenter({b.size.width / 2, top + 22});
        (void)f;
    }
}

void UINavigationBar::drawRect(CGContext& ctx, const CGRect&) {
    CGRect b = bounds();
    if (backgroundImage) {
        ctx.drawImage(*backgroundImage, b);
    } else {
        ctx.setFillColor(barTintColor.value_or(UIColor::colorWithRGB255(248, 248, 248)));
        ctx.fillRect(b);
    }
    ctx.setFillColor(UIColor::colorWithWhite(0, 0.2));
    ctx.fillRect(CGRect(0, b.size.height - 0.5, b.size.width, 0.5));
}

// ---- tab bar

namespace {

// The title and badge of a tab item, drawn above its picture.
class TabItemMarks : public UIView {
public:
    TabItemMarks(std::shared_ptr<UITabBarItem> item, UITabBar* bar)
        : item_(std::move(item)), bar_(bar) {
        setUserInteractionEnabled(false);
        setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    }
    bool selected = false;
    void drawRect(CGContext& ctx, const CGRect&) override {
        CGRect b = bounds();
        UIColor c = selected ? bar_->selectedColor : bar_->normalColor;
        if (!item_->title.empty()) {
            UIFont f = UIFont::systemFontOfSize(10);
            CGSize ts = sizeWithFont(item_->title, f);
            ctx.drawText(item_->title, f, c,
                         {b.midX() - ts.width / 2, b.size.height - ts.height - 3});
        }
        if (item_->badgeValue) {
            const std::string& v = *item_->badgeValue;
            CGFloat cx = b.midX() + 14;
            if (v.empty() || v == " ") {
                ctx.setFillColor(UIColor::colorWithRGB255(255, 59, 48));
                ctx.fillEllipseInRect(CGRect(cx - 4, 4, 8, 8));
            } else {
                UIFont f = UIFont::systemFontOfSize(12);
                CGSize ts = sizeWithFont(v, f);
                CGFloat w = std::max<CGFloat>(18, ts.width + 10);
                CGRect r(cx - 9, 2, w, 18);
                ctx.setFillColor(UIColor::colorWithRGB255(255, 59, 48));
                ctx.fillPath(UIBezierPath::bezierPathWithRoundedRect(r, 9));
                ctx.drawText(v, f, UIColor::whiteColor(),
                             {r.midX() - ts.width / 2, r.midY() - ts.height / 2});
            }
        }
    }

private:
    std::shared_ptr<UITabBarItem> item_;
    UITabBar* bar_;
};

class TabItemView : public UIControl {
public:
    TabItemView(std::shared_ptr<UITabBarItem> item, UITabBar* bar)
        : item_(item),
          picture_(std::make_shared<UIImageView>()),
          marks_(std::make_shared<TabItemMarks>(item, bar)) {
        picture_->setUserInteractionEnabled(false);
        addSubview(picture_);
        addSubview(marks_);
    }
    // Item pictures that carry their own title (drawn looks of a whole item) are often taller
    // than the bar. Such a picture keeps its bottom on the bottom of its slot and stands out
    // above the bar's top edge, which the bar does not clip; centring it would cut its title
    // off at the bottom of the screen. The picture is a subview, not drawn by the item, so that
    // a redraw of the screen above the bar repaints the part that stands out.
    void layoutSubviews() override {
        CGRect b = bounds();
        marks_->setFrame(b);
        auto img = picture_->image();
        if (!img) return;
        CGSize s = img->size();
        CGFloat slot = b.size.height - (item_->title.empty() ? 0 : 12);
        CGFloat y = s.height <= slot ? (slot - s.height) / 2 : slot - s.height;
        picture_->setFrame(CGRect(b.midX() - s.width / 2, y, s.width, s.height));
    }
    void stateDidChange() override { refresh(); }
    // Takes up a new look of the item (pictures, title, badge) or of its selection.
    void refresh() {
        picture_->setImage(isSelected() && item_->selectedImage ? item_->selectedImage
                                                                : item_->image);
        marks_->selected = isSelected();
        marks_->setNeedsDisplay();
        setNeedsLayout();
    }
    std::string accessibilityText() const override { return item_->title; }

private:
    std::shared_ptr<UITabBarItem> item_;
    std::shared_ptr<UIImageView> picture_;
    std::shared_ptr<TabItemMarks> marks_;
};

}  // namespace

UITabBar::UITabBar() = default;

void UITabBar::setItems(std::vector<std::shared_ptr<UITabBarItem>> items) {
    items_ = std::move(items);
    rebuild();
}

void UITabBar::rebuild() {
    for (auto& v : views_) v->removeFromSuperview();
    views_.clear();
    for (size_t i = 0; i < items_.size(); ++i) {
        auto v = std::make_shared<TabItemView>(items_[i], this);
        v->setSelected(i == selected_);
        v->setEnabled(items_[i]->enabled);
        v->setTag(items_[i]->tag);
        std::weak_ptr<UIView> weakBar = sharedView();
        v->addAction(UIControlEventTouchUpInside, [weakBar, i](UIControl&) {
            auto bar = std::static_pointer_cast<UITabBar>(weakBar.lock());
            if (bar && bar->onSelect) bar->onSelect(i);
        });
        v->refresh();
        std::weak_ptr<TabItemView> wv = v;
        items_[i]->changed = [wv] {
            if (auto v = wv.lock()) v->refresh();
        };
        addSubview(v);
        views_.push_back(v);
    }
    setNeedsLayout();
}

void UITabBar::setSelectedIndex(size_t i) {
    selected_ = i;
    for (size_t k = 0; k < views_.size(); ++k)
        static_cast<UIControl*>(views_[k].get())->setSelected(k == i);
}

void UITabBar::layoutSubviews() {
    CGRect b = bounds();
    if (views_.empty()) return;
    CGFloat w = b.size.width / views_.size();
    for (size_t i = 0; i < views_.size(); ++i) views_[i]->setFrame(CGRect(i * w, 0, w, 49));
}

void UITabBar::drawRect(CGContext& ctx, const CGRect&) {
    CGRect b = bounds();
    if (backgroundImage) {
        ctx.drawImage(*backgroundImage, b);
    } else {
        ctx.setFillColor(barTintColor.value_or(UIColor::colorWithRGB255(248, 248, 248)));
        ctx.fillRect(b);
    }
    ctx.setFillColor(UIColor::colorWithWhite(0, 0.2));
    ctx.fillRect(CGRect(0, 0, b.size.width, 0.5));
}

// ---- tab bar controller

UITabBarController::UITabBarController() = default;
UITabBarController::~UITabBarController() = default;

void UITabBarController::loadView() {
    auto v = std::make_shared<UIView>(UIScreen::mainScreen().bounds());
    v->setBackgroundColor(UIColor::whiteColor());
    container_ = std::make_shared<UIView>(v->bounds());
    container_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth |
                                    UIViewAutoresizingFlexibleHeight);
    v->addSubview(container_);
    bar_ = std::make_shared<UITabBar>();
    CGRect b = v->bounds();
    bar_->setFrame(CGRect(0, b.size.height - kBarHeight, b.size.width, kBarHeight));
    bar_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth |
                              UIViewAutoresizingFlexibleTopMargin);
    std::weak_ptr<UIViewController> weak = sharedController();
    bar_->onSelect = [weak](size_t i) {
        if (auto s = weak.lock()) static_cast<UITabBarController*>(s.get())->userSelectedIndex(i);
    };
    v->addSubview(bar_);
    setView(v);
    std::vector<std::shared_ptr<UITabBarItem>> items;
    for (auto& c : childViewControllers()) items.push_back(c->tabBarItem());
    bar_->setItems(items);
    bar_->setSelectedIndex(selected_);
    if (selected_ < childViewControllers().size()) showSelected(size_t(-1));
}

UITabBar& UITabBarController::tabBar() {
    view();
    return *bar_;
}

std::vector<UIViewController*> UITabBarController::appearanceChildren() const {
    auto sel = selectedViewController();
    if (!sel || !sel->isViewLoaded() || !sel->view()->superview()) return {};
    return {sel.get()};
}

std::shared_ptr<UIViewController> UITabBarController::selectedViewController() const {
    auto& c = childViewControllers();
    return selected_ < c.size() ? c[selected_] : nullptr;
}

void UITabBarController::setViewControllers(std::vector<std::shared_ptr<UIViewController>> vcs) {
    auto old = selectedViewController();
    bool visible = isVisible() || isAppearing();
    if (old && old->isViewLoaded() && old->view()->superview()) {
        if (visible) old->beginAppearance(false, false);
        old->view()->removeFromSuperview();
        if (visible) old->endAppearance();
    }
    auto current = childViewControllers();
    for (auto& c : current)
        if (std::find(vcs.begin(), vcs.end(), c) == vcs.end()) c->removeFromParentViewController();
    for (auto& c : vcs) addChildViewController(c);
    selected_ = vcs.empty() ? 0 : std::min(selected_, vcs.size() - 1);
    if (!isViewLoaded()) return;
    std::vector<std::shared_ptr<UITabBarItem>> items;
    for (auto& c : vcs) items.push_back(c->tabBarItem());
    bar_->setItems(items);
    bar_->setSelectedIndex(selected_);
    showSelected(size_t(-1));
}

void UITabBarController::showSelected(size_t old) {
    auto& c = childViewControllers();
    bool visible = isVisible() || isAppearing();
    std::shared_ptr<UIViewController> from = old < c.size() ? c[old] : nullptr;
    auto to = selectedViewController();
    if (from == to) from.reset();
    if (from && from->isViewLoaded() && from->view()->superview()) {
        if (visible) from->beginAppearance(false, false);
        from->view()->removeFromSuperview();
        if (visible) from->endAppearance();
    }
    if (to) {
        if (visible) to->beginAppearance(true, false);
        container_->addSubview(to->view());
        if (visible) to->endAppearance();
    }
    updateTabBarVisibility();
}

void UITabBarController::setSelectedIndex(size_t index) {
    if (index >= childViewControllers().size()) return;
    size_t old = selected_;
    selected_ = index;
    if (!isViewLoaded()) return;
    bar_->setSelectedIndex(index);
    if (old != index) showSelected(old);
}

void UITabBarController::userSelectedIndex(size_t index) {
    auto& c = childViewControllers();
    if (index >= c.size()) return;
    auto vc = c[index];
    if (auto d = delegate.lock())
        if (!d->shouldSelectViewController(*this, *vc)) return;
    if (index == selected_) {
        if (auto* nav = dynamic_cast<UINavigationController*>(vc.get()))
            nav->popToRootViewController(true);
    } else {
        setSelectedIndex(index);
    }
    if (auto d = delegate.lock()) d->didSelectViewController(*this, *vc);
}

void UITabBarController::layoutContent() {
    if (!isViewLoaded()) return;
    CGRect b = view()->bounds();
    bool hidden = bar_->isHidden();
    auto to = selectedViewController();
    if (to && to->isViewLoaded()) {
        CGRect f = hidden ? b : CGRect(0, 0, b.size.width, b.size.height - kBarHeight);
        to->view()->setFrame(f);
    }
}

void UITabBarController::updateTabBarVisibility() {
    if (!isViewLoaded()) return;
    bool hide = false;
    if (auto* nav = dynamic_cast<UINavigationController*>(selectedViewController().get())) {
        auto& st = nav->viewControllers();
        for (size_t i = 1; i < st.size(); ++i) hide = hide || st[i]->hidesBottomBarWhenPushed;
    }
    bar_->setHidden(hide);
    layoutContent();
}

}  // namespace pf
