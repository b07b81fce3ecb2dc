#include "tests/client/centre/diary/CentreFixture.h"

#include <filesystem>

#include "client/core/TDXClientEnv.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/messages/input/VoicePlayer.h"
#include "client/widgets/TDXHUD.h"
#include "platform/base/approot.h"
#include "platform/device/device.h"
#include "platform/media/audio/audio_device.h"
#include "platform/media/audio/audio_session.h"

void CentreTest::SetUp() {
    pf::setAppRoot(dir.path);
    TDXClientEnv::reset();
    TDXBundle::reset();
    driver = std::make_unique<pf::UITestDriver>("375x667@2");
    TDXBundle::setMainScreenScale(2);
    TDXBundle::setMainScreenBounds({375, 667, false});
    TDXThemeConfig::sharedInstance().initStatic();
    TDXLoginAccount a;
    a.accountCode = kSelf;
    TDXClientEnv::setLoginAccount(a);
    pf::Device::reset();
    pf::AudioSession::sharedInstance().reset();
    pf::VirtualMicrophone::setSilence();
    pf::VirtualSpeaker::reset();
    VoicePlayer::resetForTesting();
    screen = std::make_shared<pf::UIViewController>();
    driver->showRoot(screen);
    screen->view()->setBackgroundColor(pf::UIColor::colorWithRGB255(236, 236, 236));
    driver->settle();
}

void CentreTest::TearDown() {
    TDXHUD::dismiss();
    VoicePlayer::resetForTesting();
    screen.reset();
    driver.reset();
    pf::AudioSession::sharedInstance().reset();
    pf::Device::reset();
    pf::VirtualMicrophone::setSilence();
    TDXBundle::reset();
    TDXClientEnv::reset();
}

void CentreTest::allowMicrophone() {
    pf::Device::setRequestAnswer(pf::PermissionKind::Microphone, true);
    pf::AudioSession::sharedInstance().setRecordPermission(
        pf::AudioSession::RecordPermission::Granted);
    pf::VirtualMicrophone::setTone(440, 0.5);
}

std::string CentreTest::snapshot(const std::string& name) {
    const auto path = std::filesystem::temp_directory_path() / (name + ".png");
    EXPECT_TRUE(driver->snapshot(path.string()));
    return path.string();
}
