#include "platform/ui/UIView.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/context.h"
#include "platform/graphics/image.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/animation_engine.h"
#include "platform/ui/render.h"

namespace pf {

// ---- touches and responders

CGPoint UITouch::locationInView(const UIView* v) const {
    if (!v) return windowLocation;
    return v->convertPointFromView(windowLocation, nullptr);
}

CGPoint UITouch::previousLocationInView(const UIView* v) const {
    if (!v) return previousWindowLocation;
    return v->convertPointFromView(previousWindowLocation, nullptr);
}

UIResponder::~UIResponder() {
    UIApplication::sharedApplication().forgetResponder(this);
}

bool UIResponder::becomeFirstResponder() {
    if (!canBecomeFirstResponder()) return false;
    return UIApplication::sharedApplication().setFirstResponder(this);
}

bool UIResponder::resignFirstResponder() {
    if (isFirstResponder()) UIApplication::sharedApplication().setFirstResponder(nullptr);
    return true;
}

bool UIResponder::isFirstResponder() const {
    return UIApplication::sharedApplication().firstResponder() == this;
}

void UIResponder::touchesBegan(const UITouchSet& t, UIEvent* e) {
    if (auto* n = nextResponder()) n->touchesBegan(t, e);
}
void UIResponder::touchesMoved(const UITouchSet& t, UIEvent* e) {
    if (auto* n = nextResponder()) n->touchesMoved(t, e);
}
void UIResponder::touchesEnded(const UITouchSet& t, UIEvent* e) {
    if (auto* n = nextResponder()) n->touchesEnded(t, e);
}
void UIResponder::touchesCancelled(const UITouchSet& t, UIEvent* e) {
    if (auto* n = nextResponder()) n->touchesCancelled(t, e);
}

// ---- views

namespace {

// Brackets a model change: inside an animation block the drawn value then moves
// from where it was; outside one, a running animation of the property stops.
// A stopped or replaced animation's completion may own the last reference to the
// view, so a view with animations is kept alive until the setter is done with it.
class PropertyChange {
public:
    PropertyChange(UIView& v, AnimProp p)
        : v_(v),
          p_(p),
          active_(animationContextActive()),
          keep_(v.animations() ? v.weak_from_this().lock() : nullptr) {
        if (active_) currentValue(v, p, before_);
    }
    ~PropertyChange() {
        if (active_)
            recordPropertyChange(v_, p_, before_);
        else if (v_.animations())
            cancelPropertyAnimations(v_, p_);
    }

private:
    UIView& v_;
    AnimProp p_;
    bool active_;
    std::shared_ptr<UIResponder> keep_;
    double before_[6] = {};
};

}  // namespace

// Tells the frame observers when a setter moved the frame.
class FrameWatch {
public:
    explicit FrameWatch(UIView& v) : v_(v), watching_(!v.frameObservers_.empty()) {
        if (watching_) before_ = v.frame();
    }
    ~FrameWatch() {
        if (!watching_) return;
        CGRect after = v_.frame();
        if (after == before_) return;
        auto keep = v_.weak_from_this().lock();
        auto observers = v_.frameObservers_;  // one may remove itself
        for (auto& [token, fn] : observers) fn(v_, before_);
    }
    FrameWatch(const FrameWatch&) = delete;
    FrameWatch& operator=(const FrameWatch&) = delete;

private:
    UIView& v_;
    bool watching_;
    CGRect before_;
};

UIView::UIView() : layer_(std::make_shared<CALayer>()) {
    layer_->setOwnedByView(true);
    layer_->setOwnerInvalidate([this] { invalidate(); });
}

UIView::UIView(const CGRect& frame) : UIView() {
    setFrame(frame);
}

UIView::~UIView() {
    layer_->setOwnerInvalidate(nullptr);
    for (auto& v : subviews_) {
        v->superview_ = nullptr;
        v->setWindowRecursive(nullptr);
    }
    if (window_) window_->viewGoingAway(this);
}

CGRect UIView::frame() const {
    CGPoint a = layer_->anchorPoint();
    CGRect local(-a.x * bounds_.size.width, -a.y * bounds_.size.height, bounds_.size.width,
                 bounds_.size.height);
    CGRect r = transform_.isIdentity() ? local : transform_.apply(local);
    return r.offsetBy(center_.x, center_.y);
}

void UIView::setFrame(const CGRect& f) {
    FrameWatch watch(*this);
    CGRect r = f.standardized();
    CGSize old = bounds_.size;
    PropertyChange pc(*this, AnimProp::Center);
    PropertyChange pb(*this, AnimProp::Bounds);
    if (transform_.isIdentity()) {
        bounds_.size = r.size;
    }
    CGPoint a = layer_->anchorPoint();
    center_ = {r.origin.x + a.x * r.size.width, r.origin.y + a.y * r.size.height};
    if (!(old == bounds_.size)) boundsSizeDidChange(old);
    if (superview_) superview_->invalidate();
    invalidate();
}

void UIView::setBounds(const CGRect& b) {
    FrameWatch watch(*this);
    CGSize old = bounds_.size;
    PropertyChange pb(*this, AnimProp::Bounds);
    bounds_ = b;
    if (!(old == bounds_.size))
        boundsSizeDidChange(old);
    else
        setNeedsLayout();
    invalidate();
}

void UIView::boundsSizeDidChange(const CGSize& old) {
    if (autoresizesSubviews_) resizeSubviews(old);
    setNeedsLayout();
    if (contentMode_ == UIViewContentMode::Redraw) setNeedsDisplay();
}

void UIView::setCenter(const CGPoint& c) {
    FrameWatch watch(*this);
    if (superview_) superview_->invalidate();
    PropertyChange pc(*this, AnimProp::Center);
    center_ = c;
    invalidate();
}

void UIView::setTransform(const CGAffineTransform& t) {
    FrameWatch watch(*this);
    if (superview_) superview_->invalidate();
    PropertyChange pt(*this, AnimProp::Transform);
    transform_ = t;
    invalidate();
}

void UIView::resizeSubviews(const CGSize& old) {
    CGFloat dw = bounds_.size.width - old.width;
    CGFloat dh = bounds_.size.height - old.height;
    for (auto& v : subviews_) {
        unsigned m = v->autoresizingMask_;
        if (!m) continue;
        CGRect f = v->frame();
        auto share = [](CGFloat delta, bool a, bool b, bool c, CGFloat sa, CGFloat sb, CGFloat sc,
                        CGFloat* da, CGFloat* db, CGFloat* dc) {
            // Spread the change over the flexible parts in proportion to their size.
            int n = int(a) + int(b) + int(c);
            *da = *db = *dc = 0;
            if (!n) return;
            CGFloat total = (a ? sa : 0) + (b ? sb : 0) + (c ? sc : 0);
            if (total <= 0) {
                if (a) *da = delta / n;
                if (b) *db = delta / n;
                if (c) *dc = delta / n;
            } else {
                if (a) *da = delta * sa / total;
                if (b) *db = delta * sb / total;
                if (c) *dc = delta * sc / total;
            }
        };
        CGFloat dl, dwid, dr;
        share(dw, m & UIViewAutoresizingFlexibleLeftMargin, m & UIViewAutoresizingFlexibleWidth,
              m & UIViewAutoresizingFlexibleRightMargin, f.origin.x, f.size.width,
              old.width - f.origin.x - f.size.width, &dl, &dwid, &dr);
        CGFloat dt, dht, db;
        share(dh, m & UIViewAutoresizingFlexibleTopMargin, m & UIViewAutoresizingFlexibleHeight,
              m & UIViewAutoresizingFlexibleBottomMargin, f.origin.y, f.size.height,
              old.height - f.origin.y - f.size.height, &dt, &dht, &db);
        v->setFrame(
            CGRect(f.origin.x + dl, f.origin.y + dt, f.size.width + dwid, f.size.height + dht));
    }
}

void UIView::setAlpha(double a) {
    a = std::clamp(a, 0.0, 1.0);
    PropertyChange pa(*this, AnimProp::Alpha);
    alpha_ = a;
    invalidate();
}

void UIView::setHidden(bool h) {
    if (h == hidden_) return;
    hidden_ = h;
    if (superview_) superview_->invalidate();
    invalidate();
}

void UIView::setBackgroundColor(const std::optional<UIColor>& c) {
    PropertyChange pb(*this, AnimProp::Background);
    background_ = c;
    invalidate();
}

void UIView::setClipsToBounds(bool on) {
    clipsToBounds_ = on;
    layer_->masksToBounds = on;
    invalidate();
}

void UIView::setContentMode(UIViewContentMode m) {
    contentMode_ = m;
    invalidate();
}

UIColor UIView::tintColor() const {
    for (const UIView* v = this; v; v = v->superview_)
        if (v->tint_) return *v->tint_;
    return UIColor::colorWithRGB255(0, 122, 255);
}

void UIView::setTintColor(const std::optional<UIColor>& c) {
    tint_ = c;
    std::function<void(UIView*)> tell = [&](UIView* v) {
        v->tintColorDidChange();
        v->invalidate();
        for (auto& s : v->subviews_)
            if (!s->tint_) tell(s.get());
    };
    tell(this);
}

// ---- hierarchy

UIWindow* UIView::window() const {
    return window_;
}

void UIView::setWindowRecursive(UIWindow* w) {
    if (window_ == w) return;
    willMoveToWindow(w);
    if (window_) window_->viewGoingAway(this);
    window_ = w;
    for (auto& v : subviews_) v->setWindowRecursive(w);
    didMoveToWindow();
}

void UIView::detachChild(UIView* child) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(),
                           [&](const auto& p) { return p.get() == child; });
    if (it == subviews_.end()) return;
    willRemoveSubview(child);
    auto keep = *it;  // the child may hold its last reference here
    subviews_.erase(it);
    child->willMoveToSuperview(nullptr);
    child->superview_ = nullptr;
    child->setWindowRecursive(nullptr);
    child->didMoveToSuperview();
    invalidate();
}

