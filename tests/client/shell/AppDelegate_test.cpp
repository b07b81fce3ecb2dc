#include "client/shell/AppDelegate.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXSmallRecords.h"
#include "client/foundation/TDXAppSettings.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXDataAccount.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/shell/SmudgyWindow.h"
#include "client/shell/TDXNavigationController.h"
#include "client/shell/TDXShellNotifications.h"
#include "client/shell/TDXVCLaunch.h"
#include "client/shell/TDXVCLoadResource.h"
#include "client/shell/TDXVCMain.h"
#include "client/shell/tabbar/TDXUITabBarItem.h"
#include "client/widgets/TDXAlertView.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/base/defaults.h"
#include "platform/ui/UIWindow.h"
#include "platform/window/application_screen.h"
#include "platform/window/headless.h"
#include "tests/client/shell/ShellFixture.h"

namespace {

constexpr int32_t kEntry = 271, kIssuer = 1075, kChannel = 2150, kLogout = 260, kImport = 273;
constexpr int32_t kEvent = 0x10065;

class AppTest : public ShellTest {
protected:
    std::shared_ptr<AppDelegate> app;

    void SetUp() override {
        ShellTest::SetUp();
        app = std::make_shared<AppDelegate>();
        pf::UIApplication::sharedApplication().setDelegate(app);
        engine->script(kIssuer, {{0, {}, 0.1}});
        engine->script(kChannel, {{kEvent, {}, 0.2}});
    }
    void TearDown() override {
        std::set_terminate(nullptr);
        if (auto m = app->vcMain.lock()) m->cleanSelf();
        app.reset();
        ShellTest::TearDown();
    }
    // The check answers with an account after `delay` seconds.
    void scriptAccount(double delay, bool initialised = true, uint64_t code = 77) {
        engine->script(
            kEntry, {{0, TLVBuilder().u64(48, code).u8(697, initialised ? 1 : 0).bytes(), delay}});
    }
    void launch() { app->didFinishLaunching(pf::UIApplication::sharedApplication()); }
    template <class T>
    T* root() const {
        return app->window() ? dynamic_cast<T*>(app->window()->rootViewController().get())
                             : nullptr;
    }
    void loggedInWithMain() {
        scriptAccount(0.5);
        launch();
        advance(1);
        ASSERT_NE(root<TDXVCMain>(), nullptr);
    }
};

TEST_F(AppTest, QuickCheckWithAnAccountPassesTheLaunchScreenToTheMainTabs) {
    scriptAccount(1.0);
    launch();
    ASSERT_NE(root<TDXVCLaunch>(), nullptr) << "the window had no root while the channel registers";
    auto launchScreen = app->window()->rootViewController();
    EXPECT_FALSE(app->isOffline());
    EXPECT_EQ(app->loginAccount()->accountCode(), 77u);
    EXPECT_EQ(engine->count(kChannel), 1u);
    advance(1);
    auto* main = root<TDXVCMain>();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->viewControllers().size(), 5u);
    EXPECT_TRUE(static_cast<TDXVCLaunch*>(launchScreen.get())->hadCleaned())
        << "the replaced root is cleaned";
    advance(6);
    EXPECT_EQ(root<TDXVCMain>(), main) << "the 5-second timer changes nothing afterwards";
    EXPECT_EQ(engine->count(kChannel), 1u);
}

TEST_F(AppTest, LateCheckShowsTheLaunchScreenFirstThenSwitches) {
    scriptAccount(7.0);
    launch();
    ASSERT_NE(root<TDXVCLaunch>(), nullptr);
    EXPECT_EQ(engine->count(kChannel), 0u) << "launch returned at 5 seconds, before the answer";
    advance(2.5);
    EXPECT_NE(root<TDXVCMain>(), nullptr) << "the late answer still switches the root";
}

TEST_F(AppTest, NoAccountOrFailureShowsTheLoginScreenAtOnce) {
    for (auto answer : {ScriptedAnswer{0, TLVBuilder().u64(48, 0).bytes(), 0.5},
                        ScriptedAnswer{0x10066, {}, 0.5}}) {
        engine->script(kEntry, {answer});
        app = std::make_shared<AppDelegate>();
        pf::UIApplication::sharedApplication().setDelegate(app);
        launch();
        auto* nav = root<TDXNavigationController>();
        ASSERT_NE(nav, nullptr) << answer.status;
        auto* login = dynamic_cast<TDXVCStandIn*>(nav->viewControllers().front().get());
        ASSERT_NE(login, nullptr);
        EXPECT_EQ(login->className(), "TDXVCAccountLogin");
        EXPECT_TRUE(app->isOffline());
        EXPECT_EQ(app->loginAccount(), nullptr);
        advance(6);
        EXPECT_NE(root<TDXNavigationController>(), nullptr) << "no launch screen later either";
    }
}

