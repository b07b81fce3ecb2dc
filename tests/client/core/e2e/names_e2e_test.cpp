// The app logged in through its screens against the loopback peer, then asking for what every
// screen shows: an account's name (command 33), its icon (0x90A) and the launch advert
// (0x90F), each resolved through the engine's public-data and photo modules.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "client/account/TDXLAPILogin.h"
#include "client/account/ui/TDXAccountScreens.h"
#include "client/account/ui/TDXVCAccountLogin.h"
#include "client/core/TDXClientEnv.h"
#include "client/core/TDXEnginePort.h"
#include "client/core/TDXLAPIPublic.h"
#include "client/core/TDXSmallRecords.h"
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
#include "engine/cate/photo/photo_main.h"
#include "engine/cate/public/public_main.h"
#include "engine/cate/timer/timer_main.h"
#include "engine/grive/grive_engine.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_config.h"
#include "engine/main/engine_main.h"
#include "engine/transmit/transmit_engine.h"
#include "platform/base/approot.h"
#include "platform/dispatch/dispatch.h"
#include "platform/graphics/image.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/UIWindow.h"
#include "tests/peer/peer_account.h"
#include "tests/peer/peer_photo.h"
#include "tests/peer/peer_public.h"
#include "tests/peer/test_peer.h"

namespace fs = std::filesystem;

namespace {

class NamesEndToEnd : public ::testing::Test {
protected:
    std::string root;
    CTestPeer peer;
    std::unique_ptr<CPeerAccount> accounts;
    std::unique_ptr<CPeerPublic> publicData;
    std::unique_ptr<CPeerPhoto> photos;
    std::unique_ptr<pf::UITestDriver> driver;
    std::shared_ptr<AppDelegate> app;
    std::mutex m;
    std::condition_variable cv;
    int arrived = 0;
    uint64_t code = 0;

    void SetUp() override {
        root = (fs::temp_directory_path() / ("tdx_names_" + std::to_string(getpid()))).string();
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
        publicData = std::make_unique<CPeerPublic>(peer);
        publicData->Seed({{code, "velto2026"}});
        photos = std::make_unique<CPeerPhoto>(peer);
        photos->Seed({code});
        photos->Set_Start_Photo(0);

        pf::setAppRoot(root);
        ASSERT_TRUE(pf::makeAppFolders());
        TDXClientEnv::reset();
        TDXBundle::reset();
        TDXThemeConfig::sharedInstance().initStatic();
        TDXFoundationSetup::installCommandSources();
        driver = std::make_unique<pf::UITestDriver>("375x667@2");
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
        Public_Install();
        Photo_Install();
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
        for (uint32_t n : {0u, 1u, 9u}) Engine_Register_Cate(n, nullptr);
        peer.Stop();
        TDXClientEnv::reset();
        TDXBundle::reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // Runs the screens until `done` holds; the clock moves only while no engine answer comes.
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
    void logIn() {
        app->didFinishLaunching(pf::UIApplication::sharedApplication());
        ASSERT_TRUE(pumpUntil([&] { return loginScreen() != nullptr; }));
        auto* vc = loginScreen();
        for (auto [field, text] : {std::pair{vc->textFieldAct(), std::string("velto2026")},
                                   std::pair{vc->textFieldPwd(), std::string("tide2026")}}) {
            driver->tap(field);
            field->setText("");
            driver->typeText(text, field);
        }
        driver->tap(vc->btnLogin());
        ASSERT_TRUE(pumpUntil([&] { return onMain(); }));
    }
    static std::shared_ptr<pf::UIImage> Decoded(const std::vector<uint8_t>& png) {
        return pf::UIImage::imageWithData(std::span<const uint8_t>(png.data(), png.size()));
    }
};

TEST_F(NamesEndToEnd, NamesIconsAndTheLaunchAdvertComeThroughTheEngine) {
    logIn();

    // The name, from the server first, then from the engine's store.
    for (uint8_t mode : {uint8_t{2}, uint8_t{1}}) {
        std::string name;
        bool done = false;
        TDXLAPIPublic::get5ElementInfo(
            {code}, mode, [&](TDXList<TDXData5Element> list, const TDXDataErrorPtr& e) {
                EXPECT_TRUE(e->succeed());
                if (list && !list->empty()) name = list->front()->name;
                done = true;
            });
        ASSERT_TRUE(pumpUntil([&] { return done; }));
        EXPECT_EQ(name, "velto2026") << int(mode);
    }

    // The icon: the peer's drawn avatar, thumbnail size.
    std::shared_ptr<const TDXBytes> answer;
    bool iconDone = false;
    TDXLAPIPublic::getElementImage(
        code, 4, 256, false, 0, [&](std::shared_ptr<const TDXBytes> b, const TDXDataErrorPtr& e) {
            EXPECT_TRUE(e->succeed());
            answer = std::move(b);
            iconDone = true;
        });
    ASSERT_TRUE(pumpUntil([&] { return iconDone; }));
    ASSERT_TRUE(answer);
    TDXTLV icon(*answer);
    auto thumb = icon.seekData(_Tag_Thumb);
    ASSERT_TRUE(thumb);
    CTDPhotoCode avatar(code & 0x7FFFFF800003FFFFull);
    avatar.SetIndex(1);
    avatar.SetType(30);
    EXPECT_EQ(*thumb, photos->Picture(avatar.GetData(), 0));
    auto image = Decoded(*thumb);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 48);

    // The edition's issuer, on the peer's server.
    CTDCode issuer;
    issuer.SetType(2);
    issuer.SetCode(600);
    issuer.SetServer((5u << 7) | 1u);
    TDXLAPIPublic::setIssuerAppSource([v = issuer.GetData()] { return v; });
    // The launch advert: nothing stored at first; each ask answers what is stored and then
    // refreshes it, so a later ask shows what the service has.
    auto askAdvert = [&] {
        std::optional<TDXBytes> got;
        bool done = false;
        TDXLAPIPublic::getImageLaunchAds(
            0, 256, [&](std::optional<TDXBytes> data, const TDXDataErrorPtr& e) {
                EXPECT_TRUE(e->succeed());
                got = std::move(data);
                done = true;
            });
        EXPECT_TRUE(pumpUntil([&] { return done; }));
        return got;
    };
    auto first = askAdvert();
    EXPECT_FALSE(first && !first->empty());
    std::optional<TDXBytes> advert;
    for (int i = 0; i < 50 && !(advert && !advert->empty()); ++i) advert = askAdvert();
    ASSERT_TRUE(advert && !advert->empty());
    auto picture = Decoded(*advert);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixelWidth(), 192);
}

}  // namespace
