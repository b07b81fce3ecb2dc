// Drives screens in tests as a person would: finds views, touches them through
// real hit-testing, types through the focused field, reads what shows, moves the
// manual clock and renders the screen to a PNG.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/UIView.h"

namespace pf {

class ManualClock;
class UIWindow;
class UIViewController;

class UITestDriver {
public:
    // Installs a manual clock, forgets earlier windows' state and picks a screen profile; the
    // default profile comes back when the driver goes.
    explicit UITestDriver(const std::string& profile = "375x667@2");
    ~UITestDriver();
    UITestDriver(const UITestDriver&) = delete;
    UITestDriver& operator=(const UITestDriver&) = delete;

    ManualClock& clock() { return *clock_; }
    // A key window the size of the screen showing `root`; the driver keeps it.
    std::shared_ptr<UIWindow> showRoot(const std::shared_ptr<UIViewController>& root);
    std::shared_ptr<UIWindow> window() const { return window_; }

    // Time and queues.
    void advance(double seconds);
    void runUntilIdle();
    // Lets every running animation and transition finish (advances the clock).
    void settle(double atMostSeconds = 5);

    // Finding, front-most first among visible windows. Hidden views are skipped
    // unless `includeHidden`.
    std::vector<UIView*> findAll(const std::function<bool(UIView&)>& match,
                                 bool includeHidden = false) const;
    UIView* find(const std::function<bool(UIView&)>& match, bool includeHidden = false) const;
    template <class T>
    T* findByClass(size_t index = 0) const {
        auto all = findAll([](UIView& v) { return dynamic_cast<T*>(&v) != nullptr; });
        return index < all.size() ? dynamic_cast<T*>(all[index]) : nullptr;
    }
    UIView* findByTag(int64_t tag) const;
    UIView* findByText(const std::string& text) const;  // exact text a view shows
    UIView* findByTextContaining(const std::string& part) const;
    UIView* findByAccessibilityLabel(const std::string& label) const;

    // Reading.
    static std::string textOf(const UIView* view);
    CGRect frameOnScreen(const UIView* view) const;
    // Shown: in a visible window, not hidden or transparent up the chain, and on screen.
    bool isVisible(const UIView* view) const;
    // The colour drawn at a screen point (renders the screen).
    UIColor colorAt(CGPoint screenPoint);

    // Touches through real hit-testing; false when the view is not what the
    // finger would hit at its centre (covered, hidden, off screen, disabled).
    bool tap(const UIView* view);
    bool tapAt(CGPoint screenPoint);
    bool longPress(const UIView* view, double seconds = 1.0);
    void swipe(CGPoint from, CGPoint to, double seconds = 0.15, int steps = 8);
    // A slow drag that holds still before lifting (no fling).
    void drag(CGPoint from, CGPoint to, double seconds = 0.5, int steps = 12);
    // Holds still for `hold` seconds (a long press), then drags as above and lifts.
    void longPressDrag(CGPoint from, CGPoint to, double hold = 1.0, double seconds = 0.5,
                       int steps = 12);
    bool hits(const UIView* view) const;  // the centre of the view hit-tests to it or inside it

    // Typing into the first responder (taps `field` first when given and not focused).
    // Each character goes through the field's delegate and notifications.
    bool typeText(const std::string& text, UIView* field = nullptr);
    void deleteBackward(int times = 1);
    void pressReturn();
    // Composition: marked text first, then the committed text replaces it.
    void compose(const std::string& marked, const std::string& committed);

    bool snapshot(const std::string& pngPath);

private:
    std::unique_ptr<ManualClock> clock_;
    std::shared_ptr<UIWindow> window_;
};

}  // namespace pf
