// The app's audio session: category, output route (receiver or speaker, with the speaker
// override), the active flag and the record permission; and the proximity sensor. Settings a
// test scripts (failures, the permission's answer, the sensor's state) stand in for the phone.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace pf {

// Posted on the default notification centre when the output route changes.
extern const char* const AudioSessionRouteChangeNotification;

class AudioSession {
public:
    enum class Category { Ambient, SoloAmbient, Playback, Record, PlayAndRecord };
    enum class Route { Receiver, Speaker };
    enum class RecordPermission { Undetermined, Denied, Granted };
    // What a test can make fail once.
    enum class Operation { SetCategory, SetActive, OverridePort };

    static AudioSession& sharedInstance();

    // Each returns false and sets *error when the operation was scripted to fail.
    bool setCategory(Category category, std::string* error = nullptr);
    Category category() const;
    bool setActive(bool active, std::string* error = nullptr);
    bool isActive() const;
    // Speaker on: play-and-record sound leaves by the speaker instead of the receiver.
    bool overrideOutputAudioPortSpeaker(bool speaker, std::string* error = nullptr);
    // Play-and-record sounds from the receiver unless overridden; the others from the speaker.
    Route currentRoute() const;
    bool canRecord() const;

    RecordPermission recordPermission() const;
    // Asks once; later calls answer with what was decided. `done` runs on the global queue,
    // when the user answers: at once unless a test holds the answer back.
    void requestRecordPermission(std::function<void(bool granted)> done);

    // Tests.
    void failNext(Operation op, std::string error);
    void setRecordPermission(RecordPermission permission);
    // The answer the user gives when asked; nullopt holds every request until answer().
    void setRecordPermissionAnswer(std::optional<bool> granted);
    size_t pendingRecordPermissionRequests() const;
    // Answers the held requests (their callbacks run on the global queue).
    void answerRecordPermission(bool granted);
    // Back to the defaults (held requests are dropped unanswered).
    void reset();

    struct State;

private:
    AudioSession();
    std::unique_ptr<State> state_;
};

// Posted on the default notification centre, with the sensor's address as sender, when the
// state changes while monitoring is on.
extern const char* const ProximityStateDidChangeNotification;

// Used from the main thread only.
class ProximitySensor {
public:
    static ProximitySensor& sharedInstance();

    // Monitoring only turns on where the device has a sensor; read it back to know.
    void setMonitoringEnabled(bool enabled);
    bool isMonitoringEnabled() const;
    // Near (at the ear); always false while monitoring is off.
    bool proximityState() const;

    // Tests: whether the device has a sensor (default yes), and moving the phone.
    void setSupported(bool supported);
    void setNear(bool near);
    void reset();

private:
    ProximitySensor() = default;
    bool supported_ = true;
    bool enabled_ = false;
    bool near_ = false;
};

}  // namespace pf
