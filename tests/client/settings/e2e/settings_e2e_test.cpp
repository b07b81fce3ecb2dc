// The me tab and the settings screens against the loopback service: after login the me tab
// opens, a privacy switch changes on the service, and after logging out from the settings menu
// and back in the switch still shows the change.
#include <gtest/gtest.h>

#include <memory>

#include "client/foundation/TDXDataAccount.h"
#include "client/settings/TDXSettingsScreens.h"
#include "client/settings/TDXVCLeftPanelPrivacy.h"
#include "client/settings/TDXVCLeftPanelSetting.h"
#include "client/settings/TDXVCOwn.h"
#include "client/shell/TDXVCMain.h"
#include "client/widgets/TDXAlertView.h"
#include "platform/ui/UIControl.h"
#include "tests/client/settings/SettingsRows.h"
#include "tests/support/social_e2e_fixture.h"

namespace {

constexpr const char* kApproval = "加我进群需要我的验证";

class SettingsEndToEnd : public SocialEndToEnd {
protected:
    SettingsEndToEnd() : SocialEndToEnd("tdx_settings") {}

    void SetUp() override {
        SocialEndToEnd::SetUp();
        TDXSettingsScreens::registerScreens();
        logIn();
    }
    pf::UINavigationController* meNav() const { return tabNav(4); }
    template <class T>
    T* top() const {
        auto* nav = meNav();
        return nav ? dynamic_cast<T*>(nav->topViewController().get()) : nullptr;
    }
    bool tapRow(const std::string& title) {
        bool ok = pumpUntil([&] { return settingsRow(*driver, title) != nullptr; });
        return ok && driver->tap(settingsRow(*driver, title)->titleIfAny().get());
    }
    // The me tab, then settings, then privacy.
    void openPrivacy() {
        mainTabs()->setSelectedIndex(4);
        ASSERT_TRUE(pumpUntil([&] { return top<TDXVCOwn>() != nullptr; }));
        driver->settle();
        ASSERT_TRUE(tapRow("设置"));
        ASSERT_TRUE(pumpUntil([&] { return top<TDXVCLeftPanelSetting>() != nullptr; }));
        driver->settle();
        ASSERT_TRUE(tapRow("隐私设置"));
        ASSERT_TRUE(pumpUntil([&] { return top<TDXVCLeftPanelPrivacy>() != nullptr; }));
        driver->settle();
    }
    pf::UISwitch* approval() {
        auto* row = settingsRow(*driver, kApproval);
        return row ? row->switchIfAny().get() : nullptr;
    }
};

TEST_F(SettingsEndToEnd, APrivacySwitchChangesOnTheServiceAndSurvivesLoggingBackIn) {
    openPrivacy();
    ASSERT_TRUE(pumpUntil([&] { return approval() != nullptr; }));
    ASSERT_FALSE(approval()->isOn());
    ASSERT_TRUE(driver->tap(approval()));
    ASSERT_TRUE(pumpUntil([&] { return app->loginAccount()->enablePullGoup == 1; }));

    // Back to the menu and out through its log-out button.
    meNav()->popViewController(false);
    driver->settle();
    auto* menu = top<TDXVCLeftPanelSetting>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(driver->tap(menu->logoutButton()));
    driver->settle();
    ASSERT_TRUE(driver->tap(driver->findByText("确定")));
    ASSERT_TRUE(pumpUntil([&] { return loginScreen() != nullptr; }));

    logIn();
    openPrivacy();
    // The screen reads the service on opening: the change is there.
    ASSERT_TRUE(pumpUntil([&] { return approval() && approval()->isOn(); }));
}

}  // namespace
