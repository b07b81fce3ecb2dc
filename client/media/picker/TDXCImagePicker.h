// The chat's way to the system camera: one shared wrapper and one shared camera screen, set up
// for a picture or a video of at most 60 seconds, shown above every window content and hidden
// again through class-level calls. The camera screen reports straight to the caller's delegate,
// which then asks the wrapper to hide it.
#pragma once

#include <memory>

#include "platform/media/video/UIImagePickerController.h"

namespace pf {
class UIWindow;
}

class TDXCImagePicker : public pf::UIViewController {
public:
    static constexpr double kVideoMaximumDuration = 60;

    // The wrapper, made on first use, with a camera screen (made when there is none) set to
    // still pictures from the rear camera.
    static std::shared_ptr<TDXCImagePicker> sharedInstance();
    // The shared camera screen; none after hidePicker.
    static std::shared_ptr<pf::UIImagePickerController> imagePicker();
    static void showPicker(bool animated);
    static void hidePicker(bool animated);

    bool isPickImage() const { return isPickImage_; }
    void setIsPickImage(bool pickImage);
    bool allowsEditing() const { return allowsEditing_; }
    void setAllowsEditing(bool on);
    std::shared_ptr<pf::UIImagePickerControllerDelegate> delegate() const {
        return delegate_.lock();
    }
    // Reaches the camera screen only when one exists now: a screen made later has no delegate.
    void setDelegate(const std::shared_ptr<pf::UIImagePickerControllerDelegate>& d);

private:
    bool isPickImage_ = true;
    bool allowsEditing_ = false;
    std::weak_ptr<pf::UIImagePickerControllerDelegate> delegate_;
    std::weak_ptr<pf::UIWindow> raised_;  // the window lifted above alerts while shown
};
