#include "CircleFixture.h"

#include <filesystem>

#include "client/core/TDXClientEnv.h"
#include "client/foundation/TDXBundle.h"
#include "client/shell/TDXNavigationController.h"
#include "client/widgets/TDXHUD.h"
#include "platform/ui/UILabel.h"

namespace fs = std::filesystem;

void CircleTest::SetUp() {
    ShellTest::SetUp();
    TDXBundle::setMainScreenScale(2);
    TDXBundle::setMainScreenBounds({375, 667, false});
    TDXLoginAccount a;
    a.accountCode = kSelf;
    TDXClientEnv::setLoginAccount(a);
    TDXClientEnv::setOffline(false);
    nav = std::make_shared<pf::UINavigationController>(std::make_shared<pf::UIViewController>());
    driver->showRoot(nav);
    driver->settle();
}

void CircleTest::TearDown() {
    nav.reset();
    ShellTest::TearDown();
}

void CircleTest::show(const std::shared_ptr<pf::UIViewController>& vc) {
    nav->pushViewController(vc, false);
    driver->settle();
}

std::string CircleTest::hudText() {
    auto hud = TDXHUD::sharedView();
    if (!TDXHUD::isVisible()) return std::string();
    auto* label = hud->stringLabel();
    return label ? label->text() : std::string();
}

std::string CircleTest::render(const std::string& name) {
    driver->settle();
    auto path = (fs::temp_directory_path() / ("circle39c_" + name + ".png")).string();
    driver->snapshot(path);
    return path;
}

pf::UIView* CircleTest::findText(pf::UIView* root, const std::string& text) {
    if (!root) return nullptr;
    if (!root->isHidden() && root->accessibilityText() == text) return root;
    for (const auto& v : root->subviews())
        if (auto* hit = findText(v.get(), text)) return hit;
    return nullptr;
}