TEST_F(AppTest, FirstLoginImportsBeforeTheChannelRegisters) {
    scriptAccount(0.5, false);
    engine->script(kImport, {{0x10000, TLVBuilder().u32(707, 30).bytes(), 0.5},
                             {0x10000, TLVBuilder().u32(707, 20).bytes(), 1.0},
                             {0x10000, TLVBuilder().u32(707, 100).bytes(), 1.5},
                             {0, TLVBuilder().u32(707, 100).bytes(), 1.6}});
    launch();
    auto* import = root<TDXVCLoadResource>();
    ASSERT_NE(import, nullptr);
    EXPECT_TRUE(app->loginAccount()->isInitialized);
    EXPECT_EQ(engine->count(kChannel), 0u);
    advance(0.7);
    EXPECT_EQ(import->progress(), 30u);
    advance(0.5);
    EXPECT_EQ(import->progress(), 30u) << "progress never goes back";
    advance(0.35);
    EXPECT_EQ(engine->count(kChannel), 1u) << "the import's end registers the channel";
    advance(1);
    EXPECT_NE(root<TDXVCMain>(), nullptr);
    EXPECT_EQ(engine->count(kChannel), 1u) << "a later 100 % completes nothing again";
}

TEST_F(AppTest, ChannelAnswersBuildTheMainScreensOnceAndArePosted) {
    record("Notification_Engine");
    loggedInWithMain();
    auto main = app->vcMain.lock();
    for (int i = 0; i < 3; ++i)
        engine->push(kChannel, kEvent, TLVBuilder().u32(0x2B4, 999).bytes());
    advance(0.1);
    EXPECT_EQ(app->vcMain.lock(), main);
    EXPECT_EQ(posted.size(), 4u);
    app->changeRootToVc(0);
    EXPECT_EQ(engine->count(kChannel), 1u) << "a second login step registers nothing new";
    EXPECT_EQ(app->vcMain.lock(), main);
}

TEST_F(AppTest, LogoutUnregistersTheChannelForTheAccountThatHeldIt) {
    loggedInWithMain();
    auto main = app->vcMain.lock();
    app->changeRootToVc(1);
    ASSERT_EQ(engine->count(kChannel), 2u);
    TDXTLV unregister(engine->last(kChannel)->tlv);
    EXPECT_EQ(unregister.seekInt(_Tag_P1), 1u);
    EXPECT_TRUE(main->hadCleaned());
    EXPECT_NE(root<TDXNavigationController>(), nullptr);
    record("Notification_Engine");
    engine->push(kChannel, kEvent, {});
    advance(0.1);
    EXPECT_TRUE(posted.empty()) << "answers while offline are dropped";
}

TEST_F(AppTest, OfflineShowsOneAlertAndReloginEndsOnTheLoginScreen) {
    loggedInWithMain();
    engine->script(kLogout, {{0x10066, {}, 0.3}});
    postNotification("Notification_HadOffline");
    postNotification("Notification_HadOffline", std::string("在别处登录"));
    settle();
    EXPECT_TRUE(app->isOffline());
    auto* title = driver->findByText("您的账号已过期，请重新登录。");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(driver->findByTextContaining("在别处登录"), nullptr)
        << "the second notification shows nothing";
    auto* button = driver->findByText("重新登录");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(driver->tap(button));
    advance(0.2);
    EXPECT_EQ(engine->count(kLogout), 1u);
    advance(0.5);
    EXPECT_NE(root<TDXNavigationController>(), nullptr)
        << "a failed logout still ends on the login screen";
}

