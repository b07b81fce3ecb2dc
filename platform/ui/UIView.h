// The view tree: responders, views with their layer look, layout, hit-testing,
// coordinate conversion and the touch types the window delivers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"

namespace pf {

class CGContext;
class CALayer;
class UIImage;
class UIView;
class UIWindow;
class UIViewController;
class UIGestureRecognizer;
struct ViewAnimations;

enum class UITouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger on the screen, from touch-down to lift or cancel.
class UITouch {
public:
    UITouchPhase phase = UITouchPhase::Began;
    CGPoint windowLocation;          // in the window's coordinates
    CGPoint previousWindowLocation;  // at the last delivery
    double timestamp = 0;            // seconds on the clock
    int tapCount = 1;
    std::weak_ptr<UIView> view;  // the view hit at touch-down
    UIWindow* window = nullptr;

    CGPoint locationInView(const UIView* view) const;
    CGPoint previousLocationInView(const UIView* view) const;
};

using UITouchSet = std::vector<UITouch*>;

class UIEvent {
public:
    double timestamp = 0;
};

// What takes typing when it is first responder (text fields and views).
class UIKeyInput {
public:
    virtual ~UIKeyInput() = default;
    virtual bool hasText() const = 0;
    virtual void insertText(const std::string& text) = 0;
    virtual void deleteBackward() = 0;
    // Composition: the marked text replaces the previous marked text; the selection
    // inside it is a UTF-16 location.
    virtual void setMarkedText(const std::string& text, size_t selectedLocation16) {}
    virtual void unmarkText() {}
    virtual void returnKeyPressed() {}
    // Shown in place of the system keyboard while this input is focused.
    virtual std::shared_ptr<UIView> customInputView() const { return nullptr; }
};

// Receives touches and stands in the responder chain; views and controllers are responders.
class UIResponder : public std::enable_shared_from_this<UIResponder> {
public:
    virtual ~UIResponder();
    virtual UIResponder* nextResponder() const { return nullptr; }

    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    virtual bool isFirstResponder() const;
    virtual void didBecomeFirstResponder() {}
    virtual void didResignFirstResponder() {}

    // Edit-menu actions by name ("copy:", or a screen's own): whether this responder offers
    // one now, and doing it. The menu asks along the chain from the first responder.
    virtual bool canPerformAction(const std::string& action) const { return false; }
    virtual void performAction(const std::string& action) {}

    // The default forwards to the next responder, as the platform does.
    virtual void touchesBegan(const UITouchSet& touches, UIEvent* event);
    virtual void touchesMoved(const UITouchSet& touches, UIEvent* event);
    virtual void touchesEnded(const UITouchSet& touches, UIEvent* event);
    virtual void touchesCancelled(const UITouchSet& touches, UIEvent* event);

    template <class T>
    std::shared_ptr<T> sharedAs() {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }
};

enum UIViewAutoresizing : unsigned {
    UIViewAutoresizingNone = 0,
    UIViewAutoresizingFlexibleLeftMargin = 1 << 0,
    UIViewAutoresizingFlexibleWidth = 1 << 1,
    UIViewAutoresizingFlexibleRightMargin = 1 << 2,
    UIViewAutoresizingFlexibleTopMargin = 1 << 3,
    UIViewAutoresizingFlexibleHeight = 1 << 4,
    UIViewAutoresizingFlexibleBottomMargin = 1 << 5,
};

enum UIRectEdge : unsigned {
    UIRectEdgeNone = 0,
    UIRectEdgeTop = 1,
    UIRectEdgeLeft = 2,
    UIRectEdgeBottom = 4,
    UIRectEdgeRight = 8,
    UIRectEdgeAll = 15,
};

enum class UIViewContentMode {
    ScaleToFill,
    ScaleAspectFit,
    ScaleAspectFill,
    Redraw,
    Center,
    Top,
    Bottom,
    Left,
    Right,
};

class UIView : public UIResponder {
public:
    UIView();
    explicit UIView(const CGRect& frame);
    ~UIView() override;
    UIView(const UIView&) = delete;
    UIView& operator=(const UIView&) = delete;