void UIView::insertSubview(const std::shared_ptr<UIView>& view, size_t index) {
    if (!view || view.get() == this) return;
    if (isDescendantOfView(view.get())) return;  // would make a cycle
    auto keep = view;
    if (view->superview_ == this) {
        auto it = std::find(subviews_.begin(), subviews_.end(), view);
        size_t old = size_t(it - subviews_.begin());
        subviews_.erase(it);
        if (index > old) --index;
        subviews_.insert(subviews_.begin() + std::min(index, subviews_.size()), view);
        invalidate();
        return;
    }
    if (view->superview_) view->superview_->detachChild(view.get());
    view->willMoveToSuperview(this);
    subviews_.insert(subviews_.begin() + std::min(index, subviews_.size()), view);
    view->superview_ = this;
    view->setWindowRecursive(window_);
    view->didMoveToSuperview();
    didAddSubview(view.get());
    view->setNeedsLayout();
    invalidate();
}

void UIView::addSubview(const std::shared_ptr<UIView>& view) {
    insertSubview(view, subviews_.size() + (view && view->superview_ == this ? 1 : 0));
}

void UIView::insertSubviewAbove(const std::shared_ptr<UIView>& view, const UIView* sibling) {
    for (size_t i = 0; i < subviews_.size(); ++i)
        if (subviews_[i].get() == sibling) return insertSubview(view, i + 1);
    addSubview(view);
}

