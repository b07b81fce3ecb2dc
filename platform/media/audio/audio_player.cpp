#include "platform/media/audio/audio_player.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/base/files.h"

namespace pf {

namespace {

constexpr size_t kMaxFileBytes = 64u << 20;

std::span<const uint8_t> asBytes(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

int16_t scaled(int32_t v, float volume) {
    return int16_t(std::clamp<int32_t>(int32_t(std::lround(v * volume)), -32768, 32767));
}

}  // namespace

std::shared_ptr<AudioPlayer> AudioPlayer::withContentsOfFile(const std::string& path,
                                                             std::string* error) {
    auto fail = [error](const std::string& why) -> std::shared_ptr<AudioPlayer> {
        if (error) *error = why;
        return nullptr;
    };
    std::optional<std::string> bytes = readFile(path, kMaxFileBytes);
    if (!bytes) return fail("cannot read the sound file");
    std::shared_ptr<AudioPlayer> p(new AudioPlayer());
    p->bytes_ = std::move(*bytes);
    const std::span<const uint8_t> file = asBytes(p->bytes_);
    if (p->bytes_.compare(0, kAmrMagic.size(), kAmrMagic) == 0) {
        p->isAmr_ = true;
        p->sampleRate_ = kAmrSampleRate;
        AmrFrameReader reader(file);
        uint64_t frames = 0;
        while (!reader.next().empty()) ++frames;
        if (frames == 0) return fail(reader.ok() ? "AMR file without frames" : reader.error());
        p->playable_ = frames * kAmrFrameSamples;
        p->fault_ = reader.error();
    } else {
        std::string why;
        std::optional<WavLayout> layout = parseWav(file, &why);
        if (!layout) return fail(why);
        const WavFormat& f = layout->format;
        if (layout->dataAvailable < f.blockAlign) return fail("WAV file without samples");
        p->wav_ = *layout;
        p->sampleRate_ = f.sampleRate;
        p->playable_ = layout->dataAvailable / f.blockAlign;
        if (layout->dataSize / f.blockAlign > p->playable_) p->fault_ = "WAV samples cut short";
    }
    p->rewind();
    return p;
}

AudioPlayer::~AudioPlayer() {
    if (output_) output_->stop();
}

void AudioPlayer::rewind() {
    position_ = 0;
    if (!isAmr_) return;
    amr_.emplace(asBytes(bytes_));
    decoder_ = std::make_unique<AmrDecoder>();
    frameUsed_ = kAmrFrameSamples;
}

long AudioPlayer::read(int16_t* out, size_t frames, bool& last) {
    std::lock_guard g(lock_);
    const size_t take = size_t(std::min<uint64_t>(frames, playable_ - position_));
    if (take == 0 && !fault_.empty()) return -1;
    if (isAmr_) {
        for (size_t i = 0; i < take; ++i) {
            if (frameUsed_ == kAmrFrameSamples) {
                decoder_->decode(amr_->next(), frame_);
                frameUsed_ = 0;
            }
            out[i] = scaled(frame_[frameUsed_++], volume_);
        }
    } else {
        const WavFormat& f = wav_.format;
        const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes_.data()) + wav_.dataOffset +
                           position_ * f.blockAlign;
        for (size_t i = 0; i < take; ++i, p += f.blockAlign) {
            int32_t sum = 0;
            for (int c = 0; c < f.channels; ++c)
                sum += f.bitsPerSample == 8 ? (int32_t(p[c]) - 128) * 256
                                            : int16_t(p[2 * c] | p[2 * c + 1] << 8);
            out[i] = scaled(sum / f.channels, volume_);
        }
    }
    position_ += take;
    last = position_ == playable_ && fault_.empty();
    return long(take);
}

bool AudioPlayer::play() {
    if (output_) return true;
    {
        std::lock_guard g(lock_);
        if (position_ >= playable_) rewind();
    }
    std::weak_ptr<AudioPlayer> weak = weak_from_this();
    // The output stops (and its thread ends) before the player goes, so `this` stays valid.
    output_ = startAudioOutput(
        sampleRate_, 1,
        [this](int16_t* out, size_t frames, bool& last) { return read(out, frames, last); },
        [weak](bool failed) {
            if (auto self = weak.lock()) self->ended(failed);
        },
        &error_);
    return output_ != nullptr;
}

void AudioPlayer::ended(bool failed) {
    auto keep = shared_from_this();
    std::unique_ptr<AudioOutput> done = std::move(output_);
    if (done) done->stop();
    std::string fault;
    {
        std::lock_guard g(lock_);
        fault = fault_;
        if (!failed) rewind();
    }
    if (failed) error_ = fault.empty() ? "the sound could not be played" : fault;
    auto delegate = delegate_.lock();
    if (!delegate) return;
    if (failed)
        delegate->audioPlayerDecodeErrorDidOccur(*this, error_);
    else
        delegate->audioPlayerDidFinishPlaying(*this, true);
}

void AudioPlayer::pause() {
    if (!output_) return;
    output_->stop();
    output_.reset();
}

void AudioPlayer::stop() {
    pause();
}

void AudioPlayer::setVolume(float volume) {
    std::lock_guard g(lock_);
    volume_ = std::isnan(volume) ? 1.0f : std::clamp(volume, 0.0f, 1.0f);
}

float AudioPlayer::volume() const {
    std::lock_guard g(lock_);
    return volume_;
}

double AudioPlayer::duration() const {
    return double(playable_) / sampleRate_;
}

double AudioPlayer::currentTime() const {
    std::lock_guard g(lock_);
    return double(position_) / sampleRate_;
}

}  // namespace pf
