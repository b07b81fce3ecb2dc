// AMR-NB voice: the codec of opencore-amr behind two small classes, and the single-channel
// storage form ("#!AMR\n" and then one frame per 20 ms). The encoder writes 12.2 kbit/s frames;
// the decoder takes every mode, each frame sized by its own header byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

inline constexpr std::string_view kAmrMagic = "#!AMR\n";
constexpr size_t kAmrFrameSamples = 160;  // 20 ms at 8 kHz
constexpr size_t kAmrMaxFrameBytes = 32;
constexpr uint32_t kAmrSampleRate = 8000;

// Bytes of the frame that starts with `header`, the header included: 13-32 for the speech
// modes 0-7, 6 for a comfort-noise frame, 1 for "no data"; 0 for the types that have no
// size (9-14).
size_t amrFrameSize(uint8_t header);

class AmrEncoder {
public:
    AmrEncoder();  // DTX off: every frame is speech
    ~AmrEncoder();
    AmrEncoder(const AmrEncoder&) = delete;
    AmrEncoder& operator=(const AmrEncoder&) = delete;
    // Encodes 160 samples in mode 12.2 kbit/s. REQUIRES: `out` holds kAmrMaxFrameBytes.
    // Returns the frame's size, header included (32).
    size_t encode(const int16_t* pcm, uint8_t* out);

private:
    void* state_;
};

class AmrDecoder {
public:
    AmrDecoder();
    ~AmrDecoder();
    AmrDecoder(const AmrDecoder&) = delete;
    AmrDecoder& operator=(const AmrDecoder&) = delete;
    // Decodes one whole frame (its size as amrFrameSize gives) into 160 samples. False, with
    // `pcm` silent, for a frame of a type without a size or of the wrong length.
    bool decode(std::span<const uint8_t> frame, int16_t* pcm);

private:
    void* state_;
};

// Walks the frames of an AMR file in memory. The first fault is kept: after it next() only
// returns empty spans, and error() says what it was.
class AmrFrameReader {
public:
    explicit AmrFrameReader(std::span<const uint8_t> file);
    // The next frame, or an empty span at the end of the file or after a fault.
    std::span<const uint8_t> next();
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // Byte offset of the next frame.
    size_t offset() const { return pos_; }

private:
    std::span<const uint8_t> file_;
    size_t pos_ = 0;
    std::string error_;
};

// A whole file from mono 8 kHz samples; a last part-frame is filled up with silence.
std::string encodeAmr(std::span<const int16_t> samples);
// A whole file to mono 8 kHz samples. On a fault returns false with *error set; `out` then
// holds the frames decoded before it.
bool decodeAmr(std::span<const uint8_t> file, std::vector<int16_t>& out, std::string* error);
// Counts the frames up to the end or the first fault, without decoding.
size_t amrFrameCount(std::span<const uint8_t> file);

}  // namespace pf
