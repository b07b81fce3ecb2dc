#include "platform/media/video/Mp4Writer.h"

extern "C" {
#include <libavutil/display.h>
#include <libavutil/opt.h>
}

#include <cairo.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/base/files.h"
#include "platform/graphics/image.h"
#include "platform/media/video/av_internal.h"
#include "platform/media/video/private_folder.h"

namespace pf {

// Outside the anonymous namespace: the writer's Impl, which has external linkage, holds one.
struct Mp4OutputDeleter {
    void operator()(AVFormatContext* f) const {
        if (f->pb) avio_closep(&f->pb);
        avformat_free_context(f);
    }
};

namespace {

std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

struct Mp4Writer::Impl {
    std::string target, temp, error;
    std::unique_ptr<AVFormatContext, Mp4OutputDeleter> out;
    av::CodecPtr venc, aenc;
    AVStream* vst = nullptr;
    AVStream* ast = nullptr;
    av::FramePtr vframe, aframe;
    av::PacketPtr packet;
    av::SwsPtr scaler;
    int64_t vcount = 0, asamples = 0;
    std::vector<float> pending;  // interleaved audio waiting for a whole encoder frame
    bool open = false;

    bool fail(std::string why) {
        if (error.empty()) error = std::move(why);
        return false;
    }

    bool drain(AVCodecContext* enc, AVStream* st) {
        for (;;) {
            int rc = avcodec_receive_packet(enc, packet.get());
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
            if (rc < 0) return fail("cannot encode: " + av::errorText(rc));
            // Every picture lasts one frame; without it the last one gets no time in the film.
            if (enc->codec_type == AVMEDIA_TYPE_VIDEO) packet->duration = 1;
            av_packet_rescale_ts(packet.get(), enc->time_base, st->time_base);
            packet->stream_index = st->index;
            rc = av_interleaved_write_frame(out.get(), packet.get());
            if (rc < 0) return fail("cannot write the film: " + av::errorText(rc));
        }
    }

    bool encode(AVCodecContext* enc, AVStream* st, AVFrame* frame) {
        int rc = avcodec_send_frame(enc, frame);
        if (rc < 0 && rc != AVERROR_EOF) return fail("cannot encode: " + av::errorText(rc));
        return drain(enc, st);
    }

    bool sendAudioFrame(size_t frames) {
        const int ch = aenc->ch_layout.nb_channels;
        if (av_frame_make_writable(aframe.get()) < 0) return fail("out of memory");
        aframe->nb_samples = int(frames);
        for (int c = 0; c < ch; ++c) {
            auto* plane = reinterpret_cast<float*>(aframe->data[c]);
            for (size_t i = 0; i < frames; ++i) plane[i] = pending[i * ch + c];
        }
        aframe->pts = asamples;
        asamples += int64_t(frames);
        pending.erase(pending.begin(), pending.begin() + ptrdiff_t(frames * ch));
        return encode(aenc.get(), ast, aframe.get());
    }

