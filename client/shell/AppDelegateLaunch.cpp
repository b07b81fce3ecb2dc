// Start-up, the crash and termination caches, the automatic login check and root switching.
#include <cstdio>
#include <exception>
#include <sstream>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/core/TDXLAPIPublic.h"
#include "client/foundation/TDXAppSettings.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXDataAccount.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXDate.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/UIHelper.h"
#include "client/shell/AppDelegate.h"
#include "client/shell/SmudgyWindow.h"
#include "client/shell/TDXNavigationController.h"
#include "client/shell/TDXShellNotifications.h"
#include "client/shell/TDXVCLaunch.h"
#include "client/shell/TDXVCLoadResource.h"
#include "client/shell/TDXVCMain.h"
#include "client/shell/TDXViewController.h"
#include "platform/base/approot.h"
#include "platform/base/defaults.h"
#include "platform/base/files.h"
#include "platform/dispatch/dispatch.h"
#include "platform/map/map_settings.h"

using namespace pf;

namespace {

std::weak_ptr<AppDelegate>& crashTarget() {
    static std::weak_ptr<AppDelegate> d;
    return d;
}

// Runs once the process is ending on an uncaught exception.
void uncaughtException() {
    std::string name = "std::terminate", reason;
    if (auto ex = std::current_exception()) {
        try {
            std::rethrow_exception(ex);
        } catch (const std::exception& e) {
            name = typeid(e).name();
            reason = e.what();
        } catch (...) {
            name = "unknown exception";
        }
    }
    if (auto app = crashTarget().lock()) app->handleException(name, reason, {});
    std::abort();
}

void createFolder(const std::string& path) {
    makeDirectories(path);  // a folder that cannot be made is skipped
}

}  // namespace

void AppDelegate::pathCreate_Globle() {
    for (const std::string& p :
         {TDXThemeConfig::path_Location(), TDXThemeConfig::path_Exception(),
          TDXThemeConfig::path_Url(), TDXThemeConfig::path_FishingImg(),
          TDXThemeConfig::path_PList(), TDXThemeConfig::path_MediaCircle(),
          TDXThemeConfig::path_MediaCircleMain(), TDXThemeConfig::path_MediaChat(),
          TDXThemeConfig::path_MediaTempSelect()})
        if (!p.empty()) createFolder(p);
}

void AppDelegate::pathCreate_Account() {
    for (const std::string& p :
         {TDXThemeConfig::path_TempVideo(), TDXThemeConfig::path_TempAudio(),
          TDXThemeConfig::path_TempAudioPlay(), TDXThemeConfig::path_Weather(),
          TDXThemeConfig::path_PlayerDetail(), TDXThemeConfig::path_Document()})
        if (!p.empty()) createFolder(p);
}

void AppDelegate::initKey() {
    // The map and sharing kits of the phone have no counterpart here; the keys stay in the
    // edition settings, read where a kit would take them.
    auto& t = TDXThemeConfig::sharedInstance();
    (void)t.issuerKeyGaode();
    (void)t.issuerKeyWeChat();
    // The map kit of this build reads its tile server, place service and location source here.
    std::string bad = pf::applyMapSettings(UserDefaults::standard());
    if (!bad.empty()) TDXLAPI::cmdMonitor("地图设置有误: " + bad);
}

