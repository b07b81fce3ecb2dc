#include "platform/ui/UIScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/dispatch/run_loop.h"
#include "platform/dispatch/timer.h"
#include "platform/graphics/context.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/animation_engine.h"

namespace pf {

namespace {

// The scroll view's own pan: it begins only along an axis the view can scroll.
class ScrollPan : public UIPanGestureRecognizer {
public:
    ScrollPan(UIScrollView* sv, Action a) : UIPanGestureRecognizer(std::move(a)), sv_(sv) {}
    void touchBegan(const UITouch& t) override {
        UIPanGestureRecognizer::touchBegan(t);
        sv_->touchDown();
    }

protected:
    bool acceptsStart(CGPoint, CGPoint d) const override {
        if (!sv_->scrollEnabled) return false;
        bool v = sv_->canScrollVertically(), h = sv_->canScrollHorizontally();
        if (v && h) return true;
        if (v) return std::fabs(d.y) >= std::fabs(d.x) * 0.8;
        if (h) return std::fabs(d.x) >= std::fabs(d.y) * 0.8;
        return false;
    }

private:
    UIScrollView* sv_;
};

constexpr double kFrame = 1.0 / 60;

}  // namespace

UIScrollView::UIScrollView() {
    setClipsToBounds(true);
}

UIScrollView::UIScrollView(const CGRect& frame) : UIScrollView() {
    setFrame(frame);
}

UIScrollView::~UIScrollView() {
    registerLayerAnimations(this, false);
    registerLayerAnimations(&zoom_, false);
    if (timer_) timer_->invalidate();
    if (zoomTimer_) zoomTimer_->invalidate();
    if (tracking_ || dragging_) RunLoop::main().setTracking(false);
}

void UIScrollView::ensurePan() {
    if (pan_) return;
    pan_ = std::make_shared<ScrollPan>(this, [this](UIGestureRecognizer& g) {
        panChanged(static_cast<UIPanGestureRecognizer&>(g));
    });
    pan_->minimumDistance = 8;
    addGestureRecognizer(pan_);
}

UIPanGestureRecognizer* UIScrollView::panGestureRecognizer() {
    ensurePan();
    return pan_.get();
}

void UIScrollView::setContentSize(CGSize s) {
    ensurePan();
    bool changed = !(contentSize_ == s);
    contentSize_ = s;
    setNeedsDisplay();
    if (changed) notifyScrollObservers();
}

void UIScrollView::setContentInset(UIEdgeInsets in) {
    ensurePan();
    bool changed = !(inset_ == in);
    inset_ = in;
    if (changed) notifyScrollObservers();
}

int UIScrollView::addScrollObserver(ScrollObserver observer) {
    int token = nextScrollObserver_++;
    scrollObservers_.emplace_back(token, std::move(observer));
    return token;
}

void UIScrollView::removeScrollObserver(int token) {
    std::erase_if(scrollObservers_, [token](const auto& e) { return e.first == token; });
}

void UIScrollView::notifyScrollObservers() {
    if (scrollObservers_.empty()) return;
    auto keep = weak_from_this().lock();
    auto observers = scrollObservers_;  // one may remove itself
    for (auto& [token, fn] : observers) fn(*this);
}

CGPoint UIScrollView::minContentOffset() const {
    return {-inset_.left, -inset_.top};
}

CGPoint UIScrollView::maxContentOffset() const {
    CGSize b = bounds().size;
    CGFloat mx = std::max(-inset_.left, contentSize_.width + inset_.right - b.width);
    CGFloat my = std::max(-inset_.top, contentSize_.height + inset_.bottom - b.height);
    return {mx, my};
}

bool UIScrollView::canScrollVertically() const {
    return alwaysBounceVertical ||
           contentSize_.height + inset_.top + inset_.bottom > bounds().size.height;
}

bool UIScrollView::canScrollHorizontally() const {
    return alwaysBounceHorizontal ||
           contentSize_.width + inset_.left + inset_.right > bounds().size.width;
}

bool UIScrollView::scrollWheel(CGPoint, CGFloat dx, CGFloat dy) {
    if (!scrollEnabled || isTracking()) return false;
    if (!canScrollHorizontally()) dx = 0;
    if (!canScrollVertically()) dy = 0;
    if (dx == 0 && dy == 0) return false;
    stopScrolling();
    CGPoint from = contentOffset();
    CGPoint to = clamp({from.x + dx, from.y + dy});
    if (to == from) return false;
    setContentOffset(to);
    return true;
}

CGPoint UIScrollView::clamp(CGPoint p) const {
    CGPoint lo = minContentOffset(), hi = maxContentOffset();
    return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y)};
}