    void removeTemp() {
        out.reset();
        if (!temp.empty()) unlink(temp.c_str());
        temp.clear();
        open = false;
    }
};

Mp4Writer::Mp4Writer() : impl_(std::make_unique<Impl>()) {}
Mp4Writer::~Mp4Writer() {
    impl_->removeTemp();
}
int64_t Mp4Writer::framesWritten() const {
    return impl_->vcount;
}
const std::string& Mp4Writer::error() const {
    return impl_->error;
}
void Mp4Writer::cancel() {
    impl_->removeTemp();
}

bool Mp4Writer::open(const std::string& path, const Mp4WriterOptions& o) {
    Impl& m = *impl_;
    av::quietLogs();
    m.removeTemp();
    m.error.clear();
    m.target = path;
    const int w = o.width & ~1, h = o.height & ~1;
    if (w < 2 || h < 2 || w > av::kMaxSide || h > av::kMaxSide || !(o.frameRate > 0) ||
        o.frameRate > 240 || o.audioChannels < 0 || o.audioChannels > 2 ||
        (o.audioChannels > 0) != (o.audioSampleRate > 0))
        return m.fail("film settings out of range");
    if (fileExists(path)) return m.fail("a file already exists at " + path);
    auto temp = makeUniqueFile(folderOf(path), "." + nameOf(path), "part");
    if (!temp) return m.fail("cannot write in the folder of " + path);
    m.temp = *temp;

    AVFormatContext* raw = nullptr;
    avformat_alloc_output_context2(&raw, nullptr, "mp4", m.temp.c_str());
    if (!raw) return m.fail("no MPEG-4 muxer");
    m.out.reset(raw);
    m.packet.reset(av_packet_alloc());

    const AVCodec* vc = avcodec_find_encoder_by_name("libx264");
    if (!vc) vc = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!vc) return m.fail("no video encoder");
    m.venc.reset(avcodec_alloc_context3(vc));
    AVCodecContext* ve = m.venc.get();
    const AVRational rate = av_d2q(o.frameRate, 100000);
    ve->width = w;
    ve->height = h;
    ve->pix_fmt = AV_PIX_FMT_YUV420P;
    ve->time_base = av_inv_q(rate);
    ve->framerate = rate;
    ve->gop_size = 2 * int(o.frameRate + 0.5);
    ve->thread_count = 2;
    if (m.out->oformat->flags & AVFMT_GLOBALHEADER) ve->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (vc->id == AV_CODEC_ID_H264) {
        av_opt_set(ve->priv_data, "preset", o.fastEncode ? "veryfast" : "medium", 0);
        av_opt_set_double(ve->priv_data, "crf", o.quality, 0);
    } else {
        ve->global_quality = FF_QP2LAMBDA * std::max(2, o.quality / 4);
        ve->flags |= AV_CODEC_FLAG_QSCALE;
    }
    int rc = avcodec_open2(ve, vc, nullptr);
    if (rc < 0) return m.fail("cannot open the video encoder: " + av::errorText(rc));
    m.vst = avformat_new_stream(m.out.get(), nullptr);
    if (!m.vst) return m.fail("out of memory");
    avcodec_parameters_from_context(m.vst->codecpar, ve);
    m.vst->time_base = ve->time_base;
    if (o.rotation % 360 != 0) {
        auto* matrix = reinterpret_cast<int32_t*>(
            av_stream_new_side_data(m.vst, AV_PKT_DATA_DISPLAYMATRIX, sizeof(int32_t) * 9));
        if (matrix) av_display_rotation_set(matrix, double(o.rotation));
    }
    m.vframe.reset(av_frame_alloc());
    m.vframe->format = ve->pix_fmt;
    m.vframe->width = w;
    m.vframe->height = h;
    if (av_frame_get_buffer(m.vframe.get(), 0) < 0) return m.fail("out of memory");

    if (o.audioChannels > 0) {
        const AVCodec* ac = avcodec_find_encoder(AV_CODEC_ID_AAC);
        if (!ac) return m.fail("no AAC encoder");
        m.aenc.reset(avcodec_alloc_context3(ac));
        AVCodecContext* ae = m.aenc.get();
        ae->sample_fmt = AV_SAMPLE_FMT_FLTP;
        ae->sample_rate = o.audioSampleRate;
        av_channel_layout_default(&ae->ch_layout, o.audioChannels);
        ae->bit_rate = 64000 * o.audioChannels;
        ae->time_base = AVRational{1, o.audioSampleRate};
        if (m.out->oformat->flags & AVFMT_GLOBALHEADER) ae->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        rc = avcodec_open2(ae, ac, nullptr);
        if (rc < 0) return m.fail("cannot open the audio encoder: " + av::errorText(rc));
        m.ast = avformat_new_stream(m.out.get(), nullptr);
        if (!m.ast) return m.fail("out of memory");
        avcodec_parameters_from_context(m.ast->codecpar, ae);
        m.ast->time_base = ae->time_base;
        m.aframe.reset(av_frame_alloc());
        m.aframe->format = ae->sample_fmt;
        m.aframe->sample_rate = ae->sample_rate;
        av_channel_layout_copy(&m.aframe->ch_layout, &ae->ch_layout);
        m.aframe->nb_samples = ae->frame_size > 0 ? ae->frame_size : 1024;
        if (av_frame_get_buffer(m.aframe.get(), 0) < 0) return m.fail("out of memory");
    }

