// WAV files: a reader that walks the RIFF chunks by their declared (even-padded) sizes, so format
// chunks of 16, 18 and 40 bytes and extra chunks before the samples all work, and a writer of
// 16-bit PCM files.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pf {

constexpr uint16_t kWavFormatPcm = 1;
constexpr uint16_t kWavFormatExtensible = 0xFFFE;

struct WavFormat {
    uint16_t formatTag = 0;  // an extensible chunk reports its sub-format's tag
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
};

struct WavLayout {
    WavFormat format;
    uint64_t dataOffset = 0;  // where the samples start in the file
    uint64_t dataSize = 0;    // bytes of samples the data chunk declares
    // Bytes of samples actually present: the declared size, cut at the end of the file.
    uint64_t dataAvailable = 0;
};

// Reads the header of a WAV file up to its samples. Returns nullopt and sets *error for
// anything that is not linear PCM of 8 or 16 bits with 1 to 8 channels, or when a chunk runs
// past the end before the samples begin.
std::optional<WavLayout> parseWav(std::span<const uint8_t> file, std::string* error);

// Mono 16-bit samples at one rate: what the recorder writes and the codec takes.
struct PcmAudio {
    uint32_t sampleRate = 8000;
    std::vector<int16_t> samples;

    double duration() const { return sampleRate ? double(samples.size()) / sampleRate : 0; }
};

// The samples of a parsed file as mono 16-bit (channels averaged, 8-bit widened), whole
// frames of the available data only.
PcmAudio wavSamples(std::span<const uint8_t> file, const WavLayout& layout);
// Reads a whole WAV file (at most 64 MB) as mono 16-bit.
std::optional<PcmAudio> readWavFile(const std::string& path, std::string* error);

// The 44-byte header of a 16-bit PCM file with `dataBytes` bytes of samples.
std::string wavHeader(uint32_t sampleRate, uint16_t channels, uint32_t dataBytes);
// Writes a mono 16-bit file through a temporary file renamed over `path`.
bool writeWavFile(const std::string& path, const PcmAudio& audio);

}  // namespace pf
