#include "platform/ui/CALayer.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/dispatch/queue.h"
#include "platform/dispatch/timer.h"
#include "platform/graphics/context.h"
#include "platform/graphics/typesetter.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/animation_engine.h"

namespace pf {

CAValue CAValue::lerp(const CAValue& a, const CAValue& b, double t) {
    CAValue r = b;
    for (int i = 0; i < 4; ++i) r.v[i] = a.v[i] + (b.v[i] - a.v[i]) * t;
    return r;
}

namespace {

// Cubic Bezier timing curve from (0,0) to (1,1) with control points (x1,y1), (x2,y2).
double bezierTiming(double x1, double y1, double x2, double y2, double x) {
    auto bez = [](double p1, double p2, double t) {
        double u = 1 - t;
        return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
    };
    double lo = 0, hi = 1, t = x;
    for (int i = 0; i < 40; ++i) {
        t = (lo + hi) / 2;
        if (bez(x1, x2, t) < x)
            lo = t;
        else
            hi = t;
    }
    return bez(y1, y2, t);
}

}  // namespace

double CAMediaTimingEvaluate(CAMediaTimingFunction f, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (f) {
        case CAMediaTimingFunction::Linear:
            return t;
        case CAMediaTimingFunction::EaseIn:
            return bezierTiming(0.42, 0, 1, 1, t);
        case CAMediaTimingFunction::EaseOut:
            return bezierTiming(0, 0, 0.58, 1, t);
        case CAMediaTimingFunction::EaseInEaseOut:
            return bezierTiming(0.42, 0, 0.58, 1, t);
        case CAMediaTimingFunction::Default:
            return bezierTiming(0.25, 0.1, 0.25, 1, t);
    }
    return t;
}

struct LayerAnimations {
    struct Entry {
        std::string key;
        std::shared_ptr<CAAnimation> anim;
        double start = 0;
        bool completed = false;
        // The transactions open when it was added, told once when it ends.
        std::vector<std::shared_ptr<CATransaction::Group>> transactions;
        void ended() {
            auto groups = std::move(transactions);
            transactions.clear();
            for (auto& g : groups) CATransaction::animationEnded(g);
        }
    };
    std::vector<Entry> entries;
};

CALayer::CALayer() = default;

CALayer::~CALayer() {
    registerLayerAnimations(this, false);
    if (anims_)
        for (auto& e : anims_->entries) e.ended();
    for (auto& s : sublayers_) s->superlayer_ = nullptr;
}

void CALayer::setAnchorPoint(CGPoint anchor) {
    if (!ownedByView_) {
        CGPoint p = position();
        anchor_ = anchor;
        setPosition(p);
    } else {
        anchor_ = anchor;
    }
    invalidate();
}

CGPoint CALayer::position() const {
    return {frame.origin.x + anchor_.x * frame.size.width,
            frame.origin.y + anchor_.y * frame.size.height};
}

void CALayer::setPosition(CGPoint p) {
    frame.origin = {p.x - anchor_.x * frame.size.width, p.y - anchor_.y * frame.size.height};
    invalidate();
}

std::vector<std::shared_ptr<CALayer>> CALayer::sublayersInDrawingOrder() const {
    auto out = sublayers_;
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a->zPosition < b->zPosition; });
    return out;
}

void CALayer::addSublayer(const std::shared_ptr<CALayer>& layer) {
    insertSublayer(layer, sublayers_.size());
}

void CALayer::insertSublayer(const std::shared_ptr<CALayer>& layer, size_t index) {
    if (!layer || layer.get() == this) return;
    auto keep = layer;
    layer->removeFromSuperlayer();
    sublayers_.insert(sublayers_.begin() + std::min(index, sublayers_.size()), layer);
    layer->superlayer_ = this;
    invalidate();
}

void CALayer::removeFromSuperlayer() {
    CALayer* s = superlayer_;
    if (!s) return;
    auto it = std::find_if(s->sublayers_.begin(), s->sublayers_.end(),
                           [&](const auto& p) { return p.get() == this; });
    superlayer_ = nullptr;
    if (it != s->sublayers_.end()) {
        auto keep = *it;
        s->sublayers_.erase(it);
        s->invalidate();
    }
}

void CALayer::setNeedsDisplay() {
    invalidate();
}

