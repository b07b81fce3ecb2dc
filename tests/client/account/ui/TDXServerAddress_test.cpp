#include "client/account/ui/TDXServerAddress.h"

#include "client/core/TDXClientEnv.h"
#include "client/foundation/TDXThemeConfig.h"
#include "platform/base/defaults.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIViewController.h"
#include "tests/client/account/ui/AccountFixture.h"

namespace {

class ServerAddressTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        driver->showRoot(std::make_shared<pf::UIViewController>());
        TDXThemeConfig::sharedInstance().setRuningMode(0);
    }
    void TearDown() override {
        TDXThemeConfig::sharedInstance().setRuningMode(0);
        AccountTest::TearDown();
    }
    pf::UITextField* fieldWithTag(int64_t tag) const {
        return dynamic_cast<pf::UITextField*>(driver->findByTag(tag));
    }
    void press(const char* title) {
        driver->tap(driver->findByText(title));
        settle();
    }
};

TEST_F(ServerAddressTest, DottedAddresses) {
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {{"10.0.0.8", true},    {"255.255.255.255", true},
                 {"10.0.8", false},     {"10.0.0.256", false},
                 {"256.0.0.1", false},  {"1.2.3.4.5", false},
                 {"1..2.3", false},     {"1.2.3.4 ", false},
                 {"0001.2.3.4", false}, {"", false}};
    for (const auto& c : cases) EXPECT_EQ(TDXServerAddress::isDottedIPv4(c.text), c.ok) << c.text;
}

TEST_F(ServerAddressTest, OnlyDevelopmentRunsHaveTheDialog) {
    pf::UIView view;
    TDXThemeConfig::sharedInstance().setRuningMode(1);
    EXPECT_FALSE(TDXServerAddress::addIP(view));
    TDXServerAddress::setupDebug();
    settle();
    EXPECT_FALSE(alertShowing());
    TDXThemeConfig::sharedInstance().setRuningMode(0);
    EXPECT_TRUE(TDXServerAddress::addIP(view));
}

TEST_F(ServerAddressTest, StoresAValidAddressAndRefusesABadOne) {
    TDXServerAddress::setupDebug();
    settle();
    ASSERT_TRUE(alertShowing());
    EXPECT_EQ(fieldWithTag(TDXServerAddress::kTagPort)->text(), "0");
    fieldWithTag(TDXServerAddress::kTagAddress)->setText("10.0.8");
    fieldWithTag(TDXServerAddress::kTagPort)->setText("9000");
    press("确定");
    EXPECT_EQ(hudText(), "输入不合法");
    EXPECT_TRUE(alertShowing());

    press("重置");
    EXPECT_EQ(fieldWithTag(TDXServerAddress::kTagPort)->text(), "50805");
    fieldWithTag(TDXServerAddress::kTagAddress)->setText("10.0.0.8");
    fieldWithTag(TDXServerAddress::kTagPort)->setText("9000x");
    press("确定");
    EXPECT_FALSE(alertShowing());
    EXPECT_EQ(TDXClientEnv::localIP(), "10.0.0.8");
    EXPECT_EQ(TDXClientEnv::localPort(), 9000u);
    EXPECT_EQ(pf::UserDefaults::standard().stringForKey("localIP"), "10.0.0.8");
    EXPECT_EQ(pf::UserDefaults::standard().integerForKey("localPort"), 9000);

    TDXServerAddress::setupDebug();
    settle();
    EXPECT_EQ(fieldWithTag(TDXServerAddress::kTagAddress)->text(), "10.0.0.8");
    press("取消");
    EXPECT_FALSE(alertShowing());
    EXPECT_EQ(TDXClientEnv::localIP(), "10.0.0.8");
}

}  // namespace
