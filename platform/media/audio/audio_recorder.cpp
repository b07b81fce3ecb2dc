#include "platform/media/audio/audio_recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "platform/media/audio/wav.h"

namespace pf {

namespace {

constexpr float kSilenceDb = -160;
constexpr size_t kHeaderBytes = 44;

float decibels(double level) {
    return level <= 0 ? kSilenceDb : std::max(kSilenceDb, float(20 * std::log10(level)));
}

bool writeAll(int fd, const void* data, size_t size, off_t at) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, p, size, at);
        if (n <= 0) return false;
        p += n;
        size -= size_t(n);
        at += n;
    }
    return true;
}

}  // namespace

AudioRecorder::AudioRecorder(std::string path, const AudioRecorderSettings& settings)
    : path_(std::move(path)), settings_(settings) {}

std::shared_ptr<AudioRecorder> AudioRecorder::withPath(const std::string& path,
                                                       const AudioRecorderSettings& settings,
                                                       std::string* error) {
    const char* why =
        path.empty()                                     ? "no file to record into"
        : settings.bitDepth != 16                        ? "only 16-bit samples are recorded"
        : settings.channels < 1 || settings.channels > 2 ? "one or two channels are recorded"
        : settings.sampleRate < 8000 || settings.sampleRate > 48000 ? "sample rate out of range"
                                                                    : nullptr;
    if (why) {
        if (error) *error = why;
        return nullptr;
    }
    return std::shared_ptr<AudioRecorder>(new AudioRecorder(path, settings));
}

AudioRecorder::~AudioRecorder() {
    stop();
}

bool AudioRecorder::writeHeader() {
    const uint64_t bytes = frames_ * settings_.channels * 2;
    const std::string h = wavHeader(settings_.sampleRate, settings_.channels,
                                    uint32_t(std::min<uint64_t>(bytes, UINT32_MAX - 36)));
    return writeAll(fd_, h.data(), h.size(), 0);
}

bool AudioRecorder::prepareToRecord() {
    if (fd_ >= 0) return true;
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        error_ = "cannot create the recording file";
        return false;
    }
    std::lock_guard g(lock_);
    frames_ = 0;
    writeFailed_ = false;
    if (!writeHeader()) {
        error_ = "cannot write the recording file";
        return false;
    }
    return true;
}

bool AudioRecorder::record() {
    if (input_) return true;
    AudioSession& session = AudioSession::sharedInstance();
    if (session.recordPermission() != AudioSession::RecordPermission::Granted) {
        error_ = "the microphone is not allowed";
        return false;
    }
    if (!session.canRecord()) {
        error_ = "the audio session's category does not record";
        return false;
    }
    if (!prepareToRecord()) return false;
    // The sink runs on the capture side until stop() returns, so the recorder outlives it.
    input_ = startAudioInput(
        settings_.sampleRate, settings_.channels,
        [this](const int16_t* samples, size_t frames) { take(samples, frames); }, &error_);
    return input_ != nullptr;
}

void AudioRecorder::take(const int16_t* samples, size_t frames) {
    std::lock_guard g(lock_);
    const size_t count = frames * settings_.channels;
    if (!writeFailed_ &&
        !writeAll(fd_, samples, count * 2, off_t(kHeaderBytes + frames_ * settings_.channels * 2)))
        writeFailed_ = true;
    if (writeFailed_) return;
    frames_ += frames;
    if (!metering_) return;
    for (size_t i = 0; i < count; ++i) {
        const int v = samples[i];
        peak_ = std::max(peak_, std::abs(v));
        sumSquares_ += double(v) * v;
    }
    meterSamples_ += count;
}

void AudioRecorder::pause() {
    if (!input_) return;
    input_->stop();
    input_.reset();
    std::lock_guard g(lock_);
    writeHeader();
}

void AudioRecorder::stop() {
    pause();
    if (fd_ < 0) return;
    {
        std::lock_guard g(lock_);
        writeHeader();
    }
    ::close(fd_);
    fd_ = -1;
}

bool AudioRecorder::isRecording() const {
    return input_ != nullptr;
}

bool AudioRecorder::deleteRecording() {
    if (input_) return false;
    stop();
    return ::unlink(path_.c_str()) == 0;
}

double AudioRecorder::currentTime() const {
    std::lock_guard g(lock_);
    return double(frames_) / settings_.sampleRate;
}

void AudioRecorder::setMeteringEnabled(bool enabled) {
    std::lock_guard g(lock_);
    metering_ = enabled;
}

bool AudioRecorder::isMeteringEnabled() const {
    std::lock_guard g(lock_);
    return metering_;
}

void AudioRecorder::updateMeters() {
    std::lock_guard g(lock_);
    if (!metering_) return;
    peakDb_ = decibels(peak_ / 32767.0);
    averageDb_ =
        meterSamples_ ? decibels(std::sqrt(sumSquares_ / meterSamples_) / 32767.0) : kSilenceDb;
    peak_ = 0;
    sumSquares_ = 0;
    meterSamples_ = 0;
}

float AudioRecorder::peakPowerForChannel(int) const {
    std::lock_guard g(lock_);
    return std::min(0.0f, peakDb_);
}

float AudioRecorder::averagePowerForChannel(int) const {
    std::lock_guard g(lock_);
    return std::min(0.0f, averageDb_);
}

}  // namespace pf
