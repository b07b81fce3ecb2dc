#include "platform/media/video/AVAssetExportSession.h"

extern "C" {
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cmath>

#include "platform/dispatch/queue.h"
#include "platform/media/video/AVAsset.h"
#include "platform/media/video/Mp4Writer.h"
#include "platform/media/video/av_internal.h"

namespace pf {

namespace {

struct SwrDeleter {
    void operator()(SwrContext* s) const { swr_free(&s); }
};

struct PresetSettings {
    int longSide, shortSide, quality, sampleRate, maxChannels;
};

PresetSettings settingsOf(AVAssetExportPreset p) {
    if (p == AVAssetExportPreset::LowQuality) return {192, 144, 30, 22050, 1};
    return {480, 360, 23, 44100, 2};
}

// The largest size within the preset's box that keeps the aspect ratio; never larger
// than the source.
void fitSize(int w, int h, const PresetSettings& s, int& outW, int& outH) {
    const bool landscape = w >= h;
    const double boxW = landscape ? s.longSide : s.shortSide;
    const double boxH = landscape ? s.shortSide : s.longSide;
    const double scale = std::min({1.0, boxW / w, boxH / h});
    outW = std::max(2, int(std::lround(w * scale)) & ~1);
    outH = std::max(2, int(std::lround(h * scale)) & ~1);
}

}  // namespace

std::vector<AVAssetExportPreset> AVAssetExportSession::exportPresetsCompatibleWithAsset(
    const AVURLAsset& asset) {
    if (!asset.isPlayable()) return {};
    return {Preset::MediumQuality, Preset::LowQuality};
}

std::shared_ptr<AVAssetExportSession> AVAssetExportSession::exportSessionWithAsset(
    std::shared_ptr<AVURLAsset> asset, Preset preset) {
    if (!asset) return nullptr;
    auto presets = exportPresetsCompatibleWithAsset(*asset);
    if (std::find(presets.begin(), presets.end(), preset) == presets.end()) return nullptr;
    return std::make_shared<AVAssetExportSession>(std::move(asset), preset);
}

AVAssetExportSession::AVAssetExportSession(std::shared_ptr<AVURLAsset> asset, Preset preset)
    : asset_(std::move(asset)), preset_(preset) {}

AVAssetExportSessionStatus AVAssetExportSession::status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

std::string AVAssetExportSession::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

void AVAssetExportSession::setStatus(Status s, std::string error) {
    std::lock_guard lock(mutex_);
    status_ = s;
    error_ = std::move(error);
}

void AVAssetExportSession::cancelExport() {
    cancelled_ = true;
}

void AVAssetExportSession::exportAsynchronously(std::function<void()> done) {
    setStatus(Status::Waiting);
    globalQueue()->async([self = shared_from_this(), done = std::move(done)] {
        self->exportNow();
        if (done) done();
    });
}

bool AVAssetExportSession::exportNow() {
    if (cancelled_) {
        setStatus(Status::Cancelled, "the export was cancelled");
        return false;
    }
    setStatus(Status::Exporting);
    return run();
}

bool AVAssetExportSession::run() {
    auto failed = [this](const std::string& why) {
        setStatus(cancelled_ ? Status::Cancelled : Status::Failed,
                  cancelled_ ? "the export was cancelled" : why);
        return false;
    };
    if (outputFileType != "public.mpeg-4" && outputFileType != "mp4")
        return failed("only MPEG-4 output is written");
    if (outputURL.empty()) return failed("no output path");
    std::string why;
    auto input = av::openInput(asset_->path(), why);
    if (!input) return failed(why);
    const int vi = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (vi < 0) return failed("no video track in " + asset_->path());
    AVStream* vst = input->streams[vi];
    auto vdec = av::openDecoder(vst, why);
    if (!vdec) return failed(why);
    int ai = av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    av::CodecPtr adec;
    if (ai >= 0) {
        std::string ignored;  // audio that cannot be decoded is left out, not fatal
        adec = av::openDecoder(input->streams[ai], ignored);
        if (!adec || adec->sample_rate <= 0 || adec->ch_layout.nb_channels <= 0) adec.reset();
    }

    const PresetSettings ps = settingsOf(preset_);
    Mp4WriterOptions o;
    fitSize(vdec->width, vdec->height, ps, o.width, o.height);
    double fps = vst->avg_frame_rate.num > 0 && vst->avg_frame_rate.den > 0
                     ? av_q2d(vst->avg_frame_rate)
                     : 30;
    o.frameRate = std::clamp(fps, 1.0, 60.0);
    o.rotation = av::rotationOf(vst);
    o.quality = ps.quality;
    std::unique_ptr<SwrContext, SwrDeleter> swr;
    AVChannelLayout outLayout{};
    if (adec) {
        o.audioSampleRate = ps.sampleRate;
        o.audioChannels = std::min(ps.maxChannels, adec->ch_layout.nb_channels);
        av_channel_layout_default(&outLayout, o.audioChannels);
        SwrContext* raw = nullptr;
        if (swr_alloc_set_opts2(&raw, &outLayout, AV_SAMPLE_FMT_FLT, o.audioSampleRate,
                                &adec->ch_layout, adec->sample_fmt, adec->sample_rate, 0,
                                nullptr) < 0 ||
            swr_init(raw) < 0) {
            swr_free(&raw);
            o.audioSampleRate = o.audioChannels = 0;
            adec.reset();
        } else {
            swr.reset(raw);
        }
    }
    Mp4Writer writer;
    if (!writer.open(outputURL, o)) return failed(writer.error());

    const double duration = asset_->duration();
    const int64_t vstart = vst->start_time == AV_NOPTS_VALUE ? 0 : vst->start_time;
    av::PacketPtr packet(av_packet_alloc());
    av::FramePtr frame(av_frame_alloc());
    std::vector<float> samples;

    auto takeVideo = [&]() -> bool {
        for (;;) {
            int rc = avcodec_receive_frame(vdec.get(), frame.get());
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
            if (rc < 0) return failed("cannot decode the video: " + av::errorText(rc));
            if (frame->width != vdec->width || frame->height != vdec->height)
                return failed("the picture size changes inside the stream");
            int64_t pts = frame->best_effort_timestamp;
            const double secs = pts == AV_NOPTS_VALUE
                                    ? double(writer.framesWritten()) / o.frameRate
                                    : double(pts - vstart) * av_q2d(vst->time_base);
            if (duration > 0) progress_ = float(std::clamp(secs / duration, 0.0, 1.0));
            // Constant frame rate out: a late picture is repeated to fill a gap (at most
            // two seconds of it), an early one is dropped.
            const int64_t slot = std::llround(secs * o.frameRate);
            int64_t copies =
                std::min<int64_t>(slot - writer.framesWritten() + 1, int64_t(2 * o.frameRate));
            if (writer.framesWritten() == 0) copies = 1;
            for (int64_t i = 0; i < copies; ++i)
                if (!writer.appendFrame(frame.get())) return failed(writer.error());
            av_frame_unref(frame.get());
        }
    };
    auto takeAudio = [&]() -> bool {
        for (;;) {
            int rc = avcodec_receive_frame(adec.get(), frame.get());
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
            if (rc < 0) return true;  // a damaged audio packet costs its sound, not the film
            const int room = swr_get_out_samples(swr.get(), frame->nb_samples);
            if (room > 0) {
                samples.resize(size_t(room) * size_t(o.audioChannels));
                uint8_t* out[1] = {reinterpret_cast<uint8_t*>(samples.data())};
                const int got =
                    swr_convert(swr.get(), out, room, const_cast<const uint8_t**>(frame->data),
                                frame->nb_samples);
                if (got > 0 && !writer.appendAudio(samples.data(), size_t(got)))
                    return failed(writer.error());
            }
            av_frame_unref(frame.get());
        }
    };

    for (;;) {
        if (cancelled_) return failed("");
        int rc = av_read_frame(input.get(), packet.get());
        if (rc == AVERROR_EOF) break;
        if (rc < 0) {
            if (input->pb && input->pb->error) return failed("cannot read " + asset_->path());
            break;  // a truncated file ends where its data ends
        }
        bool ok = true;
        if (packet->stream_index == vi) {
            rc = avcodec_send_packet(vdec.get(), packet.get());
            ok = (rc < 0 && rc != AVERROR_INVALIDDATA)
                     ? failed("cannot decode the video: " + av::errorText(rc))
                     : takeVideo();
        } else if (adec && packet->stream_index == ai) {
            if (avcodec_send_packet(adec.get(), packet.get()) >= 0) ok = takeAudio();
        }
        av_packet_unref(packet.get());
        if (!ok) return false;
    }
    avcodec_send_packet(vdec.get(), nullptr);
    if (!takeVideo()) return false;
    if (adec) {
        avcodec_send_packet(adec.get(), nullptr);
        if (!takeAudio()) return false;
    }
    if (cancelled_) return failed("");
    if (writer.framesWritten() == 0) return failed("the video has no picture");
    if (!writer.finish()) return failed(writer.error());
    progress_ = 1;
    setStatus(Status::Completed);
    return true;
}

}  // namespace pf
