// A player of one sound file (16-bit or 8-bit PCM WAV, or AMR) on the sound device
// audio_device.h picks. A file it cannot read is refused when the player is made; damage found
// while playing (samples cut short, a bad AMR frame) ends playback with a decode error.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/audio/amr.h"
#include "platform/media/audio/audio_device.h"
#include "platform/media/audio/wav.h"

namespace pf {

class AudioPlayer;

// Told on the main queue; held weakly.
class AudioPlayerDelegate {
public:
    virtual ~AudioPlayerDelegate() = default;
    // The sound played to its end (true); false is not sent by the player itself.
    virtual void audioPlayerDidFinishPlaying(AudioPlayer& player, bool successfully) {}
    // Playback stopped at damage in the file.
    virtual void audioPlayerDecodeErrorDidOccur(AudioPlayer& player, const std::string& error) {}
};

class AudioPlayer : public std::enable_shared_from_this<AudioPlayer> {
public:
    // Null with *error for a file that is missing, too large, or not a sound it can play.
    static std::shared_ptr<AudioPlayer> withContentsOfFile(const std::string& path,
                                                           std::string* error = nullptr);
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    void setDelegate(std::weak_ptr<AudioPlayerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    bool prepareToPlay() { return true; }
    // Starts or resumes from currentTime(); false, with lastError(), when no device opens.
    bool play();
    // Holds the place.
    void pause();
    // Ends playback without telling the delegate; the place is kept, as by pause.
    void stop();
    bool isPlaying() const { return output_ != nullptr; }

    // 0 (silent) to 1 (as recorded); applies at once.
    void setVolume(float volume);
    float volume() const;
    // Seconds of the playable sound, and the place in it.
    double duration() const;
    double currentTime() const;
    const std::string& lastError() const { return error_; }

private:
    AudioPlayer() = default;
    // Fills `out` with up to `frames` samples from the place (Source of AudioOutput).
    long read(int16_t* out, size_t frames, bool& last);
    void rewind();
    void ended(bool failed);

    std::weak_ptr<AudioPlayerDelegate> delegate_;
    std::string error_;
    std::unique_ptr<AudioOutput> output_;

    mutable std::mutex lock_;  // the decoding state, read from the playback thread
    std::string bytes_;
    bool isAmr_ = false;
    WavLayout wav_;
    uint32_t sampleRate_ = 8000;
    uint64_t playable_ = 0;  // frames that can be decoded
    std::string fault_;      // what lies after them, when they stop short of the end
    uint64_t position_ = 0;  // frames played
    float volume_ = 1.0f;
    std::optional<AmrFrameReader> amr_;
    std::unique_ptr<AmrDecoder> decoder_;
    int16_t frame_[kAmrFrameSamples] = {};
    size_t frameUsed_ = kAmrFrameSamples;
};

}  // namespace pf
