// Screens, windows with levels, the application object, the pasteboard and the
// keyboard, plus the entry points the window backends call: render a window into
// a context, and deliver touches and typing.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UIView.h"

namespace pf {

class UIViewController;
class UIApplication;

enum class UIUserInterfaceIdiom { Phone = 0, Pad = 1 };

// A device screen the app is laid out for; chosen once at start.
struct UIScreenProfile {
    std::string name;
    CGSize size;
    CGFloat scale = 2;
    UIUserInterfaceIdiom idiom = UIUserInterfaceIdiom::Phone;
};

// A display mode: its size in pixels.
struct UIScreenMode {
    CGSize size;
    CGFloat pixelAspectRatio = 1;
};

class UIScreen {
public:
    static UIScreen& mainScreen();
    CGRect bounds() const { return CGRect(0, 0, profile_.size.width, profile_.size.height); }
    CGFloat scale() const { return profile_.scale; }
    // The mode in use: the profile's size in points times its scale.
    UIScreenMode currentMode() const;
    // The frame apps lay out in below the 20-pt status bar.
    CGRect applicationFrame() const;
    const UIScreenProfile& profile() const { return profile_; }

    // The known profiles: the phones "320x480@2", "320x568@2", "375x667@2", "414x736@3", and
    // "768x1024@2", a tablet wider than any phone.
    static const std::vector<UIScreenProfile>& profiles();
    // Picks a profile by name; false (and no change) when unknown. Also sets the
    // scale of named images and the device's idiom.
    static bool selectProfile(const std::string& name);
    // The profile named by TIDEMAR_SCREEN, else 375x667@2.
    static void selectProfileFromEnvironment();

private:
    UIScreenProfile profile_{"375x667@2", {375, 667}, 2};
};

using UIWindowLevel = double;
constexpr UIWindowLevel UIWindowLevelNormal = 0;
constexpr UIWindowLevel UIWindowLevelStatusBar = 1000;
constexpr UIWindowLevel UIWindowLevelAlert = 2000;
constexpr UIWindowLevel UIWindowLevelKeyboard = 10000000;

class UIWindow : public UIView {
public:
    UIWindow();
    explicit UIWindow(const CGRect& frame);
    ~UIWindow() override;

    UIWindowLevel windowLevel() const { return level_; }
    void setWindowLevel(UIWindowLevel level);
    std::shared_ptr<UIViewController> rootViewController() const { return root_; }
    // Replaces the root; the old root's view leaves and gets its disappear calls.
    void setRootViewController(const std::shared_ptr<UIViewController>& vc);
    void makeKeyWindow();
    void makeKeyAndVisible();
    bool isKeyWindow() const;
    virtual void becomeKeyWindow() {}
    virtual void resignKeyWindow() {}

    // Touch delivery in window coordinates: hit-testing, gestures, then the view. Virtual so an
    // app's window can act after the views had the touch.
    virtual void sendTouch(UITouchPhase phase, CGPoint point, int finger = 0);
    // Draws this window, its views at their drawn (presentation) values.
    void render(CGContext& ctx, const CGRect& dirty);
    // Runs the deferred layout pass of every view that asked for one.
    void layoutPass();

    // Internal to the layer.
    void scheduleLayoutPass();
    void invalidateView(UIView* v);
    void invalidateAll();
    void viewGoingAway(UIView* v);
    bool needsDisplay() const { return dirty_; }
    CGRect dirtyRect() const { return dirtyRect_; }
    void clearDirty();
    void cancelTouchesFor(UIView* view);
    void cancelAllTouches();
    // A recognizer of a touch in progress recognized: others fail, the view is cancelled.
    void gestureDidRecognize(UIGestureRecognizer* g);
    UIResponder* nextResponder() const override;

private:
    struct TouchState;
    friend class UIApplication;
    void deliverTouch(TouchState& ts, UITouchPhase phase, CGPoint p);

