// Where recorded sound comes from and played sound goes: PulseAudio (its simple API) on a
// desktop with a sound server, else a virtual microphone and speaker that run on the dispatch
// clock, so tests under the manual clock record and play without any sound hardware.
// Streams are 16-bit signed, interleaved.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/audio/audio_session.h"

namespace pf {

enum class AudioBackend { Virtual, PulseAudio };

// The virtual device under the manual clock or with TIDEMAR_AUDIO=virtual; otherwise
// PulseAudio when a server answers, else the virtual device again.
AudioBackend currentAudioBackend();
// Whether a PulseAudio server accepts a connection now.
bool pulseAudioAvailable();

// What the virtual microphone hears from the moment a recording starts: silence, a sine tone,
// or given samples (a WAV fixture) once through and then silence.
class VirtualMicrophone {
public:
    static void setSilence();
    // `amplitude` is a fraction of full scale.
    static void setTone(double hertz, double amplitude);
    static void setSamples(std::vector<int16_t> samples, uint32_t sampleRate);
    // Reads a WAV file for setSamples; false with *error when it is not one.
    static bool setWavFile(const std::string& path, std::string* error);

    // `frames` samples of channel-identical sound from `position` (in frames since the start)
    // at `sampleRate`.
    static void fill(uint64_t position, uint32_t sampleRate, uint16_t channels, int16_t* out,
                     size_t frames);
};

// What the virtual speaker has been given, for tests to read back.
class VirtualSpeaker {
public:
    static uint64_t framesPlayed();
    // The largest sample magnitude played since the last reset.
    static int peak();
    // The session's route when the last playback started.
    static AudioSession::Route lastRoute();
    static void reset();
    // Called by the virtual output.
    static void consume(const int16_t* samples, size_t count, uint64_t frames);
    static void started(AudioSession::Route route);
};

// A running capture. Samples arrive through the sink from start until stop returns: on the main
// queue for the virtual microphone, on a capture thread of its own for PulseAudio.
class AudioInput {
public:
    using Sink = std::function<void(const int16_t* samples, size_t frames)>;
    virtual ~AudioInput() = default;
    virtual void stop() = 0;
};
std::unique_ptr<AudioInput> startAudioInput(uint32_t sampleRate, uint16_t channels,
                                            AudioInput::Sink sink, std::string* error);

// A running playback. `source` fills up to `frames` frames and returns how many it gave, -1
// on a fault; it sets `last` when nothing is left after these, and gives nothing without
// `last` only on a fault. `ended` runs once on the main
// queue when the last sound has been played (false) or the source failed (true); never after
// stop returns.
class AudioOutput {
public:
    using Source = std::function<long(int16_t* out, size_t frames, bool& last)>;
    using Ended = std::function<void(bool failed)>;
    virtual ~AudioOutput() = default;
    virtual void stop() = 0;
};
std::unique_ptr<AudioOutput> startAudioOutput(uint32_t sampleRate, uint16_t channels,
                                              AudioOutput::Source source, AudioOutput::Ended ended,
                                              std::string* error);

}  // namespace pf
