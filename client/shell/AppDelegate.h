// The application delegate: the one owner of the window, the logged-in account and the network
// state. It starts the engine, waits at most 5 seconds for the automatic login check, decides the
// window's root, holds the message channel open for the logged-in account, and reacts to going
// offline, to background and foreground, push registration, shortcuts and network changes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/core/TDXDataError.h"
#include "platform/base/notification.h"
#include "platform/ui/UIWindow.h"

class TDXDataAccount;
class TDXVCMain;
class SmudgyWindow;

// The side-drawer container, as the shell drives it (side 1 left, 2 right).
class TDXDrawerHost {
public:
    virtual ~TDXDrawerHost() = default;
    bool isStart = false;
    virtual double leftTranslation() const { return 0; }
    virtual void toggleDrawer(int side, bool animated) {}
    virtual void toggleDrawerToContentX(int side, double x) {}
    virtual void closeDrawer(int side, bool animated) {}
    virtual void adjustDrawer() {}
    virtual void cleanSelf() {}
};

// A home-screen shortcut: its type is the class name of the screen it opens.
struct TDXShortcutItem {
    std::string type;
    std::string title;
    std::string subtitle;
    std::string iconName;
};

class AppDelegate : public pf::UIApplicationDelegate,
                    public std::enable_shared_from_this<AppDelegate> {
public:
    // What the process is started with (the Info.plist facts and the launch options).
    struct LaunchOptions {
        std::optional<TDXShortcutItem> shortcutItem;
        std::optional<std::map<std::string, std::string>> remoteNotification;
    };

    AppDelegate();
    ~AppDelegate() override;
    // The application object's delegate, when it is one of these.
    static std::shared_ptr<AppDelegate> shared();

    // Platform callbacks.
    bool didFinishLaunching(pf::UIApplication& app) override;
    void applicationWillResignActive(pf::UIApplication& app) override;
    void applicationDidBecomeActive(pf::UIApplication& app) override;
    void applicationWillTerminate(pf::UIApplication& app) override;
    bool openURL(pf::UIApplication& app, const std::string& url) override;
    LaunchOptions launchOptions;

    // Start-up pieces.
    void setCacheData();
    void pathCreate_Globle();
    void pathCreate_Account();
    void initKey();
    // The uncaught-exception step: keeps the crash in the account settings and the logs.
    void handleException(const std::string& name, const std::string& reason,
                         const std::vector<std::string>& stack);

    // Login entry and root switching.
    void loginEntry();
    void changeRootToVc(int offline);
    void changeToMain();
    void featureWindowWillClosed(pf::UIView* view);
    void messageChannelAnswer(const TDXDataErrorPtr& e);
    // Makes the new-feature window; the feature pages install it.
    static std::function<std::shared_ptr<pf::UIWindow>()>& featureWindowFactory();

    // Offline, background, push and shortcuts.
    void handleOffline(const std::optional<std::string>& text);
    void pushEnable(bool leavingForeground);
    void registerRemote();
    void didRegisterForRemoteNotifications(const std::vector<uint8_t>& token);
    void didFailToRegisterForRemoteNotifications(const std::string& error);
    void didReceiveRemoteNotification();
    void applicationRemoteDeel();
    void registerShortcut();
    const std::vector<TDXShortcutItem>& shortcutItems() const { return shortcutItems_; }
    void performActionForShortcutItem(const TDXShortcutItem& item,
                                      std::function<void(bool)> completion);
    void applicationShortCutClicked();
    // The sharing kit's answer: error code (0 ok, -2 cancelled) and response type.
    void onResp(int errCode, int type);
    void reachabilityChanged(uint8_t status);
    void changeTouchState() {}
    // Drawer requests, forwarded to vcLeftPanel.
    void adjustDrawer();
    void showLeftDrawer(bool animated);
    void showLeftDrawerOffsetX(double x);
    void closeLeftDrawerWithSideWithanimated(bool animated);
    void toggleRightDrawer(bool animated);
    void closeRightDrawerWithSideWithanimated(bool animated);

    // State.
    std::shared_ptr<SmudgyWindow> window() const { return window_; }
    std::shared_ptr<pf::UIWindow> featureWindow;
    // Held until the main screens replace it, so it is cleaned then.
    std::shared_ptr<pf::UIViewController> vcLogin;
    std::weak_ptr<TDXVCMain> vcMain;
    std::weak_ptr<TDXDrawerHost> vcLeftPanel;
    bool isOffline() const;
    void setIsOffline(bool offline);
    std::shared_ptr<TDXDataAccount> loginAccount() const { return loginAccount_; }
    void setLoginAccount(std::shared_ptr<TDXDataAccount> account);
    std::shared_ptr<std::vector<std::shared_ptr<TDXDataAccount>>> mArrAccountLists;
    // Read live from the reachability monitor.
    uint8_t networkStatus() const;
    bool isNetworkWell() const;
    std::string localIP() const;
    uint32_t localPort() const;
    std::optional<std::vector<uint8_t>> deviceToken;
    // The alert bit (4) of what the user allows, 0 when alerts are off.
    uint64_t remoteType() const { return alertsAllowed ? 4 : 0; }
    bool alertsAllowed = true;
    std::optional<TDXShortcutItem> shortCutItem;
    std::optional<std::map<std::string, std::string>> dicRemoteOptions;
    bool isRegisterEngine() const { return isRegisterEngine_; }

    // Where the reachability monitor's status comes from (the platform's network facility),
    // and how often it is polled (0: only when asked).
    std::function<uint8_t()> reachabilityStatus;
    double reachabilityInterval = 0;
    // The step counter's pending steps and the group of the GPS track being recorded (the
    // walking and mission features install them).
    static std::function<int64_t()>& stepTempSource();
    static std::function<std::optional<uint64_t>()>& traceRoomSource();
    // Starts a chat with the players chosen in the picker (the message feature installs it).
    static std::function<void(const std::vector<uint64_t>&)>& startChatHandler();
    // The login commands the shell runs: the automatic check at start (the logged-in account
    // and the offline flag, or a failure text) and the logout. The account feature installs
    // them (TDXLAPILogin::installForShell); without them the start goes to the login screen.
    using LoginCheck = std::function<void(
        std::function<void(const std::shared_ptr<TDXDataAccount>&, bool offline)> success,
        std::function<void(const std::string& text)> failure)>;
    using Logout = std::function<void(std::function<void()> success,
                                      std::function<void(const std::string& text)> failure)>;
    static LoginCheck& loginCheck();
    static Logout& logoutCommand();
    // Logs out, then runs `done` whatever the answer (at once when no logout is installed).
    static void logoutThen(std::function<void()> done);
    // How long the automatic login check may take before the launch screen shows.
    static constexpr double kLoginEntryLimit = 5.0;

private:
    void finishLoginEntry(int x, const std::shared_ptr<bool>& done);
    void registerChannel();
    void setRoot(const std::shared_ptr<pf::UIViewController>& vc);
    void pollReachability();
    void writeCrashReport(const std::string& text, uint32_t time);

    std::shared_ptr<SmudgyWindow> window_;
    std::shared_ptr<TDXDataAccount> loginAccount_;
    std::vector<TDXShortcutItem> shortcutItems_;
    bool isRegisterEngine_ = false;
    // Set when the registration is sent, so a second login step registers nothing new.
    bool isRegistering_ = false;
    // Answers of an earlier registration are not this login's.
    uint64_t channelGen_ = 0;
    uint8_t lastStatus_ = 0;
    std::vector<pf::ObserverToken> tokens_;
};