    rc = avio_open(&m.out->pb, m.temp.c_str(), AVIO_FLAG_WRITE);
    if (rc < 0) return m.fail("cannot write " + m.temp + ": " + av::errorText(rc));
    rc = avformat_write_header(m.out.get(), nullptr);
    if (rc < 0) return m.fail("cannot start the film: " + av::errorText(rc));
    m.open = true;
    return true;
}

bool Mp4Writer::appendFrame(const AVFrame* src) {
    Impl& m = *impl_;
    if (!m.open) return m.fail("the film is not open");
    AVCodecContext* ve = m.venc.get();
    m.scaler.reset(sws_getCachedContext(m.scaler.release(), src->width, src->height,
                                        AVPixelFormat(src->format), ve->width, ve->height,
                                        ve->pix_fmt, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!m.scaler) return m.fail("cannot scale the picture");
    if (av_frame_make_writable(m.vframe.get()) < 0) return m.fail("out of memory");
    sws_scale(m.scaler.get(), src->data, src->linesize, 0, src->height, m.vframe->data,
              m.vframe->linesize);
    m.vframe->pts = m.vcount++;
    return m.encode(ve, m.vst, m.vframe.get());
}

bool Mp4Writer::appendImage(const UIImage& image) {
    cairo_surface_t* s = image.surface();
    cairo_surface_flush(s);
    av::FramePtr frame(av_frame_alloc());
    frame->format = AV_PIX_FMT_BGRA;  // cairo's ARGB32 in memory on a little-endian machine
    frame->width = cairo_image_surface_get_width(s);
    frame->height = cairo_image_surface_get_height(s);
    frame->data[0] = cairo_image_surface_get_data(s);
    frame->linesize[0] = cairo_image_surface_get_stride(s);
    if (!frame->data[0] || frame->width <= 0 || frame->height <= 0)
        return impl_->fail("the picture has no pixels");
    return appendFrame(frame.get());
}

bool Mp4Writer::appendAudio(const float* samples, size_t frames) {
    Impl& m = *impl_;
    if (!m.open) return m.fail("the film is not open");
    if (!m.aenc) return m.fail("the film has no audio track");
    const size_t ch = size_t(m.aenc->ch_layout.nb_channels);
    m.pending.insert(m.pending.end(), samples, samples + frames * ch);
    const size_t step = size_t(m.aframe->nb_samples);
    while (m.pending.size() >= step * ch)
        if (!m.sendAudioFrame(step)) return false;
    return true;
}

bool Mp4Writer::finish() {
    Impl& m = *impl_;
    if (!m.open) return m.fail("the film is not open");
    bool ok = true;
    if (m.aenc) {
        const size_t ch = size_t(m.aenc->ch_layout.nb_channels);
        if (!m.pending.empty()) ok = m.sendAudioFrame(m.pending.size() / ch);
        ok = ok && m.encode(m.aenc.get(), m.ast, nullptr);
    }
    ok = ok && m.encode(m.venc.get(), m.vst, nullptr);
    if (ok && m.vcount == 0) ok = m.fail("the film has no picture");
    if (ok) {
        int rc = av_write_trailer(m.out.get());
        if (rc < 0) ok = m.fail("cannot end the film: " + av::errorText(rc));
    }
    if (ok) {
        int rc = avio_closep(&m.out->pb);
        if (rc < 0) ok = m.fail("cannot write the film: " + av::errorText(rc));
    }
    if (ok &&
        renameat2(AT_FDCWD, m.temp.c_str(), AT_FDCWD, m.target.c_str(), RENAME_NOREPLACE) != 0)
        ok = m.fail("cannot move the film to " + m.target);
    if (ok) m.temp.clear();
    m.removeTemp();
    return ok;
}

}  // namespace pf
