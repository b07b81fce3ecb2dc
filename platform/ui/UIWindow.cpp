#include "platform/ui/UIWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/base/notification.h"
#include "platform/device/device.h"
#include "platform/dispatch/clock.h"
#include "platform/dispatch/queue.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIMenuController.h"
#include "platform/ui/UIStatusBar.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/animation_engine.h"
#include "platform/ui/render.h"

namespace pf {

// ---- screen

UIScreen& UIScreen::mainScreen() {
    static UIScreen s;
    return s;
}

UIScreenMode UIScreen::currentMode() const {
    return {{profile_.size.width * profile_.scale, profile_.size.height * profile_.scale}};
}

CGRect UIScreen::applicationFrame() const {
    return CGRect(0, 20, profile_.size.width, profile_.size.height - 20);
}

const std::vector<UIScreenProfile>& UIScreen::profiles() {
    static const std::vector<UIScreenProfile> p = {
        {"320x480@2", {320, 480}, 2}, {"320x568@2", {320, 568}, 2},
        {"375x667@2", {375, 667}, 2}, {"414x736@3", {414, 736}, 3},
        {"428x926@3", {428, 926}, 3}, {"768x1024@2", {768, 1024}, 2, UIUserInterfaceIdiom::Pad},
    };
    return p;
}

bool UIScreen::selectProfile(const std::string& name) {
    for (auto& p : profiles())
        if (p.name == name) {
            mainScreen().profile_ = p;
            UIImage::setScreenScale(p.scale);
            UIDevice::currentDevice().setUserInterfaceIdiom(p.idiom);
            return true;
        }
    return false;
}

void UIScreen::selectProfileFromEnvironment() {
    const char* e = std::getenv("TIDEMAR_SCREEN");
    if (e && selectProfile(e)) return;
    if (e) std::fprintf(stderr, "ui: unknown screen profile %s, using 375x667@2\n", e);
    selectProfile("375x667@2");
}

// ---- window

struct UIWindow::TouchState {
    int finger = 0;
    UITouch touch;
    std::shared_ptr<UIView> view;
    std::vector<std::shared_ptr<UIGestureRecognizer>> gestures;
    bool viewCancelled = false;
};

namespace {
uint64_t g_showCounter = 0;
}

UIWindow::UIWindow() : UIWindow(UIScreen::mainScreen().bounds()) {}

UIWindow::UIWindow(const CGRect& frame) : UIView(frame) {
    window_ = this;
    UIView::setHidden(true);
    UIApplication::sharedApplication().registerWindow(this);
}

UIWindow::~UIWindow() {
    touches_.clear();
    if (root_) {
        root_->view()->removeFromSuperview();
    }
    auto subs = subviews();
    for (auto& s : subs) s->removeFromSuperview();
    UIApplication::sharedApplication().unregisterWindow(this);
    window_ = nullptr;
}

void UIWindow::setWindowLevel(UIWindowLevel level) {
    level_ = level;
    UIApplication::sharedApplication().windowOrderChanged(this);
}

void UIWindow::setRootViewController(const std::shared_ptr<UIViewController>& vc) {
    if (vc == root_) return;
    auto old = root_;
    bool visible = !isHidden();
    if (old && old->isViewLoaded()) {
        if (visible) old->beginAppearance(false, false);
        old->view()->removeFromSuperview();
        if (visible) old->endAppearance();
    }
    root_ = vc;
    if (vc) {
        auto& v = vc->view();
        v->setFrame(bounds());
        v->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        if (visible) vc->beginAppearance(true, false);
        addSubview(v);
        if (visible) vc->endAppearance();
    }
    invalidateAll();
}

void UIWindow::makeKeyWindow() {
    UIApplication::sharedApplication().setKeyWindow(this);
}

void UIWindow::makeKeyAndVisible() {
    bool wasHidden = isHidden();
    if (wasHidden) {
        if (root_) root_->beginAppearance(true, false);
        UIView::setHidden(false);
        UIApplication::sharedApplication().windowOrderChanged(this);
        if (root_) root_->endAppearance();
    }
    makeKeyWindow();
    invalidateAll();
}

bool UIWindow::isKeyWindow() const {
    return UIApplication::sharedApplication().keyWindow() == this;
}

UIResponder* UIWindow::nextResponder() const {
    return nullptr;
}

void UIWindow::scheduleLayoutPass() {
    UIApplication::sharedApplication().invalidate();
    if (layoutScheduled_) return;
    auto weak = weak_from_this();
    if (weak.expired()) return;  // not shared yet: the next frame lays it out
    layoutScheduled_ = true;
    mainQueue()->async([weak] {
        if (auto self = std::dynamic_pointer_cast<UIWindow>(weak.lock())) {
            self->layoutPass();
        }
    });
}

void UIWindow::layoutPass() {
    layoutScheduled_ = false;
    // Layout can ask for more layout; a few rounds settle it.
    for (int i = 0; i < 4; ++i) {
        layoutIfNeeded();
        bool again = false;
        std::function<void(UIView*)> scan = [&](UIView* v) {
            if (again) return;
            if (v->needsLayout()) again = true;
            for (auto& s : v->subviews()) scan(s.get());
        };
        scan(this);
        if (!again) break;
    }
}

void UIWindow::invalidateView(UIView* v) {
    // The whole window redraws; a dirty rect only narrows it when one view changed.
    CGRect r = v == this ? bounds() : v->convertRectToView(v->bounds(), this);
    CGRect pr = v->presentationFrame();
    if (v->superview()) pr = v->superview()->convertRectToView(pr, this);
    r = r.unionWith(pr);
    if (!dirty_)
        dirtyRect_ = r;
    else
        dirtyRect_ = dirtyRect_.unionWith(r);
    dirty_ = true;
    UIApplication::sharedApplication().invalidate();
}

void UIWindow::invalidateAll() {
    dirty_ = true;
    dirtyRect_ = bounds();
    UIApplication::sharedApplication().invalidate();
}

void UIWindow::clearDirty() {
    dirty_ = false;
    dirtyRect_ = CGRect();
}

void UIWindow::viewGoingAway(UIView* v) {
    auto& app = UIApplication::sharedApplication();
    auto* fr = dynamic_cast<UIView*>(app.firstResponder());
    if (fr && fr->isDescendantOfView(v)) app.setFirstResponder(nullptr);
}

void UIWindow::render(CGContext& ctx, const CGRect& dirty) {
    layoutPass();
    renderView(*this, ctx, dirty);
}

namespace {

bool controlBelow(UIView* hit, UIView* gestureView) {
    for (UIView* v = hit; v && v != gestureView; v = v->superview())
        if (dynamic_cast<UIControl*>(v)) return true;
    return false;
}

}  // namespace

void UIWindow::cancelTouchesFor(UIView* view) {
    for (auto& ts : touches_) {
        if (ts->view.get() != view || ts->viewCancelled) continue;
        ts->viewCancelled = true;
        ts->touch.phase = UITouchPhase::Cancelled;
        UITouchSet set{&ts->touch};
        ts->view->touchesCancelled(set, nullptr);
    }
}

void UIWindow::gestureDidRecognize(UIGestureRecognizer* g) {
    for (auto& ts : touches_) {
        auto it = std::find_if(ts->gestures.begin(), ts->gestures.end(),
                               [&](const auto& p) { return p.get() == g; });
        if (it == ts->gestures.end()) continue;
        // Others on this touch fail unless both agree to run together.
        for (auto& o : ts->gestures) {
            if (o.get() == g || o->hasRecognized()) continue;
            bool together = false;
            if (auto d = g->delegate.lock()) together = d->shouldRecognizeSimultaneously(*g, *o);
            if (auto d = o->delegate.lock())
                together = together || d->shouldRecognizeSimultaneously(*o, *g);
            if (!together) o->touchCancelled(ts->touch);
        }
        if (g->cancelsTouchesInView && !ts->viewCancelled && ts->view) {
            ts->viewCancelled = true;
            auto t = ts->touch;
            t.phase = UITouchPhase::Cancelled;
            UITouchSet set{&t};
            auto v = ts->view;
            v->touchesCancelled(set, nullptr);
        }
    }
}

void UIWindow::cancelAllTouches() {
    auto list = std::move(touches_);
    touches_.clear();
    for (auto& ts : list) {
        ts->touch.phase = UITouchPhase::Cancelled;
        for (auto& g : ts->gestures) g->touchCancelled(ts->touch);
        for (auto& g : ts->gestures) g->reset();
        if (ts->view && !ts->viewCancelled) {
            UITouchSet set{&ts->touch};
            ts->view->touchesCancelled(set, nullptr);
        }
    }
}

void UIWindow::sendTouch(UITouchPhase phase, CGPoint p, int finger) {
    auto self = sharedAs<UIWindow>();  // delivery may drop the last outside reference
    layoutPass();
    double t = uiNow();
    if (phase == UITouchPhase::Began) {
        for (auto& ts : touches_)
            if (ts->finger == finger) return;  // already down
        auto ts = std::make_unique<TouchState>();
        ts->finger = finger;
        ts->touch.phase = UITouchPhase::Began;
        ts->touch.windowLocation = ts->touch.previousWindowLocation = p;
        ts->touch.timestamp = t;
        ts->touch.window = this;
        UIView* hit = hitTest(p, nullptr);
        if (!hit) return;
        ts->view = hit->sharedView();
        ts->touch.view = ts->view;
        for (UIView* v = hit; v; v = v->superview()) {
            for (auto& g : v->gestureRecognizers()) {
                if (!g->isEnabled()) continue;
                if (v != hit && controlBelow(hit, v) &&
                    (dynamic_cast<UITapGestureRecognizer*>(g.get()) ||
                     dynamic_cast<UILongPressGestureRecognizer*>(g.get())))
                    continue;  // a control inside takes its own taps
                if (auto d = g->delegate.lock())
                    if (!d->shouldReceiveTouch(*g, ts->touch)) continue;
                ts->gestures.push_back(g);
            }
        }
        touches_.push_back(std::move(ts));
        TouchState& cur = *touches_.back();
        auto gestures = cur.gestures;
        for (auto& g : gestures) g->touchBegan(cur.touch);
        // The touch may have been cancelled by a gesture recognizing at once.
        for (auto& x : touches_)
            if (x.get() == &cur) {
                if (!cur.viewCancelled) {
                    UITouchSet set{&cur.touch};
                    auto v = cur.view;
                    v->touchesBegan(set, nullptr);
                }
                break;
            }
        return;
    }
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const auto& ts) { return ts->finger == finger; });
    if (it == touches_.end()) return;
    TouchState* ts = it->get();
    ts->touch.previousWindowLocation = ts->touch.windowLocation;
    ts->touch.windowLocation = p;
    ts->touch.timestamp = t;
    ts->touch.phase = phase;
    auto gestures = ts->gestures;
    auto view = ts->view;
    for (auto& g : gestures) {
        auto st = g->state();
        if (st == UIGestureRecognizerState::Failed || st == UIGestureRecognizerState::Cancelled ||
            st == UIGestureRecognizerState::Ended)
            continue;  // out of this touch; reset when it ends
        if (phase == UITouchPhase::Moved)
            g->touchMoved(ts->touch);
        else if (phase == UITouchPhase::Ended)
            g->touchEnded(ts->touch);
        else
            g->touchCancelled(ts->touch);
    }
    // Look the state up again: recognizers may have changed the touch list.
    it = std::find_if(touches_.begin(), touches_.end(),
                      [&](const auto& x) { return x->finger == finger; });
    if (it == touches_.end()) return;
    ts = it->get();
    if (!ts->viewCancelled && view) {
        UITouch copy = ts->touch;
        UITouchSet set{&copy};
        if (phase == UITouchPhase::Moved)
            view->touchesMoved(set, nullptr);
        else if (phase == UITouchPhase::Ended)
            view->touchesEnded(set, nullptr);
        else
            view->touchesCancelled(set, nullptr);
    }
    if (phase == UITouchPhase::Ended || phase == UITouchPhase::Cancelled) {
        it = std::find_if(touches_.begin(), touches_.end(),
                          [&](const auto& x) { return x->finger == finger; });
        if (it != touches_.end()) {
            auto done = std::move(*it);
            touches_.erase(it);
            for (auto& g : done->gestures) g->reset();
        }
    }
}

