// The app from launch to the main screens through the real engine, its account module and
// transport, against the loopback peer holding one account. The engine runs on its own threads
// and a sped-up clock; the screens run on the manual clock, pumped while answers arrive.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "client/account/TDXLAPILogin.h"
#include "client/account/ui/TDXAccountFlow.h"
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
#include "engine/grive/grive_public.h"
#include "engine/main/engine_config.h"
#include "engine/main/engine_main.h"
#include "engine/transmit/transmit_engine.h"
#include "platform/base/approot.h"
#include "platform/dispatch/dispatch.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/UIWindow.h"
#include "share/drive/drive_clock.h"
#include "tests/peer/peer_account.h"
#include "tests/peer/test_peer.h"

namespace fs = std::filesystem;

namespace {

class LoginEndToEnd : public ::testing::Test {
protected:
    std::string root;
    CTestPeer peer;
    std::unique_ptr<CPeerAccount> accounts;
    std::unique_ptr<pf::UITestDriver> driver;
    std::shared_ptr<AppDelegate> app;
    std::mutex m;
    std::condition_variable cv;
    int arrived = 0;

    void SetUp() override {
        root = (fs::temp_directory_path() / ("tdx_e2e_" + std::to_string(getpid()))).string();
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
        GTD_Install_Engine_Hooks();
        Drive_Clock_Set_Scale(50.0);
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
        peer.Stop();
        Drive_Clock_Set_Scale(1.0);
        TDXClientEnv::reset();
        TDXBundle::reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // Runs the screens until `done` holds. The manual clock moves on only while no engine answer
    // comes in, so screen timers cannot outrun an engine that works in real time.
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
    void login(TDXVCAccountLogin* vc, const std::string& account, const std::string& password) {
        for (auto [field, text] :
             {std::pair{vc->textFieldAct(), account}, std::pair{vc->textFieldPwd(), password}}) {
            driver->tap(field);
            field->setText("");
            driver->typeText(text, field);
        }
        driver->tap(vc->btnLogin());
    }

    uint64_t code = 0;
};

TEST_F(LoginEndToEnd, AWrongPasswordIsRefusedThenTheRightOneReachesTheMainScreens) {
    app->didFinishLaunching(pf::UIApplication::sharedApplication());
    ASSERT_TRUE(pumpUntil([&] { return loginScreen() != nullptr; }));
    auto* vc = loginScreen();

    login(vc, "velto2026", "wrong");
    ASSERT_TRUE(pumpUntil([&] { return TDXAlertView::sharedView()->isShowing(); }));
    EXPECT_NE(driver->findByTextContaining("输入错误密码"), nullptr);
    TDXAlertView::dismiss();
    driver->settle();

    login(vc, "velto2026", "tide2026");
    ASSERT_TRUE(pumpUntil([&] { return onMain(); }));
    ASSERT_NE(app->loginAccount(), nullptr);
    EXPECT_EQ(app->loginAccount()->accountCode(), code);
    EXPECT_EQ(accounts->Get(code).logins, 1);
    EXPECT_TRUE(accounts->Get(code).online);
}

}  // namespace

namespace {

TEST_F(LoginEndToEnd, AGuestLoginReachesTheMainScreens) {
    app->didFinishLaunching(pf::UIApplication::sharedApplication());
    ASSERT_TRUE(pumpUntil([&] { return loginScreen() != nullptr; }));
    TDXAccountFlow::loginForTourism("潮汐");
    ASSERT_TRUE(pumpUntil([&] { return onMain(); }));
    ASSERT_NE(app->loginAccount(), nullptr);
    EXPECT_NE(app->loginAccount()->accountCode(), 0u);
    EXPECT_TRUE(accounts->Get(app->loginAccount()->accountCode()).guest);
}

}  // namespace
