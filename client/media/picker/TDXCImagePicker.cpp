#include "client/media/picker/TDXCImagePicker.h"

#include "platform/ui/UIWindow.h"

using namespace pf;

namespace {

std::shared_ptr<TDXCImagePicker>& wrapper() {
    static auto* shared = new std::shared_ptr<TDXCImagePicker>();
    return *shared;
}

std::shared_ptr<UIImagePickerController>& camera() {
    static auto* shared = new std::shared_ptr<UIImagePickerController>();
    return *shared;
}

}  // namespace

std::shared_ptr<TDXCImagePicker> TDXCImagePicker::sharedInstance() {
    if (!wrapper()) wrapper() = std::make_shared<TDXCImagePicker>();
    if (!camera()) camera() = std::make_shared<UIImagePickerController>();
    auto& c = *camera();
    c.sourceType = UIImagePickerControllerSourceType::Camera;
    c.showsCameraControls = true;
    c.mediaTypes = {"public.image"};
    c.allowsEditing = false;
    c.cameraDevice = UIImagePickerControllerCameraDevice::Rear;
    c.cameraFlashMode = UIImagePickerControllerCameraFlashMode::Auto;
    return wrapper();
}

std::shared_ptr<UIImagePickerController> TDXCImagePicker::imagePicker() {
    return camera();
}

void TDXCImagePicker::setIsPickImage(bool pickImage) {
    isPickImage_ = pickImage;
    auto c = camera();
    if (!c) return;
    if (pickImage) {
        c->mediaTypes = {"public.image"};
        c->allowsEditing = false;
        c->cameraCaptureMode = UIImagePickerControllerCameraCaptureMode::Photo;
    } else {
        c->mediaTypes = {"public.movie"};
        c->videoMaximumDuration = kVideoMaximumDuration;
        c->videoQuality = UIImagePickerControllerQualityType::Medium;
        c->cameraCaptureMode = UIImagePickerControllerCameraCaptureMode::Video;
    }
}

void TDXCImagePicker::setAllowsEditing(bool on) {
    allowsEditing_ = on;
    if (auto c = camera()) c->allowsEditing = on;
}

void TDXCImagePicker::setDelegate(const std::shared_ptr<UIImagePickerControllerDelegate>& d) {
    delegate_ = d;
    if (auto c = camera()) c->delegate = d;
}

void TDXCImagePicker::showPicker(bool animated) {
    auto self = sharedInstance();
    auto* window = UIApplication::sharedApplication().keyWindow();
    auto c = camera();
    if (!window || !c) return;
    // Above alerts, so nothing covers the camera while it is shown.
    window->setWindowLevel(UIWindowLevelAlert + 100);
    self->raised_ = window->sharedAs<UIWindow>();
    self->view()->setHidden(true);
    if (self->view()->window() != window) window->addSubview(self->view());
    self->presentViewController(c, animated);
}

void TDXCImagePicker::hidePicker(bool animated) {
    auto self = wrapper();
    if (!self) return;
    if (auto w = self->raised_.lock()) w->setWindowLevel(UIWindowLevelNormal);
    self->raised_.reset();
    self->dismissViewController(animated);
    if (auto c = camera()) c->delegate.reset();
    camera().reset();
}