    UIWindowLevel level_ = UIWindowLevelNormal;
    std::shared_ptr<UIViewController> root_;
    bool dirty_ = true;
    bool layoutScheduled_ = false;
    CGRect dirtyRect_;
    std::vector<std::unique_ptr<TouchState>> touches_;
};

// The application delegate's lifecycle callbacks, all optional.
class UIApplicationDelegate {
public:
    virtual ~UIApplicationDelegate() = default;
    virtual bool didFinishLaunching(UIApplication& app) { return true; }
    virtual void applicationWillResignActive(UIApplication& app) {}
    virtual void applicationDidEnterBackground(UIApplication& app) {}
    virtual void applicationWillEnterForeground(UIApplication& app) {}
    virtual void applicationDidBecomeActive(UIApplication& app) {}
    virtual void applicationWillTerminate(UIApplication& app) {}
    virtual bool openURL(UIApplication& app, const std::string& url) { return false; }
};

enum class UIApplicationState { Active, Inactive, Background };
enum class UIKeyboardEvent { WillShow, DidShow, WillHide, DidHide };

// The keyboard's frames and timing, as sent with its notifications.
struct UIKeyboardInfo {
    CGRect frameBegin;
    CGRect frameEnd;
    double animationDuration = 0.25;
};

enum class URLKind { Web, Mail, Telephone, Message, Settings, Unknown };

// By the scheme, in any case: http(s), mailto, tel or telprompt, sms, app-settings.
URLKind urlKind(const std::string& url);

class UIApplication {
public:
    static UIApplication& sharedApplication();

    std::shared_ptr<UIApplicationDelegate> delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<UIApplicationDelegate> d) { delegate_ = std::move(d); }
    UIApplicationState applicationState() const { return state_; }

    // Lifecycle, as the backends drive it.
    void launch();
    void resignActive();
    void enterBackground();
    void enterForeground();
    void becomeActive();
    void terminate();

    // Windows, ordered by level then by when they were shown; the key window takes typing.
    std::vector<UIWindow*> windows() const;
    UIWindow* keyWindow() const { return key_; }
    // The topmost visible window at a screen point.
    UIWindow* windowAtPoint(CGPoint screenPoint) const;

    // Input from the backend, in screen points.
    void sendTouch(UITouchPhase phase, CGPoint screenPoint, int finger = 0);
    // A wheel scroll goes to the deepest view under the point that takes it (UIView::scrollWheel),
    // looking outwards from the hit view. Ignored while a finger is down.
    void sendScrollWheel(CGPoint screenPoint, CGFloat dx, CGFloat dy);
    void insertText(const std::string& text);
    void deleteBackward();
    // Composition (input method): shows marked text in the first responder.
    void setMarkedText(const std::string& text, size_t selectedLocation16);
    void unmarkText();
    void setInputLanguage(const std::string& language);
    const std::string& inputLanguage() const { return inputLanguage_; }
    void sendReturnKey();

    // Draws every visible window, by level, into a context the size of the screen.
    void render(CGContext& ctx);
    // Runs layout passes; true when anything needs drawing (views or animations).
    bool prepareFrame();
    bool needsDisplay() const;
    // Renders the screen to a PNG at the screen scale.
    bool snapshotPNG(const std::string& path);

    // Opening addresses of the known kinds (urlKind); the handler decides how (the desktop
    // hands web addresses to the browser).
    bool canOpenURL(const std::string& url) const;
    bool openURL(const std::string& url);
    void setOpenURLHandler(std::function<bool(const std::string&)> h) { openURL_ = std::move(h); }
    const std::vector<std::string>& openedURLs() const { return opened_; }

    int64_t applicationIconBadgeNumber() const { return badge_; }
    void setApplicationIconBadgeNumber(int64_t n) { badge_ = n; }
    bool isIdleTimerDisabled() const { return idleDisabled_; }
    void setIdleTimerDisabled(bool on) { idleDisabled_ = on; }
    bool isNetworkActivityIndicatorVisible() const { return netActivity_; }
    void setNetworkActivityIndicatorVisible(bool on) { netActivity_ = on; }
    CGRect statusBarFrame() const;
    bool isStatusBarHidden() const { return statusBarHidden_; }
    void setStatusBarHidden(bool h) { statusBarHidden_ = h; }