// ---- application

UIApplication& UIApplication::sharedApplication() {
    // Never destroyed: responders dying at exit still ask it about focus.
    static UIApplication* app = new UIApplication();
    return *app;
}

void UIApplication::post(const std::string& name) {
    auto list = eventObservers_;
    for (auto& [tok, fn] : list) fn(name);
    NotificationCenter::defaultCenter().post(name, this);
}

void UIApplication::launch() {
    if (delegate_) delegate_->didFinishLaunching(*this);
    post("UIApplicationDidFinishLaunchingNotification");
    becomeActive();
}

void UIApplication::resignActive() {
    if (state_ != UIApplicationState::Active) return;
    state_ = UIApplicationState::Inactive;
    if (delegate_) delegate_->applicationWillResignActive(*this);
    post("UIApplicationWillResignActiveNotification");
}

void UIApplication::enterBackground() {
    resignActive();
    state_ = UIApplicationState::Background;
    if (delegate_) delegate_->applicationDidEnterBackground(*this);
    post("UIApplicationDidEnterBackgroundNotification");
}

void UIApplication::enterForeground() {
    if (state_ != UIApplicationState::Background) return;
    state_ = UIApplicationState::Inactive;
    if (delegate_) delegate_->applicationWillEnterForeground(*this);
    post("UIApplicationWillEnterForegroundNotification");
    becomeActive();
}

