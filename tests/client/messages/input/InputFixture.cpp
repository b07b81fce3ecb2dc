#include "tests/client/messages/input/InputFixture.h"

#include <fstream>
#include <sstream>

#include "client/core/TDXClientEnv.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/messages/input/VoicePlayer.h"
#include "client/messages/model/TDXDataMedia.h"
#include "platform/base/approot.h"
#include "platform/media/audio/amr.h"
#include "platform/media/audio/audio_device.h"
#include "platform/media/audio/audio_session.h"

void InputTest::SetUp() {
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
    pf::AudioSession::sharedInstance().reset();
    pf::ProximitySensor::sharedInstance().reset();
    pf::VirtualMicrophone::setSilence();
    pf::VirtualSpeaker::reset();
    VoicePlayer::resetForTesting();
    screen = std::make_shared<pf::UIViewController>();
    driver->showRoot(screen);
    screen->view()->setBackgroundColor(pf::UIColor::colorWithRGB255(236, 236, 236));
    driver->settle();
}

void InputTest::TearDown() {
    VoicePlayer::resetForTesting();
    screen.reset();
    driver.reset();
    pf::AudioSession::sharedInstance().reset();
    pf::ProximitySensor::sharedInstance().reset();
    pf::VirtualMicrophone::setSilence();
    TDXBundle::reset();
    TDXClientEnv::reset();
}

std::vector<int16_t> InputTest::tone(double seconds) {
    std::vector<int16_t> out(size_t(seconds * 8000));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = int16_t(
            std::lround(std::sin(2 * std::numbers::pi * 440 * double(i) / 8000) * 0.5 * 32767));
    return out;
}

std::string InputTest::amrClip(double seconds) {
    return pf::encodeAmr(tone(seconds));
}

TDXMsg InputTest::voiceMsg(const std::string& amr, std::string md5) {
    auto msg = TDXDataMsg::init();
    msg->msgSender = kOther;
    auto media = TDXDataMedia::initWithMediaClass(TDXDataMedia::kVoice, 0);
    auto bytes = std::make_shared<const TDXBytes>(amr.begin(), amr.end());
    media->mediaMD5 = md5.empty() ? TDXDataMedia::getMediaMD5(*bytes) : md5;
    media->mediaData = bytes;
    msg->setMedia(media);
    return msg;
}

std::string InputTest::read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