void CALayer::invalidate() const {
    for (const CALayer* l = this; l; l = l->superlayer_)
        if (l->invalidate_) {
            l->invalidate_();
            return;
        }
    UIApplication::sharedApplication().invalidate();
}

void CALayer::addAnimation(const std::shared_ptr<CAAnimation>& anim, const std::string& key) {
    if (!anim) return;
    if (!anims_) anims_ = std::make_unique<LayerAnimations>();
    removeAnimation(key);
    LayerAnimations::Entry e;
    e.key = key;
    e.anim = anim;
    e.start = uiNow() + anim->beginTime;
    e.transactions = CATransaction::openGroups();
    anims_->entries.push_back(std::move(e));
    registerLayerAnimations(this, true);
    invalidate();
    // The completion (and removal) happens when the clock reaches the end.
    if (!std::isinf(anim->repeatCount)) {
        double end = anim->beginTime + anim->activeDuration();
        std::weak_ptr<CALayer> wl = weak_from_this();
        std::weak_ptr<CAAnimation> wa = anim;
        mainQueue()->after(fromSeconds(std::max(0.0, end)), [wl, wa] {
            auto l = wl.lock();
            auto a = wa.lock();
            if (!l || !a || !l->anims_) return;
            auto& es = l->anims_->entries;
            for (auto it = es.begin(); it != es.end(); ++it) {
                if (it->anim != a || it->completed) continue;
                it->completed = true;
                it->ended();
                if (a->removedOnCompletion && !a->fillsForwards()) es.erase(it);
                if (es.empty()) registerLayerAnimations(l.get(), false);
                l->invalidate();
                // Called from a copy: the completion may reset the animation's own
                // (and with it what it captured) while it runs.
                if (auto c = a->completion) c(true);
                return;
            }
        });
    }
}

void CALayer::removeAnimation(const std::string& key) {
    if (!anims_) return;
    auto& es = anims_->entries;
    for (auto it = es.begin(); it != es.end(); ++it) {
        if (it->key != key) continue;
        auto a = it->anim;
        bool wasDone = it->completed;
        it->ended();
        es.erase(it);
        if (es.empty()) registerLayerAnimations(this, false);
        invalidate();
        if (!wasDone && a->completion) {
            auto c = a->completion;
            mainQueue()->async([c] { c(false); });
        }
        return;
    }
}

void CALayer::removeAllAnimations() {
    if (!anims_) return;
    while (!anims_->entries.empty()) removeAnimation(anims_->entries.front().key);
}

std::shared_ptr<CAAnimation> CALayer::animationForKey(const std::string& key) const {
    if (!anims_) return nullptr;
    for (auto& e : anims_->entries)
        if (e.key == key) return e.anim;
    return nullptr;
}

std::vector<std::string> CALayer::animationKeys() const {
    std::vector<std::string> keys;
    if (anims_)
        for (auto& e : anims_->entries) keys.push_back(e.key);
    return keys;
}

bool CALayer::hasAnimations() const {
    return anims_ && !anims_->entries.empty();
}

std::optional<CAValue> CALayer::presentationValue(const std::string& keyPath) const {
    if (!anims_) return std::nullopt;
    double now = uiNow();
    for (auto it = anims_->entries.rbegin(); it != anims_->entries.rend(); ++it) {
        const CAAnimation& a = *it->anim;
        // A finished animation that stays on the layer holds its end.
        if (auto v =
                a.sample(keyPath, now - it->start, a.fillsForwards() || !a.removedOnCompletion))
            return v;
    }
    return std::nullopt;
}

double CAAnimation::activeDuration() const {
    if (std::isinf(repeatCount)) return HUGE_VAL;
    return duration * std::max(1.0, repeatCount) * (autoreverses ? 2 : 1);
}

std::optional<double> CAAnimation::progressAt(double t, bool holdEnd) const {
    if (t < 0) {
        if (!fillsBackwards()) return std::nullopt;
        t = 0;
    }
    double d = duration > 0 ? duration : 1e-9;
    double local = t / d;
    double passes =
        std::isinf(repeatCount) ? HUGE_VAL : std::max(1.0, repeatCount) * (autoreverses ? 2 : 1);
    double frac;
    if (local >= passes) {
        if (!holdEnd) return std::nullopt;
        frac = autoreverses ? 0 : 1;
    } else {
        double cycle = std::floor(local);
        frac = local - cycle;
        if (autoreverses && int64_t(cycle) % 2 == 1) frac = 1 - frac;
    }
    return CAMediaTimingEvaluate(timingFunction, frac);
}