void UIView::insertSubviewBelow(const std::shared_ptr<UIView>& view, const UIView* sibling) {
    for (size_t i = 0; i < subviews_.size(); ++i)
        if (subviews_[i].get() == sibling) return insertSubview(view, i);
    insertSubview(view, 0);
}

void UIView::removeFromSuperview() {
    if (superview_) superview_->detachChild(this);
}

void UIView::bringSubviewToFront(const UIView* view) {
    for (size_t i = 0; i < subviews_.size(); ++i)
        if (subviews_[i].get() == view) {
            auto v = subviews_[i];
            subviews_.erase(subviews_.begin() + i);
            subviews_.push_back(v);
            invalidate();
            return;
        }
}

void UIView::sendSubviewToBack(const UIView* view) {
    for (size_t i = 0; i < subviews_.size(); ++i)
        if (subviews_[i].get() == view) {
            auto v = subviews_[i];
            subviews_.erase(subviews_.begin() + i);
            subviews_.insert(subviews_.begin(), v);
            invalidate();
            return;
        }
}

void UIView::exchangeSubviews(size_t a, size_t b) {
    if (a >= subviews_.size() || b >= subviews_.size()) return;
    std::swap(subviews_[a], subviews_[b]);
    invalidate();
}

bool UIView::isDescendantOfView(const UIView* view) const {
    for (const UIView* v = this; v; v = v->superview_)
        if (v == view) return true;
    return false;
}

UIView* UIView::viewWithTag(int64_t tag) {
    if (tag_ == tag) return this;
    for (auto& v : subviews_)
        if (auto* found = v->viewWithTag(tag)) return found;
    return nullptr;
}

// ---- layout

void UIView::markLayoutDirtyUpwards() {
    if (window_) window_->scheduleLayoutPass();
}

