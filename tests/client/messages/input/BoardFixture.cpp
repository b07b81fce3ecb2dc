#include "BoardFixture.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "client/core/TDXClientEnv.h"
#include "client/foundation/FileHelper.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXThemeConfig.h"
#include "platform/base/approot.h"
#include "platform/graphics/image.h"

namespace fs = std::filesystem;

void BoardOwner::faceBoardItemClicked(const TDXChatMorePtr& mode) {
    picked.push_back(mode);
}

void BoardTest::SetUp() {
    static std::atomic<int> n{0};
    root = (fs::temp_directory_path() /
            ("tdx_board_" + std::to_string(getpid()) + "_" + std::to_string(n++)))
               .string();
    fs::remove_all(root);
    fs::create_directories(root);
    pf::setAppRoot(root);
    TDXClientEnv::reset();
    TDXBundle::reset();
    driver = std::make_unique<pf::UITestDriver>("375x667@2");
    TDXBundle::setMainScreenScale(2);
    TDXBundle::setMainScreenBounds({375, 667, false});
    TDXThemeConfig::sharedInstance().initStatic();
    TDXLoginAccount a;
    a.accountCode = kSelf;
    TDXClientEnv::setLoginAccount(a);
    FileHelper::copyExpressionImageToGloble();
    TDXFaceBoard::cleanSelf();
    TDXFaceBoard::fishSource() = {};
    screen = std::make_shared<pf::UIViewController>();
    driver->showRoot(screen);
    driver->settle();
}

void BoardTest::TearDown() {
    TDXFaceBoard::cleanSelf();
    TDXFaceBoard::fishSource() = {};
    screen.reset();
    driver.reset();
    TDXBundle::reset();
    TDXClientEnv::reset();
    std::error_code ec;
    fs::remove_all(root, ec);
}

void BoardTest::show(const std::shared_ptr<pf::UIView>& view) {
    pf::CGRect f = view->frame();
    f.origin.y = 667 - f.size.height;
    view->setFrame(f);
    screen->view()->addSubview(view);
    settle();
}

pf::CGPoint BoardTest::pointIn(const pf::UIView* view, double dx, double dy) const {
    pf::CGRect f = driver->frameOnScreen(view);
    return {f.origin.x + (dx < 0 ? f.size.width / 2 : dx),
            f.origin.y + (dy < 0 ? f.size.height / 2 : dy)};
}

void BoardTest::snapshot(const std::string& name) {
    // Kept for looking at, outside the folder the test runs in.
    const fs::path dir = fs::temp_directory_path() / "tdx_faceboard_png";
    fs::create_directories(dir);
    driver->snapshot((dir / (name + ".png")).string());
}