void UIApplication::becomeActive() {
    if (state_ == UIApplicationState::Active) return;
    state_ = UIApplicationState::Active;
    if (delegate_) delegate_->applicationDidBecomeActive(*this);
    post("UIApplicationDidBecomeActiveNotification");
}

void UIApplication::terminate() {
    if (delegate_) delegate_->applicationWillTerminate(*this);
    post("UIApplicationWillTerminateNotification");
}

std::vector<UIWindow*> UIApplication::windows() const {
    return windows_;
}

void UIApplication::registerWindow(UIWindow* w) {
    windows_.push_back(w);
}

void UIApplication::unregisterWindow(UIWindow* w) {
    windows_.erase(std::remove(windows_.begin(), windows_.end(), w), windows_.end());
    showOrder_.erase(w);
    if (key_ == w) {
        key_ = nullptr;
        // The next visible window down becomes key.
        for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
            if (!(*it)->isHidden() && (*it)->windowLevel() == UIWindowLevelNormal) {
                key_ = *it;
                break;
            }
    }
    if (touchWindow_ == w) touchWindow_ = nullptr;
    dirty_ = true;
}

void UIApplication::windowOrderChanged(UIWindow* w) {
    showOrder_[w] = ++g_showCounter;
    std::stable_sort(windows_.begin(), windows_.end(), [&](UIWindow* a, UIWindow* b) {
        if (a->windowLevel() != b->windowLevel()) return a->windowLevel() < b->windowLevel();
        return showOrder_[a] < showOrder_[b];
    });
    dirty_ = true;
}

