#include "platform/media/audio/amr.h"

#include <opencore-amrnb/interf_dec.h>
#include <opencore-amrnb/interf_enc.h>

#include <algorithm>
#include <cstring>

namespace pf {

size_t amrFrameSize(uint8_t header) {
    // Speech bits of each mode rounded up to bytes, plus the header byte.
    static constexpr uint8_t kSizes[16] = {13, 14, 16, 18, 20, 21, 27, 32, 6, 0, 0, 0, 0, 0, 0, 1};
    return kSizes[(header >> 3) & 0x0F];
}

AmrEncoder::AmrEncoder() : state_(Encoder_Interface_init(0)) {}
AmrEncoder::~AmrEncoder() {
    Encoder_Interface_exit(state_);
}

size_t AmrEncoder::encode(const int16_t* pcm, uint8_t* out) {
    int n = Encoder_Interface_Encode(state_, MR122, pcm, out, 0);
    return n > 0 ? size_t(n) : 0;
}

AmrDecoder::AmrDecoder() : state_(Decoder_Interface_init()) {}
AmrDecoder::~AmrDecoder() {
    Decoder_Interface_exit(state_);
}

bool AmrDecoder::decode(std::span<const uint8_t> frame, int16_t* pcm) {
    const size_t size = frame.empty() ? 0 : amrFrameSize(frame[0]);
    if (size == 0 || frame.size() != size) {
        std::fill(pcm, pcm + kAmrFrameSamples, int16_t(0));
        return false;
    }
    // The codec reads by the mode's bit count; a full-size buffer keeps it inside.
    uint8_t buffer[kAmrMaxFrameBytes] = {};
    std::memcpy(buffer, frame.data(), size);
    Decoder_Interface_Decode(state_, buffer, pcm, 0);
    return true;
}

AmrFrameReader::AmrFrameReader(std::span<const uint8_t> file) : file_(file) {
    if (file.size() < kAmrMagic.size() ||
        std::memcmp(file.data(), kAmrMagic.data(), kAmrMagic.size()) != 0)
        error_ = "not an AMR file";
    else
        pos_ = kAmrMagic.size();
}

std::span<const uint8_t> AmrFrameReader::next() {
    if (!ok() || pos_ >= file_.size()) return {};
    const size_t size = amrFrameSize(file_[pos_]);
    if (size == 0) {
        error_ = "AMR frame of an unknown type at byte " + std::to_string(pos_);
        return {};
    }
    if (file_.size() - pos_ < size) {
        error_ = "AMR frame cut short at byte " + std::to_string(pos_);
        return {};
    }
    std::span<const uint8_t> frame = file_.subspan(pos_, size);
    pos_ += size;
    return frame;
}

std::string encodeAmr(std::span<const int16_t> samples) {
    std::string out(kAmrMagic);
    out.reserve(kAmrMagic.size() + (samples.size() / kAmrFrameSamples + 1) * kAmrMaxFrameBytes);
    AmrEncoder encoder;
    uint8_t frame[kAmrMaxFrameBytes];
    int16_t pcm[kAmrFrameSamples];
    for (size_t at = 0; at < samples.size(); at += kAmrFrameSamples) {
        const size_t n = std::min(kAmrFrameSamples, samples.size() - at);
        std::copy_n(samples.data() + at, n, pcm);
        std::fill(pcm + n, pcm + kAmrFrameSamples, int16_t(0));
        const size_t size = encoder.encode(pcm, frame);
        out.append(reinterpret_cast<const char*>(frame), size);
    }
    return out;
}

bool decodeAmr(std::span<const uint8_t> file, std::vector<int16_t>& out, std::string* error) {
    AmrFrameReader reader(file);
    AmrDecoder decoder;
    int16_t pcm[kAmrFrameSamples];
    for (std::span<const uint8_t> frame = reader.next(); !frame.empty(); frame = reader.next()) {
        decoder.decode(frame, pcm);
        out.insert(out.end(), pcm, pcm + kAmrFrameSamples);
    }
    if (!reader.ok() && error) *error = reader.error();
    return reader.ok();
}

size_t amrFrameCount(std::span<const uint8_t> file) {
    AmrFrameReader reader(file);
    size_t count = 0;
    while (!reader.next().empty()) ++count;
    return count;
}

}  // namespace pf
