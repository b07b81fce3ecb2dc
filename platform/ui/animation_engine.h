// Internal to platform/ui: the records behind block animations. A view keeps,
// per animated property, the segments the drawn value follows on the clock.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/CALayer.h"
#include "platform/ui/UIView.h"

namespace pf {

class UIImage;

double uiNow();  // seconds on the one clock

enum class AnimProp { Center, Bounds, Alpha, Transform, Background };

// One block animation call: its completion fires once, when the clock reaches its end.
struct AnimationGroup {
    std::function<void(bool)> completion;
    bool cancelled = false;
    bool done = false;
    void finish(bool finished);
};

struct AnimCurve {
    enum class Kind { EaseInOut, EaseIn, EaseOut, Linear, Spring } kind = Kind::EaseInOut;
    double damping = 1, velocity = 0;
    double evaluate(double t) const;
};

struct AnimSegment {
    AnimProp prop;
    double from[6];
    double to[6];
    double start = 0, duration = 0;
    AnimCurve curve;
    bool repeat = false, autoreverse = false, allowInteraction = false;
    // A completion may own the view, and the view owns its segments: were the
    // segments to own the group, a completion whose timer never fires (its clock
    // torn down) would keep the view alive for good. The timer alone owns the
    // group; a repeating animation has no timer, so its segments own it until it
    // is removed.
    std::weak_ptr<AnimationGroup> group;
    std::shared_ptr<AnimationGroup> repeatingGroup;
    std::shared_ptr<AnimationGroup> liveGroup() const { return group.lock(); }
    double end() const { return start + duration; }
};

// A cross-fade or flip between a snapshot of the old look and the new one.
struct AnimTransition {
    std::shared_ptr<UIImage> snapshot;
    CGRect rect;  // where the snapshot goes, in the view's bounds
    double start = 0, duration = 0;
    unsigned kind = 0;                    // the transition bits of the options
    std::weak_ptr<AnimationGroup> group;  // owned by its timer, as a segment's is
    std::shared_ptr<AnimationGroup> liveGroup() const { return group.lock(); }
};

struct ViewAnimations {
    ViewAnimations();
    ~ViewAnimations();
    std::vector<AnimSegment> segments;
    std::vector<AnimTransition> transitions;
    // Drops what has ended; true while anything runs or waits to start. The groups
    // of what was dropped go to `dropped`, for the caller to let go once it has
    // stopped walking: a group's completion may own the last reference to a view.
    bool prune(double now, std::vector<std::shared_ptr<AnimationGroup>>& dropped);
};

// The value of a property now, given the model value.
void currentValue(const UIView& v, AnimProp p, double out[6]);
bool animatedValue(const ViewAnimations* a, AnimProp p, double now, double inout[6]);

// The block animation being built, if any (model setters record into it).
bool animationContextActive();
void recordPropertyChange(UIView& v, AnimProp p, const double before[6]);
void cancelPropertyAnimations(UIView& v, AnimProp p);

// True while any view or layer animation runs; the backends keep drawing then.
bool animationsRunning();
// Layers with animations and scroll views in motion count as running while registered.
void registerLayerAnimations(const void* owner, bool on);

}  // namespace pf
