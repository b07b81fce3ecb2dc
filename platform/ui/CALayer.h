// Layers: the look of a view (corners, border, shadow, mask) and drawn-only
// sublayers for lines, shapes and gradients, with keyframe animations on key paths.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/bezier_path.h"
#include "platform/graphics/color.h"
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
    // takes its geometry from the view.
    CGRect frame = {};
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

    const std::vector<std::shared_ptr<CALayer>>& sublayers() const { return sublayers_; }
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

    // The view owning this layer, if any (it takes redraw requests).
    void setOwnerInvalidate(std::function<void()> f) { invalidate_ = std::move(f); }
    void invalidate() const;

private:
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

// Animations on a layer's key path, timed on the one clock.
class CAAnimation {
public:
    virtual ~CAAnimation() = default;
    std::string keyPath;
    double duration = 0.25;
    double beginTime = 0;    // delay after adding
    double repeatCount = 0;  // HUGE_VAL repeats for ever
    bool autoreverses = false;
    bool removedOnCompletion = true;
    // Forwards fill: hold the last value after the end instead of snapping back.
    bool fillForwards = false;
    CAMediaTimingFunction timingFunction = CAMediaTimingFunction::Linear;
    std::function<void(bool finished)> completion;

    // The value at local progress 0..1 of one pass.
    virtual CAValue valueAt(double progress) const = 0;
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

// Spring toward toValue, settling by `duration`.
class CASpringAnimation : public CABasicAnimation {
public:
    double damping = 10;
    double stiffness = 100;
    double mass = 1;
    double initialVelocity = 0;
    CAValue valueAt(double progress) const override;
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
