#include "platform/ui/UIGestureRecognizer.h"

#include <cmath>

#include "platform/dispatch/queue.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/animation_engine.h"

namespace pf {

UIGestureRecognizer::UIGestureRecognizer(Action action) {
    if (action) actions_.push_back(std::move(action));
}

UIGestureRecognizer::~UIGestureRecognizer() = default;

void UIGestureRecognizer::setEnabled(bool on) {
    enabled_ = on;
    if (!on && isActive()) setState(UIGestureRecognizerState::Cancelled);
}

CGPoint UIGestureRecognizer::locationInView(const UIView* v) const {
    if (!v) return lastWindow_;
    return v->convertPointFromView(lastWindow_, nullptr);
}

bool UIGestureRecognizer::isActive() const {
    return state_ == UIGestureRecognizerState::Began || state_ == UIGestureRecognizerState::Changed;
}

bool UIGestureRecognizer::shouldBegin() {
    if (auto d = delegate.lock()) return d->gestureRecognizerShouldBegin(*this);
    return true;
}

void UIGestureRecognizer::setState(UIGestureRecognizerState s) {
    state_ = s;
    bool fire = s == UIGestureRecognizerState::Began || s == UIGestureRecognizerState::Changed ||
                s == UIGestureRecognizerState::Ended ||
                (s == UIGestureRecognizerState::Cancelled && recognized_);
    if ((s == UIGestureRecognizerState::Began || s == UIGestureRecognizerState::Ended) &&
        !recognized_) {
        recognized_ = true;
        if (view_ && view_->window()) view_->window()->gestureDidRecognize(this);
    }
    if (!fire) return;
    auto keep = shared_from_this();
    auto list = actions_;
    for (auto& a : list) a(*this);
}

void UIGestureRecognizer::touchBegan(const UITouch& t) {
    touching_ = true;
    startWindow_ = lastWindow_ = t.windowLocation;
    startTime_ = t.timestamp;
}

void UIGestureRecognizer::touchMoved(const UITouch& t) {
    lastWindow_ = t.windowLocation;
}

void UIGestureRecognizer::touchEnded(const UITouch& t) {
    lastWindow_ = t.windowLocation;
    touching_ = false;
}

void UIGestureRecognizer::touchCancelled(const UITouch&) {
    touching_ = false;
    if (isActive())
        setState(UIGestureRecognizerState::Cancelled);
    else if (state_ == UIGestureRecognizerState::Possible)
        state_ = UIGestureRecognizerState::Failed;
}

void UIGestureRecognizer::reset() {
    state_ = UIGestureRecognizerState::Possible;
    recognized_ = false;
    touching_ = false;
}

// ---- tap

void UITapGestureRecognizer::touchBegan(const UITouch& t) {
    UIGestureRecognizer::touchBegan(t);
    if (taps_ > 0 && t.timestamp - lastEnd_ > 0.35) taps_ = 0;
}

void UITapGestureRecognizer::touchMoved(const UITouch& t) {
    UIGestureRecognizer::touchMoved(t);
    if (std::hypot(t.windowLocation.x - startWindow_.x, t.windowLocation.y - startWindow_.y) > 10 &&
        state() == UIGestureRecognizerState::Possible) {
        taps_ = 0;
        touchCancelled(t);
    }
}

void UITapGestureRecognizer::touchEnded(const UITouch& t) {
    UIGestureRecognizer::touchEnded(t);
    if (state() != UIGestureRecognizerState::Possible) return;
    lastEnd_ = t.timestamp;
    if (++taps_ >= numberOfTapsRequired) {
        taps_ = 0;
        if (shouldBegin())
            setState(UIGestureRecognizerState::Ended);
        else
            touchCancelled(t);
    }
}

void UITapGestureRecognizer::reset() {
    UIGestureRecognizer::reset();
    if (taps_ >= numberOfTapsRequired) taps_ = 0;
}

// ---- long press

UILongPressGestureRecognizer::~UILongPressGestureRecognizer() = default;

void UILongPressGestureRecognizer::touchBegan(const UITouch& t) {
    UIGestureRecognizer::touchBegan(t);
    timerToken_ = std::make_shared<int>(0);
    std::weak_ptr<int> token = timerToken_;
    std::weak_ptr<UIGestureRecognizer> self = weak_from_this();
    mainQueue()->after(fromSeconds(minimumPressDuration), [token, self] {
        auto s = self.lock();
        if (!token.lock() || !s) return;
        if (s->state() != UIGestureRecognizerState::Possible || !s->view()) return;
        auto* lp = static_cast<UILongPressGestureRecognizer*>(s.get());
        if (lp->shouldBegin()) lp->setState(UIGestureRecognizerState::Began);
    });
}

void UILongPressGestureRecognizer::touchMoved(const UITouch& t) {
    UIGestureRecognizer::touchMoved(t);
    if (isActive()) {
        setState(UIGestureRecognizerState::Changed);
    } else if (std::hypot(t.windowLocation.x - startWindow_.x,
                          t.windowLocation.y - startWindow_.y) > allowableMovement) {
        timerToken_.reset();
        touchCancelled(t);
    }
}

void UILongPressGestureRecognizer::touchEnded(const UITouch& t) {
    UIGestureRecognizer::touchEnded(t);
    timerToken_.reset();
    if (isActive()) setState(UIGestureRecognizerState::Ended);
}

void UILongPressGestureRecognizer::touchCancelled(const UITouch& t) {
    timerToken_.reset();
    UIGestureRecognizer::touchCancelled(t);
}

void UILongPressGestureRecognizer::reset() {
    timerToken_.reset();
    UIGestureRecognizer::reset();
}

// ---- pan

CGPoint UIPanGestureRecognizer::translationInView(const UIView* v) const {
    CGPoint a = locationInView(v);
    CGPoint b = v ? v->convertPointFromView(translationBase_, nullptr) : translationBase_;
    return {a.x - b.x, a.y - b.y};
}

void UIPanGestureRecognizer::setTranslation(CGPoint t, const UIView* v) {
    CGPoint loc = lastWindow_;
    CGPoint tw = t;
    if (v) {
        CGPoint o = v->convertPointToView({0, 0}, nullptr);
        CGPoint p = v->convertPointToView(t, nullptr);
        tw = {p.x - o.x, p.y - o.y};
    }
    translationBase_ = {loc.x - tw.x, loc.y - tw.y};
}

CGPoint UIPanGestureRecognizer::velocityInView(const UIView*) const {
    return velocity_;
}

void UIPanGestureRecognizer::touchBegan(const UITouch& t) {
    UIGestureRecognizer::touchBegan(t);
    translationBase_ = t.windowLocation;
    velocity_ = {0, 0};
    lastTime_ = t.timestamp;
}

void UIPanGestureRecognizer::touchMoved(const UITouch& t) {
    CGPoint prev = lastWindow_;
    UIGestureRecognizer::touchMoved(t);
    double dt = t.timestamp - lastTime_;
    if (dt > 1e-6) {
        CGPoint v{(t.windowLocation.x - prev.x) / dt, (t.windowLocation.y - prev.y) / dt};
        // Smooth a little so one jittery sample does not decide a fling.
        velocity_ = {velocity_.x * 0.2 + v.x * 0.8, velocity_.y * 0.2 + v.y * 0.8};
        lastTime_ = t.timestamp;
    }
    if (state() == UIGestureRecognizerState::Possible) {
        CGPoint d{t.windowLocation.x - startWindow_.x, t.windowLocation.y - startWindow_.y};
        if (std::hypot(d.x, d.y) < minimumDistance) return;
        if (!acceptsStart(startWindow_, d) || !shouldBegin()) {
            touchCancelled(t);
            return;
        }
        translationBase_ = startWindow_;
        setState(UIGestureRecognizerState::Began);
    } else if (isActive()) {
        setState(UIGestureRecognizerState::Changed);
    }
}

void UIPanGestureRecognizer::touchEnded(const UITouch& t) {
    if (t.timestamp - lastTime_ > 0.1) velocity_ = {0, 0};  // held still before lifting
    UIGestureRecognizer::touchEnded(t);
    if (isActive()) setState(UIGestureRecognizerState::Ended);
}

void UIPanGestureRecognizer::touchCancelled(const UITouch& t) {
    UIGestureRecognizer::touchCancelled(t);
}

bool UIScreenEdgePanGestureRecognizer::acceptsStart(CGPoint p, CGPoint d) const {
    CGFloat w = UIScreen::mainScreen().bounds().size.width;
    if ((edges & UIRectEdgeLeft) && p.x <= edgeMargin && d.x > std::fabs(d.y)) return true;
    if ((edges & UIRectEdgeRight) && p.x >= w - edgeMargin && -d.x > std::fabs(d.y)) return true;
    return false;
}

bool UIFullScreenPopGestureRecognizer::acceptsStart(CGPoint p, CGPoint d) const {
    if (maxStartX > 0 && p.x > maxStartX) return false;
    return d.x > 0 && d.x > std::fabs(d.y) * 1.5;
}

// ---- swipe

void UISwipeGestureRecognizer::touchMoved(const UITouch& t) {
    UIGestureRecognizer::touchMoved(t);
    if (state() != UIGestureRecognizerState::Possible) return;
    CGPoint d{t.windowLocation.x - startWindow_.x, t.windowLocation.y - startWindow_.y};
    if (t.timestamp - startTime_ > 0.5) {
        touchCancelled(t);
        return;
    }
    bool horizontal = std::fabs(d.x) >= std::fabs(d.y);
    unsigned dir = horizontal ? (d.x > 0 ? UISwipeGestureRecognizerDirectionRight
                                         : UISwipeGestureRecognizerDirectionLeft)
                              : (d.y > 0 ? UISwipeGestureRecognizerDirectionDown
                                         : UISwipeGestureRecognizerDirectionUp);
    CGFloat dist = horizontal ? std::fabs(d.x) : std::fabs(d.y);
    CGFloat off = horizontal ? std::fabs(d.y) : std::fabs(d.x);
    if (off > 40 || (dist > 10 && !(direction & dir))) {
        touchCancelled(t);
        return;
    }
    if (dist >= 50 && shouldBegin()) setState(UIGestureRecognizerState::Ended);
}

void UISwipeGestureRecognizer::touchEnded(const UITouch& t) {
    touchMoved(t);
    UIGestureRecognizer::touchEnded(t);
}

}  // namespace pf