    // Keyboard: shown while a text input is first responder; observers get its frames.
    // It is drawn in a window of its own above the others (a custom input view shows there).
    bool isKeyboardVisible() const { return keyboardVisible_; }
    // Whether a system keyboard panel slides up for inputs without a custom input view. A
    // backend with a real keyboard (the desktop) turns it off: no panel is drawn, and the
    // notifications carry a keyboard of no height at the screen's bottom edge.
    bool showsSystemKeyboard() const { return showsSystemKeyboard_; }
    void setShowsSystemKeyboard(bool on) { showsSystemKeyboard_ = on; }
    UIWindow* keyboardWindow() const { return keyboardWindow_.get(); }
    CGRect keyboardFrame() const;
    using KeyboardObserver = std::function<void(UIKeyboardEvent, const UIKeyboardInfo&)>;
    int addKeyboardObserver(KeyboardObserver fn);
    void removeKeyboardObserver(int token);

    // Observers of application events by name (the names the platform posts, e.g.
    // "UIApplicationDidBecomeActiveNotification"); a bridge to the notification centre hooks here.
    using EventObserver = std::function<void(const std::string& name)>;
    int addEventObserver(EventObserver fn);
    void removeEventObserver(int token);

    // Internal to the layer.
    UIResponder* firstResponder() const { return firstResponder_; }
    bool setFirstResponder(UIResponder* r);
    void forgetResponder(UIResponder* r);
    void registerWindow(UIWindow* w);
    void unregisterWindow(UIWindow* w);
    void windowOrderChanged(UIWindow* w);
    void setKeyWindow(UIWindow* w);
    void invalidate() { dirty_ = true; }
    // Forgets every window and responder (between tests).
    void reset();

private:
    UIApplication() = default;
    void post(const std::string& name);
    void showKeyboard(bool show);
    void updateKeyboardWindow();
    std::shared_ptr<UIWindow> keyboardWindow_;
    std::shared_ptr<UIView> keyboardInput_;

    std::shared_ptr<UIApplicationDelegate> delegate_;
    UIApplicationState state_ = UIApplicationState::Inactive;
    std::vector<UIWindow*> windows_;
    std::map<UIWindow*, uint64_t> showOrder_;
    UIWindow* key_ = nullptr;
    UIWindow* touchWindow_ = nullptr;
    uint64_t keyboardGen_ = 0;
    UIResponder* firstResponder_ = nullptr;
    std::function<bool(const std::string&)> openURL_;
    std::vector<std::string> opened_;
    std::string inputLanguage_ = "zh-Hans";
    int64_t badge_ = 0;
    bool idleDisabled_ = false;
    bool netActivity_ = false;
    bool statusBarHidden_ = false;
    bool keyboardVisible_ = false;
    bool showsSystemKeyboard_ = true;
    bool dirty_ = true;
    int nextToken_ = 1;
    std::vector<std::pair<int, KeyboardObserver>> keyboardObservers_;
    std::vector<std::pair<int, EventObserver>> eventObservers_;
};

// The device the app runs on: a phone or tablet of the chosen screen profile. Its name and system
// version are the device stand-in's (pf::Device).
class UIDevice {
public:
    static UIDevice& currentDevice();
    // The profile's idiom until set otherwise (the next profile choice sets it again).
    UIUserInterfaceIdiom userInterfaceIdiom() const { return idiom_; }
    void setUserInterfaceIdiom(UIUserInterfaceIdiom idiom) { idiom_ = idiom; }
    std::string systemVersion() const;
    std::string name() const;
    std::string systemName = "iOS";
    std::string model = "iPhone";

private:
    UIUserInterfaceIdiom idiom_ = UIUserInterfaceIdiom::Phone;
};

// The system settings page, as an address the app can ask to open.
extern const char* const UIApplicationOpenSettingsURLString;

// The general pasteboard: plain text and images.
class UIPasteboard {
public:
    static UIPasteboard& generalPasteboard();
    const std::string& string() const { return string_; }
    void setString(const std::string& s) { string_ = s; }
    bool hasStrings() const { return !string_.empty(); }

private:
    std::string string_;
};

}  // namespace pf