std::optional<CAValue> CAAnimation::sample(const std::string& path, double t, bool holdEnd) const {
    if (path != keyPath) return std::nullopt;
    auto p = progressAt(t, holdEnd);
    if (!p) return std::nullopt;
    return valueAt(*p);
}

std::optional<CAValue> CAAnimationGroup::sample(const std::string& path, double t,
                                                bool holdEnd) const {
    auto p = progressAt(t, holdEnd);
    if (!p) return std::nullopt;
    // The children see the group's time, reversed and eased with it.
    double local = *p * duration;
    for (auto it = animations.rbegin(); it != animations.rend(); ++it) {
        if (!*it) continue;
        const CAAnimation& child = **it;
        // A child that ends with its group still shows its end while the group holds it.
        double ct = local - child.beginTime;
        bool atEnd = std::fabs(ct - child.activeDuration()) < 1e-9;
        if (auto v = child.sample(path, ct, child.fillsForwards() || atEnd)) return v;
    }
    return std::nullopt;
}

void CALayer::drawInContext(CGContext&, const CGRect&, double, double) const {}

void CAShapeLayer::drawInContext(CGContext& ctx, const CGRect&, double s0, double s1) const {
    if (!path || path->isEmpty()) return;
    UIBezierPath p = *path;
    p.usesEvenOddFillRule = evenOddFill;
    if (fillColor && fillColor->alpha > 0) {
        ctx.setFillColor(*fillColor);
        ctx.fillPath(p);
    }
    if (!strokeColor || strokeColor->alpha <= 0 || lineWidth <= 0) return;
    s0 = std::clamp(s0, 0.0, 1.0);
    s1 = std::clamp(s1, 0.0, 1.0);
    if (s1 <= s0) return;
    UIBezierPath stroke;
    if (s0 <= 0 && s1 >= 1) {
        stroke = p;
    } else {
        // A partial stroke walks the flattened path between the two fractions.
        CGFloat total = p.length();
        CGFloat from = total * s0, to = total * s1, walked = 0;
        for (auto& poly : p.flattened()) {
            bool drawing = false;
            for (size_t i = 1; i < poly.size(); ++i) {
                CGPoint a = poly[i - 1], b = poly[i];
                CGFloat len = std::hypot(b.x - a.x, b.y - a.y);
                CGFloat e0 = walked, e1 = walked + len;
                walked = e1;
                if (e1 <= from || e0 >= to || len <= 0) {
                    drawing = false;
                    continue;
                }
                double t0 = std::max(0.0, (from - e0) / len), t1 = std::min(1.0, (to - e0) / len);
                CGPoint pa{a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0};
                CGPoint pb{a.x + (b.x - a.x) * t1, a.y + (b.y - a.y) * t1};
                if (!drawing) stroke.moveToPoint(pa);
                stroke.addLineToPoint(pb);
                drawing = true;
            }
        }
    }
    stroke.lineWidth = lineWidth;
    stroke.lineCapStyle = lineCap;
    stroke.lineJoinStyle = lineJoin;
    stroke.miterLimit = miterLimit;
    if (!lineDashPattern.empty()) stroke.setLineDash(lineDashPattern, lineDashPhase);
    ctx.setStrokeColor(*strokeColor);
    ctx.strokePath(stroke);
}

void CAGradientLayer::drawInContext(CGContext& ctx, const CGRect& b, double, double) const {
    if (colors.empty()) return;
    std::vector<CGFloat> locs(locations.begin(), locations.end());
    if (locs.size() != colors.size()) locs.clear();
    CGGradient g = CGGradient::make(colors, locs);
    ctx.saveGState();
    ctx.clipToRect(b);
    CGPoint s{b.origin.x + startPoint.x * b.size.width, b.origin.y + startPoint.y * b.size.height};
    CGPoint e{b.origin.x + endPoint.x * b.size.width, b.origin.y + endPoint.y * b.size.height};
    unsigned opts = kCGGradientDrawsBeforeStartLocation | kCGGradientDrawsAfterEndLocation;
    if (type == Type::Axial) {
        ctx.drawLinearGradient(g, s, e, opts);
    } else {
        ctx.drawRadialGradient(g, s, 0, s, std::hypot(e.x - s.x, e.y - s.y), opts);
    }
    ctx.restoreGState();
}