void UIView::setNeedsLayout() {
    needsLayout_ = true;
    markLayoutDirtyUpwards();
}

void UIView::layoutIfNeeded() {
    if (needsLayout_) {
        needsLayout_ = false;
        if (controller_) controller_->viewWillLayoutSubviews();
        layoutSubviews();
        if (controller_) controller_->viewDidLayoutSubviews();
    }
    // Copy: layout may add or remove subviews.
    auto subs = subviews_;
    for (auto& v : subs)
        if (v->superview_ == this) v->layoutIfNeeded();
}

void UIView::sizeToFit() {
    CGSize s = sizeThatFits(bounds_.size);
    CGRect f = frame();
    setFrame(CGRect(f.origin, s));
}

// ---- drawing

void UIView::invalidate() {
    if (window_ && !hidden_) window_->invalidateView(this);
}

void UIView::setNeedsDisplay() {
    invalidate();
}

void UIView::setNeedsDisplayInRect(const CGRect&) {
    invalidate();
}

// ---- hit-testing and conversion

bool UIView::pointInside(const CGPoint& p, UIEvent*) const {
    return bounds_.contains(p);
}

UIView* UIView::hitTest(const CGPoint& p, UIEvent* event) {
    if (hidden_ || !userInteraction_ || alpha_ < 0.01) return nullptr;
    if (isAnimating() && !allowsTouchesWhileAnimating()) return nullptr;
    bool inside = pointInside(p, event);
    if (!inside && clipsToBounds_) return nullptr;
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        UIView* v = it->get();
        CGPoint q = v->convertPointFromView(p, this);
        if (UIView* hit = v->hitTest(q, event)) return hit;
    }
    return inside ? this : nullptr;
}

namespace {

// From this view's bounds coordinates to its superview's.
CGPoint toSuper(const UIView* v, CGPoint p) {
    CGRect b = v->bounds();
    CGPoint a = v->layer().anchorPoint();
    CGPoint q{p.x - b.origin.x - a.x * b.size.width, p.y - b.origin.y - a.y * b.size.height};
    CGAffineTransform t = v->transform();
    if (!t.isIdentity()) q = t.apply(q);
    CGPoint c = v->center();
    return {q.x + c.x, q.y + c.y};
}

CGPoint fromSuper(const UIView* v, CGPoint p) {
    CGPoint c = v->center();
    CGPoint q{p.x - c.x, p.y - c.y};
    CGAffineTransform t = v->transform();
    if (!t.isIdentity()) q = t.inverted().apply(q);
    CGRect b = v->bounds();
    CGPoint a = v->layer().anchorPoint();
    return {q.x + b.origin.x + a.x * b.size.width, q.y + b.origin.y + a.y * b.size.height};
}

// Window coordinates (the root of the chain, in screen space when windows are offset).
CGPoint toRoot(const UIView* v, CGPoint p, const UIView** root) {
    const UIView* cur = v;
    while (cur->superview()) {
        p = toSuper(cur, p);
        cur = cur->superview();
    }
    *root = cur;
    return p;
}

CGPoint fromRoot(const UIView* v, CGPoint p) {
    std::vector<const UIView*> chain;
    for (const UIView* cur = v; cur->superview(); cur = cur->superview()) chain.push_back(cur);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = fromSuper(*it, p);
    return p;
}

const UIView* rootOf(const UIView* v) {
    while (v->superview()) v = v->superview();
    return v;
}

}  // namespace

CGPoint UIView::convertPointToView(const CGPoint& p, const UIView* view) const {
    const UIView* root = nullptr;
    CGPoint w = toRoot(this, p, &root);
    if (!view) return w;
    const UIView* otherRoot = rootOf(view);
    if (otherRoot != root) {
        // Different windows: go through screen space, where a window's frame places it.
        w = toSuper(root, w);
        w = fromSuper(otherRoot, w);
    }
    return fromRoot(view, w);
}

CGPoint UIView::convertPointFromView(const CGPoint& p, const UIView* view) const {
    if (!view) {
        const UIView* root = rootOf(this);
        (void)root;
        return fromRoot(this, p);
    }
    return view->convertPointToView(p, this);
}

