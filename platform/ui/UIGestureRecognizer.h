// Gesture recognizers: tap, long press, pan (with the edge and full-screen
// variants used for swiping back) and swipe. They see a view's touches before the
// view does; once one recognizes, the view's touches are cancelled.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/UIView.h"

namespace pf {

enum class UIGestureRecognizerState { Possible, Began, Changed, Ended, Cancelled, Failed };

class UIGestureRecognizer;

class UIGestureRecognizerDelegate {
public:
    virtual ~UIGestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(UIGestureRecognizer& g) { return true; }
    virtual bool shouldReceiveTouch(UIGestureRecognizer& g, const UITouch& touch) { return true; }
    virtual bool shouldRecognizeSimultaneously(UIGestureRecognizer& g, UIGestureRecognizer& other) {
        return false;
    }
};

class UIGestureRecognizer : public std::enable_shared_from_this<UIGestureRecognizer> {
public:
    using Action = std::function<void(UIGestureRecognizer&)>;
    explicit UIGestureRecognizer(Action action = nullptr);
    virtual ~UIGestureRecognizer();

    void addAction(Action action) { actions_.push_back(std::move(action)); }
    UIView* view() const { return view_; }
    UIGestureRecognizerState state() const { return state_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on);
    bool cancelsTouchesInView = true;
    std::weak_ptr<UIGestureRecognizerDelegate> delegate;
    CGPoint locationInView(const UIView* view) const;
    size_t numberOfTouches() const { return touching_ ? 1 : 0; }

    // Driven by the window.
    virtual void touchBegan(const UITouch& t);
    virtual void touchMoved(const UITouch& t);
    virtual void touchEnded(const UITouch& t);
    virtual void touchCancelled(const UITouch& t);
    virtual void reset();
    bool isActive() const;  // began or changed, not yet ended
    bool hasRecognized() const { return recognized_; }

    void setViewInternal(UIView* v) { view_ = v; }

protected:
    // Moves to a new state and fires the actions where the platform does.
    void setState(UIGestureRecognizerState s);
    bool shouldBegin();
    CGPoint startWindow_{};
    CGPoint lastWindow_{};
    double startTime_ = 0;
    bool touching_ = false;

private:
    UIView* view_ = nullptr;
    UIGestureRecognizerState state_ = UIGestureRecognizerState::Possible;
    bool enabled_ = true;
    bool recognized_ = false;
    std::vector<Action> actions_;
};

class UITapGestureRecognizer : public UIGestureRecognizer {
public:
    using UIGestureRecognizer::UIGestureRecognizer;
    int numberOfTapsRequired = 1;
    void touchBegan(const UITouch& t) override;
    void touchMoved(const UITouch& t) override;
    void touchEnded(const UITouch& t) override;
    void reset() override;

private:
    int taps_ = 0;
    double lastEnd_ = -1;
};

class UILongPressGestureRecognizer : public UIGestureRecognizer {
public:
    using UIGestureRecognizer::UIGestureRecognizer;
    ~UILongPressGestureRecognizer() override;
    double minimumPressDuration = 0.5;
    CGFloat allowableMovement = 10;
    void touchBegan(const UITouch& t) override;
    void touchMoved(const UITouch& t) override;
    void touchEnded(const UITouch& t) override;
    void touchCancelled(const UITouch& t) override;
    void reset() override;

private:
    std::shared_ptr<int> timerToken_;
};

class UIPanGestureRecognizer : public UIGestureRecognizer {
public:
    using UIGestureRecognizer::UIGestureRecognizer;
    CGPoint translationInView(const UIView* view) const;
    void setTranslation(CGPoint t, const UIView* view);
    CGPoint velocityInView(const UIView* view) const;  // points per second
    CGFloat minimumDistance = 10;
    void touchBegan(const UITouch& t) override;
    void touchMoved(const UITouch& t) override;
    void touchEnded(const UITouch& t) override;
    void touchCancelled(const UITouch& t) override;

protected:
    // Whether a pan starting here may begin (edge variants narrow it).
    virtual bool acceptsStart(CGPoint windowPoint, CGPoint delta) const { return true; }
    CGPoint translationBase_{};
    CGPoint velocity_{};
    double lastTime_ = 0;
};

// A pan that starts within a margin of a screen edge and moves away from it.
class UIScreenEdgePanGestureRecognizer : public UIPanGestureRecognizer {
public:
    using UIPanGestureRecognizer::UIPanGestureRecognizer;
    unsigned edges = UIRectEdgeLeft;
    CGFloat edgeMargin = 20;

protected:
    bool acceptsStart(CGPoint windowPoint, CGPoint delta) const override;
};

// A rightward pan from anywhere (or from within maxStartX of the left edge when
// above zero): the full-screen swipe back.
class UIFullScreenPopGestureRecognizer : public UIPanGestureRecognizer {
public:
    using UIPanGestureRecognizer::UIPanGestureRecognizer;
    CGFloat maxStartX = 0;

protected:
    bool acceptsStart(CGPoint windowPoint, CGPoint delta) const override;
};

enum UISwipeGestureRecognizerDirection : unsigned {
    UISwipeGestureRecognizerDirectionRight = 1,
    UISwipeGestureRecognizerDirectionLeft = 2,
    UISwipeGestureRecognizerDirectionUp = 4,
    UISwipeGestureRecognizerDirectionDown = 8,
};

class UISwipeGestureRecognizer : public UIGestureRecognizer {
public:
    using UIGestureRecognizer::UIGestureRecognizer;
    unsigned direction = UISwipeGestureRecognizerDirectionRight;
    void touchMoved(const UITouch& t) override;
    void touchEnded(const UITouch& t) override;
};

}  // namespace pf
