// Layers: the look of a view (corners, border, shadow, mask, anchor point) and drawn-only
// sublayers for lines, shapes, gradients and text, with basic, keyframe and grouped
// animations on key paths, and transactions that report when their animations end.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/attributed_string.h"
#include "platform/graphics/bezier_path.h"
#include "platform/graphics/color.h"
#include "platform/graphics/font.h"
#include "platform/graphics/geometry.h"

namespace pf {

class CGContext;
class UIImage;
class CAAnimation;
struct LayerAnimations;

// A value an animation moves through: a number, point, size, rect or colour.
struct CAValue {
    enum class Kind { Number, Point, Size, Rect, Color };
    Kind kind = Kind::Number;
    double v[4] = {0, 0, 0, 0};

    CAValue() = default;
    CAValue(double n) : kind(Kind::Number), v{n, 0, 0, 0} {}
    CAValue(CGPoint p) : kind(Kind::Point), v{p.x, p.y, 0, 0} {}
    CAValue(CGSize s) : kind(Kind::Size), v{s.width, s.height, 0, 0} {}
    CAValue(const CGRect& r)
        : kind(Kind::Rect), v{r.origin.x, r.origin.y, r.size.width, r.size.height} {}
    CAValue(const UIColor& c) : kind(Kind::Color), v{c.red, c.green, c.blue, c.alpha} {}
    double number() const { return v[0]; }
    CGPoint point() const { return {v[0], v[1]}; }
    CGSize size() const { return {v[0], v[1]}; }
    CGRect rect() const { return CGRect(v[0], v[1], v[2], v[3]); }
    UIColor color() const { return {v[0], v[1], v[2], v[3]}; }
    static CAValue lerp(const CAValue& a, const CAValue& b, double t);
};

enum class CAMediaTimingFunction { Linear, EaseIn, EaseOut, EaseInEaseOut, Default };
double CAMediaTimingEvaluate(CAMediaTimingFunction f, double t);

class CALayer : public std::enable_shared_from_this<CALayer> {
public:
    CALayer();
    virtual ~CALayer();
    CALayer(const CALayer&) = delete;
    CALayer& operator=(const CALayer&) = delete;
    static std::shared_ptr<CALayer> layer() { return std::make_shared<CALayer>(); }

    // Geometry of a sublayer in its superlayer's coordinates; a view's own layer
    // takes its geometry from the view (its centre is the layer's position).
    CGRect frame = {};
    // Drawing order among siblings: higher draws later, equal keeps the list order. Views
    // draw their subviews by their layers' z position too; touches do not follow it.
    double zPosition = 0;
    double opacity = 1.0;
    bool hidden = false;
    std::optional<UIColor> backgroundColor;
    std::shared_ptr<UIImage> contents;
    CGAffineTransform affineTransform = {};

    CGFloat cornerRadius = 0;
    CGFloat borderWidth = 0;
    UIColor borderColor = UIColor::blackColor();
    bool masksToBounds = false;
    std::optional<UIColor> shadowColor;  // none: no shadow
    double shadowOpacity = 0;
    CGSize shadowOffset = {0, -3};
    CGFloat shadowRadius = 3;
    std::optional<UIBezierPath> shadowPath;
    // Only the mask's opaque parts of this layer show.
    std::shared_ptr<CALayer> mask;

    // The point of the bounds, in unit coordinates, that sits at the position and about which
    // the transform turns and scales; (0.5, 0.5) by default. Changing it keeps the position,
    // so the layer (or the view) moves.
    CGPoint anchorPoint() const { return anchor_; }
    void setAnchorPoint(CGPoint anchor);
    // A sublayer's anchor point in its superlayer's coordinates; moving it moves the frame.
    CGPoint position() const;
    void setPosition(CGPoint p);

    const std::vector<std::shared_ptr<CALayer>>& sublayers() const { return sublayers_; }
    // The sublayers in drawing order (by z position).
    std::vector<std::shared_ptr<CALayer>> sublayersInDrawingOrder() const;
    CALayer* superlayer() const { return superlayer_; }
    void addSublayer(const std::shared_ptr<CALayer>& layer);
    void insertSublayer(const std::shared_ptr<CALayer>& layer, size_t index);
    void removeFromSuperlayer();
    void setNeedsDisplay();

