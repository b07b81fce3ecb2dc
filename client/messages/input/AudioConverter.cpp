#include "client/messages/input/AudioConverter.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <span>

#include "client/messages/api/TDXMsgVoice.h"
#include "client/messages/model/TDXDataMedia.h"
#include "platform/base/files.h"
#include "platform/media/audio/amr.h"

namespace {

constexpr size_t kFrameSamples = pf::kAmrFrameSamples;
constexpr size_t kFrameBytes = pf::kAmrMaxFrameBytes;
constexpr size_t kPcmFrameBytes = kFrameSamples * 2;

bool isAscii(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return (unsigned char)c < 0x80; });
}

struct File {
    FILE* f = nullptr;
    File(const std::string& path, const char* mode) : f(std::fopen(path.c_str(), mode)) {}
    ~File() {
        if (f) std::fclose(f);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    explicit operator bool() const { return f != nullptr; }
};

uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void put16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
    put16(p, uint16_t(v));
    put16(p + 2, uint16_t(v >> 16));
}

// Moves past the RIFF header, the first (format) chunk and any chunks up to "data". False at
// the end of the file.
bool wavSeekData(FILE* f) {
    uint8_t riff[12], head[8], fmt[20];
    if (std::fread(riff, 1, 12, f) != 12 || std::fread(head, 1, 8, f) != 8) return false;
    const size_t fmtBytes = le32(head + 4) <= 16 ? 16 : 20;
    if (std::fread(fmt, 1, fmtBytes, f) != fmtBytes) return false;
    while (std::fread(head, 1, 8, f) == 8) {
        if (std::memcmp(head, "data", 4) == 0) return true;
        if (std::fseek(f, long(le32(head + 4)), SEEK_CUR) != 0) return false;
    }
    return false;
}

// One frame of 160 mono samples; false unless the whole frame was read.
bool wavReadFrame(FILE* f, int channels, int bits, int16_t* out) {
    uint8_t raw[kFrameSamples * 4];
    const size_t width = size_t(bits / 8), need = kFrameSamples * size_t(channels) * width;
    if ((channels != 1 && channels != 2) || (bits != 8 && bits != 16)) return false;
    if (std::fread(raw, 1, need, f) != need) return false;
    for (size_t i = 0; i < kFrameSamples; ++i) {
        if (bits == 8) {
            out[i] = int16_t(raw[i * size_t(channels)] << 7);
            continue;
        }
        const uint8_t* s = raw + i * size_t(channels) * 2;
        const int left = int16_t(s[0] | s[1] << 8);
        if (channels == 1) {
            out[i] = int16_t(left);
        } else {
            const int right = int16_t(s[2] | s[3] << 8);
            out[i] = int16_t((left + right) >> 1);  // an arithmetic shift floors
        }
    }
    return true;
}

bool wavWriteHeader(FILE* f, uint32_t frames) {
    uint8_t h[AudioConverter::kWavHeaderSize] = {};
    const uint32_t data = uint32_t(kPcmFrameBytes) * frames;
    std::memcpy(h, "RIFF", 4);
    put32(h + 4, 40 + data);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    put32(h + 16, 20);
    put16(h + 20, 1);
    put16(h + 22, 1);
    put32(h + 24, pf::kAmrSampleRate);
    put32(h + 28, pf::kAmrSampleRate * 2);
    put16(h + 32, 2);
    put16(h + 34, 16);
    std::memcpy(h + 40, "data", 4);
    put32(h + 44, data);
    return std::fwrite(h, 1, sizeof h, f) == sizeof h;
}

// Size of a speech frame (modes 0-7) from its header byte, 0 for the other types.
size_t speechFrameSize(uint8_t header) {
    return ((header >> 3) & 0x0F) <= 7 ? pf::amrFrameSize(header) : 0;
}

}  // namespace

size_t AudioConverter::amrEncodeWavFile(const std::string& source, const std::string& target,
                                        int channels, int bitsPerSample) {
    File in(source, "rb");
    if (!in) return 0;
    File out(target, "wb");
    if (!out) return 0;
    if (std::fwrite(pf::kAmrMagic.data(), 1, pf::kAmrMagic.size(), out.f) != pf::kAmrMagic.size())
        return 0;
    if (!wavSeekData(in.f)) return 0;
    pf::AmrEncoder encoder;
    int16_t pcm[kFrameSamples];
    uint8_t frame[kFrameBytes];
    size_t frames = 0;
    while (wavReadFrame(in.f, channels, bitsPerSample, pcm)) {
        const size_t n = encoder.encode(pcm, frame);
        if (std::fwrite(frame, 1, n, out.f) != n) return 0;
        ++frames;
    }
    return frames;
}

size_t AudioConverter::amrDecodeToWavFile(const std::string& source, const std::string& target) {
    File in(source, "rb");
    if (!in) return 0;
    char magic[6];
    if (std::fread(magic, 1, 6, in.f) != 6 || std::string_view(magic, 6) != pf::kAmrMagic) return 0;
    uint8_t frame[kFrameBytes] = {};
    size_t size = 0;
    const int first = std::fgetc(in.f);
    if (first != EOF) {
        size = speechFrameSize(uint8_t(first));
        if (size == 0) return 0;  // comfort noise or no data: nothing to take the size from
        frame[0] = uint8_t(first);
        // A short first frame decodes with zeros for what is missing.
        const size_t got = std::fread(frame + 1, 1, size - 1, in.f);
        (void)got;
    }
    size_t frames = 0;
    {
        File out(target, "wb");
        if (!out || !wavWriteHeader(out.f, 0)) return 0;
        pf::AmrDecoder decoder;
        int16_t pcm[kFrameSamples];
        auto emit = [&] {
            const size_t whole = size ? size : pf::amrFrameSize(frame[0]);
            decoder.decode(std::span<const uint8_t>(frame, whole), pcm);
            ++frames;
            return std::fwrite(pcm, 2, kFrameSamples, out.f) == kFrameSamples;
        };
        // The first frame is decoded even when the file ended before it (a silent frame).
        if (!emit()) return 0;
        while (size) {
            int c;
            while ((c = std::fgetc(in.f)) != EOF && c != first) {
            }
            if (c == EOF) break;
            std::memset(frame, 0, sizeof frame);
            frame[0] = uint8_t(c);
            if (std::fread(frame + 1, 1, size - 1, in.f) != size - 1) break;
            if (!emit()) return 0;
        }
    }
    File again(target, "r+b");
    if (!again || !wavWriteHeader(again.f, uint32_t(frames))) return 0;
    return frames;
}

bool AudioConverter::converter(const std::string& source, const std::string& target, bool toAmr) {
    if (!isAscii(source) || !isAscii(target)) return false;
    return (toAmr ? amrEncodeWavFile(source, target, 1, 16) : amrDecodeToWavFile(source, target)) >
           0;
}

void AudioConverter::installPullDecoder() {
    TDXMsgVoice::decoder() = [](const std::string& amr, const std::string& target) {
        const std::string name = std::filesystem::path(target).stem().string();
        if (TDXDataMedia::isMD5(name)) {
            auto bytes = pf::readFile(amr);
            if (!bytes) return false;
            auto view = std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
            std::string digest = TDXDataMedia::getMediaMD5(view);
            std::string lower = name;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](char c) { return char(std::tolower((unsigned char)c)); });
            if (digest != lower) return false;
        }
        return converter(amr, target, false);
    };
}
