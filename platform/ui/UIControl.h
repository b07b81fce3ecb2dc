// Controls: the target-action base, buttons with per-state looks, switches,
// sliders, page controls, progress bars, activity indicators and date pickers.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/font.h"
#include "platform/ui/UIView.h"

namespace pf {

class UIImage;
class UILabel;
class UIImageView;
class Timer;

enum UIControlState : unsigned {
    UIControlStateNormal = 0,
    UIControlStateHighlighted = 1,
    UIControlStateDisabled = 2,
    UIControlStateSelected = 4,
};

enum UIControlEvents : unsigned {
    UIControlEventTouchDown = 1 << 0,
    UIControlEventTouchDownRepeat = 1 << 1,
    UIControlEventTouchDragInside = 1 << 2,
    UIControlEventTouchDragOutside = 1 << 3,
    UIControlEventTouchUpInside = 1 << 6,
    UIControlEventTouchUpOutside = 1 << 7,
    UIControlEventTouchCancel = 1 << 8,
    UIControlEventValueChanged = 1 << 12,
    UIControlEventEditingDidBegin = 1 << 16,
    UIControlEventEditingChanged = 1 << 17,
    UIControlEventEditingDidEnd = 1 << 18,
    UIControlEventEditingDidEndOnExit = 1 << 19,
    UIControlEventAllTouchEvents = 0x0FFF,
};

enum class UIControlContentHorizontalAlignment { Center, Left, Right, Fill };
enum class UIControlContentVerticalAlignment { Center, Top, Bottom, Fill };

class UIControl : public UIView {
public:
    using UIView::UIView;
    using Action = std::function<void(UIControl& sender)>;

    // Adds an action for the events; returns a token for removeAction.
    int addAction(unsigned events, Action action);
    // A target held weakly: the action does nothing once the target is gone.
    template <class T>
    int addTarget(const std::shared_ptr<T>& target, void (T::*method)(UIControl&),
                  unsigned events) {
        std::weak_ptr<T> w = target;
        return addAction(events, [w, method](UIControl& c) {
            if (auto t = w.lock()) ((*t).*method)(c);
        });
    }
    void removeAction(int token);
    void removeAllActions(unsigned events);
    bool hasActions(unsigned events) const;
    // Sends the actions of these events as if the user had triggered them.
    void sendActionsForControlEvents(unsigned events);

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool on);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool on);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool on);
    bool isTracking() const { return tracking_; }
    bool isTouchInside() const { return touchInside_; }
    unsigned state() const;
    UIControlContentHorizontalAlignment contentHorizontalAlignment =
        UIControlContentHorizontalAlignment::Center;
    UIControlContentVerticalAlignment contentVerticalAlignment =
        UIControlContentVerticalAlignment::Center;

    // Tracking hooks for subclasses; return false to stop tracking.
    virtual bool beginTracking(const UITouch& t) { return true; }
    virtual bool continueTracking(const UITouch& t) { return true; }
    virtual void endTracking(const UITouch& t) {}
    virtual void cancelTracking() {}

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;

protected:
    virtual void stateDidChange() { setNeedsDisplay(); }

private:
    struct Entry {
        int token;
        unsigned events;
        Action action;
    };
    std::vector<Entry> actions_;
    int nextToken_ = 1;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    bool touchInside_ = false;
};

enum class UIButtonType { Custom, System };

class UIButton : public UIControl {
public:
    explicit UIButton(UIButtonType type = UIButtonType::Custom);
    explicit UIButton(const CGRect& frame, UIButtonType type = UIButtonType::Custom);
    static std::shared_ptr<UIButton> buttonWithType(UIButtonType type);

    void setTitle(const std::optional<std::string>& title, unsigned state);
    void setTitleColor(const std::optional<UIColor>& color, unsigned state);
    void setImage(std::shared_ptr<UIImage> image, unsigned state);
    void setBackgroundImage(std::shared_ptr<UIImage> image, unsigned state);
    // Per-state background colours (drawn as a plain fill behind the title).
    void setBackgroundColorForState(const std::optional<UIColor>& color, unsigned state);
    void setAttributedTitle(std::shared_ptr<class NSAttributedString> title, unsigned state);
    std::optional<std::string> titleForState(unsigned state) const;
    std::optional<UIColor> titleColorForState(unsigned state) const;
    std::shared_ptr<UIImage> imageForState(unsigned state) const;
    std::shared_ptr<UIImage> backgroundImageForState(unsigned state) const;

    // What shows now, for the current state (falling back to normal).
    std::string currentTitle() const;
    UIColor currentTitleColor() const;
    std::shared_ptr<UIImage> currentImage() const;
    std::shared_ptr<UIImage> currentBackgroundImage() const;

    UILabel* titleLabel();
    UIImageView* imageView();
    UIFont titleFont() const;
    void setTitleFont(const UIFont& font);

    UIEdgeInsets contentEdgeInsets;
    UIEdgeInsets titleEdgeInsets;
    UIEdgeInsets imageEdgeInsets;
    bool adjustsImageWhenHighlighted = true;
    bool adjustsImageWhenDisabled = true;
    bool showsTouchWhenHighlighted = false;
    // Grows (or, negative, shrinks) the area that takes touches beyond the bounds.
    UIEdgeInsets touchAreaInsets;
    bool pointInside(const CGPoint& point, UIEvent* event) const override;
    UIButtonType buttonType() const { return type_; }
    void setInsetsChanged() { setNeedsLayout(); }

    CGRect titleRectForContentRect(const CGRect& content) const;
    CGRect imageRectForContentRect(const CGRect& content) const;