CGRect UIView::convertRectToView(const CGRect& r, const UIView* view) const {
    CGPoint a = convertPointToView(r.origin, view);
    CGPoint b = convertPointToView({r.maxX(), r.origin.y}, view);
    CGPoint c = convertPointToView({r.origin.x, r.maxY()}, view);
    CGPoint d = convertPointToView({r.maxX(), r.maxY()}, view);
    CGFloat x0 = std::min({a.x, b.x, c.x, d.x}), x1 = std::max({a.x, b.x, c.x, d.x});
    CGFloat y0 = std::min({a.y, b.y, c.y, d.y}), y1 = std::max({a.y, b.y, c.y, d.y});
    return CGRect(x0, y0, x1 - x0, y1 - y0);
}

CGRect UIView::convertRectFromView(const CGRect& r, const UIView* view) const {
    if (!view) {
        CGPoint a = convertPointFromView(r.origin, nullptr);
        CGPoint d = convertPointFromView({r.maxX(), r.maxY()}, nullptr);
        CGPoint b = convertPointFromView({r.maxX(), r.origin.y}, nullptr);
        CGPoint c = convertPointFromView({r.origin.x, r.maxY()}, nullptr);
        CGFloat x0 = std::min({a.x, b.x, c.x, d.x}), x1 = std::max({a.x, b.x, c.x, d.x});
        CGFloat y0 = std::min({a.y, b.y, c.y, d.y}), y1 = std::max({a.y, b.y, c.y, d.y});
        return CGRect(x0, y0, x1 - x0, y1 - y0);
    }
    return view->convertRectToView(r, this);
}

// ---- frame observers and snapshots

int UIView::addFrameObserver(FrameObserver observer) {
    int token = nextFrameObserver_++;
    frameObservers_.emplace_back(token, std::move(observer));
    return token;
}

void UIView::removeFrameObserver(int token) {
    std::erase_if(frameObservers_, [token](const auto& e) { return e.first == token; });
}

std::shared_ptr<UIImage> UIView::snapshotImage(bool afterUpdates, double scale) {
    if (afterUpdates) layoutIfNeeded();
    return renderViewToImage(*this, scale > 0 ? scale : UIScreen::mainScreen().scale());
}

std::shared_ptr<UIView> UIView::snapshotViewAfterScreenUpdates(bool afterUpdates) {
    auto v = std::make_shared<UIImageView>(snapshotImage(afterUpdates));
    v->setFrame(CGRect(0, 0, bounds_.size.width, bounds_.size.height));
    return v;
}

void UIView::drawViewHierarchyInRect(CGContext& ctx, const CGRect& rect, bool afterUpdates) {
    if (afterUpdates) layoutIfNeeded();
    if (bounds_.size.width <= 0 || bounds_.size.height <= 0) return;
    ctx.saveGState();
    ctx.translateCTM(rect.origin.x, rect.origin.y);
    ctx.scaleCTM(rect.size.width / bounds_.size.width, rect.size.height / bounds_.size.height);
    ctx.translateCTM(-bounds_.origin.x, -bounds_.origin.y);
    renderViewContent(*this, ctx, CGRect::null());
    ctx.restoreGState();
}

// ---- gestures, associated data, responder chain

void UIView::addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& g) {
    if (!g) return;
    if (auto* old = g->view()) old->removeGestureRecognizer(g.get());
    gestures_.push_back(g);
    g->setViewInternal(this);
}

void UIView::removeGestureRecognizer(const UIGestureRecognizer* g) {
    auto it = std::find_if(gestures_.begin(), gestures_.end(),
                           [&](const auto& p) { return p.get() == g; });
    if (it == gestures_.end()) return;
    (*it)->setViewInternal(nullptr);
    gestures_.erase(it);
}

void UIView::setAssociatedObject(const void* key, std::shared_ptr<void> value) {
    for (auto& [k, v] : associated_)
        if (k == key) {
            v = std::move(value);
            return;
        }
    if (value) associated_.emplace_back(key, std::move(value));
}

std::shared_ptr<void> UIView::associatedObject(const void* key) const {
    for (auto& [k, v] : associated_)
        if (k == key) return v;
    return nullptr;
}

UIResponder* UIView::nextResponder() const {
    if (controller_) return controller_;
    return superview_;
}

void UIView::endEditing(bool) {
    auto* fr = UIApplication::sharedApplication().firstResponder();
    auto* v = dynamic_cast<UIView*>(fr);
    if (v && v->isDescendantOfView(this)) v->resignFirstResponder();
}

ViewAnimations& UIView::ensureAnimations() {
    if (!anims_) anims_ = std::make_unique<ViewAnimations>();
    return *anims_;
}

}  // namespace pf
