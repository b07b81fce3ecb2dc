#include "tests/client/shell/tabbar/TabbarFixture.h"

#include <filesystem>
#include <unistd.h>

#include "client/core/TDXClientEnv.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXThemeConfig.h"
#include "platform/base/approot.h"

namespace fs = std::filesystem;

void TabbarTest::SetUp() {
    static int n = 0;
    root = (fs::temp_directory_path() /
            ("tdx_tabbar_" + std::to_string(getpid()) + "_" + std::to_string(n++))).string();
    fs::remove_all(root);
    fs::create_directories(root);
    pf::setAppRoot(root);
    TDXClientEnv::reset();
    TDXBundle::reset();
    TDXThemeConfig::sharedInstance().initStatic();
    driver = std::make_unique<pf::UITestDriver>("320x568@2");
}

void TabbarTest::TearDown() {
    screen.reset();
    driver.reset();
    TDXBundle::reset();
    TDXClientEnv::reset();
    std::error_code ec;
    fs::remove_all(root, ec);
}

pf::UIView& TabbarTest::showHost() {
    screen = std::make_shared<pf::UIViewController>();
    driver->showRoot(screen);
    driver->settle();
    return *screen->view();
}