    void layoutSubviews() override;
    void drawRect(CGContext& ctx, const CGRect& rect) override;
    CGSize sizeThatFits(const CGSize& size) const override;
    std::string accessibilityText() const override { return currentTitle(); }

protected:
    void stateDidChange() override;

private:
    struct StateLook {
        std::optional<std::string> title;
        std::optional<UIColor> titleColor;
        std::shared_ptr<UIImage> image;
        std::shared_ptr<UIImage> background;
        std::optional<UIColor> backgroundColor;
        std::shared_ptr<NSAttributedString> attributedTitle;
    };
    template <class F>
    auto lookup(F&& get) const -> decltype(get(std::declval<const StateLook&>()));
    StateLook& look(unsigned state) { return looks_[state]; }
    void ensureSubviews();
    void refresh();
    CGSize titleSize() const;

    UIButtonType type_;
    std::map<unsigned, StateLook> looks_;
    std::shared_ptr<UILabel> title_;
    std::shared_ptr<UIImageView> image_;
};

class UISwitch : public UIControl {
public:
    UISwitch();
    explicit UISwitch(const CGRect& frame);
    bool isOn() const { return on_; }
    void setOn(bool on, bool animated = false);
    std::optional<UIColor> onTintColor;
    std::optional<UIColor> thumbTintColor;
    void drawRect(CGContext& ctx, const CGRect& rect) override;
    CGSize sizeThatFits(const CGSize&) const override { return {51, 31}; }
    void endTracking(const UITouch& t) override;
    std::string accessibilityText() const override { return on_ ? "1" : "0"; }

private:
    bool on_ = false;
};

class UISlider : public UIControl {
public:
    using UIControl::UIControl;
    float value() const { return value_; }
    void setValue(float v, bool animated = false);
    float minimumValue = 0;
    float maximumValue = 1;
    bool continuous = true;
    std::optional<UIColor> minimumTrackTintColor;
    std::optional<UIColor> maximumTrackTintColor;
    std::shared_ptr<UIImage> thumbImage;
    bool beginTracking(const UITouch& t) override;
    bool continueTracking(const UITouch& t) override;
    void endTracking(const UITouch& t) override;
    void drawRect(CGContext& ctx, const CGRect& rect) override;

private:
    void trackTo(const UITouch& t);
    float value_ = 0;
};

class UIProgressView : public UIView {
public:
    using UIView::UIView;
    float progress() const { return progress_; }
    void setProgress(float p, bool animated = false);
    std::optional<UIColor> progressTintColor;
    std::optional<UIColor> trackTintColor;
    void drawRect(CGContext& ctx, const CGRect& rect) override;

private:
    float progress_ = 0;
};

class UIPageControl : public UIControl {
public:
    using UIControl::UIControl;
    int64_t numberOfPages() const { return pages_; }
    void setNumberOfPages(int64_t n);
    int64_t currentPage() const { return current_; }
    void setCurrentPage(int64_t p);
    bool hidesForSinglePage = false;
    std::optional<UIColor> pageIndicatorTintColor;
    std::optional<UIColor> currentPageIndicatorTintColor;
    void endTracking(const UITouch& t) override;
    void drawRect(CGContext& ctx, const CGRect& rect) override;
    CGSize sizeForNumberOfPages(int64_t n) const { return {CGFloat(n) * 16, 37}; }

private:
    int64_t pages_ = 0;
    int64_t current_ = 0;
};

enum class UIActivityIndicatorViewStyle { WhiteLarge, White, Gray };

class UIActivityIndicatorView : public UIView {
public:
    explicit UIActivityIndicatorView(
        UIActivityIndicatorViewStyle style = UIActivityIndicatorViewStyle::White);
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    bool hidesWhenStopped = true;
    std::optional<UIColor> color;
    void drawRect(CGContext& ctx, const CGRect& rect) override;

private:
    UIActivityIndicatorViewStyle style_;
    bool animating_ = false;
};

enum class UIDatePickerMode { Time, Date, DateAndTime };

// A wheel of dates in columns (year, month, day / hour, minute) in the default
// time zone. Dates are seconds since 1970, as the date helpers of platform/base use.
class UIDatePicker : public UIControl {
public:
    UIDatePicker();
    explicit UIDatePicker(const CGRect& frame);
    static constexpr CGFloat kRowHeight = 36;

    UIDatePickerMode datePickerMode() const { return mode_; }
    void setDatePickerMode(UIDatePickerMode m);
    double date() const { return date_; }
    // Clamped to the limits and snapped to the minute interval.
    void setDate(double seconds, bool animated = false);
    std::optional<double> minimumDate, maximumDate;
    int minuteInterval = 1;

    // The columns shown now: their texts at the selected rows, left to right.
    std::vector<std::string> selectedTexts() const;
    // Moves one column (0-based, left to right) by `rows`; sends value-changed when the date
    // changes.
    void moveColumn(size_t column, int rows);

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void drawRect(CGContext& ctx, const CGRect& rect) override;
    std::string accessibilityText() const override;

private:
    struct Fields {
        int year, month, day, hour, minute;
    };
    Fields fields(double seconds) const;
    std::optional<double> compose(Fields f) const;
    std::vector<char> columns() const;  // 'y' 'M' 'd' 'H' 'm'
    std::string textFor(char column, const Fields& f, int offset) const;
    double clampDate(double d) const;
    size_t columnAt(CGFloat x) const;

    UIDatePickerMode mode_ = UIDatePickerMode::DateAndTime;
    double date_ = 0;
    size_t touchColumn_ = 0;
    CGFloat startY_ = 0, dragOffset_ = 0;
};

}  // namespace pf