void UIApplication::setKeyWindow(UIWindow* w) {
    if (key_ == w) return;
    if (key_) key_->resignKeyWindow();
    key_ = w;
    if (w) w->becomeKeyWindow();
}

UIWindow* UIApplication::windowAtPoint(CGPoint p) const {
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
        UIWindow* w = *it;
        if (w->isHidden()) continue;
        CGRect f = w->frame();
        CGPoint local{p.x - f.origin.x, p.y - f.origin.y};
        if (w->hitTest(local, nullptr)) return w;
    }
    return nullptr;
}

void UIApplication::sendTouch(UITouchPhase phase, CGPoint p, int finger) {
    if (phase == UITouchPhase::Began) {
        if (touchWindow_) return;
        touchWindow_ = windowAtPoint(p);
    }
    UIWindow* w = touchWindow_;
    if (!w) return;
    CGRect f = w->frame();
    w->sendTouch(phase, {p.x - f.origin.x, p.y - f.origin.y}, finger);
    if (phase == UITouchPhase::Ended || phase == UITouchPhase::Cancelled) touchWindow_ = nullptr;
}

void UIApplication::sendScrollWheel(CGPoint p, CGFloat dx, CGFloat dy) {
    if (touchWindow_ || !std::isfinite(dx) || !std::isfinite(dy)) return;
    UIWindow* w = windowAtPoint(p);
    if (!w) return;
    CGRect f = w->frame();
    CGPoint local{p.x - f.origin.x, p.y - f.origin.y};
    for (UIView* v = w->hitTest(local, nullptr); v; v = v->superview()) {
        if (v->scrollWheel(v->convertPointFromView(local, w), dx, dy)) return;
    }
}

namespace {
UIKeyInput* keyInput(UIResponder* r) {
    return r ? dynamic_cast<UIKeyInput*>(r) : nullptr;
}
}  // namespace

void UIApplication::insertText(const std::string& text) {
    if (auto* k = keyInput(firstResponder_)) {
        if (text == "\n")
            k->returnKeyPressed();
        else
            k->insertText(text);
    }
}

void UIApplication::deleteBackward() {
    if (auto* k = keyInput(firstResponder_)) k->deleteBackward();
}

