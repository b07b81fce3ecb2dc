// The app from launch through its screens against the loopback peer, over the real engine and
// transport. The engine runs on its own threads; engine and screens share the test driver's
// manual clock, pumped while answers arrive. A test names the engine modules it installs and
// seeds the peer; the account side with "velto2026" / "tide2026" is always there.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "client/account/TDXLAPILogin.h"
#include "client/account/ui/TDXAccountScreens.h"
#include "client/account/ui/TDXVCAccountLogin.h"
#include "client/core/TDXClientEnv.h"
#include "client/core/TDXEnginePort.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXFoundationSetup.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/shell/AppDelegate.h"
#include "client/shell/SmudgyWindow.h"
#include "client/shell/TDXVCMain.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "engine/cate/account/account_main.h"
#include "engine/cate/account/account_server.h"
#include "engine/cate/timer/timer_main.h"
#include "engine/grive/grive_engine.h"
#include "engine/main/engine_config.h"
#include "engine/main/engine_main.h"
#include "engine/transmit/transmit_engine.h"
#include "platform/base/approot.h"
#include "platform/dispatch/dispatch.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/UIWindow.h"
#include "tests/peer/peer_account.h"
#include "tests/peer/test_peer.h"

class AppEndToEnd : public ::testing::Test {
protected:
    // `tag` names the app root; `modules` are the engine modules the test installs beyond the
    // transport, timer and account ones (by number, so that tear-down can remove them).
    AppEndToEnd(std::string tag, std::vector<std::pair<uint32_t, void (*)()>> modules = {})
        : m_tag(std::move(tag)), m_modules(std::move(modules)) {}

    // Seeds the peer's other sides once the account side holds `code`.
    virtual void Seed_Peer() {}

    std::string root;
    CTestPeer peer;
    std::unique_ptr<CPeerAccount> accounts;
    std::unique_ptr<pf::UITestDriver> driver;
    std::shared_ptr<AppDelegate> app;
    std::mutex m;
    std::condition_variable cv;
    int arrived = 0;
    uint64_t code = 0;

    void SetUp() override {
        namespace fs = std::filesystem;
        root = (fs::temp_directory_path() / (m_tag + "_" + std::to_string(getpid()))).string();
        fs::remove_all(root);
        fs::create_directories(root + "/tidemar2.0");
        ASSERT_TRUE(peer.Start());
        std::ofstream(root + "/tidemar2.0/engine.conf")
            << "log_console = 0\nregister_host = 127.0.0.1\nregister_port = " << peer.UdpPort()
            << "\nnet_check_host = 127.0.0.1\n";
        Engine_Config_Reset();
        CPeerAccount::Secrets secrets;
        ASSERT_TRUE(Account_PreLogin_Key(secrets.preKey.data()));
        Account_Check_Block(secrets.checkBlock.data());
        accounts = std::make_unique<CPeerAccount>(peer, secrets, (5u << 7) | 1u);
        code = accounts->Add_Account("velto2026", "tide2026");
        Seed_Peer();

        pf::setAppRoot(root);
        ASSERT_TRUE(pf::makeAppFolders());
        TDXClientEnv::reset();
        TDXBundle::reset();
        TDXThemeConfig::sharedInstance().initStatic();
        TDXFoundationSetup::installCommandSources();
        driver = std::make_unique<pf::UITestDriver>("375x667@2");
        // Answers come from the engine's threads: count them so the test can wait for the next.
        TDXClientEnv::setMainQueue([this](std::function<void()> task) {
            pf::mainQueue()->async(std::move(task));
            std::lock_guard<std::mutex> g(m);
            ++arrived;
            cv.notify_all();
        });
        TDXEngine::useBridge();
        Transmit_Install();
        Timer_Install();
        Account_Install();
        for (auto& [number, install] : m_modules) install();
        GTD_Install_Engine_Hooks();
        TDXAccountScreens::install();
        TDXLAPILogin::installForShell();
        app = std::make_shared<AppDelegate>();
        pf::UIApplication::sharedApplication().setDelegate(app);
    }

    void TearDown() override {
        TDXAlertView::dismiss();
        TDXHUD::dismiss();
        if (driver) driver->settle();
        if (app)
            if (auto main = app->vcMain.lock()) main->cleanSelf();
        Engine_Shut();
        pf::UIApplication::sharedApplication().setDelegate(nullptr);
        app.reset();
        driver.reset();
        accounts.reset();
        Engine_Set_Transport_Factory(nullptr);
        Engine_Register_Cate(1, nullptr);
        for (auto& [number, install] : m_modules) Engine_Register_Cate(number, nullptr);
        peer.Stop();
        TDXClientEnv::reset();
        TDXBundle::reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    // Runs the screens until `done` holds. The clock moves on only while no engine answer comes
    // in, so neither the screens' timers nor the engine's time-outs outrun the engine's threads.
    template <class P>
    bool pumpUntil(P done, int ms = 20000) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            driver->runUntilIdle();
            if (done()) return true;
            std::unique_lock<std::mutex> g(m);
            int seen = arrived;
            bool got =
                cv.wait_for(g, std::chrono::milliseconds(50), [&] { return arrived != seen; });
            g.unlock();
            if (!got) driver->advance(0.1);
        }
        return done();
    }

    TDXVCAccountLogin* loginScreen() const {
        auto w = app->window();
        auto* nav =
            w ? dynamic_cast<pf::UINavigationController*>(w->rootViewController().get()) : nullptr;
        return nav ? dynamic_cast<TDXVCAccountLogin*>(nav->topViewController().get()) : nullptr;
    }
    bool onMain() const {
        auto w = app->window();
        return w && dynamic_cast<TDXVCMain*>(w->rootViewController().get());
    }
    // Launches the app on the first call; then, from the login screen it shows, logs in through
    // the screens and waits for the main tabs. After a log-out it logs in again.
    void logIn(const std::string& account = "velto2026", const std::string& password = "tide2026") {
        if (!m_launched) {
            m_launched = true;
            app->didFinishLaunching(pf::UIApplication::sharedApplication());
        }
        ASSERT_TRUE(pumpUntil([&] { return loginScreen() != nullptr; }));
        login(loginScreen(), account, password);
        ASSERT_TRUE(pumpUntil([&] { return onMain(); }));
    }
    TDXVCMain* mainTabs() const {
        auto w = app->window();
        return w ? dynamic_cast<TDXVCMain*>(w->rootViewController().get()) : nullptr;
    }
    // The navigation stack of main tab `index` (4 is the me tab).
    pf::UINavigationController* tabNav(size_t index) const {
        auto* tabs = mainTabs();
        if (!tabs || index >= tabs->viewControllers().size()) return nullptr;
        return dynamic_cast<pf::UINavigationController*>(tabs->viewControllers()[index].get());
    }
    // Types the account and password into the login screen and taps the login button.
    void login(TDXVCAccountLogin* vc, const std::string& account, const std::string& password) {
        for (auto [field, text] :
             {std::pair{vc->textFieldAct(), account}, std::pair{vc->textFieldPwd(), password}}) {
            driver->tap(field);
            field->setText("");
            driver->typeText(text, field);
        }
        driver->tap(vc->btnLogin());
    }

private:
    bool m_launched = false;
    std::string m_tag;
    std::vector<std::pair<uint32_t, void (*)()>> m_modules;
};