    // Keyframe and basic animations by key; a new one under the same key replaces the old.
    void addAnimation(const std::shared_ptr<CAAnimation>& anim, const std::string& key);
    void removeAnimation(const std::string& key);
    void removeAllAnimations();
    std::shared_ptr<CAAnimation> animationForKey(const std::string& key) const;
    std::vector<std::string> animationKeys() const;
    // The value a key path has on screen now: the model value under running animations.
    // Known key paths: position, bounds, opacity, backgroundColor, cornerRadius,
    // transform.scale(.x/.y), transform.rotation(.z), transform.translation(.x/.y),
    // strokeStart, strokeEnd, lineWidth.
    std::optional<CAValue> presentationValue(const std::string& keyPath) const;
    bool hasAnimations() const;

    // Draws this layer's own content (not sublayers) in its bounds.
    virtual void drawInContext(CGContext& ctx, const CGRect& bounds, double strokeStart,
                               double strokeEnd) const;

    // The view owning this layer, if any (it takes redraw requests and gives the geometry).
    void setOwnerInvalidate(std::function<void()> f) { invalidate_ = std::move(f); }
    void setOwnedByView(bool on) { ownedByView_ = on; }
    void invalidate() const;

private:
    CGPoint anchor_{0.5, 0.5};
    bool ownedByView_ = false;
    CALayer* superlayer_ = nullptr;
    std::vector<std::shared_ptr<CALayer>> sublayers_;
    std::function<void()> invalidate_;
    std::unique_ptr<LayerAnimations> anims_;
};

enum class CAShapeLayerLineCap { Butt, Round, Square };

class CAShapeLayer : public CALayer {
public:
    static std::shared_ptr<CAShapeLayer> layer() { return std::make_shared<CAShapeLayer>(); }
    std::optional<UIBezierPath> path;
    std::optional<UIColor> fillColor = UIColor::blackColor();
    std::optional<UIColor> strokeColor;
    CGFloat lineWidth = 1;
    CGLineCap lineCap = CGLineCap::Butt;
    CGLineJoin lineJoin = CGLineJoin::Miter;
    CGFloat miterLimit = 10;
    std::vector<CGFloat> lineDashPattern;
    CGFloat lineDashPhase = 0;
    bool evenOddFill = false;
    double strokeStart = 0;
    double strokeEnd = 1;

    void drawInContext(CGContext& ctx, const CGRect& bounds, double strokeStart,
                       double strokeEnd) const override;
};

class CAGradientLayer : public CALayer {
public:
    static std::shared_ptr<CAGradientLayer> layer() { return std::make_shared<CAGradientLayer>(); }
    enum class Type { Axial, Radial };
    std::vector<UIColor> colors;
    std::vector<double> locations;  // empty: evenly spread
    CGPoint startPoint = {0.5, 0};  // unit coordinates of the bounds
    CGPoint endPoint = {0.5, 1};
    Type type = Type::Axial;

    void drawInContext(CGContext& ctx, const CGRect& bounds, double strokeStart,
                       double strokeEnd) const override;
};

// What an animation shows outside its active time: before it begins (backwards) and after it
// ends (forwards).
enum class CAFillMode { Removed, Forwards, Backwards, Both };

// Animations on a layer's key path, timed on the one clock.
class CAAnimation {
public:
    virtual ~CAAnimation() = default;
    std::string keyPath;
    double duration = 0.25;
    double beginTime = 0;    // delay after adding (after the group's start, in a group)
    double repeatCount = 0;  // HUGE_VAL repeats for ever
    bool autoreverses = false;
    // Not removed, a finished animation stays under its key and holds its last value.
    bool removedOnCompletion = true;
    CAFillMode fillMode = CAFillMode::Removed;
    CAMediaTimingFunction timingFunction = CAMediaTimingFunction::Linear;
    std::function<void(bool finished)> completion;

    bool fillsForwards() const {
        return fillMode == CAFillMode::Forwards || fillMode == CAFillMode::Both;
    }
    bool fillsBackwards() const {
        return fillMode == CAFillMode::Backwards || fillMode == CAFillMode::Both;
    }
    // Seconds from the start to the end of the last pass; infinite when it repeats for ever.
    double activeDuration() const;
    // The value the animation gives `keyPath` `t` seconds after its start (its delay not
    // counted); nullopt outside its active time unless it fills there. `holdEnd` holds the
    // last value after the end as a forwards fill does.
    virtual std::optional<CAValue> sample(const std::string& keyPath, double t, bool holdEnd) const;

