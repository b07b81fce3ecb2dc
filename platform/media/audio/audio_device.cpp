#include "platform/media/audio/audio_device.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <numbers>
#include <thread>

#include "platform/dispatch/clock.h"
#include "platform/dispatch/queue.h"
#include "platform/media/audio/wav.h"

namespace pf {

namespace {

using namespace std::chrono_literals;

// How often the virtual device catches up with the clock: one AMR frame.
constexpr Duration kTick = 20ms;
// How much PulseAudio moves per call: 20 ms keeps stopping quick.
constexpr double kPulseChunkSeconds = 0.02;

struct MicState {
    std::mutex lock;
    enum class Kind { Silence, Tone, Samples } kind = Kind::Silence;
    double hertz = 0, amplitude = 0;
    std::vector<int16_t> samples;
    uint32_t rate = 8000;
};
MicState& mic() {
    static MicState m;
    return m;
}

struct SpeakerState {
    std::mutex lock;
    uint64_t frames = 0;
    int peak = 0;
    AudioSession::Route route = AudioSession::Route::Speaker;
};
SpeakerState& speaker() {
    static SpeakerState s;
    return s;
}

}  // namespace

bool pulseAudioAvailable() {
    const pa_sample_spec spec{PA_SAMPLE_S16LE, 8000, 1};
    int err = 0;
    pa_simple* s = pa_simple_new(nullptr, "tidemar", PA_STREAM_PLAYBACK, nullptr, "probe", &spec,
                                 nullptr, nullptr, &err);
    if (!s) return false;
    pa_simple_free(s);
    return true;
}

AudioBackend currentAudioBackend() {
    if (manualClockInstalled()) return AudioBackend::Virtual;
    const char* forced = std::getenv("TIDEMAR_AUDIO");
    if (forced && std::string(forced) == "virtual") return AudioBackend::Virtual;
    return pulseAudioAvailable() ? AudioBackend::PulseAudio : AudioBackend::Virtual;
}

void VirtualMicrophone::setSilence() {
    std::lock_guard g(mic().lock);
    mic().kind = MicState::Kind::Silence;
    mic().samples.clear();
}

void VirtualMicrophone::setTone(double hertz, double amplitude) {
    std::lock_guard g(mic().lock);
    mic().kind = MicState::Kind::Tone;
    mic().hertz = hertz;
    mic().amplitude = std::clamp(amplitude, 0.0, 1.0);
}

void VirtualMicrophone::setSamples(std::vector<int16_t> samples, uint32_t sampleRate) {
    std::lock_guard g(mic().lock);
    mic().kind = MicState::Kind::Samples;
    mic().samples = std::move(samples);
    mic().rate = sampleRate ? sampleRate : 8000;
}

bool VirtualMicrophone::setWavFile(const std::string& path, std::string* error) {
    std::optional<PcmAudio> audio = readWavFile(path, error);
    if (!audio) return false;
    setSamples(std::move(audio->samples), audio->sampleRate);
    return true;
}

void VirtualMicrophone::fill(uint64_t position, uint32_t sampleRate, uint16_t channels,
                             int16_t* out, size_t frames) {
    std::lock_guard g(mic().lock);
    const MicState& m = mic();
    for (size_t i = 0; i < frames; ++i) {
        int16_t v = 0;
        const uint64_t at = position + i;
        if (m.kind == MicState::Kind::Tone) {
            const double phase = std::fmod(double(at) * m.hertz / sampleRate, 1.0);
            v = int16_t(std::lround(std::sin(2 * std::numbers::pi * phase) * m.amplitude * 32767));
        } else if (m.kind == MicState::Kind::Samples) {
            // The fixture plays at its own rate whatever the recording's.
            const uint64_t src = m.rate == sampleRate ? at : at * m.rate / sampleRate;
            if (src < m.samples.size()) v = m.samples[src];
        }
        std::fill_n(out + i * channels, channels, v);
    }
}

uint64_t VirtualSpeaker::framesPlayed() {
    std::lock_guard g(speaker().lock);
    return speaker().frames;
}

int VirtualSpeaker::peak() {
    std::lock_guard g(speaker().lock);
    return speaker().peak;
}

AudioSession::Route VirtualSpeaker::lastRoute() {
    std::lock_guard g(speaker().lock);
    return speaker().route;
}

void VirtualSpeaker::reset() {
    std::lock_guard g(speaker().lock);
    speaker().frames = 0;
    speaker().peak = 0;
    speaker().route = AudioSession::Route::Speaker;
}

void VirtualSpeaker::consume(const int16_t* samples, size_t count, uint64_t frames) {
    std::lock_guard g(speaker().lock);
    speaker().frames += frames;
    for (size_t i = 0; i < count; ++i)
        speaker().peak = std::max(speaker().peak, std::abs(int(samples[i])));
}

void VirtualSpeaker::started(AudioSession::Route route) {
    std::lock_guard g(speaker().lock);
    speaker().route = route;
}

namespace {

// Frames due at `rate` after `elapsed` of clock time.
uint64_t framesIn(Duration elapsed, uint32_t rate) {
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
    return us <= 0 ? 0 : uint64_t(us) * rate / 1000000;
}

// Both virtual streams: on each tick of the main queue, move as many frames as the clock says
// have passed since the start.
class ClockStream : public std::enable_shared_from_this<ClockStream> {
public:
    ClockStream(uint32_t rate, uint16_t channels)
        : rate_(rate), channels_(channels), start_(now()) {}
    virtual ~ClockStream() = default;

