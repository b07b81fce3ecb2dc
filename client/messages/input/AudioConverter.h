// Whole-file conversion between the 16-bit PCM WAV files that recording and playback use and the
// single-channel AMR-NB files ("#!AMR\n" and frames) that voice messages travel as.
#pragma once

#include <cstddef>
#include <string>

class AudioConverter {
public:
    // toAmr: the WAV file at `source` (mono, 16-bit) becomes the AMR file at `target`;
    // otherwise the AMR file at `source` becomes a 8 kHz mono WAV file. True when at least one
    // frame was converted. Paths must be plain ASCII.
    static bool converter(const std::string& source, const std::string& target, bool toAmr);

    // Frames written, 0 on failure. A source that cannot be opened leaves no target. Only
    // 1 or 2 channels of 8 or 16 bits are read; a last part-frame is dropped.
    static size_t amrEncodeWavFile(const std::string& source, const std::string& target,
                                   int channels, int bitsPerSample);
    // Frames written, 0 on failure. A source without the magic, or whose first frame is not
    // speech (types 8-15), leaves no target. Every frame is taken to have the first frame's
    // header byte; bytes between frames that differ from it are skipped.
    static size_t amrDecodeToWavFile(const std::string& source, const std::string& target);

    // Size of the WAV header the decoder writes (a 20-byte format block).
    static constexpr size_t kWavHeaderSize = 48;

    // Lets the message layer's media pull decode received clips through this converter. A clip
    // whose bytes do not match the MD5 its target is named by is not decoded.
    static void installPullDecoder();
};