CGPoint UIScrollView::rubberBand(CGPoint p) const {
    CGPoint c = clamp(p);
    if (!bounces) return c;
    // Past an edge the content follows the finger at half speed.
    return {c.x + (p.x - c.x) * 0.5, c.y + (p.y - c.y) * 0.5};
}

void UIScrollView::setContentOffset(CGPoint p) {
    ensurePan();
    CGRect b = bounds();
    if (b.origin == p) return;
    setBounds(CGRect(p, b.size));
    contentOffsetDidChange();
    auto keep = sharedView();
    if (auto d = delegate.lock()) d->scrollViewDidScroll(*this);
    notifyScrollObservers();
}

void UIScrollView::setContentOffset(CGPoint p, bool animated) {
    if (!animated) {
        stopScrolling();
        setContentOffset(p);
        return;
    }
    animatingScroll_ = true;
    startScroll(p, 0.3, false);
}

void UIScrollView::scrollRectToVisible(const CGRect& r, bool animated) {
    CGRect b = bounds();
    CGPoint o = b.origin;
    if (r.maxY() > b.maxY()) o.y = r.maxY() - b.size.height;
    if (r.minY() < o.y) o.y = r.minY();
    if (r.maxX() > b.maxX()) o.x = r.maxX() - b.size.width;
    if (r.minX() < o.x) o.x = r.minX();
    setContentOffset(clamp(o), animated);
}

void UIScrollView::scrollToTop() {
    auto d = delegate.lock();
    if (!scrollsToTop || (d && !d->scrollViewShouldScrollToTop(*this))) return;
    setContentOffset({contentOffset().x, minContentOffset().y}, true);
}

void UIScrollView::stopScrolling() {
    registerLayerAnimations(this, false);
    if (timer_) timer_->invalidate();
    timer_.reset();
    bool wasDecel = decelerating_;
    decelerating_ = false;
    animatingScroll_ = false;
    if (wasDecel)
        if (auto d = delegate.lock()) d->scrollViewDidEndDecelerating(*this);
}

void UIScrollView::touchDown() {
    tracking_ = true;
    // A finger on moving content stops it.
    if (decelerating_ || timer_) {
        registerLayerAnimations(this, false);
        if (timer_) timer_->invalidate();
        timer_.reset();
        decelerating_ = animatingScroll_ = false;
        setContentOffset(clamp(contentOffset()));
    }
}

void UIScrollView::startScroll(CGPoint target, double duration, bool decelerating) {
    if (timer_) timer_->invalidate();
    scrollFrom_ = contentOffset();
    scrollTo_ = target;
    scrollStart_ = uiNow();
    scrollDuration_ = std::max(0.05, duration);
    decelerating_ = decelerating;
    registerLayerAnimations(this, true);  // keeps frames coming while it moves
    std::weak_ptr<UIView> weak = sharedView();
    timer_ = Timer::scheduled(
        fromSeconds(kFrame), true,
        [weak](Timer& t) {
            auto self = std::static_pointer_cast<UIScrollView>(weak.lock());
            if (!self) return t.invalidate();
            self->stepScroll();
        },
        TimerMode::Common);
}

