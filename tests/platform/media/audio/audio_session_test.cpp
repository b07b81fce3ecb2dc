#include "platform/media/audio/audio_session.h"

#include <gtest/gtest.h>

#include <atomic>

#include "platform/base/notification.h"
#include "tests/platform/media/audio/audio_fixture.h"

namespace {

using Session = pf::AudioSession;

class AudioSessionTest : public AudioTest {
protected:
    Session& session = Session::sharedInstance();
};

TEST_F(AudioSessionTest, RouteFollowsCategoryAndSpeakerOverride) {
    int changes = 0;
    auto token = pf::NotificationCenter::defaultCenter().addObserver(
        pf::AudioSessionRouteChangeNotification, nullptr,
        [&](const pf::Notification&) { ++changes; });
    EXPECT_EQ(session.currentRoute(), Session::Route::Speaker);
    EXPECT_FALSE(session.canRecord());

    ASSERT_TRUE(session.setCategory(Session::Category::PlayAndRecord));
    EXPECT_EQ(session.currentRoute(), Session::Route::Receiver);
    EXPECT_TRUE(session.canRecord());
    ASSERT_TRUE(session.overrideOutputAudioPortSpeaker(true));
    EXPECT_EQ(session.currentRoute(), Session::Route::Speaker);
    ASSERT_TRUE(session.setCategory(Session::Category::Playback));  // route stays: no change
    EXPECT_EQ(changes, 2);
    pf::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(AudioSessionTest, ScriptedFailureHitsOnceAndChangesNothing) {
    session.failNext(Session::Operation::SetCategory, "busy");
    std::string error;
    EXPECT_FALSE(session.setCategory(Session::Category::PlayAndRecord, &error));
    EXPECT_EQ(error, "busy");
    EXPECT_EQ(session.category(), Session::Category::SoloAmbient);
    EXPECT_TRUE(session.setCategory(Session::Category::PlayAndRecord, &error));

    session.failNext(Session::Operation::SetActive, "interrupted");
    EXPECT_FALSE(session.setActive(true));
    EXPECT_FALSE(session.isActive());
    EXPECT_TRUE(session.setActive(true));
    EXPECT_TRUE(session.isActive());

    session.failNext(Session::Operation::OverridePort, "no speaker");
    EXPECT_FALSE(session.overrideOutputAudioPortSpeaker(true));
    EXPECT_EQ(session.currentRoute(), Session::Route::Receiver);
}

TEST_F(AudioSessionTest, PermissionIsAskedOnceAndRemembered) {
    EXPECT_EQ(session.recordPermission(), Session::RecordPermission::Undetermined);
    session.setRecordPermissionAnswer(false);
    std::vector<bool> answers;
    session.requestRecordPermission([&](bool granted) { answers.push_back(granted); });
    clock.runUntilIdle();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(session.recordPermission(), Session::RecordPermission::Denied);

    // Decided: a different answer now is not asked for.
    session.setRecordPermissionAnswer(true);
    session.requestRecordPermission([&](bool granted) { answers.push_back(granted); });
    clock.runUntilIdle();
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
}

// The screen that asked is gone before the user answers: the answer reaches a callback that
// finds nothing to act on, and nothing the screen owned is touched.
TEST_F(AudioSessionTest, AnswerArrivingAfterTheAskerIsReleased) {
    struct Asker {
        bool answered = false;
    };
    session.setRecordPermissionAnswer(std::nullopt);
    auto asker = std::make_shared<Asker>();
    std::atomic<int> callbacks = 0;
    session.requestRecordPermission([weak = std::weak_ptr<Asker>(asker), &callbacks](bool) {
        ++callbacks;
        if (auto a = weak.lock()) a->answered = true;
    });
    auto stays = std::make_shared<Asker>();
    session.requestRecordPermission([stays](bool granted) { stays->answered = granted; });
    clock.runUntilIdle();
    EXPECT_EQ(session.pendingRecordPermissionRequests(), 2u);
    EXPECT_EQ(session.recordPermission(), Session::RecordPermission::Undetermined);

    asker.reset();
    session.answerRecordPermission(true);
    EXPECT_EQ(session.pendingRecordPermissionRequests(), 0u);
    EXPECT_EQ(callbacks, 0);  // not on the asking thread
    clock.runUntilIdle();
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(stays->answered);
    EXPECT_EQ(session.recordPermission(), Session::RecordPermission::Granted);
}

TEST_F(AudioSessionTest, ProximityReportsOnlyWhileMonitored) {
    auto& sensor = pf::ProximitySensor::sharedInstance();
    std::vector<bool> seen;
    auto token = pf::NotificationCenter::defaultCenter().addObserver(
        pf::ProximityStateDidChangeNotification, &sensor,
        [&](const pf::Notification&) { seen.push_back(sensor.proximityState()); });

    sensor.setNear(true);  // not monitored: nothing
    EXPECT_FALSE(sensor.proximityState());
    sensor.setMonitoringEnabled(true);  // already at the ear
    sensor.setNear(false);
    sensor.setNear(true);
    sensor.setMonitoringEnabled(false);
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false}));

    sensor.setSupported(false);
    sensor.setMonitoringEnabled(true);
    EXPECT_FALSE(sensor.isMonitoringEnabled());
    pf::NotificationCenter::defaultCenter().removeObserver(token);
}

}  // namespace