void UIApplication::setMarkedText(const std::string& text, size_t sel) {
    if (auto* k = keyInput(firstResponder_)) k->setMarkedText(text, sel);
}

void UIApplication::unmarkText() {
    if (auto* k = keyInput(firstResponder_)) k->unmarkText();
}

void UIApplication::setInputLanguage(const std::string& language) {
    inputLanguage_ = language;
}

void UIApplication::sendReturnKey() {
    if (auto* k = keyInput(firstResponder_)) k->returnKeyPressed();
}

bool UIApplication::prepareFrame() {
    for (auto* w : windows_)
        if (!w->isHidden()) w->layoutPass();
    return needsDisplay();
}

bool UIApplication::needsDisplay() const {
    return dirty_ || animationsRunning();
}

void UIApplication::render(CGContext& ctx) {
    auto list = windows_;
    for (auto* w : list) {
        if (w->isHidden()) continue;
        w->layoutPass();
        ctx.saveGState();
        renderView(*w, ctx, CGRect::null());
        ctx.restoreGState();
        w->clearDirty();
    }
    dirty_ = false;
}

bool UIApplication::snapshotPNG(const std::string& path) {
    UIScreen& s = UIScreen::mainScreen();
    UIGraphicsImageContext ic(s.bounds().size, true, s.scale());
    ic.context().setFillColor(UIColor::blackColor());
    ic.context().fillRect(s.bounds());
    render(ic.context());
    auto img = ic.image();
    return img && img->writePNG(path);
}

URLKind urlKind(const std::string& url) {
    auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return URLKind::Unknown;
    std::string s = url.substr(0, colon);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (s == "http" || s == "https") return URLKind::Web;
    if (s == "mailto") return URLKind::Mail;
    if (s == "tel" || s == "telprompt") return URLKind::Telephone;
    if (s == "sms") return URLKind::Message;
    if (s == "app-settings") return URLKind::Settings;
    return URLKind::Unknown;
}

bool UIApplication::canOpenURL(const std::string& url) const {
    return urlKind(url) != URLKind::Unknown;
}

bool UIApplication::openURL(const std::string& url) {
    if (!canOpenURL(url)) return false;
    opened_.push_back(url);
    if (openURL_) return openURL_(url);
    return true;
}

namespace {
bool gInCallStatusBar = false;
}  // namespace

bool isInCallStatusBar() {
    return gInCallStatusBar;
}
void setInCallStatusBar(bool on) {
    gInCallStatusBar = on;
}

CGRect UIApplication::statusBarFrame() const {
    if (statusBarHidden_) return CGRect();
    return CGRect(0, 0, UIScreen::mainScreen().bounds().size.width, gInCallStatusBar ? 40 : 20);
}

CGRect UIApplication::keyboardFrame() const {
    CGRect s = UIScreen::mainScreen().bounds();
    CGFloat h = !showsSystemKeyboard_ ? 0 : s.size.width > 400 ? 226 : 216;
    if (keyboardInput_) h = keyboardInput_->frame().size.height;
    if (!keyboardVisible_) return CGRect(0, s.size.height, s.size.width, h);
    return CGRect(0, s.size.height - h, s.size.width, h);
}

int UIApplication::addKeyboardObserver(KeyboardObserver fn) {
    int t = nextToken_++;
    keyboardObservers_.emplace_back(t, std::move(fn));
    return t;
}

void UIApplication::removeKeyboardObserver(int token) {
    std::erase_if(keyboardObservers_, [&](const auto& p) { return p.first == token; });
}

int UIApplication::addEventObserver(EventObserver fn) {
    int t = nextToken_++;
    eventObservers_.emplace_back(t, std::move(fn));
    return t;
}

void UIApplication::removeEventObserver(int token) {
    std::erase_if(eventObservers_, [&](const auto& p) { return p.first == token; });
}

void UIApplication::updateKeyboardWindow() {
    if (!keyboardVisible_ || (!keyboardInput_ && !showsSystemKeyboard_)) {
        if (keyboardWindow_) keyboardWindow_->setHidden(true);
        return;
    }
    if (!keyboardWindow_) {
        keyboardWindow_ = std::make_shared<UIWindow>();
        keyboardWindow_->setWindowLevel(UIWindowLevelKeyboard);
        keyboardWindow_->setBackgroundColor(UIColor::colorWithRGB255(209, 213, 219));
    }
    auto subs = keyboardWindow_->subviews();
    for (auto& v : subs) v->removeFromSuperview();
    CGRect f = keyboardFrame();
    keyboardWindow_->setFrame(f);
    if (keyboardInput_) {
        keyboardInput_->setFrame(CGRect(0, 0, f.size.width, f.size.height));
        keyboardWindow_->addSubview(keyboardInput_);
    }
    keyboardWindow_->setHidden(false);
    windowOrderChanged(keyboardWindow_.get());
    keyboardWindow_->invalidateAll();
}