TEST_F(AppTest, BackgroundAndForegroundSendPushSettingsOnlyWithATokenWhileOnline) {
    record("Notification_AppActive_Changed");
    auto& ui = pf::UIApplication::sharedApplication();
    app->applicationWillResignActive(ui);
    app->deviceToken = std::vector<uint8_t>{1, 2, 3};
    app->applicationWillResignActive(ui);
    advance(0.1);
    EXPECT_EQ(engine->calls, (std::vector<std::string>{"background", "background"}))
        << "logged out: no push";
    EXPECT_EQ(posted.size(), 2u);

    loggedInWithMain();
    engine->calls.clear();
    app->alertsAllowed = false;
    app->applicationWillResignActive(ui);
    app->alertsAllowed = true;
    app->applicationWillResignActive(ui);
    app->applicationDidBecomeActive(ui);
    advance(0.1);
    ASSERT_EQ(engine->calls.size(), 6u);
    EXPECT_EQ(engine->calls[0].substr(0, 9), "push 3 0 ") << "alerts off: enabled 0";
    EXPECT_EQ(engine->calls[2].substr(0, 9), "push 3 1 ");
    EXPECT_EQ(engine->calls[4].substr(0, 9), "push 3 0 ")
        << "in the foreground the server does not push";
    EXPECT_EQ(engine->calls[5], "foreground");
}

TEST_F(AppTest, ShortcutsOpenOnTheSelectedTabOrAreDropped) {
    app->performActionForShortcutItem({"TDXVCScan", "扫描二维码", "", ""}, nullptr);
    EXPECT_FALSE(app->shortCutItem) << "dropped without main screens";
    loggedInWithMain();
    auto main = app->vcMain.lock();
    auto* nav = dynamic_cast<pf::UINavigationController*>(main->selectedViewController().get());
    auto deep = std::make_shared<TDXViewController>();
    nav->pushViewController(deep, false);
    settle();
    bool done = false;
    app->performActionForShortcutItem({"TDXVCScan", "扫描二维码", "", ""},
                                      [&](bool ok) { done = ok; });
    EXPECT_TRUE(done);
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_TRUE(deep->hadCleaned());
    auto* scan = dynamic_cast<TDXVCStandIn*>(nav->viewControllers()[1].get());
    ASSERT_NE(scan, nullptr);
    EXPECT_EQ(scan->className(), "TDXVCScan");
    EXPECT_TRUE(scan->hidesBottomBarWhenPushed);
}

TEST_F(AppTest, SameNetworkStatusTwicePostsOnce) {
    record("Notification_Network_Changed");
    app->reachabilityChanged(1);
    app->reachabilityChanged(1);
    app->reachabilityChanged(0);
    EXPECT_EQ(posted.size(), 2u);
}

TEST_F(AppTest, StandInTabRootsShowTheTabTitleAndOthersTheirClass) {
    loggedInWithMain();
    settle();
    auto main = app->vcMain.lock();
    auto* nav = dynamic_cast<pf::UINavigationController*>(main->selectedViewController().get());
    ASSERT_NE(nav, nullptr);
    auto* root = dynamic_cast<TDXVCStandIn*>(nav->viewControllers().front().get());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->navTitle, "消息");
    EXPECT_EQ(driver->findByText("TDXVCMessage"), nullptr);

    auto pushed = TDXScreenRegistry::create("TDXVCScan");
    nav->pushViewController(pushed, false);
    settle();
    EXPECT_EQ(dynamic_cast<TDXVCStandIn&>(*pushed).navTitle, "TDXVCScan");
}

TEST_F(AppTest, CrashKeepsItsTextInTheAccountSettings) {
    loggedInWithMain();
    app->handleException("Boom", "bad state", {"frame1", "frame2"});
    auto settings = TDXAppSettings::sharedInstanceIfLoaded();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->cacheCrashLog.value_or(""), "Boombad stateframe1\r\nframe2");
    EXPECT_NE(settings->cacheCrashTime, 0u);
}

}  // namespace

namespace {

// The main tabs as a logged-in user first sees them (TIDEMAR_SHELL_PNG names a folder to keep
// the picture in; otherwise it goes to the test's scratch root).
TEST_F(AppTest, MainTabsRenderHeadless) {
    loggedInWithMain();
    settle();
    const char* dir = std::getenv("TIDEMAR_SHELL_PNG");
    std::string path = (dir ? std::string(dir) : ShellTest::root) + "/main_tabs.png";
    pf::ApplicationScreen screen;
    ASSERT_TRUE(pf::renderScreenToPNG(screen, path));
    auto* item = root<TDXVCMain>()->tabItemAt(0);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->image, nullptr);
    EXPECT_EQ(item->mode->title(), "消息");
}

}  // namespace

