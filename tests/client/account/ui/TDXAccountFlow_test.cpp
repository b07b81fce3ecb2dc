#include "client/account/ui/TDXAccountFlow.h"

#include "client/core/TDXClientEnv.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/ui/UIViewController.h"
#include "tests/client/account/ui/AccountFixture.h"

namespace {

constexpr int32_t kGuestRegister = 265, kGuestCheck = 266, kGuestLogin = 269;

class GuestTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        driver->showRoot(std::make_shared<pf::UIViewController>());
        app->setIsOffline(true);
        engine->script(kChannel, {{0x10065, {}, 0.1}});
        engine->script(kGuestLogin, {{0, TLVBuilder().u64(48, 9001).u8(660, 1).bytes(), 0.1}});
    }
};

TEST_F(GuestTest, ADeviceBoundToAFormalAccountIsTurnedAway) {
    engine->script(kGuestCheck, {{1025, {}, 0.1}});
    TDXAccountFlow::loginForTourism("潮汐");
    advance(0.3);
    settle();
    EXPECT_TRUE(alertShowing());
    EXPECT_NE(driver->findByText("此设备已注册并绑定过潮汐账号，请使用正式账号登录"), nullptr);
    EXPECT_EQ(engine->count(kGuestLogin), 0u);
    EXPECT_EQ(app->loginAccount(), nullptr);
}

TEST_F(GuestTest, AKnownGuestLogsInAndANewDeviceRegistersFirst) {
    struct Case {
        int32_t checkStatus;
        size_t registrations;
    } cases[] = {{0, 0}, {80, 1}};
    for (const auto& c : cases) {
        engine->posted.clear();
        app->setLoginAccount(nullptr);
        app->setIsOffline(true);
        engine->script(kGuestCheck, {{c.checkStatus, TLVBuilder().u64(48, 9001).bytes(), 0.1}});
        engine->script(kGuestRegister, {{0, TLVBuilder().u64(48, 9001).bytes(), 0.1}});
        TDXAccountFlow::loginForTourism("潮汐");
        advance(0.5);
        EXPECT_EQ(engine->count(kGuestRegister), c.registrations) << c.checkStatus;
        EXPECT_EQ(TDXTLV(engine->last(kGuestLogin)->tlv).seekString(_Tag_Device), "uuid-1");
        ASSERT_NE(app->loginAccount(), nullptr);
        EXPECT_EQ(app->loginAccount()->accountCode(), 9001u);
        EXPECT_FALSE(TDXClientEnv::isOffline());
    }
}

TEST_F(GuestTest, ARefusedGuestLoginShowsWhy) {
    engine->script(kGuestCheck, {{0, TLVBuilder().u64(48, 9001).bytes(), 0.1}});
    engine->script(kGuestLogin, {{0x10066, {}, 0.1}});
    TDXAccountFlow::loginForTourism("潮汐");
    advance(0.5);
    EXPECT_EQ(hudText(), "通讯失败,请检查您的网络~");
    EXPECT_EQ(app->loginAccount(), nullptr);
}

}  // namespace