    void schedule() {
        std::weak_ptr<ClockStream> weak = weak_from_this();
        mainQueue()->after(kTick, [weak] {
            if (auto self = weak.lock(); self && !self->stopped_) {
                self->catchUp();
                if (!self->stopped_) self->schedule();
            }
        });
    }
    void catchUp() {
        const uint64_t due = framesIn(now() - start_, rate_);
        while (!stopped_ && done_ < due) {
            const size_t n = size_t(std::min<uint64_t>(due - done_, rate_));
            buffer_.resize(n * channels_);
            move(n);
        }
    }
    void halt() { stopped_ = true; }
    // Moves `n` frames through `buffer_`; advances done_ or stops.
    virtual void move(size_t n) = 0;

protected:
    uint32_t rate_;
    uint16_t channels_;
    TimePoint start_;
    uint64_t done_ = 0;
    bool stopped_ = false;
    std::vector<int16_t> buffer_;
};

class VirtualInput : public ClockStream, public AudioInput {
public:
    VirtualInput(uint32_t rate, uint16_t channels, Sink sink)
        : ClockStream(rate, channels), sink_(std::move(sink)) {}
    void move(size_t n) override {
        VirtualMicrophone::fill(done_, rate_, channels_, buffer_.data(), n);
        done_ += n;
        sink_(buffer_.data(), n);
    }
    // Hands over what the clock says was heard up to now, then nothing more.
    void stop() override {
        if (stopped_) return;
        catchUp();
        stopped_ = true;
    }

private:
    Sink sink_;
};

class VirtualOutput : public ClockStream, public AudioOutput {
public:
    VirtualOutput(uint32_t rate, uint16_t channels, Source source, Ended ended)
        : ClockStream(rate, channels), source_(std::move(source)), ended_(std::move(ended)) {}
    void move(size_t n) override {
        bool last = false;
        const long got = source_(buffer_.data(), n, last);
        if (got < 0) return finish(true);
        VirtualSpeaker::consume(buffer_.data(), size_t(got) * channels_, uint64_t(got));
        done_ += uint64_t(got);
        // A source that gives nothing and is not at its end has lost its way: a fault.
        if (last || got == 0) finish(!last);
    }
    void stop() override { stopped_ = true; }

private:
    void finish(bool failed) {
        stopped_ = true;
        auto keep = shared_from_this();  // the callback may drop the output
        if (ended_) ended_(failed);
    }
    Source source_;
    Ended ended_;
};

// A flag the streams' posted callbacks check, so nothing arrives after stop returns.
using Alive = std::shared_ptr<std::atomic<bool>>;

pa_simple* openPulse(pa_stream_direction_t dir, uint32_t rate, uint16_t channels,
                     std::string* error) {
    const pa_sample_spec spec{PA_SAMPLE_S16LE, rate, uint8_t(channels)};
    // The server's defaults buffer two seconds: the meters would move in jumps that long and a
    // pause would lag. Ask for one chunk when recording and five when playing.
    const uint32_t chunk = uint32_t(rate * kPulseChunkSeconds) * channels * 2;
    pa_buffer_attr attr;
    attr.maxlength = attr.prebuf = attr.minreq = uint32_t(-1);
    attr.tlength = dir == PA_STREAM_PLAYBACK ? 5 * chunk : uint32_t(-1);
    attr.fragsize = dir == PA_STREAM_RECORD ? chunk : uint32_t(-1);
    int err = 0;
    pa_simple* s =
        pa_simple_new(nullptr, "tidemar", dir, nullptr,
                      dir == PA_STREAM_RECORD ? "record" : "playback", &spec, nullptr, &attr, &err);
    if (!s && error) *error = std::string("PulseAudio: ") + pa_strerror(err);
    return s;
}

class PulseInput : public AudioInput {
public:
    PulseInput(pa_simple* s, uint32_t rate, uint16_t channels, Sink sink) : s_(s) {
        const size_t frames = size_t(rate * kPulseChunkSeconds);
        thread_ = std::thread([this, frames, channels, sink = std::move(sink)] {
            std::vector<int16_t> buf(frames * channels);
            int err = 0;
            while (!stop_ && pa_simple_read(s_, buf.data(), buf.size() * 2, &err) >= 0)
                if (!stop_) sink(buf.data(), frames);
        });
    }
    ~PulseInput() override { stop(); }
    void stop() override {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (s_) pa_simple_free(s_);
        s_ = nullptr;
    }

private:
    pa_simple* s_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class PulseOutput : public AudioOutput {
public:
    PulseOutput(pa_simple* s, uint32_t rate, uint16_t channels, Source source, Ended ended)
        : s_(s), alive_(std::make_shared<std::atomic<bool>>(true)) {
        const size_t frames = size_t(rate * kPulseChunkSeconds);
        thread_ = std::thread([this, frames, channels, source = std::move(source),
                               ended = std::move(ended), alive = alive_] {
            std::vector<int16_t> buf(frames * channels);
            int err = 0;
            bool failed = false;
            for (;;) {
                bool last = false;
                const long got = stop_ ? 0 : source(buf.data(), frames, last);
                if (stop_) return;
                if (got < 0) {
                    failed = true;
                    break;
                }
                if (got > 0 &&
                    pa_simple_write(s_, buf.data(), size_t(got) * channels * 2, &err) < 0) {
                    failed = true;
                    break;
                }
                if (got == 0 && !last) {
                    failed = true;
                    break;
                }
                if (last) {
                    pa_simple_drain(s_, &err);
                    break;
                }
            }
            mainQueue()->async([alive, ended, failed] {
                if (*alive && ended) ended(failed);
            });
        });
    }
    ~PulseOutput() override { stop(); }
    void stop() override {
        *alive_ = false;
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (s_) {
            int err = 0;
            pa_simple_flush(s_, &err);
            pa_simple_free(s_);
        }
        s_ = nullptr;
    }

private:
    pa_simple* s_;
    Alive alive_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace

std::unique_ptr<AudioInput> startAudioInput(uint32_t sampleRate, uint16_t channels,
                                            AudioInput::Sink sink, std::string* error) {
    if (currentAudioBackend() == AudioBackend::PulseAudio) {
        if (pa_simple* s = openPulse(PA_STREAM_RECORD, sampleRate, channels, error))
            return std::make_unique<PulseInput>(s, sampleRate, channels, std::move(sink));
        return nullptr;
    }
    // Shared so that its ticks can hold it weakly; the owner's pointer keeps it alive.
    auto stream = std::make_shared<VirtualInput>(sampleRate, channels, std::move(sink));
    stream->schedule();
    struct Handle : AudioInput {
        std::shared_ptr<VirtualInput> s;
        ~Handle() override { s->halt(); }
        void stop() override { s->stop(); }
    };
    auto handle = std::make_unique<Handle>();
    handle->s = std::move(stream);
    return handle;
}

std::unique_ptr<AudioOutput> startAudioOutput(uint32_t sampleRate, uint16_t channels,
                                              AudioOutput::Source source, AudioOutput::Ended ended,
                                              std::string* error) {
    if (currentAudioBackend() == AudioBackend::PulseAudio) {
        if (pa_simple* s = openPulse(PA_STREAM_PLAYBACK, sampleRate, channels, error))
            return std::make_unique<PulseOutput>(s, sampleRate, channels, std::move(source),
                                                 std::move(ended));
        return nullptr;
    }
    VirtualSpeaker::started(AudioSession::sharedInstance().currentRoute());
    auto stream =
        std::make_shared<VirtualOutput>(sampleRate, channels, std::move(source), std::move(ended));
    stream->schedule();
    struct Handle : AudioOutput {
        std::shared_ptr<VirtualOutput> s;
        ~Handle() override { s->halt(); }
        void stop() override { s->stop(); }
    };
    auto handle = std::make_unique<Handle>();
    handle->s = std::move(stream);
    return handle;
}

}  // namespace pf
