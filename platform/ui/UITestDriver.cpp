#include "platform/ui/UITestDriver.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/dispatch/clock.h"
#include "platform/dispatch/run_loop.h"
#include "platform/graphics/attributed_string.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/animation_engine.h"

namespace pf {

UITestDriver::UITestDriver(const std::string& profile) {
    UIApplication::sharedApplication().reset();
    // Today's date, but on a whole second: what screens show in whole seconds (countdowns,
    // times) must not depend on the moment the test happened to start.
    clock_ = std::make_unique<ManualClock>(
        std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
    UIScreen::selectProfile(profile);
    UIView::setAnimationsEnabled(true);
}

UITestDriver::~UITestDriver() {
    if (window_) {
        window_->setRootViewController(nullptr);
        window_->setHidden(true);
    }
    window_.reset();
    UIApplication::sharedApplication().reset();
    clock_.reset();
    // What reads the screen before the next test's driver exists sees the default screen.
    UIScreen::selectProfile("375x667@2");
}

std::shared_ptr<UIWindow> UITestDriver::showRoot(const std::shared_ptr<UIViewController>& root) {
    window_ = std::make_shared<UIWindow>();
    window_->setRootViewController(root);
    window_->makeKeyAndVisible();
    runUntilIdle();
    return window_;
}

void UITestDriver::advance(double seconds) {
    clock_->advance(fromSeconds(seconds));
    clock_->runUntilIdle();
}

void UITestDriver::runUntilIdle() {
    clock_->runUntilIdle();
    UIApplication::sharedApplication().prepareFrame();
    clock_->runUntilIdle();
}

void UITestDriver::settle(double atMost) {
    runUntilIdle();
    for (double t = 0; t < atMost && animationsRunning(); t += 0.05) advance(0.05);
    // Completions are delayed calls at the animations' ends; let them fire.
    advance(0.001);
}

std::vector<UIView*> UITestDriver::findAll(const std::function<bool(UIView&)>& match,
                                           bool includeHidden) const {
    // What a person sees is laid out: run the pending layout passes first.
    UIApplication::sharedApplication().prepareFrame();
    std::vector<UIView*> out;
    std::function<void(UIView*)> walk = [&](UIView* v) {
        if (!includeHidden && (v->isHidden() || v->alpha() <= 0.01)) return;
        // Front-most first: later subviews draw on top.
        auto& subs = v->subviews();
        for (auto it = subs.rbegin(); it != subs.rend(); ++it) walk(it->get());
        if (match(*v)) out.push_back(v);
    };
    auto windows = UIApplication::sharedApplication().windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (includeHidden || !(*it)->isHidden()) walk(*it);
    return out;
}

UIView* UITestDriver::find(const std::function<bool(UIView&)>& match, bool includeHidden) const {
    auto all = findAll(match, includeHidden);
    return all.empty() ? nullptr : all.front();
}

UIView* UITestDriver::findByTag(int64_t tag) const {
    return find([&](UIView& v) { return v.tag() == tag; });
}

UIView* UITestDriver::findByText(const std::string& text) const {
    return find([&](UIView& v) { return v.accessibilityText() == text; });
}

UIView* UITestDriver::findByTextContaining(const std::string& part) const {
    return find([&](UIView& v) {
        std::string t = v.accessibilityText();
        return !t.empty() && t.find(part) != std::string::npos;
    });
}

UIView* UITestDriver::findByAccessibilityLabel(const std::string& label) const {
    return find([&](UIView& v) { return v.accessibilityLabel() == label; });
}

std::string UITestDriver::textOf(const UIView* view) {
    return view ? view->accessibilityText() : std::string();
}

CGRect UITestDriver::frameOnScreen(const UIView* view) const {
    if (!view) return CGRect::null();
    const UIView* root = view;
    while (root->superview()) root = root->superview();
    CGRect r = view->convertRectToView(view->bounds(), nullptr);
    CGRect wf = root->frame();
    return r.offsetBy(wf.origin.x, wf.origin.y);
}

bool UITestDriver::isVisible(const UIView* view) const {
    if (!view) return false;
    const UIView* v = view;
    for (; v; v = v->superview()) {
        if (v->isHidden() || v->alpha() <= 0.01) return false;
        if (!v->superview() && !dynamic_cast<const UIWindow*>(v)) return false;  // not in a window
    }
    CGRect r = frameOnScreen(view);
    if (r.size.width <= 0 || r.size.height <= 0) return false;
    // Clipped away by a clipping ancestor?
    for (const UIView* a = view->superview(); a; a = a->superview()) {
        if (!a->clipsToBounds()) continue;
        if (!frameOnScreen(a).intersects(r)) return false;
    }
    return UIScreen::mainScreen().bounds().intersects(r);
}

UIColor UITestDriver::colorAt(CGPoint p) {
    UIScreen& s = UIScreen::mainScreen();
    UIGraphicsImageContext ic(s.bounds().size, true, 1);
    ic.context().setFillColor(UIColor::blackColor());
    ic.context().fillRect(s.bounds());
    UIApplication::sharedApplication().render(ic.context());
    auto img = ic.image();
    if (!img) return UIColor::clearColor();
    return img->pixelColor(int(std::floor(p.x)), int(std::floor(p.y)));
}

namespace {

CGPoint visibleCenter(const UITestDriver& d, const UIView* view) {
    CGRect r = d.frameOnScreen(view).intersection(UIScreen::mainScreen().bounds());
    for (const UIView* a = view->superview(); a; a = a->superview())
        if (a->clipsToBounds()) r = r.intersection(d.frameOnScreen(a));
    if (r.isNull()) return {-1, -1};
    return {r.midX(), r.midY()};
}

}  // namespace

bool UITestDriver::hits(const UIView* view) const {
    if (!view) return false;
    CGPoint c = visibleCenter(*this, view);
    if (c.x < 0) return false;
    UIWindow* w = UIApplication::sharedApplication().windowAtPoint(c);
    if (!w) return false;
    CGRect wf = w->frame();
    UIView* hit = w->hitTest({c.x - wf.origin.x, c.y - wf.origin.y}, nullptr);
    // A view that takes no touches itself (a label, say) passes them to the one it sits in.
    return hit && (hit->isDescendantOfView(view) || view->isDescendantOfView(hit));
}

bool UITestDriver::tap(const UIView* view) {
    runUntilIdle();
    if (!view || !isVisible(view) || !hits(view)) return false;
    return tapAt(visibleCenter(*this, view));
}

bool UITestDriver::tapAt(CGPoint p) {
    auto& app = UIApplication::sharedApplication();
    runUntilIdle();
    if (!app.windowAtPoint(p)) return false;
    app.sendTouch(UITouchPhase::Began, p);
    advance(0.05);
    app.sendTouch(UITouchPhase::Ended, p);
    runUntilIdle();
    return true;
}

bool UITestDriver::longPress(const UIView* view, double seconds) {
    runUntilIdle();
    if (!view || !isVisible(view) || !hits(view)) return false;
    CGPoint p = visibleCenter(*this, view);
    auto& app = UIApplication::sharedApplication();
    app.sendTouch(UITouchPhase::Began, p);
    advance(seconds);
    app.sendTouch(UITouchPhase::Ended, p);
    runUntilIdle();
    return true;
}

void UITestDriver::swipe(CGPoint from, CGPoint to, double seconds, int steps) {
    auto& app = UIApplication::sharedApplication();
    runUntilIdle();
    steps = std::max(1, steps);
    app.sendTouch(UITouchPhase::Began, from);
    for (int i = 1; i <= steps; ++i) {
        advance(seconds / steps);
        double k = double(i) / steps;
        app.sendTouch(UITouchPhase::Moved,
                      {from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k});
    }
    app.sendTouch(UITouchPhase::Ended, to);
    runUntilIdle();
}

void UITestDriver::drag(CGPoint from, CGPoint to, double seconds, int steps) {
    auto& app = UIApplication::sharedApplication();
    runUntilIdle();
    steps = std::max(1, steps);
    app.sendTouch(UITouchPhase::Began, from);
    for (int i = 1; i <= steps; ++i) {
        advance(seconds / steps);
        double k = double(i) / steps;
        app.sendTouch(UITouchPhase::Moved,
                      {from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k});
    }
    advance(0.2);
    app.sendTouch(UITouchPhase::Moved, to);
    advance(0.2);
    app.sendTouch(UITouchPhase::Ended, to);
    runUntilIdle();
}

void UITestDriver::longPressDrag(CGPoint from, CGPoint to, double hold, double seconds, int steps) {
    auto& app = UIApplication::sharedApplication();
    runUntilIdle();
    steps = std::max(1, steps);
    app.sendTouch(UITouchPhase::Began, from);
    advance(hold);
    for (int i = 1; i <= steps; ++i) {
        advance(seconds / steps);
        double k = double(i) / steps;
        app.sendTouch(UITouchPhase::Moved,
                      {from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k});
    }
    advance(0.2);
    app.sendTouch(UITouchPhase::Ended, to);
    runUntilIdle();
}

bool UITestDriver::typeText(const std::string& text, UIView* field) {
    auto& app = UIApplication::sharedApplication();
    if (field && app.firstResponder() != field) {
        tap(field);
        if (app.firstResponder() != field) return false;
    }
    if (!dynamic_cast<UIKeyInput*>(app.firstResponder())) return false;
    // One character (code point, with any following combining marks) at a time.
    size_t i = 0;
    while (i < text.size()) {
        size_t j = i + 1;
        while (j < text.size() && (uint8_t(text[j]) & 0xC0) == 0x80) ++j;
        app.insertText(text.substr(i, j - i));
        runUntilIdle();
        i = j;
    }
    return true;
}

void UITestDriver::deleteBackward(int times) {
    for (int i = 0; i < times; ++i) {
        UIApplication::sharedApplication().deleteBackward();
        runUntilIdle();
    }
}

void UITestDriver::pressReturn() {
    UIApplication::sharedApplication().sendReturnKey();
    runUntilIdle();
}

void UITestDriver::compose(const std::string& marked, const std::string& committed) {
    auto& app = UIApplication::sharedApplication();
    app.setMarkedText(marked, utf16Length(marked));
    runUntilIdle();
    app.setMarkedText(committed, utf16Length(committed));
    app.unmarkText();
    runUntilIdle();
}

bool UITestDriver::snapshot(const std::string& path) {
    runUntilIdle();
    return UIApplication::sharedApplication().snapshotPNG(path);
}

}  // namespace pf
