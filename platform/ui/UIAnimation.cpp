// Block animations on the one clock: setters inside an animation block change the
// model at once and leave a segment that the drawn value follows; the completion
// fires from a delayed call at the segment's end.
#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/dispatch/clock.h"
#include "platform/dispatch/queue.h"
#include "platform/graphics/image.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/animation_engine.h"
#include "platform/ui/render.h"

namespace pf {

double uiNow() {
    return toSeconds(now().time_since_epoch());
}

namespace {

struct Keyframe {
    double relStart, relDuration;
};

struct Context {
    double duration = 0, delay = 0;
    unsigned options = 0;
    AnimCurve curve;
    std::shared_ptr<AnimationGroup> group;
    bool keyframes = false;
    const Keyframe* keyframe = nullptr;
};

std::vector<Context>& contextStack() {
    static std::vector<Context> s;
    return s;
}

int& disabledDepth() {
    static int d = 0;
    return d;
}

bool& animationsEnabledFlag() {
    static bool on = true;
    return on;
}

std::unordered_set<const ViewAnimations*>& liveViews() {
    static std::unordered_set<const ViewAnimations*> s;
    return s;
}

std::unordered_set<const void*>& liveLayers() {
    static std::unordered_set<const void*> s;
    return s;
}

int valueCount(AnimProp p) {
    switch (p) {
        case AnimProp::Center:
            return 2;
        case AnimProp::Bounds:
            return 4;
        case AnimProp::Alpha:
            return 1;
        case AnimProp::Transform:
            return 5;
        case AnimProp::Background:
            return 4;
    }
    return 0;
}

// Transforms animate through scale, rotation and translation, so a spin turns.
void decompose(const CGAffineTransform& t, double out[6]) {
    double sx = std::hypot(t.a, t.b);
    double rot = std::atan2(t.b, t.a);
    double sy = sx > 1e-12 ? (t.a * t.d - t.b * t.c) / sx : t.d;
    out[0] = sx;
    out[1] = sy;
    out[2] = rot;
    out[3] = t.tx;
    out[4] = t.ty;
}

CGAffineTransform recompose(const double v[6]) {
    double c = std::cos(v[2]), s = std::sin(v[2]);
    CGAffineTransform t;
    t.a = v[0] * c;
    t.b = v[0] * s;
    t.c = -v[1] * s;
    t.d = v[1] * c;
    t.tx = v[3];
    t.ty = v[4];
    return t;
}

void modelValue(const UIView& v, AnimProp p, double out[6]) {
    switch (p) {
        case AnimProp::Center:
            out[0] = v.center().x;
            out[1] = v.center().y;
            break;
        case AnimProp::Bounds: {
            CGRect b = v.bounds();
            out[0] = b.origin.x;
            out[1] = b.origin.y;
            out[2] = b.size.width;
            out[3] = b.size.height;
            break;
        }
        case AnimProp::Alpha:
            out[0] = v.alpha();
            break;
        case AnimProp::Transform:
            decompose(v.transform(), out);
            break;
        case AnimProp::Background: {
            UIColor c = v.backgroundColor().value_or(UIColor::clearColor());
            out[0] = c.red;
            out[1] = c.green;
            out[2] = c.blue;
            out[3] = c.alpha;
            break;
        }
    }
}

void scheduleCompletion(const std::shared_ptr<AnimationGroup>& g, double after) {
    // The call holds the group: a completion fires even if its views are gone.
    mainQueue()->after(fromSeconds(std::max(0.0, after)), [g] { g->finish(!g->cancelled); });
}

}  // namespace

void AnimationGroup::finish(bool finished) {
    if (done) return;
    done = true;
    if (completion) {
        auto c = std::move(completion);
        completion = nullptr;
        c(finished);
    }
}

double AnimCurve::evaluate(double t) const {
    t = std::clamp(t, 0.0, 1.0);
    switch (kind) {
        case Kind::Linear:
            return t;
        case Kind::EaseIn:
            return CAMediaTimingEvaluate(CAMediaTimingFunction::EaseIn, t);
        case Kind::EaseOut:
            return CAMediaTimingEvaluate(CAMediaTimingFunction::EaseOut, t);
        case Kind::EaseInOut:
            return CAMediaTimingEvaluate(CAMediaTimingFunction::EaseInEaseOut, t);
        case Kind::Spring: {
            if (t >= 1) return 1;
            // A damped spring that settles (to a thousandth) by the end of the duration.
            double zeta = std::clamp(damping, 0.05, 1.0);
            double w0 = std::log(1000.0) / zeta;
            double v0 = -velocity;
            if (zeta >= 0.999) return 1 - std::exp(-w0 * t) * (1 + (w0 + v0) * t);
            double wd = w0 * std::sqrt(1 - zeta * zeta);
            return 1 - std::exp(-zeta * w0 * t) *
                           (std::cos(wd * t) + (zeta * w0 + v0) / wd * std::sin(wd * t));
        }
    }
    return t;
}

ViewAnimations::ViewAnimations() {
    liveViews().insert(this);
}
ViewAnimations::~ViewAnimations() {
    liveViews().erase(this);
    for (auto& s : segments)
        if (auto g = s.liveGroup(); g && !g->done) g->cancelled = true;
}

bool ViewAnimations::prune(double now, std::vector<std::shared_ptr<AnimationGroup>>& dropped) {
    auto segmentEnded = [&](const AnimSegment& s) { return !s.repeat && s.end() <= now; };
    auto transitionEnded = [&](const AnimTransition& t) { return t.start + t.duration <= now; };
    for (auto& s : segments)
        if (auto g = s.liveGroup(); g && segmentEnded(s)) dropped.push_back(std::move(g));
    for (auto& t : transitions)
        if (auto g = t.liveGroup(); g && transitionEnded(t)) dropped.push_back(std::move(g));
    std::erase_if(segments, segmentEnded);
    std::erase_if(transitions, transitionEnded);
    return !segments.empty() || !transitions.empty();
}

bool animatedValue(const ViewAnimations* a, AnimProp p, double now, double v[6]) {
    if (!a) return false;
    const AnimSegment* current = nullptr;
    const AnimSegment* first = nullptr;
    for (auto& s : a->segments) {
        if (s.prop != p) continue;
        if (!first || s.start < first->start) first = &s;
        if (s.start <= now && (!current || s.start >= current->start)) current = &s;
    }
    if (!first) return false;
    int n = valueCount(p);
    if (!current) {
        // Delayed: the old value shows until the segment starts.
        std::copy(first->from, first->from + n, v);
        return true;
    }
    const AnimSegment& s = *current;
    double t = s.duration > 0 ? (now - s.start) / s.duration : 1;
    if (s.repeat || s.autoreverse) {
        double cycles = std::floor(t);
        double frac = t - cycles;
        if (!s.repeat && t >= 1) {
            frac = s.autoreverse ? 0 : 1;
        } else if (s.autoreverse && (int64_t(cycles) % 2 == 1)) {
            frac = 1 - frac;
        }
        t = frac;
    }
    if (t >= 1 && !s.repeat) {
        std::copy(s.to, s.to + n, v);
        return true;
    }
    double k = s.curve.evaluate(t);
    for (int i = 0; i < n; ++i) v[i] = s.from[i] + (s.to[i] - s.from[i]) * k;
    return true;
}

void currentValue(const UIView& v, AnimProp p, double out[6]) {
    modelValue(v, p, out);
    animatedValue(v.animations(), p, uiNow(), out);
}

bool animationContextActive() {
    return !contextStack().empty() && disabledDepth() == 0 && animationsEnabledFlag();
}

void recordPropertyChange(UIView& v, AnimProp p, const double before[6]) {
    Context& c = contextStack().back();
    AnimSegment s;
    s.prop = p;
    int n = valueCount(p);
    std::copy(before, before + n, s.from);
    modelValue(v, p, s.to);
    bool same = true;
    for (int i = 0; i < n; ++i) same = same && std::fabs(s.from[i] - s.to[i]) < 1e-9;
    if (same && !c.keyframes) return;
    double now = uiNow();
    s.start = now + c.delay;
    s.duration = c.duration;
    if (c.keyframe) {
        s.start += c.keyframe->relStart * c.duration;
        s.duration = c.keyframe->relDuration * c.duration;
    }
    s.curve = c.curve;
    s.repeat = c.options & UIViewAnimationOptionRepeat;
    s.autoreverse = c.options & UIViewAnimationOptionAutoreverse;
    s.allowInteraction = c.options & UIViewAnimationOptionAllowUserInteraction;
    s.group = c.group;
    if (s.repeat) s.repeatingGroup = c.group;
    auto& a = v.ensureAnimations();
    // Held until the walk is over: a replaced group may own the view's last reference.
    std::vector<std::shared_ptr<AnimationGroup>> replaced;
    if (!c.keyframes) {
        // A new animation of a property takes over from the running one.
        auto takenOver = [&](const AnimSegment& o) {
            return o.prop == p && o.liveGroup() != c.group;
        };
        for (auto& o : a.segments)
            if (auto g = o.liveGroup(); g && takenOver(o)) {
                g->cancelled = true;
                replaced.push_back(std::move(g));
            }
        std::erase_if(a.segments, takenOver);
    } else {
        // Later keyframes start from where the earlier ones of this block left off.
        for (auto& o : a.segments)
            if (o.prop == p && o.liveGroup() == c.group && o.start <= s.start)
                std::copy(o.to, o.to + n, s.from);
    }
    a.segments.push_back(s);
    if (v.window()) v.window()->invalidateView(&v);
}

void cancelPropertyAnimations(UIView& v, AnimProp p) {
    auto* a = v.animations();
    if (!a) return;
    // Held until the walk is over: a stopped group may own the view's last reference.
    std::vector<std::shared_ptr<AnimationGroup>> stopped;
    auto ofProperty = [&](const AnimSegment& s) { return s.prop == p; };
    for (auto& s : a->segments)
        if (auto g = s.liveGroup(); g && ofProperty(s)) {
            g->cancelled = true;
            stopped.push_back(std::move(g));
        }
    std::erase_if(a->segments, ofProperty);
}

bool animationsRunning() {
    double now = uiNow();
    // Letting go of a dropped group can end a view, and with it an entry of the
    // set being walked: the groups are released only after the walk.
    std::vector<std::shared_ptr<AnimationGroup>> dropped;
    bool running = false;
    for (auto* a : liveViews())
        if (const_cast<ViewAnimations*>(a)->prune(now, dropped)) {
            running = true;
            break;
        }
    return running || !liveLayers().empty();
}

void registerLayerAnimations(const void* owner, bool on) {
    if (on)
        liveLayers().insert(owner);
    else
        liveLayers().erase(owner);
}

// ---- the block API

namespace {

AnimCurve curveFromOptions(unsigned options) {
    AnimCurve c;
    switch ((options >> 16) & 0xF) {
        case 1:
            c.kind = AnimCurve::Kind::EaseIn;
            break;
        case 2:
            c.kind = AnimCurve::Kind::EaseOut;
            break;
        case 3:
            c.kind = AnimCurve::Kind::Linear;
            break;
        default:
            c.kind = AnimCurve::Kind::EaseInOut;
            break;
    }
    return c;
}

void runBlock(Context c, const std::function<void()>& animations,
              const std::function<void(bool)>& completion) {
    c.group = std::make_shared<AnimationGroup>();
    c.group->completion = completion;
    contextStack().push_back(c);
    if (animations) animations();
    contextStack().pop_back();
    if (c.options & UIViewAnimationOptionRepeat) return;  // ends only when removed
    // Without animations on, the change is immediate and so is the end.
    double total = animationsEnabledFlag() && disabledDepth() == 0 ? c.delay + c.duration : 0;
    scheduleCompletion(c.group, total);
}

}  // namespace

void UIView::animate(double duration, const std::function<void()>& animations,
                     const std::function<void(bool)>& completion) {
    animate(duration, 0, 0, animations, completion);
}

void UIView::animate(double duration, double delay, unsigned options,
                     const std::function<void()>& animations,
                     const std::function<void(bool)>& completion) {
    Context c;
    c.duration = std::max(0.0, duration);
    c.delay = std::max(0.0, delay);
    c.options = options;
    c.curve = curveFromOptions(options);
    runBlock(c, animations, completion);
}

void UIView::animateSpring(double duration, double delay, double damping, double velocity,
                           unsigned options, const std::function<void()>& animations,
                           const std::function<void(bool)>& completion) {
    Context c;
    c.duration = std::max(0.0, duration);
    c.delay = std::max(0.0, delay);
    c.options = options;
    c.curve.kind = AnimCurve::Kind::Spring;
    c.curve.damping = damping;
    c.curve.velocity = velocity;
    runBlock(c, animations, completion);
}

void UIView::animateKeyframes(double duration, double delay, unsigned options,
                              const std::function<void()>& animations,
                              const std::function<void(bool)>& completion) {
    Context c;
    c.duration = std::max(0.0, duration);
    c.delay = std::max(0.0, delay);
    c.options = options;
    c.curve.kind = AnimCurve::Kind::Linear;
    c.keyframes = true;
    runBlock(c, animations, completion);
}

void UIView::addKeyframe(double relativeStart, double relativeDuration,
                         const std::function<void()>& animations) {
    auto& st = contextStack();
    if (st.empty() || !st.back().keyframes) {
        if (animations) animations();
        return;
    }
    Keyframe k{std::clamp(relativeStart, 0.0, 1.0), std::clamp(relativeDuration, 0.0, 1.0)};
    Context c = st.back();
    c.keyframe = &k;
    st.push_back(c);
    if (animations) animations();
    st.pop_back();
}

void UIView::transition(const std::shared_ptr<UIView>& view, double duration, unsigned options,
                        const std::function<void()>& animations,
                        const std::function<void(bool)>& completion) {
    std::shared_ptr<UIImage> snap;
    unsigned kind = options & (0xF << 20);
    bool animate = view && kind && duration > 0 && areAnimationsEnabled();
    if (animate) snap = renderViewToImage(*view, UIScreen::mainScreen().scale());
    performWithoutAnimation(animations);
    auto group = std::make_shared<AnimationGroup>();
    group->completion = completion;
    if (animate && snap) {
        AnimTransition t;
        t.snapshot = snap;
        t.rect = view->bounds();
        t.start = uiNow();
        t.duration = duration;
        t.kind = kind;
        t.group = group;
        view->ensureAnimations().transitions.push_back(t);
        if (view->window()) view->window()->invalidateAll();
    }
    scheduleCompletion(group, animate ? duration : 0);
}

void UIView::performWithoutAnimation(const std::function<void()>& actions) {
    ++disabledDepth();
    if (actions) actions();
    --disabledDepth();
}

bool UIView::areAnimationsEnabled() {
    return animationsEnabledFlag();
}
void UIView::setAnimationsEnabled(bool on) {
    animationsEnabledFlag() = on;
}

bool UIView::isAnimating() const {
    if (!anims_) return false;
    double now = uiNow();
    for (auto& s : anims_->segments)
        if (s.repeat || s.end() > now) return true;
    return false;
}

bool UIView::allowsTouchesWhileAnimating() const {
    if (!anims_) return true;
    double now = uiNow();
    for (auto& s : anims_->segments)
        if ((s.repeat || s.end() > now) && !s.allowInteraction) return false;
    return true;
}

void UIView::removeAllAnimations() {
    if (anims_) {
        std::vector<std::shared_ptr<AnimationGroup>> groups;
        for (auto& s : anims_->segments)
            if (auto g = s.liveGroup()) groups.push_back(std::move(g));
        for (auto& t : anims_->transitions)
            if (auto g = t.liveGroup()) groups.push_back(std::move(g));
        anims_->segments.clear();
        anims_->transitions.clear();
        for (auto& g : groups) {
            g->cancelled = true;
            // A stopped animation reports at once that it did not finish.
            mainQueue()->async([g] { g->finish(false); });
        }
    }
    layer().removeAllAnimations();
    invalidate();
}

// ---- presentation values

CGPoint UIView::presentationCenter() const {
    double v[6];
    currentValue(*this, AnimProp::Center, v);
    CGPoint p{v[0], v[1]};
    if (layer_->hasAnimations())
        if (auto pv = layer_->presentationValue("position")) p = pv->point();
    return p;
}

CGRect UIView::presentationBounds() const {
    double v[6];
    currentValue(*this, AnimProp::Bounds, v);
    CGRect b(v[0], v[1], v[2], v[3]);
    if (layer_->hasAnimations())
        if (auto pv = layer_->presentationValue("bounds")) b = pv->rect();
    return b;
}

double UIView::presentationAlpha() const {
    double v[6];
    currentValue(*this, AnimProp::Alpha, v);
    double a = v[0];
    if (layer_->hasAnimations())
        if (auto pv = layer_->presentationValue("opacity")) a = pv->number();
    return std::clamp(a, 0.0, 1.0);
}

CGAffineTransform UIView::presentationTransform() const {
    double v[6];
    currentValue(*this, AnimProp::Transform, v);
    CGAffineTransform t = anims_ ? recompose(v) : transform_;
    if (layer_->hasAnimations()) {
        double sx = 1, sy = 1, rot = 0, tx = 0, ty = 0;
        bool any = false;
        if (auto s = layer_->presentationValue("transform.scale"))
            sx = sy = s->number(), any = true;
        if (auto s = layer_->presentationValue("transform.scale.x")) sx = s->number(), any = true;
        if (auto s = layer_->presentationValue("transform.scale.y")) sy = s->number(), any = true;
        if (auto s = layer_->presentationValue("transform.rotation.z"))
            rot = s->number(), any = true;
        if (auto s = layer_->presentationValue("transform.rotation")) rot = s->number(), any = true;
        if (auto s = layer_->presentationValue("transform.translation.x"))
            tx = s->number(), any = true;
        if (auto s = layer_->presentationValue("transform.translation.y"))
            ty = s->number(), any = true;
        if (any) {
            CGAffineTransform k = CGAffineTransform::makeScale(sx, sy)
                                      .concat(CGAffineTransform::makeRotation(rot))
                                      .concat(CGAffineTransform::makeTranslation(tx, ty));
            t = k.concat(t);
        }
    }
    return t;
}

CGRect UIView::presentationFrame() const {
    CGRect b = presentationBounds();
    CGPoint c = presentationCenter();
    CGPoint a = layer_->anchorPoint();
    CGRect local(-a.x * b.size.width, -a.y * b.size.height, b.size.width, b.size.height);
    CGAffineTransform t = presentationTransform();
    CGRect r = t.isIdentity() ? local : t.apply(local);
    return r.offsetBy(c.x, c.y);
}

std::optional<UIColor> UIView::presentationBackground() const {
    if (anims_) {
        double v[6];
        modelValue(*this, AnimProp::Background, v);
        if (animatedValue(anims_.get(), AnimProp::Background, uiNow(), v))
            return UIColor{v[0], v[1], v[2], v[3]};
    }
    if (layer_->hasAnimations())
        if (auto pv = layer_->presentationValue("backgroundColor")) return pv->color();
    return background_;
}

}  // namespace pf