bool AppDelegate::didFinishLaunching(UIApplication& app) {
    TDXLAPI::cmdMonitor("程序启动");
    auto& theme = TDXThemeConfig::sharedInstance();
    auto& defaults = UserDefaults::standard();
    TDXLAPI::StartInfo info;
    info.documentsDir = appRoot();
    int64_t mode = TDXBundle::infoInteger("TidemarRunningModel");
    if (TDXBundle::infoDictionary().is_object() &&
        TDXBundle::infoDictionary().contains("TidemarRunningModel"))
        info.runningModel = static_cast<int>(mode);
    info.issuerApp = static_cast<uint32_t>(theme.issuerApp());
    info.userDefaultIP = defaults.stringForKey("localIP").value_or("");
    info.userDefaultPort = static_cast<uint32_t>(defaults.integerForKey("localPort"));
    TDXLAPI::engineStart(info);
    pathCreate_Globle();
    crashTarget() = weak_from_this();
    std::set_terminate(uncaughtException);

    if (launchOptions.shortcutItem) shortCutItem = launchOptions.shortcutItem;
    if (launchOptions.remoteNotification) {
        dicRemoteOptions = launchOptions.remoteNotification;
        std::string payload;
        for (const auto& [k, v] : *dicRemoteOptions)
            payload += (payload.empty() ? "" : ", ") + k + "=" + v;
        TDXLAPI::cmdMonitor("程序启动，收到remote通知 {" + payload + "}");
    }
    std::weak_ptr<AppDelegate> weak = weak_from_this();
    auto& nc = NotificationCenter::defaultCenter();
    tokens_.push_back(nc.addObserver("kNetworkReachabilityChangedNotification", nullptr,
                                     [weak](const Notification&) {
                                         if (auto s = weak.lock())
                                             s->reachabilityChanged(s->networkStatus());
                                     }));
    tokens_.push_back(
        nc.addObserver("Notification_HadOffline", nullptr, [weak](const Notification& n) {
            auto s = weak.lock();
            if (!s) return;
            auto* text = notificationObject<std::string>(n);
            s->handleOffline(text ? std::optional<std::string>(*text) : std::nullopt);
        }));
    if (reachabilityInterval > 0) pollReachability();
    initKey();

    window_ = std::make_shared<SmudgyWindow>(UIScreen::mainScreen().bounds());
    window_->setBackgroundColor(theme.color_Bg_VC());
    window_->makeKeyAndVisible();
    setIsOffline(true);
    app.setStatusBarHidden(false);
    if (std::atof(UIDevice::currentDevice().systemVersion().c_str()) >= 9.0) registerShortcut();
    registerRemote();
    loginEntry();
    return true;
}

void AppDelegate::pollReachability() {
    uint8_t s = networkStatus();
    if (s != lastStatus_)
        NotificationCenter::defaultCenter().post("kNetworkReachabilityChangedNotification");
    std::weak_ptr<AppDelegate> weak = weak_from_this();
    mainQueue()->after(fromSeconds(reachabilityInterval), [weak] {
        if (auto self = weak.lock()) self->pollReachability();
    });
}

void AppDelegate::writeCrashReport(const std::string& text, uint32_t time) {
    if (TDXThemeConfig::sharedInstance().runingMode() == 0 || text.empty() || time == 0) return;
    auto& theme = TDXThemeConfig::sharedInstance();
    std::string dir = TDXThemeConfig::path_Exception();
    if (dir.empty()) return;
    createFolder(dir);
    std::string version = theme.versionStr() + "." + theme.versionBuild();
    std::string path = pathJoin(dir, "Exception_(" + version + ")" + std::to_string(time) + ".txt");
    std::ostringstream out;
    auto acc = loginAccount_;
    out << "App: " << TDXBundle::localizedStringOrEmpty("CFBundleDisplayName", "InfoPlist") << "\n"
        << "Version: " << version << "\n"
        << "Identifier: " << theme.identifier() << "\n"
        << "Account: " << (acc ? std::to_string(acc->accountCode()) : std::string()) << "\n"
        << "Device: " << UIDevice::currentDevice().name() << " " << TDXLAPIPublic::deviceVersion()
        << "\n\n"
        << text << "\n";
    writeFileAtomic(path, out.str());
}

void AppDelegate::handleException(const std::string& name, const std::string& reason,
                                  const std::vector<std::string>& stack) {
    std::string symbols;
    for (size_t i = 0; i < stack.size(); ++i) symbols += (i ? "\r\n" : "") + stack[i];
    std::string text = name + reason + symbols;
    uint32_t now = TDXDate::timeSecond();
    // Nobody logged in: no settings, so only the report and the log line.
    auto settings = TDXAppSettings::sharedInstance();
    if (settings) {
        settings->cacheCrashTime = now;
        settings->cacheCrashLog = text;
    }
    // Written here, synchronously: the process ends as soon as the handler returns.
    writeCrashReport(text, now);
    if (settings) settings->save();
    setCacheData();
    TDXLAPI::cmdMonitor("程序发生崩溃");
}

