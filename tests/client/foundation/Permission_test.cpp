#include "client/foundation/TDXAppSettings.h"
#include "platform/device/device.h"
#include "platform/dispatch/clock.h"
#include "tests/client/foundation/Fixture.h"

using pf::AuthorizationStatus;
using pf::Device;
using pf::PermissionKind;

class PermissionTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        Device::reset();
        TDXAppSettings::alertPresenter() = [this](const std::string& t, const std::string& b) {
            alerts.push_back(t + "|" + b);
        };
    }
    void TearDown() override {
        TDXAppSettings::alertPresenter() = nullptr;
        Device::reset();
        FoundationTest::TearDown();
    }
    // Runs a check; returns the answers given at once and after the main queue ran.
    std::pair<std::vector<bool>, std::vector<bool>> run(void (*check)(TDXAppSettings::Completion)) {
        std::vector<bool> got;
        check([&](bool v) { got.push_back(v); });
        auto atOnce = got;
        clock.runUntilIdle();
        return {atOnce, got};
    }
    pf::ManualClock clock;
    std::vector<std::string> alerts;
};

TEST_F(PermissionTest, EveryStateCallsTheCompletion) {
    using F = void (*)(TDXAppSettings::Completion);
    struct Case {
        F check;
        PermissionKind kind;
        AuthorizationStatus status;
        bool answer;
        bool warned;
    } cases[] = {
        {TDXAppSettings::isAddrassBookAvailable, PermissionKind::AddressBook,
         AuthorizationStatus::Denied, false, true},
        {TDXAppSettings::isCameraAvailable, PermissionKind::Camera, AuthorizationStatus::Denied,
         false, true},
        {TDXAppSettings::isPhotosAvailable, PermissionKind::Photos, AuthorizationStatus::Denied,
         false, true},
        {TDXAppSettings::isCameraAvailable, PermissionKind::Camera, AuthorizationStatus::Restricted,
         false, false},
        {TDXAppSettings::isCameraAvailable, PermissionKind::Camera, AuthorizationStatus::Authorized,
         true, false},
        {TDXAppSettings::isGPSAvailable, PermissionKind::Location, AuthorizationStatus::Denied,
         false, false},
        {TDXAppSettings::isGPSAvailable, PermissionKind::Location,
         AuthorizationStatus::AuthorizedWhenInUse, false, false},
    };
    for (auto& c : cases) {
        alerts.clear();
        Device::setAuthorizationStatus(c.kind, c.status);
        auto [atOnce, all] = run(c.check);
        ASSERT_EQ(atOnce.size(), 1u) << int(c.kind) << "/" << int(c.status);
        EXPECT_EQ(atOnce[0], c.answer);
        EXPECT_EQ(all.size(), 1u);
        EXPECT_EQ(alerts.size(), c.warned ? 1u : 0u);
    }
}

TEST_F(PermissionTest, AskingAnswersOnTheMainQueueAndWarnsOnRefusal) {
    Device::setRequestAnswer(PermissionKind::Camera, false);
    auto [atOnce, all] = run(TDXAppSettings::isCameraAvailable);
    EXPECT_TRUE(atOnce.empty());
    EXPECT_EQ(all, std::vector<bool>{false});
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0],
              "无法使用相机\n请在iPhone的\"设置-隐私-相机\"中允许Velto访问您的相机|确定");

    alerts.clear();
    Device::setRequestAnswer(PermissionKind::Location, false);
    auto gps = run(TDXAppSettings::isGPSAvailable);
    EXPECT_EQ(gps.second, std::vector<bool>{false});
    EXPECT_TRUE(alerts.empty()) << "a refused location never warns";

    Device::setRequestAnswer(PermissionKind::Microphone, true);
    Device::setAuthorizationStatus(PermissionKind::Microphone, AuthorizationStatus::Denied);
    auto mic = run(TDXAppSettings::isMicrophoneAvailable);
    EXPECT_TRUE(mic.first.empty()) << "the microphone is always asked";
    EXPECT_EQ(mic.second, std::vector<bool>{true});
}

TEST_F(PermissionTest, BluetoothMotionAndSteps) {
    Device::setBluetoothState(pf::BluetoothState::Unknown);
    EXPECT_EQ(run(TDXAppSettings::isBluetoothAvailable).first, std::vector<bool>{false});
    Device::setBluetoothState(pf::BluetoothState::PoweredOff);
    EXPECT_EQ(run(TDXAppSettings::isBluetoothAvailable).first, std::vector<bool>{true});
    Device::setStepQueryFails(true);
    EXPECT_EQ(run(TDXAppSettings::isActivityAvailable).second, std::vector<bool>{false});
    Device::setSystemVersion("7.1");
    Device::setStepCountingAvailable(true);
    EXPECT_EQ(run(TDXAppSettings::isStepCountingAvailable).first, std::vector<bool>{false});
    Device::setSystemVersion("9.0");
    EXPECT_EQ(run(TDXAppSettings::isStepCountingAvailable).first, std::vector<bool>{true});
}