std::shared_ptr<CABasicAnimation> CABasicAnimation::animationWithKeyPath(const std::string& k) {
    auto a = std::make_shared<CABasicAnimation>();
    a->keyPath = k;
    return a;
}

CAValue CABasicAnimation::valueAt(double p) const {
    return CAValue::lerp(fromValue, toValue, p);
}

std::shared_ptr<CAKeyframeAnimation> CAKeyframeAnimation::animationWithKeyPath(
    const std::string& k) {
    auto a = std::make_shared<CAKeyframeAnimation>();
    a->keyPath = k;
    return a;
}

CAValue CAKeyframeAnimation::valueAt(double p) const {
    if (path && !path->isEmpty()) {
        // Along a path: paced, by distance.
        return CAValue(path->pointAtLength(path->length() * std::clamp(p, 0.0, 1.0)));
    }
    if (values.empty()) return CAValue();
    if (values.size() == 1) return values[0];
    size_t n = values.size();
    std::vector<double> times;
    if (paced) {
        // Key times in proportion to the distance between values.
        std::vector<double> d(n, 0);
        for (size_t i = 1; i < n; ++i) {
            double s = 0;
            for (int k = 0; k < 4; ++k) {
                double x = values[i].v[k] - values[i - 1].v[k];
                s += x * x;
            }
            d[i] = d[i - 1] + std::sqrt(s);
        }
        for (size_t i = 0; i < n; ++i)
            times.push_back(d[n - 1] > 0 ? d[i] / d[n - 1] : double(i) / (n - 1));
    } else if (keyTimes.size() == n) {
        times = keyTimes;
    } else {
        for (size_t i = 0; i < n; ++i) times.push_back(double(i) / (n - 1));
    }
    if (p <= times[0]) return values[0];
    for (size_t i = 1; i < n; ++i) {
        if (p <= times[i]) {
            double span = times[i] - times[i - 1];
            double t = span > 0 ? (p - times[i - 1]) / span : 1;
            return CAValue::lerp(values[i - 1], values[i], t);
        }
    }
    return values[n - 1];
}

CAValue CASpringAnimation::valueAt(double p) const {
    AnimCurve c;
    c.kind = AnimCurve::Kind::Spring;
    c.damping = damping / (2 * std::sqrt(std::max(1e-9, stiffness * mass)));
    c.velocity = initialVelocity;
    return CAValue::lerp(fromValue, toValue, c.evaluate(p));
}

// ---- text layer

NSAttributedString CATextLayer::displayString() const {
    TextAttributes a;
    a.font = (font ? *font : UIFont::systemFontOfSize(fontSize)).fontWithSize(fontSize);
    a.foregroundColor = foregroundColor;
    NSParagraphStyle ps;
    switch (alignmentMode) {
        case CATextLayerAlignmentMode::Natural:
        case CATextLayerAlignmentMode::Left:
            ps.alignment = NSTextAlignment::Left;
            break;
        case CATextLayerAlignmentMode::Right:
            ps.alignment = NSTextAlignment::Right;
            break;
        case CATextLayerAlignmentMode::Center:
            ps.alignment = NSTextAlignment::Center;
            break;
        case CATextLayerAlignmentMode::Justified:
            ps.alignment = NSTextAlignment::Justified;
            break;
    }
    a.paragraphStyle = ps;
    if (!attributedString) return NSAttributedString(string, a);
    NSMutableAttributedString out(*attributedString);
    attributedString->enumerateAttributes([&](NSRange r, const TextAttributes& own) {
        TextAttributes m = a;
        m.merge(own);
        out.setAttributes(m, r);
    });
    return out;
}

