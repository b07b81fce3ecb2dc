// Account safety against the loopback service: the password changed from its screen, the
// session ended by the screen's logout, and the next login taking the new password only.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client/messages/model/TDXMsgRouter.h"
#include "client/messages/tab/TDXVCMessage.h"
#include "client/settings/TDXSettingsScreens.h"
#include "client/settings/TDXVCLeftPanelAccountSafe.h"
#include "client/settings/TDXVCLeftPanelChangePassword.h"
#include "client/settings/TDXVCLeftPanelSetting.h"
#include "client/settings/TDXVCOwn.h"
#include "client/shell/TDXNavigationItem.h"
#include "engine/cate/friend/friend_main.h"
#include "engine/cate/msg/msg_main.h"
#include "engine/cate/player/player_main.h"
#include "engine/cate/public/public_main.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"
#include "tests/client/settings/SettingsRows.h"
#include "tests/peer/peer_friend.h"
#include "tests/peer/peer_msg.h"
#include "tests/peer/peer_player.h"
#include "tests/peer/peer_public.h"
#include "tests/support/app_e2e_fixture.h"

namespace {

class AccountSafetyEndToEnd : public AppEndToEnd {
protected:
    AccountSafetyEndToEnd()
        : AppEndToEnd("tdx_settings_safety", {{0u, Public_Install},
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
    }
    void TearDown() override {
        AppEndToEnd::TearDown();
        friends.reset();
        messages.reset();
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
    void logIn(const std::string& password) {
        ASSERT_TRUE(pumpUntil([&] { return loginScreen() != nullptr; }));
        login(loginScreen(), "velto2026", password);
        ASSERT_TRUE(pumpUntil([&] { return onMain(); }));
    }
    std::string hudText() const { return TDXHUD::sharedView()->stringLabel()->text(); }
    void render(const std::string& name) {
        driver->settle();
        driver->snapshot((std::filesystem::temp_directory_path() / (name + ".png")).string());
    }
    // The me tab, then settings, then account safety.
    TDXVCLeftPanelAccountSafe* openAccountSafety() {
        mainTabs()->setSelectedIndex(4);
        EXPECT_TRUE(pumpUntil([&] { return top<TDXVCOwn>() != nullptr; }));
        driver->settle();
        EXPECT_TRUE(tapRow("设置"));
        EXPECT_TRUE(pumpUntil([&] { return top<TDXVCLeftPanelSetting>() != nullptr; }));
        driver->settle();
        EXPECT_TRUE(tapRow("账号安全"));
        EXPECT_TRUE(pumpUntil([&] { return top<TDXVCLeftPanelAccountSafe>() != nullptr; }));
        driver->settle();
        return top<TDXVCLeftPanelAccountSafe>();
    }
    // Types into the screen's fields as a user does: tap, then keys.
    void fill(TDXVCLeftPanelChangePassword& vc, const std::vector<std::string>& texts) {
        for (size_t i = 0; i < texts.size(); ++i) {
            auto f = (*vc.mTextField)[i];
            driver->tap(f.get());
            driver->typeText(texts[i], f.get());
        }
    }
    void finish(TDXVCLeftPanelChangePassword& vc) {
        driver->tap(TDXNavigationItem::rightView(vc.navigationItem()));
    }
};

TEST_F(AccountSafetyEndToEnd, ThePasswordChangesLogsOutAndTheNewOneLogsIn) {
    app->didFinishLaunching(pf::UIApplication::sharedApplication());
    logIn("tide2026");
    auto* safe = openAccountSafety();
    ASSERT_NE(safe, nullptr);
    // The bound number comes from the service into the phone row.
    ASSERT_TRUE(pumpUntil([&] { return safe->player != nullptr; })) << hudText();
    auto* phoneRow = settingsRow(*driver, "手机号");
    ASSERT_NE(phoneRow, nullptr);
    EXPECT_EQ(phoneRow->labRightDesc()->text(), safe->player->phone);
    EXPECT_FALSE(safe->player->phone.empty());
    render("tdx_account_safety");
    ASSERT_TRUE(tapRow("修改密码"));
    ASSERT_TRUE(pumpUntil([&] { return top<TDXVCLeftPanelChangePassword>() != nullptr; }));
    driver->settle();
    auto* vc = top<TDXVCLeftPanelChangePassword>();
    ASSERT_EQ(vc->mTextField->size(), 3u);

    // A field takes 16 characters; the 17th is dropped with a word.
    fill(*vc, {"abcdefghijklmnopq"});
    EXPECT_EQ((*vc->mTextField)[0]->text(), "abcdefghijklmnop");
    EXPECT_EQ(hudText(), "已超过规定字数");

    // A wrong current password is refused by the service and keeps the screen.
    fill(*vc, {"wrong99", "harbor2027", "harbor2027"});
    render("tdx_change_password_filled");
    finish(*vc);
    ASSERT_TRUE(pumpUntil([&] { return hudText() == "原密码错误"; })) << hudText();
    EXPECT_EQ(driver->findByTag(TDXAlertView::kButtonTagBase), nullptr);
    EXPECT_EQ(top<TDXVCLeftPanelChangePassword>(), vc);

    fill(*vc, {"tide2026", "harbor2027", "harbor2027"});
    finish(*vc);
    ASSERT_TRUE(pumpUntil([&] {
        return driver->findByTag(TDXAlertView::kButtonTagBase) != nullptr;
    })) << hudText();
    driver->settle();
    render("tdx_change_password_done");
    driver->tap(driver->findByTag(TDXAlertView::kButtonTagBase));
    ASSERT_TRUE(pumpUntil([&] { return loginScreen() != nullptr; }));

    login(loginScreen(), "velto2026", "tide2026");
    // The old password is refused: the login screen warns of the wrong password.
    ASSERT_TRUE(
        pumpUntil([&] { return driver->findByTag(TDXAlertView::kButtonTagBase) != nullptr; }));
    EXPECT_FALSE(onMain());
    driver->settle();
    driver->tap(driver->findByTag(TDXAlertView::kButtonTagBase));
    driver->settle();
    login(loginScreen(), "velto2026", "harbor2027");
    ASSERT_TRUE(pumpUntil([&] { return onMain(); }));
}

// The client's checks run in order and the first complaint is the one shown.
TEST(ChangePasswordChecks, TheFirstComplaintWins) {
    struct Case {
        std::vector<std::string> fields;
        const char* complaint;  // nullptr: the change may be sent
    };
    const Case cases[] = {
        {{"", "", ""}, "原密码不能为空"},
        {{"   ", "harbor2027", "harbor2027"}, "原密码不能为空"},
        {{"a", "", ""}, "新密码不能为空"},
        {{"a", "harbor2027", ""}, "新密码不一致,请重新输入"},
        {{"a", "short", "short"}, "字数小于6位数"},
        {{"a b", "harbor2027", "harbor2027"}, "不能包含空格"},
        {{"a", "harbor 2027", "harbor 2027"}, "不能包含空格"},
        {{"a", "harbor\t2027", "harbor\t2027"}, nullptr},
        {{"tide2026", "tide2026", "tide2026"}, nullptr},
        {{"a", "潮汐潮汐潮汐", "潮汐潮汐潮汐"}, nullptr},
    };
    for (const auto& c : cases) {
        auto got = TDXVCLeftPanelChangePassword::checkFields(c.fields);
        if (c.complaint)
            EXPECT_EQ(got.value_or("(none)"), c.complaint) << c.fields[0] << "/" << c.fields[1];
        else
            EXPECT_FALSE(got) << *got;
    }
}

}  // namespace
