#include "client/foundation/UIHelper.h"

#include <cmath>

#include "platform/device/device.h"
#include "platform/dispatch/clock.h"
#include "platform/dispatch/queue.h"
#include "tests/client/foundation/Fixture.h"

using UIHelperTest = FoundationTest;

TEST_F(UIHelperTest, PortalPages) {
    const std::string p = TDXBuildSettings::shared().portalProduction;
    for (auto [a, b] : {std::pair{33, 22}, {34, 21}, {40, 16}, {41, 14}})
        EXPECT_EQ(UIHelper::getUrlWithType(int8_t(a)), UIHelper::getUrlWithType(int8_t(b)));
    EXPECT_EQ(UIHelper::getUrlWithType(0), p + "giftMobile/hotGifts");
    EXPECT_EQ(UIHelper::getUrlWithType(23, {{"tlv", -1}}),
              p + "markMobile/markList?type=-1&typeTlv=255");
    EXPECT_EQ(UIHelper::getUrlWithType(28, {{"newsCode", 5}, {"entityCode", 6}}),
              p + "fishTide/getPreFishTide?id=5&entityCode=6");
    EXPECT_EQ(
        UIHelper::getUrlWithType(
            28,
            {{"newsCode", 5}, {"entityCode", 6}, {"show", 1}, {"playerCode", 7}, {"status", 8}}),
        p + "fishTide/getPreFishTide?id=5&entityCode=6&playerCode=7&playerStatus=8");
    EXPECT_EQ(UIHelper::getUrlWithType(30, {{"ticketCode", 9}, {"show", 1}}),
              p + "m/ticket/showTicketDetail?ticketCode=9&show=1");
    std::string u45 =
        UIHelper::getUrlWithType(45, {{"type", 2}, {"code", {3, 5}}, {"num", {1, 2}}});
    EXPECT_EQ(u45, p + "/temple/mobile/visit/page?type=2&code=3,5&num=1,2");
    EXPECT_EQ(UIHelper::getUrlWithType(35, {{"goodsType", 2}}), p + "m/iosStore/listVirtualCar");
    for (int t : {36, 47, -1}) EXPECT_EQ(UIHelper::getUrlWithType(int8_t(t)), "") << t;
    EXPECT_EQ(UIHelper::getUrlWithType(24, {{"type", 3}, {"sub", 4}}),
              UIHelper::staticResourceBase() + "3_4.html");
    EXPECT_NE(UIHelper::staticResourceBase().find("/rsc/static/Fenot%E8%A1%A8"), std::string::npos);
    EXPECT_EQ(UIHelper::getUrlGetSignWithFishType(1, 2, 0xFFFFFFFF),
              p + "fishlot/showLot?type=1&sub=2&code=-1");
}

TEST_F(UIHelperTest, TesterAccountsUseTheTestPortal) {
    TDXFoundationHooks::shared().isTester = [] { return true; };
    EXPECT_EQ(UIHelper::getUrlPrefix(), TDXBuildSettings::shared().portalProduction)
        << "logged out";
    login(9);
    EXPECT_EQ(UIHelper::getUrlPrefix(), TDXBuildSettings::shared().portalTest);
}

TEST_F(UIHelperTest, PlistResources) {
    auto d = UIHelper::getPlistInfo("exp_extend");
    ASSERT_TRUE(d);
    EXPECT_EQ(UIHelper::getExpressionImage("[微笑]"), std::optional<std::string>("df1"));
    EXPECT_FALSE(UIHelper::getExpressionImage("[nothing]"));
    EXPECT_FALSE(UIHelper::getPlistInfo("missing"));
    EXPECT_TRUE(UIHelper::getPlistInfo("Root", "Issuer"));
    EXPECT_FALSE(UIHelper::getPlistInfo("../Info", "Issuer"));
}

TEST_F(UIHelperTest, DelayedCallsAndShakeRunOnTheMainQueueClock) {
    pf::ManualClock clock;
    pf::Device::reset();
    int fired = 0;
    UIHelper::delayDoingWithAsyc(0.5, nullptr, [&](std::shared_ptr<void>) { ++fired; });
    UIHelper::playShake(3);
    EXPECT_EQ(pf::Device::recordedEvents().size(), 1u) << "the first vibration is at once";
    clock.advance(pf::fromSeconds(0.3));
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(pf::Device::recordedEvents().size(), 2u);
    clock.advance(pf::fromSeconds(0.3));
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(pf::Device::recordedEvents(), (std::vector<std::string>(3, "vibrate")));
    clock.advance(pf::fromSeconds(2));
    EXPECT_EQ(pf::Device::recordedEvents().size(), 3u);
    UIHelper::playShake(0);
    EXPECT_EQ(pf::Device::recordedEvents().size(), 3u);
}

TEST_F(UIHelperTest, SoundsGoToTheDevice) {
    pf::Device::reset();
    UIHelper::playSoundWithName("ring_msg_received", "m4r");
    UIHelper::stopSoundWithName("ring_msg_received", "m4r");
    UIHelper::playSoundWithName("no_such_ring", "wav");
    EXPECT_EQ(UIHelper::getSoundIDWithName("no_such_ring", "wav"), 0u);
    UIHelper::playMessageSentSound();
    auto ev = pf::Device::recordedEvents();
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_NE(ev[0].find("play "), std::string::npos);
    EXPECT_NE(ev[1].find("dispose "), std::string::npos);
    EXPECT_EQ(ev[2], "system 1004");
}

TEST_F(UIHelperTest, RandomNumbersAndAngles) {
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(UIHelper::getRandomInt(5, 5), 5);
        int v = UIHelper::getRandomInt(1, 6);
        EXPECT_TRUE(v >= 1 && v <= 6);
        EXPECT_EQ(UIHelper::getRandomInt(6, 1), 1);
        float f = UIHelper::getRandomFloat(0.5f, 3.2f);
        EXPECT_TRUE(f == 0.5f || f == 1.5f || f == 2.5f || f == 3.5f) << f;
    }
    EXPECT_NEAR(UIHelper::getAngleFromBasePoint({0, 0}, {1, 0}, {0, 1}), M_PI / 2, 1e-6);
    EXPECT_DOUBLE_EQ(UIHelper::getAngleFromBasePoint({0, 0}, {0, 0}, {0, 1}), 3.141592653589793);
}