void AppDelegate::setCacheData() {
    auto settings = TDXAppSettings::sharedInstance();
    if (!settings) return;
    int64_t steps = stepTempSource() ? stepTempSource()() : 0;
    if (steps >= 1)
        settings->setValueForKey("cacheStepRemain", std::to_string(static_cast<int32_t>(steps)));
    std::optional<uint64_t> room = traceRoomSource() ? traceRoomSource()() : std::nullopt;
    settings->setValueForKey("cacheTraceRoom",
                             std::to_string(static_cast<int64_t>(room.value_or(0))));
    settings->setValueForKey("cacheTerminateTime",
                             std::to_string(static_cast<int32_t>(TDXDate::timeSecond())));
}

void AppDelegate::applicationWillTerminate(UIApplication&) {
    TDXLAPI::cmdMonitor("程序Terminate UIApplication");
    TDXLAPI::engineShutdown();
    setCacheData();
}

// Login entry and root switching.

void AppDelegate::finishLoginEntry(int x, const std::shared_ptr<bool>& done) {
    changeRootToVc(x);
    if (!*done) *done = true;
}

void AppDelegate::loginEntry() {
    auto done = std::make_shared<bool>(false);
    std::weak_ptr<AppDelegate> weak = weak_from_this();
    auto& check = loginCheck();
    if (!check) {
        finishLoginEntry(1, done);
        return;
    }
    check(
        [weak, done](const std::shared_ptr<TDXDataAccount>& account, bool offline) {
            auto self = weak.lock();
            if (!self) return;
            if (!account || offline) {
                self->finishLoginEntry(1, done);
                return;
            }
            self->setLoginAccount(account);
            TDXThemeConfig::sharedInstance().initPlist();
            TDXLAPIPublic::getEntityIssuer(
                [account, weak, done](std::shared_ptr<TDXDataEntityIssuer> issuer,
                                      const TDXDataErrorPtr&) {
                    account->issuer = std::move(issuer);
                    auto s = weak.lock();
                    if (!s) return;
                    s->finishLoginEntry(0, done);
                    if (s->isOffline()) return;
                    TDXLAPIPublic::getImageLaunchAds(
                        0, TDXThemeConfig::sharedInstance().pxType(),
                        [weak](std::optional<TDXBytes> data, const TDXDataErrorPtr&) {
                            auto s2 = weak.lock();
                            if (!s2 || !data || data->empty() || !s2->window_) return;
                            auto root = s2->window_->rootViewController();
                            if (root) TDXVLaunchAD::showAdWithData(*data, root->view().get(), 3.0);
                        });
                });
        },
        [weak, done](const std::string&) {
            if (auto self = weak.lock()) self->finishLoginEntry(1, done);
        });
    UIHelper::delayDoingWithAsyc(kLoginEntryLimit, nullptr, [weak, done](std::shared_ptr<void>) {
        auto self = weak.lock();
        if (!self || *done) return;
        self->setRoot(std::make_shared<TDXVCLaunch>());
        *done = true;
    });
    RunLoop::main().runUntil([done] { return *done; }, fromSeconds(kLoginEntryLimit + 1));
}

void AppDelegate::setRoot(const std::shared_ptr<UIViewController>& vc) {
    if (!window_) return;
    auto old = window_->rootViewController();
    window_->setRootViewController(vc);
    // A replaced root screen is cleaned like any screen that leaves; navigation roots clean
    // their own screens through vcLogin and vcMain.
    if (old && old != vc) ::cleanSelf(*old);
}

void AppDelegate::registerChannel() {
    isRegistering_ = true;
    uint64_t gen = ++channelGen_;
    std::weak_ptr<AppDelegate> weak = weak_from_this();
    TDXLAPIMsg::msgRegister(0, [weak, gen](const TDXDataErrorPtr& e) {
        auto self = weak.lock();
        if (self && self->channelGen_ == gen) self->messageChannelAnswer(e);
    });
}