namespace {

TEST_F(AppTest, MainTabsApplyANewDataCleanNumberOnce) {
    scriptAccount(0.5);
    engine->script(kChannel, {{kEvent, {}, 2.0}});
    launch();
    auto settings = TDXAppSettings::sharedInstance();
    ASSERT_NE(settings, nullptr);
    const auto plist = static_cast<uint32_t>(TDXBundle::infoInteger("TidemarDataClean"));
    settings->dataClean = plist + 2;
    std::string dir = settings->configPath_Full();
    std::filesystem::create_directories(dir);
    for (const char* f : {"Tab_config.txt", "Branch_config.txt"})
        std::ofstream(dir + "/" + f) << "[]";
    advance(3);
    ASSERT_NE(root<TDXVCMain>(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir + "/Tab_config.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/Branch_config.txt"));
    EXPECT_EQ(TDXAppSettings::sharedInstance()->dataClean, plist);

    std::ofstream(dir + "/Tab_config.txt") << "[]";
    app->changeToMain();
    EXPECT_TRUE(std::filesystem::exists(dir + "/Tab_config.txt"))
        << "the same number touches nothing";
}

}  // namespace

namespace {

TEST_F(AppTest, PushDeviceKindFollowsTheRunningMode) {
    loggedInWithMain();
    app->deviceToken = std::vector<uint8_t>{9};
    auto& theme = TDXThemeConfig::sharedInstance();
    const bool inhouse = theme.isInhouse();
    for (uint8_t mode : {0, 1}) {
        theme.setRuningMode(mode);
        engine->calls.clear();
        app->pushEnable(true);
        advance(0.1);
        ASSERT_EQ(engine->calls.size(), 1u);
        int device = inhouse ? (mode ? 1 : 0) : (mode ? 3 : 2);
        EXPECT_EQ(engine->calls[0].substr(0, 11), "push 1 1 " + std::to_string(device) + " ")
            << int(mode);
    }
    theme.setRuningMode(0);
}

TEST_F(AppTest, SharingAnswersBecomeTheirNotification) {
    record("Notification_WechatSharedChanged");
    for (int code : {0, -2, -5}) app->onResp(code, 1);
    ASSERT_EQ(objects.size(), 3u);
    const char* texts[] = {"", "已取消分享", "分享失败"};
    for (size_t i = 0; i < 3; ++i) {
        auto info = std::any_cast<std::map<std::string, std::any>>(objects[i]);
        EXPECT_EQ(std::any_cast<int>(info["result"]), i == 0 ? 1 : 0);
        EXPECT_EQ(std::any_cast<std::string>(info["errDesc"]), texts[i]);
    }
}

TEST_F(AppTest, NewFeatureWindowShowsOnceAfterLogin) {
    int made = 0;
    AppDelegate::featureWindowFactory() = [&] {
        ++made;
        return std::make_shared<pf::UIWindow>(pf::UIScreen::mainScreen().bounds());
    };
    pf::UserDefaults::standard().setBool("cacheNewFeature", true);
    loggedInWithMain();
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(pf::UserDefaults::standard().boolForKey("cacheNewFeature"));
    app->featureWindowWillClosed(nullptr);
    EXPECT_EQ(app->featureWindow, nullptr);
    EXPECT_EQ(made, 1) << "closing enters the logged-in state again, which shows nothing new";
    EXPECT_EQ(engine->count(kChannel), 1u);
    AppDelegate::featureWindowFactory() = nullptr;
}

}  // namespace

namespace {

TEST_F(AppTest, LaunchAdvertisementCoversTheRootAndGoesWithIt) {
    scriptAccount(0.2);
    engine->script(kChannel, {{kEvent, {}, 1.0}});
    engine->script(2319, {{0, TLVBuilder().data(32775, TDXBytes{1, 2, 3}).bytes(), 0.1}});
    TDXVLaunchAD::shared().reset();
    launch();
    advance(0.2);
    auto ad = TDXVLaunchAD::shared();
    ASSERT_NE(ad, nullptr);
    ASSERT_NE(ad->container(), nullptr);
    EXPECT_EQ(ad->container()->superview(), root<TDXVCLaunch>()->view().get());
    advance(1.0);
    ASSERT_NE(root<TDXVCMain>(), nullptr);
    EXPECT_TRUE(!ad->container() || !ad->container()->window())
        << "replacing the root takes it away";
}

}  // namespace

namespace {

TEST_F(AppTest, CrashReportIsWrittenAtOnceOutsideTestMode) {
    TDXThemeConfig::sharedInstance().setRuningMode(1);
    app->handleException("Boom", "", {});
    TDXThemeConfig::sharedInstance().setRuningMode(0);
    size_t reports = 0;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(TDXThemeConfig::path_Exception(), ec))
        reports += e.path().filename().string().rfind("Exception_(", 0) == 0;
    EXPECT_EQ(reports, 1u) << "logged out: the report alone, synchronously";
}

}  // namespace