void CATextLayer::drawInContext(CGContext& ctx, const CGRect& b, double, double) const {
    NSAttributedString text = displayString();
    if (text.length() == 0 || b.size.width <= 0) return;
    TextLayoutOptions o;
    o.width = b.size.width;
    switch (truncationMode) {
        case CATextLayerTruncationMode::None:
            o.lineBreakMode =
                wrapped ? NSLineBreakMode::ByWordWrapping : NSLineBreakMode::ByClipping;
            break;
        case CATextLayerTruncationMode::Start:
            o.lineBreakMode = NSLineBreakMode::ByTruncatingHead;
            break;
        case CATextLayerTruncationMode::End:
            o.lineBreakMode = NSLineBreakMode::ByTruncatingTail;
            break;
        case CATextLayerTruncationMode::Middle:
            o.lineBreakMode = NSLineBreakMode::ByTruncatingMiddle;
            break;
    }
    if (!wrapped)
        o.maxLines = 1;
    else if (truncationMode != CATextLayerTruncationMode::None)
        o.maxHeight = b.size.height;
    TextLayout(text, o).draw(ctx, b.origin);
}

// ---- transactions

struct CATransaction::Group {
    int pending = 0;
    bool committed = false;
    std::function<void()> completion;
};

namespace {

struct TransactionFrame {
    bool disableActions = false;
    double duration = 0.25;
    std::shared_ptr<CATransaction::Group> group = std::make_shared<CATransaction::Group>();
};

// Layers live on the main thread, and so do their transactions.
std::vector<TransactionFrame>& transactionStack() {
    static std::vector<TransactionFrame> stack;
    return stack;
}

void runCompletion(const std::shared_ptr<CATransaction::Group>& g) {
    auto done = std::move(g->completion);
    g->completion = nullptr;
    if (done) mainQueue()->async(std::move(done));
}

}  // namespace

void CATransaction::begin() {
    auto& stack = transactionStack();
    TransactionFrame f;
    if (!stack.empty()) {
        f.disableActions = stack.back().disableActions;
        f.duration = stack.back().duration;
    }
    stack.push_back(std::move(f));
}

void CATransaction::commit() {
    auto& stack = transactionStack();
    if (stack.empty()) return;
    auto g = stack.back().group;
    stack.pop_back();
    g->committed = true;
    if (g->pending == 0) runCompletion(g);
}

bool CATransaction::disableActions() {
    auto& stack = transactionStack();
    return !stack.empty() && stack.back().disableActions;
}

void CATransaction::setDisableActions(bool on) {
    auto& stack = transactionStack();
    if (!stack.empty()) stack.back().disableActions = on;
}

double CATransaction::animationDuration() {
    auto& stack = transactionStack();
    return stack.empty() ? 0.25 : stack.back().duration;
}

void CATransaction::setAnimationDuration(double seconds) {
    auto& stack = transactionStack();
    if (!stack.empty()) stack.back().duration = seconds;
}

void CATransaction::setCompletionBlock(std::function<void()> completion) {
    auto& stack = transactionStack();
    if (!stack.empty()) stack.back().group->completion = std::move(completion);
}

std::vector<std::shared_ptr<CATransaction::Group>> CATransaction::openGroups() {
    std::vector<std::shared_ptr<Group>> out;
    for (auto& f : transactionStack()) {
        ++f.group->pending;
        out.push_back(f.group);
    }
    return out;
}

void CATransaction::animationEnded(const std::shared_ptr<Group>& g) {
    if (--g->pending == 0 && g->committed) runCompletion(g);
}

// ---- display link

std::shared_ptr<CADisplayLink> CADisplayLink::displayLinkWithTarget(Target target) {
    auto d = std::make_shared<CADisplayLink>();
    d->target_ = std::move(target);
    return d;
}

CADisplayLink::~CADisplayLink() {
    registerLayerAnimations(this, false);
    if (timer_) timer_->invalidate();
}

void CADisplayLink::addToRunLoop() {
    if (timer_) return;
    registerLayerAnimations(this, true);
    std::weak_ptr<CADisplayLink> weak = weak_from_this();
    timer_ = Timer::scheduled(
        fromSeconds(1.0 / 60), true,
        [weak](Timer& t) {
            auto self = weak.lock();
            if (!self) return t.invalidate();
            ++self->frames_;
            self->timestamp_ = uiNow();
            if (self->paused_ || self->frames_ % std::max(1, self->frameInterval) != 0) return;
            if (self->target_) self->target_(*self);
        },
        TimerMode::Common);
}

void CADisplayLink::invalidate() {
    registerLayerAnimations(this, false);
    if (timer_) timer_->invalidate();
    timer_.reset();
    target_ = nullptr;
}

}  // namespace pf
