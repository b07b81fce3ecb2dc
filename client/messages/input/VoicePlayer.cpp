#include "client/messages/input/VoicePlayer.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <span>
#include <string_view>

#include "client/foundation/TDXAppSettings.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/messages/input/AudioConverter.h"
#include "client/messages/model/TDXDataMedia.h"
#include "platform/base/files.h"
#include "platform/media/audio/audio_session.h"

const char* const Notification_VoiceStatus_Changed = "Notification_VoiceStatus_Changed";

namespace {

std::shared_ptr<VoicePlayer>& sharedSlot() {
    static std::shared_ptr<VoicePlayer> player;
    return player;
}

std::string lowered(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

}  // namespace

std::shared_ptr<VoicePlayer> VoicePlayer::sharedInstance() {
    static std::once_flag once;
    std::call_once(once, [] { sharedSlot().reset(new VoicePlayer()); });
    return sharedSlot();
}

void VoicePlayer::playAudio() {
    sharedInstance()->play();
}

void VoicePlayer::stopPlay() {
    sharedInstance()->stop();
}

void VoicePlayer::updateVoiceModel() {
    sharedInstance()->updateModel();
}

void VoicePlayer::resetForTesting() {
    auto p = sharedInstance();
    p->stop();
    p->stopObservingSensor();
    if (p->notTimer_) p->notTimer_->invalidate();
    p->notTimer_.reset();
    p->notiStart_ = false;
    p->dataMsg_.reset();
    p->state_ = kStateReady;
    p->errorKind_ = 0;
    p->isProxi_ = false;
    std::lock_guard<std::mutex> g(p->errorLock_);
    p->errorInfo_.clear();
}

void VoicePlayer::setDataMsg(const TDXMsg& msg) {
    if (!msg) {
        dataMsg_.reset();
        return;
    }
    dataMsg_ = msg->copyMsg();
    if (dataMsg_ && dataMsg_->media() && msg->media())
        dataMsg_->media()->mediaMD5 = msg->media()->mediaMD5;
}

std::string VoicePlayer::cachePathForMD5(const std::string& md5) {
    if (!TDXDataMedia::isMD5(md5)) return {};
    return TDXThemeConfig::path_TempAudioPlay() + "/" + lowered(md5) + ".wav";
}

std::string VoicePlayer::prepareFile(std::string* reason) {
    const TDXMedia media = dataMsg_ ? dataMsg_->media() : nullptr;
    if (!media) {
        *reason = "没有找到音频文件";
        return {};
    }
    const std::string wav = cachePathForMD5(media->mediaMD5);
    if (wav.empty()) {
        *reason = "语音文件无效";
        return {};
    }
    // A cached file was only ever written from bytes that matched its name.
    if (pf::fileExists(wav)) return wav;
    if (!media->mediaData || media->mediaData->empty()) {
        *reason = "没有找到音频文件";
        return {};
    }
    const auto& amr = *media->mediaData;
    if (TDXDataMedia::getMediaMD5(std::span<const uint8_t>(amr)) != lowered(media->mediaMD5)) {
        *reason = "语音文件校验失败";
        return {};
    }
    const std::string base = wav.substr(0, wav.size() - 4);
    const std::string temp = base + ".temp";
    pf::makeDirectories(TDXThemeConfig::path_TempAudioPlay());
    std::remove(temp.c_str());
    const bool written = pf::writeFileAtomic(
        temp, std::string_view(reinterpret_cast<const char*>(amr.data()), amr.size()));
    const bool converted = written && AudioConverter::converter(temp, wav, false);
    std::remove(temp.c_str());
    if (!converted) {
        std::remove(wav.c_str());
        *reason = "语音转换失败";
        return {};
    }
    return wav;
}

void VoicePlayer::play() {
    if (isPlaying()) {
        finish(true);
        return;
    }
    {
        std::lock_guard<std::mutex> g(errorLock_);
        errorInfo_.clear();
    }
    errorKind_ = 0;

    auto& sensor = pf::ProximitySensor::sharedInstance();
    sensor.setMonitoringEnabled(true);
    if (sensor.isMonitoringEnabled() && !sensorToken_) {
        std::weak_ptr<VoicePlayer> weak = weak_from_this();
        sensorToken_ = pf::NotificationCenter::defaultCenter().addObserver(
            pf::ProximityStateDidChangeNotification, nullptr, [weak](const pf::Notification&) {
                if (auto p = weak.lock()) p->sensorStateChange();
            });
    }

    std::string reason;
    const std::string path = prepareFile(&reason);
    if (path.empty()) {
        fail(reason);
        return;
    }
    updateModel();
    std::string error;
    auto player = pf::AudioPlayer::withContentsOfFile(path, &error);
    if (!player) {
        fail(error.empty() ? "语音无法播放" : error);
        return;
    }
    player->setDelegate(weak_from_this());
    player->setVolume(1.0f);
    player->prepareToPlay();
    audioPlayer_ = player;
    setState(kStateReady);
    if (!player->play()) {
        audioPlayer_.reset();
        fail(player->lastError().empty() ? "语音无法播放" : player->lastError());
        return;
    }
    setState(kStatePlaying);
}

void VoicePlayer::fail(const std::string& reason) {
    if (audioPlayer_) audioPlayer_->stop();
    audioPlayer_.reset();
    stopObservingSensor();
    setErrorInfo(reason);
    setState(kStateStopped);
}

void VoicePlayer::stop() {
    if (isPlaying()) finish(false);
}

void VoicePlayer::finish(bool successfully) {
    if (audioPlayer_) {
        audioPlayer_->pause();
        audioPlayer_->stop();
        audioPlayer_.reset();
    }
    setState(successfully ? kStateFinished : kStateStopped);
    stopObservingSensor();
    updateModel();
    mainThreadStateNotification();
}

void VoicePlayer::stopObservingSensor() {
    if (sensorToken_) pf::NotificationCenter::defaultCenter().removeObserver(sensorToken_);
    sensorToken_ = 0;
    pf::ProximitySensor::sharedInstance().setMonitoringEnabled(false);
}

void VoicePlayer::updateModel() {
    if (isProxi_) return;
    auto settings = TDXAppSettings::sharedInstanceIfLoaded();
    auto& session = pf::AudioSession::sharedInstance();
    if (settings && settings->isMicro) {
        session.setCategory(pf::AudioSession::Category::PlayAndRecord);
        session.overrideOutputAudioPortSpeaker(false);
    } else {
        session.setCategory(pf::AudioSession::Category::Playback);
    }
}

void VoicePlayer::sensorStateChange() {
    auto& session = pf::AudioSession::sharedInstance();
    if (pf::ProximitySensor::sharedInstance().proximityState()) {
        isProxi_ = true;
        session.setCategory(pf::AudioSession::Category::PlayAndRecord);
        session.overrideOutputAudioPortSpeaker(false);
        return;
    }
    isProxi_ = false;
    updateModel();
    if (!isPlaying()) stopObservingSensor();
}

void VoicePlayer::audioPlayerDidFinishPlaying(pf::AudioPlayer& player, bool successfully) {
    if (&player == audioPlayer_.get()) finish(successfully);
}

void VoicePlayer::audioPlayerDecodeErrorDidOccur(pf::AudioPlayer& player,
                                                 const std::string& error) {
    if (&player != audioPlayer_.get()) return;
    // Damage in the clip ends playback as failed rather than leaving it shown as playing.
    fail(error.empty() ? "语音无法播放" : error);
    updateModel();
}

void VoicePlayer::setState(int32_t state) {
    if (state == state_) {
        mainThreadStateNotification();
        return;
    }
    state_ = state;
    if (state == kStatePlaying) {
        if (!notiStart_) {
            notiStart_ = true;
            std::weak_ptr<VoicePlayer> weak = weak_from_this();
            notTimer_ = pf::Timer::scheduled(
                std::chrono::seconds(1), true,
                [weak](pf::Timer&) {
                    if (auto p = weak.lock()) p->mainThreadStateNotification();
                },
                pf::TimerMode::Common);
        }
    } else if (state == kStateStopped || state == kStateFinished) {
        if (notTimer_) notTimer_->invalidate();
        notTimer_.reset();
        notiStart_ = false;
        mainThreadStateNotification();
    }
}

void VoicePlayer::setErrorInfo(const std::string& text) {
    {
        std::lock_guard<std::mutex> g(errorLock_);
        if (text == errorInfo_) return;
        errorInfo_ = text;
    }
    errorKind_ = 1;
    mainThreadStateNotification();
}

std::string VoicePlayer::errorInfo() const {
    std::lock_guard<std::mutex> g(errorLock_);
    return errorInfo_;
}

void VoicePlayer::mainThreadStateNotification() {
    pf::NotificationCenter::defaultCenter().post(Notification_VoiceStatus_Changed, this);
}