    // The value at local progress 0..1 of one pass.
    virtual CAValue valueAt(double progress) const = 0;

protected:
    // Progress 0..1 through the current pass at `t` (timing function applied), or nullopt.
    std::optional<double> progressAt(double t, bool holdEnd) const;
};

class CABasicAnimation : public CAAnimation {
public:
    static std::shared_ptr<CABasicAnimation> animationWithKeyPath(const std::string& keyPath);
    CAValue fromValue;
    CAValue toValue;
    CAValue valueAt(double progress) const override;
};

class CAKeyframeAnimation : public CAAnimation {
public:
    static std::shared_ptr<CAKeyframeAnimation> animationWithKeyPath(const std::string& keyPath);
    std::vector<CAValue> values;
    std::vector<double> keyTimes;  // 0..1, one per value; empty: evenly spread
    // Paced along a path: position follows the path at constant speed.
    std::optional<UIBezierPath> path;
    bool paced = false;
    CAValue valueAt(double progress) const override;
};

// Animations that run together on one timeline: each child's begin time counts from the
// group's start, and the group's duration, repeats, reversal and fill apply to them all.
class CAAnimationGroup : public CAAnimation {
public:
    static std::shared_ptr<CAAnimationGroup> animation() {
        return std::make_shared<CAAnimationGroup>();
    }
    std::vector<std::shared_ptr<CAAnimation>> animations;
    // Later children win when two animate the same key path.
    std::optional<CAValue> sample(const std::string& keyPath, double t,
                                  bool holdEnd) const override;
    CAValue valueAt(double) const override { return CAValue(); }
};

// Spring toward toValue, settling by `duration`.
class CASpringAnimation : public CABasicAnimation {
public:
    double damping = 10;
    double stiffness = 100;
    double mass = 1;
    double initialVelocity = 0;
    CAValue valueAt(double progress) const override;
};

enum class CATextLayerAlignmentMode { Natural, Left, Right, Center, Justified };
enum class CATextLayerTruncationMode { None, Start, End, Middle };

// Text drawn in a layer's bounds from the top: one line (cut at the bounds when truncating)
// or wrapped to the width.
class CATextLayer : public CALayer {
public:
    static std::shared_ptr<CATextLayer> layer() { return std::make_shared<CATextLayer>(); }
    std::string string;
    // Shown instead of `string` when set; its own attributes win over the ones below.
    std::shared_ptr<NSAttributedString> attributedString;
    std::optional<UIFont> font;  // the system font when unset, always at fontSize
    CGFloat fontSize = 36;
    UIColor foregroundColor = UIColor::whiteColor();
    bool wrapped = false;
    CATextLayerAlignmentMode alignmentMode = CATextLayerAlignmentMode::Natural;
    CATextLayerTruncationMode truncationMode = CATextLayerTruncationMode::None;
    double contentsScale = 1;  // drawing follows the target's scale whatever this says

    // The text as drawn, with the layer's defaults under its own attributes.
    NSAttributedString displayString() const;
    void drawInContext(CGContext& ctx, const CGRect& bounds, double strokeStart,
                       double strokeEnd) const override;
};

// Groups layer changes. This layer has no implicit animations, so disabling actions changes
// nothing but the flag; the completion runs on the main queue once every animation added
// while the transaction was open has finished or been removed (at once when none was).
// Transactions nest; an animation belongs to every transaction open when it is added.
class CATransaction {
public:
    static void begin();
    static void commit();
    static bool disableActions();
    static void setDisableActions(bool on);
    static double animationDuration();  // 0.25 unless set in an open transaction
    static void setAnimationDuration(double seconds);
    static void setCompletionBlock(std::function<void()> completion);

    struct Group;
    // Internal to layers: the groups an animation added now belongs to.
    static std::vector<std::shared_ptr<Group>> openGroups();
    static void animationEnded(const std::shared_ptr<Group>& g);
};

class Timer;

// Calls its target once per display frame (60 a second) on the main queue, off the
// one clock; keeps the app drawing while it runs.
class CADisplayLink : public std::enable_shared_from_this<CADisplayLink> {
public:
    using Target = std::function<void(CADisplayLink&)>;
    static std::shared_ptr<CADisplayLink> displayLinkWithTarget(Target target);
    ~CADisplayLink();
    // Starts the frames (the main run loop's common modes, so dragging does not hold them).
    void addToRunLoop();
    void invalidate();
    bool isPaused() const { return paused_; }
    void setPaused(bool p) { paused_ = p; }
    int frameInterval = 1;                           // call every n-th frame
    double timestamp() const { return timestamp_; }  // clock seconds of the last frame
    double duration() const { return 1.0 / 60; }

private:
    Target target_;
    std::shared_ptr<Timer> timer_;
    bool paused_ = false;
    double timestamp_ = 0;
    int64_t frames_ = 0;
};

}  // namespace pf
