// Account safety against the loopback service: the password changed from its screen, the
// session ended by the screen's logout, and the next login taking the new password only.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client/settings/TDXSettingsScreens.h"
#include "client/settings/TDXVCLeftPanelAccountSafe.h"
#include "client/settings/TDXVCLeftPanelChangePassword.h"
#include "client/settings/TDXVCLeftPanelSetting.h"
#include "client/settings/TDXVCOwn.h"
#include "client/shell/TDXNavigationItem.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"
#include "tests/client/settings/SettingsRows.h"
#include "tests/support/social_e2e_fixture.h"

namespace {

class AccountSafetyEndToEnd : public SocialEndToEnd {
protected:
    AccountSafetyEndToEnd() : SocialEndToEnd("tdx_settings_safety") {}

    void SetUp() override {
        SocialEndToEnd::SetUp();
        TDXSettingsScreens::registerScreens();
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
    logIn();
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
    logIn("velto2026", "harbor2027");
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