void AppDelegate::changeRootToVc(int offline) {
    if (offline != 0) {
        uint64_t oldCode = TDXClientEnv::loginAccountCode();
        setIsOffline(true);
        setLoginAccount(nullptr);
        if (window_) window_->setShowTouch(false);
        auto main = vcMain.lock();
        auto left = vcLeftPanel.lock();
        if (main || left) {
            if (main) {
                auto* nav =
                    dynamic_cast<UINavigationController*>(main->selectedViewController().get());
                if (nav && nav->isNavigationBarHidden()) {
                    UIApplication::sharedApplication().setStatusBarHidden(false);
                    nav->setNavigationBarHidden(false, false);
                }
            }
            if (left) left->cleanSelf();
            vcLeftPanel.reset();
            if (main) main->cleanSelf();
            vcMain.reset();
            TDXDataText::cleanSelf();
        }
        if (isRegisterEngine_ || isRegistering_) {
            isRegisterEngine_ = false;
            isRegistering_ = false;
            ++channelGen_;
            // Addressed to the account that held the channel, not to the logged-out state.
            TDXLAPIMsg::msgRegister(1, nullptr, oldCode);
        }
        auto login = TDXScreenRegistry::create("TDXVCAccountLogin");
        vcLogin = login;
        setRoot(TDXNavigationController::withRoot(login));
        return;
    }
    setIsOffline(false);
    if (loginAccount_ && !loginAccount_->isInitialized) {
        loginAccount_->isInitialized = true;
        setRoot(std::make_shared<TDXVCLoadResource>());
        return;
    }
    if (!isRegisterEngine_ && !isRegistering_) {
        if (window_ && !window_->rootViewController()) setRoot(std::make_shared<TDXVCLaunch>());
        registerChannel();
    }
    TDXAppSettings::sharedInstance();
    auto& defaults = UserDefaults::standard();
    if (defaults.boolForKey("cacheNewFeature") && featureWindowFactory()) {
        featureWindow = featureWindowFactory()();
        if (featureWindow) featureWindow->makeKeyAndVisible();
        defaults.setBool("cacheNewFeature", false);
        defaults.synchronize();
    }
}

void AppDelegate::messageChannelAnswer(const TDXDataErrorPtr& e) {
    if (isOffline()) {
        TDXLAPI::cmdMonitor("已下线了还能收到大逻辑通知");
        return;
    }
    if (!isRegisterEngine_) {
        isRegisterEngine_ = true;
        isRegistering_ = false;
        changeToMain();
    }
    if (!e->succeed()) std::printf("%s\n", e->errDesc().c_str());
    postNotification("Notification_Engine",
                     e->tlvResult ? e->tlvResult : std::make_shared<TDXTLV>());
}

void AppDelegate::changeToMain() {
    changeTouchState();
    pathCreate_Account();
    mArrAccountLists.reset();
    auto main = vcMain.lock();
    auto left = vcLeftPanel.lock();
    if (main || left) {
        if (left) left->cleanSelf();
        if (main) main->cleanSelf();
        vcLeftPanel.reset();
        vcMain.reset();
        TDXDataText::cleanSelf();
    }
    auto fresh = std::make_shared<TDXVCMain>();
    vcMain = fresh;
    // The shortcuts of the foundation (to the message tab, the mall) reach the tabs through this.
    std::weak_ptr<TDXVCMain> weakMain = fresh;
    UIHelper::navigation().mainTabController = [weakMain]() -> std::shared_ptr<UITabBarController> {
        return weakMain.lock();
    };
    if (!UIHelper::navigation().cleanScreen)
        UIHelper::navigation().cleanScreen = [](UIViewController& vc) { ::cleanSelf(vc); };
    setRoot(fresh);
    if (shortCutItem) applicationShortCutClicked();
    if (dicRemoteOptions) applicationRemoteDeel();
    if (vcLogin) ::cleanSelf(*vcLogin);
    vcLogin.reset();
}

void AppDelegate::featureWindowWillClosed(UIView* view) {
    changeRootToVc(0);
    if (featureWindow) featureWindow->removeFromSuperview();
    featureWindow.reset();
    if (view) view->removeFromSuperview();
}
