// What the audio tests share: a manual clock, a scratch folder, the session and the virtual
// devices back at their defaults, and small sound makers.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "platform/dispatch/dispatch.h"
#include "platform/media/audio/audio_device.h"
#include "platform/media/audio/audio_session.h"
#include "tests/platform/base/temp_dir.h"

inline std::vector<int16_t> tone(double seconds, double hertz, double amplitude,
                                 uint32_t rate = 8000) {
    std::vector<int16_t> out(size_t(seconds * rate));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = int16_t(std::lround(std::sin(2 * std::numbers::pi * hertz * double(i) / rate) *
                                     amplitude * 32767));
    return out;
}

inline double rms(std::span<const int16_t> s) {
    double sum = 0;
    for (int16_t v : s) sum += double(v) * v;
    return s.empty() ? 0 : std::sqrt(sum / double(s.size()));
}

inline std::span<const uint8_t> bytesOf(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override { resetAudio(); }
    void TearDown() override { resetAudio(); }
    static void resetAudio() {
        pf::AudioSession::sharedInstance().reset();
        pf::ProximitySensor::sharedInstance().reset();
        pf::VirtualMicrophone::setSilence();
        pf::VirtualSpeaker::reset();
    }
    // A session that may record, as the recording flow sets it up.
    static void allowRecording() {
        auto& session = pf::AudioSession::sharedInstance();
        session.setRecordPermission(pf::AudioSession::RecordPermission::Granted);
        session.setCategory(pf::AudioSession::Category::PlayAndRecord);
        session.setActive(true);
    }

    pf::ManualClock clock;
    TempDir dir;
};
