#include "platform/media/audio/audio_session.h"

#include <map>
#include <mutex>
#include <vector>

#include "platform/base/notification.h"
#include "platform/device/device.h"
#include "platform/dispatch/queue.h"

namespace pf {

const char* const AudioSessionRouteChangeNotification = "AVAudioSessionRouteChangeNotification";
const char* const ProximityStateDidChangeNotification =
    "UIDeviceProximityStateDidChangeNotification";

// The permission's status is the device's microphone permission, so the privacy settings and
// the session never disagree; only the held-back requests live here.
struct AudioSession::State {
    mutable std::mutex lock;
    Category category = Category::SoloAmbient;
    bool active = false;
    bool speakerOverride = false;
    std::map<Operation, std::string> failures;
    bool holdAnswer = false;
    std::vector<std::function<void(bool)>> pending;
};

AudioSession::AudioSession() : state_(std::make_unique<State>()) {}

AudioSession& AudioSession::sharedInstance() {
    static AudioSession session;
    return session;
}

namespace {

// Takes the scripted failure of `op`, if any. REQUIRES: the state's lock is held.
bool scriptedFailure(std::map<AudioSession::Operation, std::string>& failures,
                     AudioSession::Operation op, std::string* error) {
    auto it = failures.find(op);
    if (it == failures.end()) return false;
    if (error) *error = it->second;
    failures.erase(it);
    return true;
}

AudioSession::Route routeOf(AudioSession::Category category, bool speakerOverride) {
    return category == AudioSession::Category::PlayAndRecord && !speakerOverride
               ? AudioSession::Route::Receiver
               : AudioSession::Route::Speaker;
}

}  // namespace

bool AudioSession::setCategory(Category category, std::string* error) {
    Route before, after;
    {
        std::lock_guard g(state_->lock);
        if (scriptedFailure(state_->failures, Operation::SetCategory, error)) return false;
        before = routeOf(state_->category, state_->speakerOverride);
        state_->category = category;
        after = routeOf(category, state_->speakerOverride);
    }
    if (before != after)
        NotificationCenter::defaultCenter().post(AudioSessionRouteChangeNotification, this);
    return true;
}

AudioSession::Category AudioSession::category() const {
    std::lock_guard g(state_->lock);
    return state_->category;
}

bool AudioSession::setActive(bool active, std::string* error) {
    std::lock_guard g(state_->lock);
    if (scriptedFailure(state_->failures, Operation::SetActive, error)) return false;
    state_->active = active;
    return true;
}

bool AudioSession::isActive() const {
    std::lock_guard g(state_->lock);
    return state_->active;
}

bool AudioSession::overrideOutputAudioPortSpeaker(bool speaker, std::string* error) {
    Route before, after;
    {
        std::lock_guard g(state_->lock);
        if (scriptedFailure(state_->failures, Operation::OverridePort, error)) return false;
        before = routeOf(state_->category, state_->speakerOverride);
        state_->speakerOverride = speaker;
        after = routeOf(state_->category, speaker);
    }
    if (before != after)
        NotificationCenter::defaultCenter().post(AudioSessionRouteChangeNotification, this);
    return true;
}

AudioSession::Route AudioSession::currentRoute() const {
    std::lock_guard g(state_->lock);
    return routeOf(state_->category, state_->speakerOverride);
}

bool AudioSession::canRecord() const {
    std::lock_guard g(state_->lock);
    return state_->category == Category::Record || state_->category == Category::PlayAndRecord;
}

AudioSession::RecordPermission AudioSession::recordPermission() const {
    switch (Device::authorizationStatus(PermissionKind::Microphone)) {
        case AuthorizationStatus::NotDetermined:
            return RecordPermission::Undetermined;
        case AuthorizationStatus::Authorized:
        case AuthorizationStatus::AuthorizedWhenInUse:
            return RecordPermission::Granted;
        default:
            return RecordPermission::Denied;
    }
}

void AudioSession::requestRecordPermission(std::function<void(bool granted)> done) {
    const RecordPermission now = recordPermission();
    if (now != RecordPermission::Undetermined) {
        globalQueue()->async([done = std::move(done), granted = now == RecordPermission::Granted] {
            if (done) done(granted);
        });
        return;
    }
    {
        std::lock_guard g(state_->lock);
        if (state_->holdAnswer) {
            state_->pending.push_back(std::move(done));
            return;
        }
    }
    Device::requestAccess(PermissionKind::Microphone, std::move(done));
}

void AudioSession::failNext(Operation op, std::string error) {
    std::lock_guard g(state_->lock);
    state_->failures[op] = std::move(error);
}

void AudioSession::setRecordPermission(RecordPermission permission) {
    Device::setAuthorizationStatus(
        PermissionKind::Microphone,
        permission == RecordPermission::Granted  ? AuthorizationStatus::Authorized
        : permission == RecordPermission::Denied ? AuthorizationStatus::Denied
                                                 : AuthorizationStatus::NotDetermined);
}

void AudioSession::setRecordPermissionAnswer(std::optional<bool> granted) {
    {
        std::lock_guard g(state_->lock);
        state_->holdAnswer = !granted.has_value();
    }
    if (granted) Device::setRequestAnswer(PermissionKind::Microphone, *granted);
}

size_t AudioSession::pendingRecordPermissionRequests() const {
    std::lock_guard g(state_->lock);
    return state_->pending.size();
}

void AudioSession::answerRecordPermission(bool granted) {
    std::vector<std::function<void(bool)>> pending;
    {
        std::lock_guard g(state_->lock);
        pending.swap(state_->pending);
    }
    setRecordPermission(granted ? RecordPermission::Granted : RecordPermission::Denied);
    for (auto& done : pending)
        globalQueue()->async([done = std::move(done), granted] {
            if (done) done(granted);
        });
}

void AudioSession::reset() {
    std::vector<std::function<void(bool)>> dropped;
    {
        std::lock_guard g(state_->lock);
        dropped.swap(state_->pending);
        state_->category = Category::SoloAmbient;
        state_->active = false;
        state_->speakerOverride = false;
        state_->failures.clear();
        state_->holdAnswer = false;
    }
    setRecordPermission(RecordPermission::Undetermined);
    Device::setRequestAnswer(PermissionKind::Microphone, true);
}

ProximitySensor& ProximitySensor::sharedInstance() {
    static ProximitySensor sensor;
    return sensor;
}

void ProximitySensor::setMonitoringEnabled(bool enabled) {
    const bool wasNear = proximityState();
    enabled_ = enabled && supported_;
    if (proximityState() != wasNear)
        NotificationCenter::defaultCenter().post(ProximityStateDidChangeNotification, this);
}

bool ProximitySensor::isMonitoringEnabled() const {
    return enabled_;
}

bool ProximitySensor::proximityState() const {
    return enabled_ && near_;
}

void ProximitySensor::setSupported(bool supported) {
    supported_ = supported;
    if (!supported) setMonitoringEnabled(false);
}

void ProximitySensor::setNear(bool near) {
    const bool wasNear = proximityState();
    near_ = near;
    if (proximityState() != wasNear)
        NotificationCenter::defaultCenter().post(ProximityStateDidChangeNotification, this);
}

void ProximitySensor::reset() {
    supported_ = true;
    enabled_ = false;
    near_ = false;
}

}  // namespace pf
