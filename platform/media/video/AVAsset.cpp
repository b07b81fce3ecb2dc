#include "platform/media/video/AVAsset.h"

#include "platform/media/video/av_internal.h"

namespace pf {

std::shared_ptr<AVURLAsset> AVURLAsset::assetWithPath(const std::string& path) {
    auto asset = std::make_shared<AVURLAsset>();
    asset->path_ = path;
    auto input = av::openInput(path, asset->error_);
    if (!input) return asset;
    if (input->duration > 0) asset->duration_ = double(input->duration) / AV_TIME_BASE;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVStream* st = input->streams[i];
        const AVCodecParameters* par = st->codecpar;
        AVAssetTrack t;
        t.codec = avcodec_get_name(par->codec_id);
        t.decodable = avcodec_find_decoder(par->codec_id) != nullptr;
        if (st->duration > 0) t.duration = double(st->duration) * av_q2d(st->time_base);
        if (par->codec_type == AVMEDIA_TYPE_VIDEO) {
            if (st->disposition & AV_DISPOSITION_ATTACHED_PIC) continue;  // cover art
            t.mediaType = AVMediaType::Video;
            t.width = par->width;
            t.height = par->height;
            t.rotation = av::rotationOf(st);
            if (st->avg_frame_rate.num > 0 && st->avg_frame_rate.den > 0)
                t.frameRate = av_q2d(st->avg_frame_rate);
        } else if (par->codec_type == AVMEDIA_TYPE_AUDIO) {
            t.mediaType = AVMediaType::Audio;
            t.sampleRate = par->sample_rate;
            t.channels = par->ch_layout.nb_channels;
        }
        if (asset->duration_ <= 0 && t.duration > 0) asset->duration_ = t.duration;
        asset->tracks_.push_back(t);
    }
    for (const auto& t : asset->tracks_) {
        if (t.mediaType != AVMediaType::Video) continue;
        if (!t.decodable) {
            asset->error_ = "no decoder for the video codec " + t.codec;
        } else if (t.width <= 0 || t.height <= 0 || t.width > av::kMaxSide ||
                   t.height > av::kMaxSide || int64_t(t.width) * t.height > av::kMaxPixels) {
            asset->error_ = "video size out of range (" + std::to_string(t.width) + "x" +
                            std::to_string(t.height) + ")";
        } else {
            asset->playable_ = true;
            asset->error_.clear();
            break;
        }
    }
    if (asset->tracks_.empty() || (!asset->playable_ && asset->error_.empty()))
        asset->error_ = "no video track in " + path;
    return asset;
}

std::vector<AVAssetTrack> AVURLAsset::tracksWithMediaType(AVMediaType type) const {
    std::vector<AVAssetTrack> out;
    for (const auto& t : tracks_)
        if (t.mediaType == type) out.push_back(t);
    return out;
}

std::shared_ptr<UIImage> AVAssetImageGenerator::firstFrame(const std::string& path,
                                                           std::string* error) {
    std::string why;
    av::VideoReader reader;
    std::shared_ptr<UIImage> image;
    if (reader.open(path, why)) {
        if (const AVFrame* frame = reader.next()) {
            av::SwsPtr scaler;
            image = av::imageFromFrame(frame, reader.rotation(), scaler);
            if (!image) why = "cannot convert the first picture";
        } else {
            why = reader.error().empty() ? "the video has no picture" : reader.error();
        }
    }
    if (!image && error) *error = why;
    return image;
}

}  // namespace pf
