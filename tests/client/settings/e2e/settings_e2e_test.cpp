// The me tab and the settings screens against the loopback service: after login the me tab
// opens, a privacy switch changes on the service, and after logging out from the settings menu
// and back in the switch still shows the change.
#include <gtest/gtest.h>

#include <memory>

#include "client/foundation/TDXDataAccount.h"
#include "client/messages/model/TDXMsgRouter.h"
#include "client/messages/tab/TDXVCMessage.h"
#include "client/settings/TDXSettingsScreens.h"
#include "client/settings/TDXVCLeftPanelPrivacy.h"
#include "client/settings/TDXVCLeftPanelSetting.h"
#include "client/settings/TDXVCOwn.h"
#include "client/shell/TDXVCMain.h"
#include "client/widgets/TDXAlertView.h"
#include "engine/cate/friend/friend_main.h"
#include "engine/cate/msg/msg_main.h"
#include "engine/cate/player/player_main.h"
#include "engine/cate/public/public_main.h"
#include "platform/ui/UIControl.h"
#include "tests/client/settings/SettingsRows.h"
#include "tests/peer/peer_friend.h"
#include "tests/peer/peer_msg.h"
#include "tests/peer/peer_player.h"
#include "tests/peer/peer_public.h"
#include "tests/support/app_e2e_fixture.h"

namespace {

constexpr const char* kApproval = "加我进群需要我的验证";

class SettingsEndToEnd : public AppEndToEnd {
protected:
    SettingsEndToEnd()
        : AppEndToEnd("tdx_settings", {{0u, Public_Install},
                                       {3u, Player_Install},
                                       {8u, Msg_Install},
                                       {15u, Friend_Install}}) {}

    uint64_t marlo = 0;
    std::unique_ptr<CPeerPlayer> players;
    std::unique_ptr<CPeerPublic> publicData;
    std::unique_ptr<CPeerMsg> messages;
    std::unique_ptr<CPeerFriend> friends;

    void Seed_Peer() override {
        marlo = accounts->Add_Account("marlo2026", "tide2026");
        messages = std::make_unique<CPeerMsg>(
            peer, [this](uint64_t c, std::array<uint8_t, 16>& a, std::array<uint8_t, 16>& b) {
                return accounts && accounts->Keys(c, a, b);
            });
        messages->Seed({code, marlo});
        publicData = std::make_unique<CPeerPublic>(peer);
        publicData->Seed({{code, "velto2026"}, {marlo, "marlo2026"}});
        players = std::make_unique<CPeerPlayer>(peer);
        players->Seed({code, marlo});
        friends = std::make_unique<CPeerFriend>(peer);
        friends->Seed({code, marlo});
    }
    void SetUp() override {
        AppEndToEnd::SetUp();
        TDXMsgRouter::install();
        TDXVCMessage::install();
        TDXSettingsScreens::registerScreens();
        app->didFinishLaunching(pf::UIApplication::sharedApplication());
        logIn();
    }
    void TearDown() override {
        AppEndToEnd::TearDown();
        friends.reset();
        messages.reset();
    }
    void logIn() {
        ASSERT_TRUE(pumpUntil([&] { return loginScreen() != nullptr; }));
        login(loginScreen(), "velto2026", "tide2026");
        ASSERT_TRUE(pumpUntil([&] { return onMain(); }));
    }
    TDXVCMain* mainTabs() const {
        return dynamic_cast<TDXVCMain*>(app->window()->rootViewController().get());
    }
    pf::UINavigationController* meNav() const {
        return dynamic_cast<pf::UINavigationController*>(mainTabs()->viewControllers()[4].get());
    }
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
