#include "platform/media/audio/wav.h"

#include <algorithm>
#include <cstring>

#include "platform/base/files.h"

namespace pf {

namespace {

uint16_t get16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}
uint32_t get32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void put16(std::string& s, uint16_t v) {
    s.push_back(char(v & 0xFF));
    s.push_back(char(v >> 8));
}
void put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
}

bool fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

// The format chunk's body, of the size it declares (at least 16 bytes).
bool readFormat(const uint8_t* p, uint64_t size, WavFormat& f, std::string* error) {
    if (size < 16) return fail(error, "WAV format chunk shorter than 16 bytes");
    f.formatTag = get16(p);
    f.channels = get16(p + 2);
    f.sampleRate = get32(p + 4);
    f.blockAlign = get16(p + 12);
    f.bitsPerSample = get16(p + 14);
    if (f.formatTag == kWavFormatExtensible) {
        // cbSize (2 bytes), valid bits (2), channel mask (4), then the sub-format GUID whose
        // first two bytes are the plain format tag.
        if (size < 40 || get16(p + 16) < 22)
            return fail(error, "WAV extensible format chunk is too short");
        f.formatTag = get16(p + 24);
    }
    if (f.formatTag != kWavFormatPcm) return fail(error, "WAV data is not linear PCM");
    if (f.channels < 1 || f.channels > 8) return fail(error, "WAV channel count out of range");
    if (f.bitsPerSample != 8 && f.bitsPerSample != 16)
        return fail(error, "WAV samples are not 8 or 16 bits");
    if (f.sampleRate < 1000 || f.sampleRate > 192000)
        return fail(error, "WAV sample rate out of range");
    if (f.blockAlign != f.channels * f.bitsPerSample / 8)
        return fail(error, "WAV block size does not match the format");
    return true;
}

}  // namespace

std::optional<WavLayout> parseWav(std::span<const uint8_t> file, std::string* error) {
    const uint8_t* b = file.data();
    const uint64_t n = file.size();
    if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
        fail(error, "not a RIFF WAVE file");
        return std::nullopt;
    }
    WavLayout layout;
    bool haveFormat = false;
    uint64_t pos = 12;
    while (pos + 8 <= n) {
        const uint8_t* h = b + pos;
        const uint64_t size = get32(h + 4);
        const uint64_t body = pos + 8;
        if (std::memcmp(h, "data", 4) == 0) {
            if (!haveFormat) {
                fail(error, "WAV samples come before their format");
                return std::nullopt;
            }
            layout.dataOffset = body;
            layout.dataSize = size;
            layout.dataAvailable = std::min(size, n - body);
            return layout;
        }
        if (std::memcmp(h, "fmt ", 4) == 0) {
            if (body + size > n) {
                fail(error, "WAV format chunk runs past the end");
                return std::nullopt;
            }
            if (!readFormat(b + body, size, layout.format, error)) return std::nullopt;
            haveFormat = true;
        }
        // Chunks are padded to an even size; the pad byte is not counted in the size.
        pos = body + size + (size & 1);
    }
    fail(error, haveFormat ? "WAV file has no samples" : "WAV file has no format chunk");
    return std::nullopt;
}

PcmAudio wavSamples(std::span<const uint8_t> file, const WavLayout& layout) {
    PcmAudio out;
    const WavFormat& f = layout.format;
    out.sampleRate = f.sampleRate;
    if (f.blockAlign == 0 || layout.dataOffset > file.size()) return out;
    const uint64_t frames = layout.dataAvailable / f.blockAlign;
    out.samples.reserve(frames);
    const uint8_t* p = file.data() + layout.dataOffset;
    for (uint64_t i = 0; i < frames; ++i, p += f.blockAlign) {
        int32_t sum = 0;
        for (int c = 0; c < f.channels; ++c)
            sum += f.bitsPerSample == 8 ? (int32_t(p[c]) - 128) * 256 : int16_t(get16(p + 2 * c));
        out.samples.push_back(int16_t(sum / f.channels));
    }
    return out;
}

std::optional<PcmAudio> readWavFile(const std::string& path, std::string* error) {
    std::optional<std::string> bytes = readFile(path);
    if (!bytes) {
        fail(error, "cannot read the WAV file");
        return std::nullopt;
    }
    std::span<const uint8_t> file(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
    std::optional<WavLayout> layout = parseWav(file, error);
    if (!layout) return std::nullopt;
    return wavSamples(file, *layout);
}

std::string wavHeader(uint32_t sampleRate, uint16_t channels, uint32_t dataBytes) {
    std::string h = "RIFF";
    put32(h, 36 + dataBytes);
    h += "WAVEfmt ";
    put32(h, 16);
    put16(h, kWavFormatPcm);
    put16(h, channels);
    put32(h, sampleRate);
    put32(h, sampleRate * channels * 2);
    put16(h, uint16_t(channels * 2));
    put16(h, 16);
    h += "data";
    put32(h, dataBytes);
    return h;
}

bool writeWavFile(const std::string& path, const PcmAudio& audio) {
    std::string bytes = wavHeader(audio.sampleRate, 1, uint32_t(audio.samples.size() * 2));
    for (int16_t s : audio.samples) put16(bytes, uint16_t(s));
    return writeFileAtomic(path, bytes);
}

}  // namespace pf
