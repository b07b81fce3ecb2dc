// What the video classes share on top of the FFmpeg libraries: owners for their objects, a
// reader that decodes one file's pictures in order, and decoded pictures turned into
// upright images. Internal to the library.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <memory>
#include <string>

namespace pf {
class UIImage;
}

namespace pf::av {

// Pictures larger than this are refused before any decoding: a file declaring a huge size
// would otherwise cost gigabytes.
constexpr int kMaxSide = 8192;
constexpr int64_t kMaxPixels = int64_t(8192) * 4352;

std::string errorText(int code);
// Silences the libraries' log; called before any of them is used.
void quietLogs();

struct FormatInputDeleter {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct CodecDeleter {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct SwsDeleter {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};
using InputPtr = std::unique_ptr<AVFormatContext, FormatInputDeleter>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using SwsPtr = std::unique_ptr<SwsContext, SwsDeleter>;

// Opens `path` and reads its stream information. Null with `error` set on failure.
InputPtr openInput(const std::string& path, std::string& error);

// Clockwise quarter turns (0, 90, 180, 270) that show the stream's pictures upright.
int rotationOf(const AVStream* stream);

// A decoder for `stream`, or null with `error` set (unknown codec, size out of range).
CodecPtr openDecoder(const AVStream* stream, std::string& error);

// Decodes the video pictures of one file in order.
class VideoReader {
public:
    bool open(const std::string& path, std::string& error);
    // The next picture, or null at the end (error() empty) or on a decode failure.
    AVFrame* next();
    bool rewind();
    const std::string& error() const { return error_; }
    // Seconds of `frame`'s presentation time from the start of the stream.
    double secondsOf(const AVFrame* frame) const;
    AVFormatContext* format() const { return input_.get(); }
    AVStream* stream() const { return input_->streams[index_]; }
    int rotation() const { return rotation_; }
    double duration() const;  // seconds; 0 when unknown

private:
    InputPtr input_;
    CodecPtr decoder_;
    FramePtr frame_;
    PacketPtr packet_;
    int index_ = -1;
    int rotation_ = 0;
    bool draining_ = false;
    std::string error_;
};

// Converts a decoded picture to an opaque image turned `rotation` degrees clockwise.
// `cache` keeps the scaler between calls. Null when the picture cannot be converted.
std::shared_ptr<UIImage> imageFromFrame(const AVFrame* frame, int rotation, SwsPtr& cache);

}  // namespace pf::av
