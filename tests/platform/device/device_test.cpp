#include "platform/device/device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/dispatch/clock.h"

using namespace pf;

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override { Device::reset(); }
    void TearDown() override { Device::reset(); }
    ManualClock clock;
};

TEST_F(DeviceTest, RequestAnswersLaterAndSettlesTheStatus) {
    EXPECT_EQ(Device::authorizationStatus(PermissionKind::Camera),
              AuthorizationStatus::NotDetermined);
    Device::setRequestAnswer(PermissionKind::Camera, false);
    int calls = 0;
    bool got = true;
    Device::requestAccess(PermissionKind::Camera, [&](bool g) {
        ++calls;
        got = g;
    });
    EXPECT_EQ(calls, 0) << "the answer comes later, never inside the request";
    clock.runUntilIdle();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(got);
    EXPECT_EQ(Device::authorizationStatus(PermissionKind::Camera), AuthorizationStatus::Denied);
}

TEST_F(DeviceTest, SoundsAndVibrationAreRecorded) {
    std::string path = (std::filesystem::temp_directory_path() / "tdx_device_ring.wav").string();
    std::ofstream(path) << "RIFF";
    EXPECT_EQ(Device::createSystemSound(path + ".missing"), 0u);
    uint32_t id = Device::createSystemSound(path);
    ASSERT_NE(id, 0u);
    Device::playSystemSound(id);
    Device::playSystemSound(Device::kVibrate);
    Device::playSystemSound(1004);
    Device::disposeSystemSound(id);
    EXPECT_EQ(
        Device::recordedEvents(),
        (std::vector<std::string>{"play " + path, "vibrate", "system 1004", "dispose " + path}));
    std::filesystem::remove(path);
}

TEST_F(DeviceTest, WifiInterfacesKeepTheirOrderAndNetworks) {
    EXPECT_TRUE(Device::supportedInterfaces().empty());
    Device::setWifiNetwork("en0", std::nullopt);
    Device::setWifiNetwork("en1", Device::WifiNetwork{"渔港", "aa:bb:cc:dd:ee:ff"});
    Device::setWifiNetwork("en0", std::nullopt);  // updating does not reorder
    EXPECT_EQ(Device::supportedInterfaces(), (std::vector<std::string>{"en0", "en1"}));
    EXPECT_FALSE(Device::currentNetworkInfo("en0"));
    EXPECT_EQ(Device::currentNetworkInfo("en1")->ssid, "渔港");
    EXPECT_FALSE(Device::currentNetworkInfo("wlan9"));

    Device::setName("小明的手机");
    EXPECT_EQ(Device::name(), "小明的手机");
    Device::reset();
    EXPECT_NE(Device::name(), "小明的手机");
    EXPECT_TRUE(Device::supportedInterfaces().empty());
}