void UIApplication::showKeyboard(bool show) {
    auto* k = keyInput(firstResponder_);
    auto input = k ? k->customInputView() : nullptr;
    if (show && keyboardVisible_ && input != keyboardInput_) {
        // Another input with another keyboard: the frame changes in place.
        keyboardInput_ = input;
        updateKeyboardWindow();
        return;
    }
    if (show == keyboardVisible_) return;
    if (show) keyboardInput_ = input;
    UIKeyboardInfo info;
    info.frameBegin = keyboardFrame();
    keyboardVisible_ = show;
    info.frameEnd = keyboardFrame();
    updateKeyboardWindow();
    if (!show) keyboardInput_.reset();
    auto notify = [this](UIKeyboardEvent e, const UIKeyboardInfo& i) {
        auto list = keyboardObservers_;
        for (auto& [tok, fn] : list) fn(e, i);
    };
    auto userInfo = [](const UIKeyboardInfo& i) {
        return UserInfo{{"UIKeyboardFrameBeginUserInfoKey", i.frameBegin},
                        {"UIKeyboardFrameEndUserInfoKey", i.frameEnd},
                        {"UIKeyboardAnimationDurationUserInfoKey", i.animationDuration}};
    };
    notify(show ? UIKeyboardEvent::WillShow : UIKeyboardEvent::WillHide, info);
    NotificationCenter::defaultCenter().post(
        show ? "UIKeyboardWillShowNotification" : "UIKeyboardWillHideNotification", nullptr,
        userInfo(info));
    // The "did" half follows when the keyboard's slide is over on the clock.
    uint64_t gen = ++keyboardGen_;
    mainQueue()->after(
        fromSeconds(info.animationDuration), [this, notify, info, show, gen, userInfo] {
            if (gen != keyboardGen_) return;
            notify(show ? UIKeyboardEvent::DidShow : UIKeyboardEvent::DidHide, info);
            NotificationCenter::defaultCenter().post(
                show ? "UIKeyboardDidShowNotification" : "UIKeyboardDidHideNotification", nullptr,
                userInfo(info));
        });
}

bool UIApplication::setFirstResponder(UIResponder* r) {
    if (r == firstResponder_) return true;
    UIResponder* old = firstResponder_;
    firstResponder_ = r;
    if (old) old->didResignFirstResponder();
    if (r) r->didBecomeFirstResponder();
    showKeyboard(keyInput(firstResponder_) != nullptr);
    UIMenuController::sharedMenuController().firstResponderChanged();
    return true;
}

void UIApplication::forgetResponder(UIResponder* r) {
    if (firstResponder_ == r) {
        firstResponder_ = nullptr;
        showKeyboard(false);
        UIMenuController::sharedMenuController().firstResponderChanged();
    }
}

void UIApplication::reset() {
    UIMenuController::sharedMenuController().reset();
    for (auto* w : windows_) w->cancelAllTouches();
    keyboardWindow_.reset();
    keyboardInput_.reset();
    touchWindow_ = nullptr;
    firstResponder_ = nullptr;
    keyboardVisible_ = false;
    showsSystemKeyboard_ = true;
    gInCallStatusBar = false;
    ++keyboardGen_;
    key_ = nullptr;
    opened_.clear();
    keyboardObservers_.clear();
    eventObservers_.clear();
    delegate_.reset();
    state_ = UIApplicationState::Inactive;
    openURL_ = nullptr;
    dirty_ = true;
}

const char* const UIApplicationOpenSettingsURLString = "app-settings:";

UIDevice& UIDevice::currentDevice() {
    static UIDevice d;
    return d;
}

std::string UIDevice::systemVersion() const {
    return Device::systemVersion();
}

std::string UIDevice::name() const {
    return Device::name();
}

UIPasteboard& UIPasteboard::generalPasteboard() {
    static UIPasteboard p;
    return p;
}

}  // namespace pf
