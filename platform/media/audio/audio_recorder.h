// A recorder of linear PCM into a WAV file, with the time recorded so far and level meters,
// on the sound device audio_device.h picks.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/media/audio/audio_device.h"

namespace pf {

struct AudioRecorderSettings {
    uint32_t sampleRate = 8000;
    uint16_t channels = 1;
    uint16_t bitDepth = 16;  // only 16 is written
};

class AudioRecorder : public std::enable_shared_from_this<AudioRecorder> {
public:
    // Null with *error for settings it cannot write or an empty path.
    static std::shared_ptr<AudioRecorder> withPath(const std::string& path,
                                                   const AudioRecorderSettings& settings,
                                                   std::string* error = nullptr);
    ~AudioRecorder();
    AudioRecorder(const AudioRecorder&) = delete;
    AudioRecorder& operator=(const AudioRecorder&) = delete;

    // Creates the file (replacing one at the path) with an empty header.
    bool prepareToRecord();
    // Starts or resumes. False, with lastError(), when the microphone is not allowed, the
    // session's category does not record, or the file or the device cannot be opened.
    bool record();
    void pause();
    // Ends the recording and completes the file's header; the file stays.
    void stop();
    bool isRecording() const;
    // Removes the file once stopped.
    bool deleteRecording();

    // Seconds of sound in the file.
    double currentTime() const;
    const std::string& path() const { return path_; }
    const std::string& lastError() const { return error_; }

    void setMeteringEnabled(bool enabled);
    bool isMeteringEnabled() const;
    // Takes the levels of the sound heard since the previous call.
    void updateMeters();
    // Decibels of full scale, -160 (silence) to 0.
    float peakPowerForChannel(int channel) const;
    float averagePowerForChannel(int channel) const;

private:
    AudioRecorder(std::string path, const AudioRecorderSettings& settings);
    void take(const int16_t* samples, size_t frames);
    bool writeHeader();

    std::string path_;
    AudioRecorderSettings settings_;
    std::string error_;
    std::unique_ptr<AudioInput> input_;
    mutable std::mutex lock_;  // what the capture thread touches
    int fd_ = -1;
    uint64_t frames_ = 0;
    bool writeFailed_ = false;
    bool metering_ = false;
    int peak_ = 0;
    double sumSquares_ = 0;
    uint64_t meterSamples_ = 0;
    float peakDb_ = -160, averageDb_ = -160;
};

}  // namespace pf
