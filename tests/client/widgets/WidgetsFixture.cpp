#include "tests/client/widgets/WidgetsFixture.h"

#include <unistd.h>

#include <filesystem>

#include "client/core/TDXClientEnv.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/widgets/TDXHUD.h"
#include "platform/base/approot.h"
#include "platform/ui/UIWindow.h"

namespace fs = std::filesystem;

void WidgetsTest::SetUp() {
    static int n = 0;
    root = (fs::temp_directory_path() /
            ("tdx_widgets_" + std::to_string(getpid()) + "_" + std::to_string(n++)))
               .string();
    fs::remove_all(root);
    fs::create_directories(root);
    pf::setAppRoot(root);
    TDXClientEnv::reset();
    TDXBundle::reset();
    TDXThemeConfig::sharedInstance().initStatic();
    driver = std::make_unique<pf::UITestDriver>("320x568@2");
    TDXHUD::sharedView()->clean();
    TDXHUD::sharedView()->setAlpha(0);
}

void WidgetsTest::TearDown() {
    for (auto t : tokens_) pf::NotificationCenter::defaultCenter().removeObserver(t);
    TDXHUD::sharedView()->clean();
    TDXHUD::sharedView()->setAlpha(0);
    screen.reset();
    driver.reset();
    TDXBundle::reset();
    TDXClientEnv::reset();
    std::error_code ec;
    fs::remove_all(root, ec);
}

void WidgetsTest::showScreen() {
    screen = std::make_shared<pf::UIViewController>();
    driver->showRoot(screen);
    driver->settle();
}

void WidgetsTest::recordHUDNotifications() {
    for (const char* name : {"TDXHUDWillAppearNotification", "TDXHUDDidAppearNotification",
                             "TDXHUDWillDisappearNotification", "TDXHUDDidDisappearNotification",
                             "TDXHUDDidReceiveTouchEventNotification"}) {
        tokens_.push_back(pf::NotificationCenter::defaultCenter().addObserver(
            name, nullptr, [this](const pf::Notification& n) { posted.push_back(n.name); }));
    }
}

double WidgetsTest::advance(double seconds) {
    driver->advance(seconds);
    return seconds;
}
