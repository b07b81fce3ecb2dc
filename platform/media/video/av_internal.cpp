#include "platform/media/video/av_internal.h"

extern "C" {
#include <libavutil/display.h>
#include <libavutil/imgutils.h>
}

#include <cairo.h>

#include <cmath>

#include "platform/graphics/image.h"
#include "platform/media/video/image_orientation.h"

namespace pf::av {

namespace {
constexpr const char* kContainers =
    "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm,avi,flv,mpegts,yuv4mpegpipe";
}  // namespace

void quietLogs() {
    // The libraries' own chatter goes to stderr; every failure reaches callers as an error.
    static const bool once = (av_log_set_level(AV_LOG_FATAL), true);
    (void)once;
}

std::string errorText(int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof buf);
    return buf;
}

InputPtr openInput(const std::string& path, std::string& error) {
    quietLogs();
    // Films come from strangers: only self-contained containers, read from the file
    // itself. A playlist or a reference file would make the library open other files or
    // hosts that its author chose.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", kContainers, 0);
    AVFormatContext* raw = nullptr;
    int rc = avformat_open_input(&raw, path.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (rc < 0) {
        error = "cannot open " + path + ": " + errorText(rc);
        return nullptr;
    }
    InputPtr input(raw);
    rc = avformat_find_stream_info(raw, nullptr);
    if (rc < 0) {
        error = "cannot read the streams of " + path + ": " + errorText(rc);
        return nullptr;
    }
    return input;
}

int rotationOf(const AVStream* stream) {
    const uint8_t* matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr);
    if (!matrix) return 0;
    const double ccw = av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
    if (std::isnan(ccw)) return 0;
    int cw = static_cast<int>(std::lround(-ccw / 90.0)) * 90 % 360;
    return cw < 0 ? cw + 360 : cw;
}

CodecPtr openDecoder(const AVStream* stream, std::string& error) {
    const AVCodecParameters* par = stream->codecpar;
    if (par->codec_type == AVMEDIA_TYPE_VIDEO &&
        (par->width <= 0 || par->height <= 0 || par->width > kMaxSide || par->height > kMaxSide ||
         int64_t(par->width) * par->height > kMaxPixels)) {
        error = "video size out of range (" + std::to_string(par->width) + "x" +
                std::to_string(par->height) + ")";
        return nullptr;
    }
    const AVCodec* codec = avcodec_find_decoder(par->codec_id);
    if (!codec) {
        error = std::string("no decoder for ") + avcodec_get_name(par->codec_id);
        return nullptr;
    }
    CodecPtr ctx(avcodec_alloc_context3(codec));
    if (!ctx || avcodec_parameters_to_context(ctx.get(), par) < 0) {
        error = "cannot set up the decoder";
        return nullptr;
    }
    ctx->max_pixels = kMaxPixels;
    ctx->pkt_timebase = stream->time_base;
    ctx->thread_count = 2;
    int rc = avcodec_open2(ctx.get(), codec, nullptr);
    if (rc < 0) {
        error = "cannot open the decoder: " + errorText(rc);
        return nullptr;
    }
    return ctx;
}

bool VideoReader::open(const std::string& path, std::string& error) {
    input_ = openInput(path, error);
    if (!input_) return false;
    index_ = av_find_best_stream(input_.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index_ < 0) {
        error = "no video track in " + path;
        return false;
    }
    decoder_ = openDecoder(stream(), error);
    if (!decoder_) return false;
    rotation_ = rotationOf(stream());
    frame_.reset(av_frame_alloc());
    packet_.reset(av_packet_alloc());
    return frame_ && packet_;
}

AVFrame* VideoReader::next() {
    for (;;) {
        int rc = avcodec_receive_frame(decoder_.get(), frame_.get());
        if (rc == 0) {
            if (frame_->width != decoder_->width || frame_->height != decoder_->height ||
                frame_->width <= 0 || frame_->height <= 0) {
                // A stream that changes size midway is not followed (the scaler and
                // every consumer sized themselves on the first picture).
                error_ = "the picture size changes inside the stream";
                return nullptr;
            }
            return frame_.get();
        }
        if (rc == AVERROR_EOF) return nullptr;
        if (rc != AVERROR(EAGAIN)) {
            error_ = "cannot decode the video: " + errorText(rc);
            return nullptr;
        }
        if (draining_) return nullptr;
        rc = av_read_frame(input_.get(), packet_.get());
        if (rc < 0) {
            if (rc != AVERROR_EOF && input_->pb && input_->pb->error)
                error_ = "cannot read the file: " + errorText(rc);
            draining_ = true;
            avcodec_send_packet(decoder_.get(), nullptr);
            continue;
        }
        if (packet_->stream_index == index_) {
            rc = avcodec_send_packet(decoder_.get(), packet_.get());
            if (rc < 0 && rc != AVERROR(EAGAIN) && rc != AVERROR_INVALIDDATA) {
                av_packet_unref(packet_.get());
                error_ = "cannot decode the video: " + errorText(rc);
                return nullptr;
            }
        }
        av_packet_unref(packet_.get());
    }
}

bool VideoReader::rewind() {
    error_.clear();
    draining_ = false;
    int rc = av_seek_frame(input_.get(), index_,
                           stream()->start_time == AV_NOPTS_VALUE ? 0 : stream()->start_time,
                           AVSEEK_FLAG_BACKWARD);
    avcodec_flush_buffers(decoder_.get());
    if (rc < 0) error_ = "cannot seek: " + errorText(rc);
    return rc >= 0;
}

double VideoReader::secondsOf(const AVFrame* frame) const {
    int64_t pts = frame->best_effort_timestamp;
    if (pts == AV_NOPTS_VALUE) pts = frame->pts;
    if (pts == AV_NOPTS_VALUE) return 0;
    const int64_t start = stream()->start_time == AV_NOPTS_VALUE ? 0 : stream()->start_time;
    return double(pts - start) * av_q2d(stream()->time_base);
}

double VideoReader::duration() const {
    if (stream()->duration > 0) return double(stream()->duration) * av_q2d(stream()->time_base);
    if (input_->duration > 0) return double(input_->duration) / AV_TIME_BASE;
    return 0;
}

std::shared_ptr<UIImage> imageFromFrame(const AVFrame* frame, int rotation, SwsPtr& cache) {
    const int w = frame->width, h = frame->height;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return nullptr;
    cache.reset(sws_getCachedContext(cache.release(), w, h, AVPixelFormat(frame->format), w, h,
                                     AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!cache) return nullptr;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    uint8_t* dst[4] = {cairo_image_surface_get_data(s), nullptr, nullptr, nullptr};
    int dstStride[4] = {cairo_image_surface_get_stride(s), 0, 0, 0};
    sws_scale(cache.get(), frame->data, frame->linesize, 0, h, dst, dstStride);
    // Cairo's ARGB32 is premultiplied: a video picture is opaque, whatever the scaler left.
    for (int y = 0; y < h; ++y) {
        uint8_t* row = dst[0] + size_t(y) * dstStride[0];
        for (int x = 0; x < w; ++x) row[x * 4 + 3] = 0xFF;
    }
    cairo_surface_mark_dirty(s);
    auto image = std::make_shared<UIImage>(s, 1.0);
    return orientedImage(image, orientationForRotation(rotation));
}

}  // namespace pf::av
