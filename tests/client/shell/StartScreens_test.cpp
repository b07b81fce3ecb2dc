// The launch screen, the launch advertisement and the resource-import screen.
#include "client/core/TDXClientEnv.h"
#include "client/shell/TDXVCLaunch.h"
#include "client/shell/TDXVCLoadResource.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"
#include "tests/client/shell/ShellFixture.h"

namespace {

using StartScreensTest = ShellTest;

TEST_F(StartScreensTest, LaunchImageByDeviceAndModeSize) {
    struct Case {
        bool pad;
        double w, h;
        const char* name;
    };
    const Case cases[] = {
        {false, 640, 960, "LaunchImage-700"},
        {false, 640, 1136, "LaunchImage-700-568h"},
        {false, 750, 1334, "LaunchImage-800-667h"},
        {false, 1242, 2208, "LaunchImage-800-Portrait-736h"},
        {false, 1125, 2436, "LaunchImage-700"},
        {false, 1334, 750, "LaunchImage-700"},
        {true, 768, 1024, "LaunchImage-700-Portrait~ipad.png"},
        {true, 1536, 2048, "LaunchImage-700-Portrait@2x~ipad.png"},
        {true, 2048, 2732, "LaunchImage-700-Portrait@2x~ipad.png"},
        {true, 1000, 1000, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TDXVCLaunch::launchImageName(c.pad, c.w, c.h), c.name) << c.w << "x" << c.h;
}

TEST_F(StartScreensTest, AdvertisementCountsDownAndFadesAtTheEnd) {
    pf::UIApplication::sharedApplication().becomeActive();
    auto host = std::make_shared<pf::UIViewController>();
    driver->showRoot(host);
    TDXVLaunchAD::showAdWithData(TDXBytes{1, 2, 3}, host->view().get(), 3.0);
    auto ad = TDXVLaunchAD::shared();
    ASSERT_NE(ad->btnSkip(), nullptr);
    EXPECT_EQ(ad->btnSkip()->currentTitle(), "3 | 跳过")
        << "undecodable data still shows the skip button";
    advance(1.0);
    EXPECT_EQ(ad->btnSkip()->currentTitle(), "2 | 跳过");
    advance(1.0);
    EXPECT_EQ(ad->btnSkip()->currentTitle(), "1 | 跳过");
    EXPECT_NE(ad->container()->superview(), nullptr);
    advance(1.3);
    EXPECT_EQ(ad->container(), nullptr) << "removed after the 0.25 s fade";
}

TEST_F(StartScreensTest, SkippingRemovesTheAdvertisementAfterTheFade) {
    auto host = std::make_shared<pf::UIViewController>();
    driver->showRoot(host);
    TDXVLaunchAD::showAdWithData({}, host->view().get(), 3.0);
    auto ad = TDXVLaunchAD::shared();
    ASSERT_TRUE(driver->tap(ad->btnSkip()));
    advance(0.3);
    EXPECT_EQ(ad->container(), nullptr);
    advance(3);  // the scheduled end finds nothing to remove
    EXPECT_FALSE(pf::UIApplication::sharedApplication().isStatusBarHidden());
}

TEST_F(StartScreensTest, ImportProgressNeverGoesBackAndIsCapped) {
    auto screen = std::make_shared<TDXVCLoadResource>();
    driver->showRoot(screen);
    settle();
    const std::pair<uint32_t, const char*> steps[] = {{30, "30%"}, {20, "30%"}, {60, "60%"}};
    for (auto [p, text] : steps) {
        screen->handleAnswer(1, 0, p, false);
        EXPECT_EQ(pf::UITestDriver::textOf(screen->labProgress()), text) << p;
    }
    settle();
    EXPECT_NEAR(screen->viewProgress()->frame().size.width, 250 * 0.6, 0.01);
    screen->handleAnswer(1, 0, 130, false);
    EXPECT_EQ(screen->progress(), 100u);
    EXPECT_TRUE(screen->isDone());
    advance(1.1);
    EXPECT_TRUE(screen->hadCleaned()) << "cleaned a second after completing";
    EXPECT_EQ(screen->labProgress(), nullptr);
    screen->handleAnswer(1, 0, 100, false);  // a late answer does nothing
}

TEST_F(StartScreensTest, FinalImportFailureOffersARetry) {
    TDXClientEnv::setOffline(false);
    engine->script(273, {{0x10000, TLVBuilder().u32(707, 40).bytes(), 0.1}, {0x10066, {}, 0.2}});
    auto screen = std::make_shared<TDXVCLoadResource>();
    driver->showRoot(screen);
    advance(0.5);
    EXPECT_EQ(screen->progress(), 40u);
    settle();
    auto* retry = driver->findByAccessibilityLabel("重试");
    ASSERT_NE(retry, nullptr) << "an error with a retry instead of waiting for ever";
    engine->script(273, {{0, TLVBuilder().u32(707, 100).bytes(), 0.1}});
    ASSERT_TRUE(driver->tap(retry));
    advance(0.5);
    EXPECT_EQ(engine->count(_Cmd_Acct_Init), 2u);
    EXPECT_TRUE(screen->isDone());
}

}  // namespace