    template <class T = UIView, class... A>
    static std::shared_ptr<T> make(A&&... args) {
        return std::make_shared<T>(std::forward<A>(args)...);
    }
    std::shared_ptr<UIView> sharedView() { return sharedAs<UIView>(); }

    // Geometry. The model values change at once; an animation only changes what is drawn.
    CGRect frame() const;
    void setFrame(const CGRect& frame);
    CGRect bounds() const { return bounds_; }
    void setBounds(const CGRect& bounds);
    CGPoint center() const { return center_; }
    void setCenter(const CGPoint& center);
    CGAffineTransform transform() const { return transform_; }
    void setTransform(const CGAffineTransform& t);
    unsigned autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool on) { autoresizesSubviews_ = on; }

    // Look.
    double alpha() const { return alpha_; }
    void setAlpha(double alpha);
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    const std::optional<UIColor>& backgroundColor() const { return background_; }
    void setBackgroundColor(const std::optional<UIColor>& color);
    bool clipsToBounds() const { return clipsToBounds_; }
    void setClipsToBounds(bool on);
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool on) { opaque_ = on; }
    UIViewContentMode contentMode() const { return contentMode_; }
    void setContentMode(UIViewContentMode m);
    UIColor tintColor() const;  // inherited from the superview when unset
    void setTintColor(const std::optional<UIColor>& c);
    virtual void tintColorDidChange() {}
    // The view's own layer: corner radius, border, shadow, mask and sublayers.
    CALayer& layer() const { return *layer_; }
    std::shared_ptr<CALayer> layerPtr() const { return layer_; }

    // Interaction and identity.
    bool isUserInteractionEnabled() const { return userInteraction_; }
    void setUserInteractionEnabled(bool on) { userInteraction_ = on; }
    bool isMultipleTouchEnabled() const { return multipleTouch_; }
    void setMultipleTouchEnabled(bool on) { multipleTouch_ = on; }
    bool isExclusiveTouch() const { return exclusiveTouch_; }
    void setExclusiveTouch(bool on) { exclusiveTouch_ = on; }
    int64_t tag() const { return tag_; }
    void setTag(int64_t tag) { tag_ = tag; }
    const std::string& accessibilityLabel() const { return accessibilityLabel_; }
    void setAccessibilityLabel(const std::string& s) { accessibilityLabel_ = s; }
    const std::string& accessibilityIdentifier() const { return accessibilityIdentifier_; }
    void setAccessibilityIdentifier(const std::string& s) { accessibilityIdentifier_ = s; }
    // The text a person reads on the view, for finding and reading it in tests.
    virtual std::string accessibilityText() const { return std::string(); }

    // Hierarchy.
    UIView* superview() const { return superview_; }
    const std::vector<std::shared_ptr<UIView>>& subviews() const { return subviews_; }
    UIWindow* window() const;
    void addSubview(const std::shared_ptr<UIView>& view);
    void insertSubview(const std::shared_ptr<UIView>& view, size_t index);
    void insertSubviewAbove(const std::shared_ptr<UIView>& view, const UIView* sibling);
    void insertSubviewBelow(const std::shared_ptr<UIView>& view, const UIView* sibling);
    void removeFromSuperview();
    void bringSubviewToFront(const UIView* view);
    void sendSubviewToBack(const UIView* view);
    void exchangeSubviews(size_t a, size_t b);
    bool isDescendantOfView(const UIView* view) const;
    UIView* viewWithTag(int64_t tag);  // this view or a descendant, depth first
    virtual void willMoveToSuperview(UIView* newSuperview) {}
    virtual void didMoveToSuperview() {}
    virtual void willMoveToWindow(UIWindow* newWindow) {}
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(UIView* subview) {}
    virtual void willRemoveSubview(UIView* subview) {}

    // Layout: setNeedsLayout defers to the next pass; layoutIfNeeded runs it now.
    virtual void layoutSubviews() {}
    void setNeedsLayout();
    void layoutIfNeeded();
    bool needsLayout() const { return needsLayout_; }
    virtual CGSize sizeThatFits(const CGSize& size) const { return bounds_.size; }
    void sizeToFit();
    virtual CGSize intrinsicContentSize() const { return CGSize{-1, -1}; }

    // Drawing: drawRect draws the view's own content in its bounds' coordinates.
    virtual void drawRect(CGContext& ctx, const CGRect& rect) {}
    void setNeedsDisplay();
    void setNeedsDisplayInRect(const CGRect& rect);

    // Hit-testing and conversion.
    virtual UIView* hitTest(const CGPoint& point, UIEvent* event);
    virtual bool pointInside(const CGPoint& point, UIEvent* event) const;
    // A mouse wheel over this view (`at` in its own coordinates); true when it took the scroll,
    // false to pass it to the superview.
    virtual bool scrollWheel(CGPoint at, CGFloat dx, CGFloat dy) { return false; }
    CGPoint convertPointToView(const CGPoint& p, const UIView* view) const;
    CGPoint convertPointFromView(const CGPoint& p, const UIView* view) const;
    CGRect convertRectToView(const CGRect& r, const UIView* view) const;
    CGRect convertRectFromView(const CGRect& r, const UIView* view) const;

    // Gestures.
    void addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& g);
    void removeGestureRecognizer(const UIGestureRecognizer* g);
    const std::vector<std::shared_ptr<UIGestureRecognizer>>& gestureRecognizers() const {
        return gestures_;
    }

    // Told after every change of frame(), whether through the frame, the centre, the bounds
    // size or the transform, with the frame before it. Returns a token for removing it.
    using FrameObserver = std::function<void(UIView& view, const CGRect& oldFrame)>;
    int addFrameObserver(FrameObserver observer);
    void removeFrameObserver(int token);

    // Snapshots of the view and its subviews as they are drawn now (after pending layout
    // when `afterUpdates`), at `scale` pixels per point (0: the screen's). Null for a view
    // without area.
    std::shared_ptr<UIImage> snapshotImage(bool afterUpdates = true, double scale = 0);
    // An image view of the snapshot, as large as the view's bounds.
    std::shared_ptr<UIView> snapshotViewAfterScreenUpdates(bool afterUpdates);
    // Draws the hierarchy scaled into `rect` of a context (a bitmap context, say).
    void drawViewHierarchyInRect(CGContext& ctx, const CGRect& rect, bool afterUpdates);

    // Data a client attaches to a view under a key of its own (the address of a static).
    void setAssociatedObject(const void* key, std::shared_ptr<void> value);
    std::shared_ptr<void> associatedObject(const void* key) const;
    template <class T>
    std::shared_ptr<T> associated(const void* key) const {
        return std::static_pointer_cast<T>(associatedObject(key));
    }

    // Responder chain: a controller's root view answers to the controller.
    UIResponder* nextResponder() const override;
    UIViewController* viewController() const { return controller_; }
    void endEditing(bool force);

    // Block animations; see UIAnimation.cpp. Model values change inside `animations`
    // at once; the drawn values follow the clock.
    static void animate(double duration, const std::function<void()>& animations,
                        const std::function<void(bool)>& completion = nullptr);
    static void animate(double duration, double delay, unsigned options,
                        const std::function<void()>& animations,
                        const std::function<void(bool)>& completion = nullptr);
    static void animateSpring(double duration, double delay, double damping, double velocity,
                              unsigned options, const std::function<void()>& animations,
                              const std::function<void(bool)>& completion = nullptr);
    static void animateKeyframes(double duration, double delay, unsigned options,
                                 const std::function<void()>& animations,
                                 const std::function<void(bool)>& completion = nullptr);
    static void addKeyframe(double relativeStart, double relativeDuration,
                            const std::function<void()>& animations);
    static void transition(const std::shared_ptr<UIView>& view, double duration, unsigned options,
                           const std::function<void()>& animations,
                           const std::function<void(bool)>& completion = nullptr);
    static void performWithoutAnimation(const std::function<void()>& actions);
    static bool areAnimationsEnabled();
    static void setAnimationsEnabled(bool on);
    // True while an animation of this view runs (touches are ignored unless allowed).
    bool isAnimating() const;
    bool allowsTouchesWhileAnimating() const;
    void removeAllAnimations();

    // The values drawn now: the model values with running animations applied.
    CGRect presentationFrame() const;
    CGRect presentationBounds() const;
    CGPoint presentationCenter() const;
    double presentationAlpha() const;
    CGAffineTransform presentationTransform() const;
    std::optional<UIColor> presentationBackground() const;

    // Internal to the layer: the renderer, the controllers and the animation engine.
    ViewAnimations* animations() const { return anims_.get(); }
    ViewAnimations& ensureAnimations();
    void setViewControllerInternal(UIViewController* vc) { controller_ = vc; }
    void markLayoutDirtyUpwards();

