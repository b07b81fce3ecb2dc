// Changing the phone number: what number is sent for what is typed, the new number refused
// before anything is sent, and the code button's countdown, which ends with its screen.
#include "client/settings/TDXVCLeftPanelChangPhone.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "client/widgets/TDXHUD.h"
#include "platform/dispatch/timer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"
#include "tests/client/shell/ShellFixture.h"

namespace {

TEST(PhoneToSend, DropsKnownPrefixesAndSendsPlus86WithElevenDigits) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"13812345678", "+8613812345678"},      {"+8613812345678", "+8613812345678"},
        {"8613812345678", "+8613812345678"},    {"013812345678", "+8613812345678"},
        {"1795113812345678", "+8613812345678"}, {"13812345678*", "+8613812345678"},
        {"12812345678", std::nullopt},          {"1381234567", std::nullopt},
        {"138123456789", std::nullopt},         {"", std::nullopt},
        {"+86 13812345678", std::nullopt},
    };
    for (const auto& [typed, want] : cases) EXPECT_EQ(TDXPhoneToSend(typed), want) << typed;
}

class PhoneScreensTest : public ShellTest {
protected:
    std::shared_ptr<pf::UINavigationController> nav;
    void SetUp() override {
        ShellTest::SetUp();
        nav = std::make_shared<pf::UINavigationController>(std::make_shared<TDXViewController>());
        driver->showRoot(nav);
        settle();
    }
    void TearDown() override {
        TDXHUD::dismiss();
        settle();
        for (auto& vc : nav->viewControllers())
            if (auto* t = dynamic_cast<TDXViewController*>(vc.get())) t->cleanSelf();
        nav.reset();
        ShellTest::TearDown();
    }
    std::string hud() const { return TDXHUD::sharedView()->stringLabel()->text(); }
    std::string title(pf::UIButton& b) const {
        return b.titleForState(pf::UIControlStateNormal).value_or("");
    }
};

TEST_F(PhoneScreensTest, ABadOrUnchangedNumberIsRefusedBeforeAnythingIsSent) {
    auto vc = std::make_shared<TDXVCLeftPanelTestPhone>();
    vc->phoneNum = "+8613800000001";
    nav->pushViewController(vc, false);
    settle();
    ASSERT_TRUE(vc->tfPhone);
    const std::pair<const char*, const char*> cases[] = {
        {"12345678901", "请输入有效的手机号码"},
        {"13800000001", "新旧手机号码不能一致"},
        {"+8613800000001", "新旧手机号码不能一致"},
    };
    for (const auto& [typed, text] : cases) {
        vc->tfPhone->setText(typed);
        vc->nextStep();
        EXPECT_EQ(hud(), text) << typed;
    }
    vc->tfPhone->setText("13912345678");
    vc->nextStep();
    EXPECT_EQ(vc->strPhone, "+8613912345678");
    driver->snapshot((std::filesystem::temp_directory_path() / "tdx_test_phone.png").string());
}

TEST_F(PhoneScreensTest, TheCodeButtonCountsDownSixtySecondsAndStopsWithItsScreen) {
    auto vc = std::make_shared<TDXVCLeftPanelGetCode>();
    vc->phoneNum = "+8613800000001";
    vc->phoneNew = "+8613912345678";
    nav->pushViewController(vc, false);
    settle();
    ASSERT_TRUE(vc->btnGet);
    auto& btn = *vc->btnGet;
    ASSERT_TRUE(driver->tap(&btn));
    EXPECT_FALSE(btn.isEnabled());
    EXPECT_EQ(title(btn), "获取");
    advance(1);
    EXPECT_EQ(title(btn), "60秒");
    advance(59);
    EXPECT_EQ(title(btn), "1秒");
    driver->snapshot((std::filesystem::temp_directory_path() / "tdx_get_code.png").string());
    // A second press while counting does nothing.
    vc->btnGetClick();
    advance(1);
    EXPECT_EQ(title(btn), "获取");
    EXPECT_TRUE(btn.isEnabled());
    EXPECT_FALSE(vc->counting());

    // Counting again, then the screen goes: the countdown stops with it.
    ASSERT_TRUE(driver->tap(&btn));
    advance(3);
    EXPECT_EQ(title(btn), "58秒");
    EXPECT_TRUE(vc->counting());
    nav->popViewController(false);
    vc->cleanSelf();
    EXPECT_FALSE(vc->counting());
    advance(5);
    EXPECT_EQ(title(btn), "58秒");
}

}  // namespace