void UIScrollView::stepScroll() {
    double t = std::clamp((uiNow() - scrollStart_) / scrollDuration_, 0.0, 1.0);
    double k = 1 - std::pow(1 - t, 3);  // eases out like a decelerating throw
    auto keep = sharedView();
    setContentOffset({scrollFrom_.x + (scrollTo_.x - scrollFrom_.x) * k,
                      scrollFrom_.y + (scrollTo_.y - scrollFrom_.y) * k});
    if (t < 1) return;
    registerLayerAnimations(this, false);
    if (timer_) timer_->invalidate();
    timer_.reset();
    bool decel = decelerating_, anim = animatingScroll_;
    decelerating_ = animatingScroll_ = false;
    auto d = delegate.lock();
    if (decel && d) d->scrollViewDidEndDecelerating(*this);
    if (anim && d) d->scrollViewDidEndScrollingAnimation(*this);
}

void UIScrollView::panChanged(UIPanGestureRecognizer& g) {
    auto keep = sharedView();
    auto d = delegate.lock();
    switch (g.state()) {
        case UIGestureRecognizerState::Began:
            dragging_ = true;
            dragStart_ = contentOffset();
            RunLoop::main().setTracking(true);
            if (d) d->scrollViewWillBeginDragging(*this);
            notifyScrollObservers();
            [[fallthrough]];
        case UIGestureRecognizerState::Changed: {
            CGPoint tr = g.translationInView(this->superview());
            CGPoint p{canScrollHorizontally() ? dragStart_.x - tr.x : dragStart_.x,
                      canScrollVertically() ? dragStart_.y - tr.y : dragStart_.y};
            setContentOffset(rubberBand(p));
            break;
        }
        case UIGestureRecognizerState::Ended:
        case UIGestureRecognizerState::Cancelled: {
            dragging_ = false;
            tracking_ = false;
            RunLoop::main().setTracking(false);
            // First, so that an observer that changes the insets (a refresh starting) changes
            // where the content comes to rest.
            notifyScrollObservers();
            CGPoint v = g.velocityInView(nullptr);
            CGPoint vel{canScrollHorizontally() ? -v.x : 0, canScrollVertically() ? -v.y : 0};
            if (g.state() == UIGestureRecognizerState::Cancelled) vel = {0, 0};
            // Where a throw at this velocity comes to rest.
            double k = decelerationRate / (1 - decelerationRate) / 1000.0;
            CGPoint cur = contentOffset();
            CGPoint target{cur.x + vel.x * k, cur.y + vel.y * k};
            if (pagingEnabled) {
                CGSize page = bounds().size;
                auto snap = [](CGFloat start, CGFloat pos, CGFloat v, CGFloat size) {
                    if (size <= 0) return pos;
                    CGFloat idx = std::round(start / size);
                    if (v > 200)
                        idx = std::floor(start / size) + 1;
                    else if (v < -200)
                        idx = std::ceil(start / size) - 1;
                    else
                        idx = std::round(pos / size);
                    return idx * size;
                };
                target = {snap(cur.x, cur.x, vel.x, page.width),
                          snap(cur.y, cur.y, vel.y, page.height)};
            }
            target = clamp(target);
            if (d) d->scrollViewWillEndDragging(*this, {vel.x / 1000, vel.y / 1000}, &target);
            target = clamp(target);
            bool moves = std::hypot(target.x - cur.x, target.y - cur.y) > 0.5;
            if (d) d->scrollViewDidEndDragging(*this, moves);
            if (moves) {
                if (d) d->scrollViewWillBeginDecelerating(*this);
                double dist = std::hypot(target.x - cur.x, target.y - cur.y);
                double speed = std::hypot(vel.x, vel.y);
                double duration =
                    pagingEnabled || speed < 1 ? 0.3 : std::clamp(3 * dist / speed, 0.3, 2.5);
                startScroll(target, duration, true);
            }
            break;
        }
        default:
            break;
    }
}

// ---- zoom

UIView* UIScrollView::zoomingView() {
    auto d = delegate.lock();
    UIView* v = d ? d->viewForZooming(*this) : nullptr;
    return v && v->superview() == this ? v : nullptr;
}

void UIScrollView::applyZoom(CGFloat scale, CGPoint focus) {
    UIView* v = zoomingView();
    if (!v) return;
    auto keep = sharedView();
    zoom_ = scale;
    CGSize size = v->bounds().size;
    v->setTransform(CGAffineTransform::makeScale(scale, scale));
    CGSize content{size.width * scale, size.height * scale};
    v->setCenter({content.width / 2, content.height / 2});
    setContentSize(content);
    CGSize b = bounds().size;
    setContentOffset(clamp({focus.x * scale - b.width / 2, focus.y * scale - b.height / 2}));
    if (auto d = delegate.lock()) d->scrollViewDidZoom(*this);
}

