#include "platform/media/video/CameraCapture.h"

#include <unistd.h>

#include <cmath>

#include "platform/dispatch/dispatch.h"
#include "platform/graphics/image.h"
#include "platform/media/video/CameraSource.h"
#include "platform/media/video/private_folder.h"

namespace pf {

std::shared_ptr<CameraSource> CameraCapture::defaultSource() {
    if (auto device = DeviceCameraSource::firstAvailable()) return device;
    return ScriptedCameraSource::testPattern(640, 480);
}

bool CameraCapture::isCameraDeviceAvailable() {
    return DeviceCameraSource::firstAvailable() != nullptr;
}

MediaPermission& CameraCapture::permission() {
    static MediaPermission p;
    return p;
}

CameraCapture::CameraCapture(std::shared_ptr<CameraSource> source, std::string folder)
    : source_(std::move(source)), folder_(std::move(folder)) {}

CameraCapture::~CameraCapture() {
    if (timer_) timer_->invalidate();
    if (previewTimer_) previewTimer_->invalidate();
    if (source_ && started_) source_->stop();
}

void CameraCapture::fail(std::string error) {
    std::weak_ptr<int> alive = life_;
    mainQueue()->async([this, alive, error = std::move(error)] {
        if (!alive.expired() && onFail) onFail(error);
    });
}

bool CameraCapture::ready(std::string& error) {
    if (permission().status() != AVAuthorizationStatus::Authorized) {
        error = "no access to the camera";
        return false;
    }
    if (!source_) {
        error = "no camera";
        return false;
    }
    if (!started_ && !source_->start(error)) return false;
    started_ = true;
    return true;
}

bool CameraCapture::takePicture() {
    std::string error;
    if (writer_) error = "the camera is filming";
    std::shared_ptr<UIImage> picture;
    if (error.empty() && ready(error)) picture = source_->nextPicture(error);
    if (!picture) {
        fail(error);
        return false;
    }
    std::weak_ptr<int> alive = life_;
    mainQueue()->async([this, alive, picture] {
        if (alive.expired() || !onFinish) return;
        onFinish(CameraResult{kUTTypeImage, picture, {}, 0});
    });
    return true;
}

bool CameraCapture::startVideoCapture() {
    std::string error;
    if (writer_) error = "the camera is filming";
    std::shared_ptr<UIImage> first;
    if (error.empty() && ready(error)) first = source_->nextPicture(error);
    if (error.empty() && folder_.empty()) {
        auto made = makePrivateFolder("tidemar-camera-");
        if (made)
            folder_ = *made;
        else
            error = "cannot make a folder for the film";
    }
    std::optional<std::string> path;
    if (error.empty() && !(path = makeUniqueFile(folder_, "VID", "mp4")))
        error = "cannot name the film in " + folder_;
    if (!error.empty()) {
        fail(error);
        return false;
    }
    // The name is ours (made in a private folder); the writer wants it free.
    unlink(path->c_str());
    const double rate = source_->frameRate();
    Mp4WriterOptions o;
    o.width = first->pixelWidth();
    o.height = first->pixelHeight();
    o.frameRate = rate;
    auto writer = std::make_unique<Mp4Writer>();
    if (!writer->open(*path, o) || !writer->appendImage(*first)) {
        fail(writer->error());
        return false;
    }
    writer_ = std::move(writer);
    filmPath_ = *path;
    maxFrames_ = std::max<int64_t>(1, std::llround(std::max(0.0, videoMaximumDuration) * rate));
    std::weak_ptr<int> alive = life_;
    timer_ = Timer::scheduled(fromSeconds(1.0 / rate), true, [this, alive](Timer&) {
        if (!alive.expired()) tick();
    });
    if (writer_->framesWritten() >= maxFrames_) finishFilm({});
    return true;
}

void CameraCapture::tick() {
    if (!writer_) return;
    std::string error;
    auto picture = source_->nextPicture(error);
    if (!picture || !writer_->appendImage(*picture)) {
        finishFilm(error.empty() ? writer_->error() : error);
        return;
    }
    if (onPreview) onPreview(picture);
    if (writer_->framesWritten() >= maxFrames_) finishFilm({});
}

bool CameraCapture::startPreview() {
    if (previewTimer_) return true;
    std::string error;
    if (!ready(error)) return false;
    std::weak_ptr<int> alive = life_;
    previewTimer_ =
        Timer::scheduled(fromSeconds(1.0 / source_->frameRate()), true, [this, alive](Timer&) {
            if (!alive.expired()) previewTick();
        });
    return true;
}

void CameraCapture::stopPreview() {
    if (previewTimer_) previewTimer_->invalidate();
    previewTimer_.reset();
}

void CameraCapture::previewTick() {
    // While filming, the film's own pictures feed the preview.
    if (writer_ || !onPreview) return;
    std::string error;
    if (auto picture = source_->nextPicture(error)) onPreview(picture);
}

void CameraCapture::stopVideoCapture() {
    if (writer_) finishFilm({});
}

void CameraCapture::finishFilm(std::string error) {
    if (timer_) timer_->invalidate();
    timer_.reset();
    auto writer = std::move(writer_);
    const double seconds = double(writer->framesWritten()) / source_->frameRate();
    if (!error.empty()) {
        writer->cancel();
        fail(error);
        return;
    }
    if (!writer->finish()) {
        fail(writer->error());
        return;
    }
    std::weak_ptr<int> alive = life_;
    mainQueue()->async(
        [this, alive, result = CameraResult{kUTTypeMovie, nullptr, filmPath_, seconds}] {
            if (!alive.expired() && onFinish) onFinish(result);
        });
}

}  // namespace pf
