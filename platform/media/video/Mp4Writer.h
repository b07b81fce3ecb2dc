// Writes an MPEG-4 film (H.264 video where the encoder exists, else MPEG-4 Part 2; AAC
// audio) from pictures and samples. The film is written to a unique temporary file beside
// the target and renamed onto it only when finish() succeeds, so a reader never sees a
// half-written film under the final name.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

struct AVFrame;

namespace pf {

class UIImage;

struct Mp4WriterOptions {
    int width = 0;  // rounded down to even sizes
    int height = 0;
    double frameRate = 30;
    int rotation = 0;         // clockwise degrees a player turns the pictures (metadata only)
    int quality = 23;         // constant rate factor: lower is better and bigger
    bool fastEncode = true;   // trades size for speed
    int audioSampleRate = 0;  // 0: no audio track
    int audioChannels = 0;    // 1 or 2
};

class Mp4Writer {
public:
    Mp4Writer();
    ~Mp4Writer();  // a film not finished is removed
    Mp4Writer(const Mp4Writer&) = delete;
    Mp4Writer& operator=(const Mp4Writer&) = delete;

    // Fails (false, error()) when `path` exists, its folder is not writable, or the
    // options are out of range.
    bool open(const std::string& path, const Mp4WriterOptions& options);
    // The next picture, scaled to the film's size. Pictures follow each other at the
    // frame rate.
    bool appendImage(const UIImage& image);
    bool appendFrame(const AVFrame* frame);
    // Interleaved float samples in -1..1, `frames` per channel.
    bool appendAudio(const float* samples, size_t frames);
    // Flushes, closes and renames onto the target. False (and nothing at the target) on
    // failure.
    bool finish();
    // Stops and removes the partial film.
    void cancel();

    int64_t framesWritten() const;
    const std::string& error() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace pf
