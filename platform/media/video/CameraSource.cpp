#include "platform/media/video/CameraSource.h"

extern "C" {
#include <libavdevice/avdevice.h>
}

#include <cmath>

#include "platform/base/files.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image.h"
#include "platform/media/video/av_internal.h"

namespace pf {

ScriptedCameraSource::ScriptedCameraSource(Painter painter, double frameRate)
    : painter_(std::move(painter)), rate_(frameRate > 0 && frameRate <= 240 ? frameRate : 30) {}

std::shared_ptr<ScriptedCameraSource> ScriptedCameraSource::testPattern(int width, int height) {
    return std::make_shared<ScriptedCameraSource>([width, height](int index) {
        UIGraphicsImageContext ctx(CGSize{double(width), double(height)}, true, 1);
        const double shade = 0.3 + 0.2 * std::sin(index / 15.0);
        ctx.context().setFillColor(UIColor(shade, shade + 0.2, 0.6));
        ctx.context().fillRect(CGRect(0, 0, width, height));
        ctx.context().setFillColor(UIColor(1, 1, 1));
        ctx.context().fillRect(CGRect(double(index * 4 % width), 0, 8, height));
        return ctx.image();
    });
}

bool ScriptedCameraSource::start(std::string& error) {
    error = startError_;
    return startError_.empty();
}

std::shared_ptr<UIImage> ScriptedCameraSource::nextPicture(std::string& error) {
    const int index = next_++;
    if (failFrom_ >= 0 && index >= failFrom_) {
        error = failure_.empty() ? "the camera stopped" : failure_;
        return nullptr;
    }
    auto image = painter_ ? painter_(index) : nullptr;
    if (!image) error = "the camera gave no picture";
    return image;
}

struct DeviceCameraSource::Impl {
    av::InputPtr input;
    av::CodecPtr decoder;
    av::FramePtr frame;
    av::PacketPtr packet;
    av::SwsPtr scaler;
    int index = -1;
    double rate = 30;
};

DeviceCameraSource::DeviceCameraSource(std::string device) : device_(std::move(device)) {}
DeviceCameraSource::~DeviceCameraSource() = default;

std::shared_ptr<DeviceCameraSource> DeviceCameraSource::firstAvailable() {
    for (int i = 0; i < 4; ++i) {
        const std::string path = "/dev/video" + std::to_string(i);
        if (!fileExists(path)) continue;
        auto source = std::make_shared<DeviceCameraSource>(path);
        std::string ignored;
        if (source->start(ignored)) {
            source->stop();
            return source;
        }
    }
    return nullptr;
}

bool DeviceCameraSource::start(std::string& error) {
    av::quietLogs();
    avdevice_register_all();
    const AVInputFormat* v4l2 = av_find_input_format("video4linux2");
    if (!v4l2) {
        error = "no video4linux input in this FFmpeg";
        return false;
    }
    auto impl = std::make_unique<Impl>();
    AVFormatContext* raw = nullptr;
    int rc = avformat_open_input(&raw, device_.c_str(), v4l2, nullptr);
    if (rc < 0) {
        error = "cannot open the camera " + device_ + ": " + av::errorText(rc);
        return false;
    }
    impl->input.reset(raw);
    impl->index = av_find_best_stream(raw, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (impl->index < 0) {
        error = "the camera " + device_ + " gives no video";
        return false;
    }
    const AVStream* st = raw->streams[impl->index];
    impl->decoder = av::openDecoder(st, error);
    if (!impl->decoder) return false;
    if (st->avg_frame_rate.num > 0 && st->avg_frame_rate.den > 0)
        impl->rate = av_q2d(st->avg_frame_rate);
    impl->frame.reset(av_frame_alloc());
    impl->packet.reset(av_packet_alloc());
    impl_ = std::move(impl);
    return true;
}

std::shared_ptr<UIImage> DeviceCameraSource::nextPicture(std::string& error) {
    if (!impl_) {
        error = "the camera is not started";
        return nullptr;
    }
    Impl& m = *impl_;
    for (int tries = 0; tries < 64; ++tries) {
        int rc = avcodec_receive_frame(m.decoder.get(), m.frame.get());
        if (rc == 0) return av::imageFromFrame(m.frame.get(), 0, m.scaler);
        rc = av_read_frame(m.input.get(), m.packet.get());
        if (rc < 0) {
            error = "the camera stopped: " + av::errorText(rc);
            return nullptr;
        }
        if (m.packet->stream_index == m.index) avcodec_send_packet(m.decoder.get(), m.packet.get());
        av_packet_unref(m.packet.get());
    }
    error = "the camera gives no picture";
    return nullptr;
}

double DeviceCameraSource::frameRate() const {
    return impl_ ? impl_->rate : 30;
}

void DeviceCameraSource::stop() {
    impl_.reset();
}

}  // namespace pf