void UIScrollView::zoomTo(CGFloat scale, CGPoint focus, bool animated) {
    UIView* v = zoomingView();
    if (!v) return;
    scale = std::clamp(scale, std::min(minimumZoomScale, maximumZoomScale),
                       std::max(minimumZoomScale, maximumZoomScale));
    if (scale <= 0 || !std::isfinite(scale)) return;
    if (zoomTimer_) zoomTimer_->invalidate();
    zoomTimer_.reset();
    registerLayerAnimations(&zoom_, false);
    auto d = delegate.lock();
    zooming_ = true;
    if (d) d->scrollViewWillBeginZooming(*this, v);
    if (!animated) {
        applyZoom(scale, focus);
        zooming_ = false;
        if (d) d->scrollViewDidEndZooming(*this, v, zoom_);
        return;
    }
    // From the point now at the middle, at the scale now, to the target, on the clock.
    CGSize b = bounds().size;
    CGPoint o = contentOffset();
    CGFloat from = zoom_;
    CGPoint fromFocus{(o.x + b.width / 2) / from, (o.y + b.height / 2) / from};
    double start = uiNow();
    registerLayerAnimations(&zoom_, true);
    std::weak_ptr<UIView> weak = sharedView();
    zoomTimer_ = Timer::scheduled(
        fromSeconds(kFrame), true,
        [weak, from, scale, fromFocus, focus, start](Timer& t) {
            auto self = std::static_pointer_cast<UIScrollView>(weak.lock());
            if (!self) return t.invalidate();
            double k = std::clamp((uiNow() - start) / 0.3, 0.0, 1.0);
            double e = 1 - std::pow(1 - k, 3);
            self->applyZoom(from + (scale - from) * e, {fromFocus.x + (focus.x - fromFocus.x) * e,
                                                        fromFocus.y + (focus.y - fromFocus.y) * e});
            if (k < 1) return;
            t.invalidate();
            self->zoomTimer_.reset();
            self->zooming_ = false;
            registerLayerAnimations(&self->zoom_, false);
            if (auto d = self->delegate.lock())
                d->scrollViewDidEndZooming(*self, self->zoomingView(), self->zoom_);
        },
        TimerMode::Common);
}

void UIScrollView::setZoomScale(CGFloat scale, bool animated) {
    CGSize b = bounds().size;
    CGPoint o = contentOffset();
    zoomTo(scale, {(o.x + b.width / 2) / zoom_, (o.y + b.height / 2) / zoom_}, animated);
}

void UIScrollView::zoomToRect(const CGRect& rect, bool animated) {
    CGSize b = bounds().size;
    if (rect.size.width <= 0 || rect.size.height <= 0) return;
    CGFloat scale = std::min(b.width / rect.size.width, b.height / rect.size.height);
    zoomTo(scale, {rect.midX(), rect.midY()}, animated);
}

void UIScrollView::drawRect(CGContext& ctx, const CGRect&) {
    // The indicator shows while the content moves.
    if (!(dragging_ || decelerating_) || !showsVerticalScrollIndicator || !canScrollVertically())
        return;
    CGRect b = bounds();
    CGFloat total = contentSize_.height + inset_.top + inset_.bottom;
    if (total <= b.size.height) return;
    CGFloat h = std::max<CGFloat>(36, b.size.height * b.size.height / total);
    CGFloat f = (b.origin.y + inset_.top) / (total - b.size.height);
    CGFloat y = b.origin.y + std::clamp<CGFloat>(f, 0, 1) * (b.size.height - h);
    ctx.setFillColor(UIColor::colorWithWhite(0, 0.35));
    ctx.fillPath(UIBezierPath::bezierPathWithRoundedRect(CGRect(b.maxX() - 5, y, 2.5, h), 1.25));
}

}  // namespace pf
