#include "platform/media/video/UIImagePickerController.h"

#include <algorithm>
#include <cstdio>

#include "platform/dispatch/dispatch.h"
#include "platform/graphics/image.h"
#include "platform/media/video/CameraCapture.h"
#include "platform/media/video/CameraSource.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

namespace pf {

namespace {

constexpr double kBarHeight = 110;
constexpr double kShutter = 66;

}  // namespace

std::function<std::shared_ptr<CameraSource>()>& UIImagePickerController::cameraSource() {
    static std::function<std::shared_ptr<CameraSource>()> source = [] {
        return CameraCapture::defaultSource();
    };
    return source;
}

bool UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType type) {
    if (type != UIImagePickerControllerSourceType::Camera) return true;
    return cameraSource() && cameraSource()() != nullptr;
}

UIImagePickerController::UIImagePickerController() {
    modalPresentationStyle = UIModalPresentationStyle::FullScreen;
}

UIImagePickerController::~UIImagePickerController() {
    if (clockTimer_) clockTimer_->invalidate();
}

bool UIImagePickerController::videoMode() const {
    return cameraCaptureMode == UIImagePickerControllerCameraCaptureMode::Video;
}

CameraCapture& UIImagePickerController::capture() {
    if (!capture_) {
        capture_ = std::make_shared<CameraCapture>(cameraSource() ? cameraSource()() : nullptr);
        std::weak_ptr<UIImagePickerController> weak = sharedAs<UIImagePickerController>();
        capture_->onPreview = [weak](const std::shared_ptr<UIImage>& picture) {
            if (auto s = weak.lock(); s && s->preview_) s->preview_->setImage(picture);
        };
        capture_->onFinish = [weak](const CameraResult& r) {
            auto s = weak.lock();
            if (!s) return;
            s->showRecording(false);
            UIImagePickerInfo info{{UIImagePickerControllerMediaType, r.mediaType}};
            if (r.originalImage) info[UIImagePickerControllerOriginalImage] = r.originalImage;
            if (!r.mediaURL.empty()) info[UIImagePickerControllerMediaURL] = r.mediaURL;
            s->finished(info);
        };
        capture_->onFail = [weak](const std::string& error) {
            std::fprintf(stderr, "camera: %s\n", error.c_str());
            if (auto s = weak.lock()) s->showRecording(false);
        };
    }
    return *capture_;
}

void UIImagePickerController::viewDidLoad() {
    UIViewController::viewDidLoad();
    const CGSize s = UIScreen::mainScreen().bounds().size;
    view()->setBackgroundColor(UIColor::blackColor());
    preview_ = std::make_shared<UIImageView>(CGRect{0, 0, s.width, s.height - kBarHeight});
    preview_->setContentMode(UIViewContentMode::ScaleAspectFill);
    preview_->setClipsToBounds(true);
    preview_->setBackgroundColor(UIColor::blackColor());
    view()->addSubview(preview_);

    time_ = std::make_shared<UILabel>(CGRect{0, 10, s.width, 24});
    time_->setTextAlignment(NSTextAlignment::Center);
    time_->setTextColor(UIColor::whiteColor());
    time_->setFont(UIFont::systemFontOfSize(17));
    time_->setText("00:00");
    time_->setHidden(!videoMode());
    view()->addSubview(time_);

    auto bar = std::make_shared<UIView>(CGRect{0, s.height - kBarHeight, s.width, kBarHeight});
    bar->setBackgroundColor(UIColor(0, 0, 0, 0.85));
    bar->setHidden(!showsCameraControls);
    view()->addSubview(bar);
    std::weak_ptr<UIImagePickerController> weak = sharedAs<UIImagePickerController>();
    shutter_ = std::make_shared<UIButton>(
        CGRect{(s.width - kShutter) / 2, (kBarHeight - kShutter) / 2, kShutter, kShutter});
    shutter_->setBackgroundColorForState(
        videoMode() ? UIColor(0.92, 0.2, 0.2, 1) : UIColor::whiteColor(), UIControlStateNormal);
    shutter_->layer().cornerRadius = kShutter / 2;
    shutter_->layer().borderWidth = 5;
    shutter_->layer().borderColor = UIColor(0.75, 0.75, 0.75, 1);
    shutter_->layer().masksToBounds = true;
    shutter_->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto p = weak.lock()) p->shutterClick();
    });
    bar->addSubview(shutter_);
    cancel_ = std::make_shared<UIButton>(CGRect{15, (kBarHeight - 40) / 2, 60, 40});
    cancel_->setTitle(std::string("取消"), UIControlStateNormal);
    cancel_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    cancel_->setTitleFont(UIFont::systemFontOfSize(17));
    cancel_->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto p = weak.lock()) p->cancelClick();
    });
    bar->addSubview(cancel_);
}

void UIImagePickerController::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    if (sourceType == UIImagePickerControllerSourceType::Camera && !capture().startPreview())
        std::fprintf(stderr, "camera: no live picture\n");
}

void UIImagePickerController::viewDidDisappear(bool animated) {
    UIViewController::viewDidDisappear(animated);
    if (!capture_) return;
    if (capture_->isCapturingVideo()) capture_->stopVideoCapture();
    capture_->stopPreview();
}

void UIImagePickerController::shutterClick() {
    if (!videoMode()) {
        takePicture();
    } else if (isCapturingVideo()) {
        stopVideoCapture();
    } else {
        startVideoCapture();
    }
}

void UIImagePickerController::cancelClick() {
    if (isCapturingVideo()) {
        // A film cut short by cancel is thrown away: nothing is reported but the cancel.
        capture_->onFinish = nullptr;
        capture_->stopVideoCapture();
    }
    if (auto d = delegate.lock()) d->imagePickerControllerDidCancel(*this);
}

bool UIImagePickerController::takePicture() {
    return capture().takePicture();
}

bool UIImagePickerController::startVideoCapture() {
    auto& c = capture();
    c.videoMaximumDuration = videoMaximumDuration;
    if (!c.startVideoCapture()) return false;
    showRecording(true);
    return true;
}

void UIImagePickerController::stopVideoCapture() {
    if (capture_) capture_->stopVideoCapture();
}

bool UIImagePickerController::isCapturingVideo() const {
    return capture_ && capture_->isCapturingVideo();
}

void UIImagePickerController::showRecording(bool on) {
    if (clockTimer_) clockTimer_->invalidate();
    clockTimer_.reset();
    recordedSeconds_ = 0;
    if (time_) time_->setText("00:00");
    if (shutter_) shutter_->layer().cornerRadius = on ? 12 : kShutter / 2;
    if (!on) return;
    std::weak_ptr<UIImagePickerController> weak = sharedAs<UIImagePickerController>();
    clockTimer_ = Timer::scheduled(fromSeconds(1), true, [weak](Timer&) {
        auto s = weak.lock();
        if (!s) return;
        ++s->recordedSeconds_;
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d", s->recordedSeconds_ / 60,
                      s->recordedSeconds_ % 60);
        s->time_->setText(text);
    });
}

void UIImagePickerController::finished(const UIImagePickerInfo& info) {
    if (auto d = delegate.lock())
        d->imagePickerControllerDidFinishPickingMediaWithInfo(*this, info);
}

}  // namespace pf