protected:
    void invalidate();  // the drawn look of this view changed
    virtual void boundsSizeDidChange(const CGSize& oldSize);

private:
    friend class UIWindow;
    friend class FrameWatch;
    void resizeSubviews(const CGSize& oldSize);
    void setWindowRecursive(UIWindow* w);
    void detachChild(UIView* child);

    CGRect bounds_{};
    CGPoint center_{};
    CGAffineTransform transform_{};
    double alpha_ = 1.0;
    std::optional<UIColor> background_;
    std::optional<UIColor> tint_;
    bool hidden_ = false;
    bool clipsToBounds_ = false;
    bool opaque_ = false;
    bool userInteraction_ = true;
    bool multipleTouch_ = false;
    bool exclusiveTouch_ = false;
    bool needsLayout_ = true;
    bool autoresizesSubviews_ = true;
    unsigned autoresizingMask_ = 0;
    UIViewContentMode contentMode_ = UIViewContentMode::ScaleToFill;
    int64_t tag_ = 0;
    std::string accessibilityLabel_;
    std::string accessibilityIdentifier_;
    UIView* superview_ = nullptr;
    UIWindow* window_ = nullptr;
    UIViewController* controller_ = nullptr;
    std::vector<std::shared_ptr<UIView>> subviews_;
    std::vector<std::shared_ptr<UIGestureRecognizer>> gestures_;
    std::vector<std::pair<const void*, std::shared_ptr<void>>> associated_;
    std::vector<std::pair<int, FrameObserver>> frameObservers_;
    int nextFrameObserver_ = 1;
    std::shared_ptr<CALayer> layer_;
    std::unique_ptr<ViewAnimations> anims_;
};

// Options of the block animations (a bit set, as the platform's).
enum UIViewAnimationOptions : unsigned {
    UIViewAnimationOptionAllowUserInteraction = 1 << 1,
    UIViewAnimationOptionBeginFromCurrentState = 1 << 2,
    UIViewAnimationOptionRepeat = 1 << 3,
    UIViewAnimationOptionAutoreverse = 1 << 4,
    UIViewAnimationOptionCurveEaseInOut = 0 << 16,
    UIViewAnimationOptionCurveEaseIn = 1 << 16,
    UIViewAnimationOptionCurveEaseOut = 2 << 16,
    UIViewAnimationOptionCurveLinear = 3 << 16,
    UIViewAnimationOptionTransitionNone = 0 << 20,
    UIViewAnimationOptionTransitionFlipFromLeft = 1 << 20,
    UIViewAnimationOptionTransitionFlipFromRight = 2 << 20,
    UIViewAnimationOptionTransitionCurlUp = 3 << 20,
    UIViewAnimationOptionTransitionCurlDown = 4 << 20,
    UIViewAnimationOptionTransitionCrossDissolve = 5 << 20,
    UIViewAnimationOptionTransitionFlipFromTop = 6 << 20,
    UIViewAnimationOptionTransitionFlipFromBottom = 7 << 20,
};

}  // namespace pf
