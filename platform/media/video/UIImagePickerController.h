// The system camera screen: a live picture filling the screen, a shutter (or record) button and
// a cancel button, reporting a taken picture or a recorded film to its delegate in the
// platform's info form. It never closes itself: the delegate dismisses it.
//
//   auto take = std::make_shared<pf::UIImagePickerController>();
//   take->sourceType = pf::UIImagePickerControllerSourceType::Camera;
//   take->delegate = me;   // gets didFinishPickingMediaWithInfo or didCancel
//   presenter->presentViewController(take, true);
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UIViewController.h"

namespace pf {

class CameraCapture;
class CameraSource;
class Timer;
class UIButton;
class UIImageView;
class UILabel;
class UIImagePickerController;

enum class UIImagePickerControllerSourceType { PhotoLibrary, Camera, SavedPhotosAlbum };
enum class UIImagePickerControllerCameraCaptureMode { Photo, Video };
enum class UIImagePickerControllerQualityType { High, Medium, Low };
enum class UIImagePickerControllerCameraDevice { Rear, Front };
enum class UIImagePickerControllerCameraFlashMode { Off = -1, Auto = 0, On = 1 };

// Keys of the info a pick reports.
inline constexpr const char* UIImagePickerControllerMediaType = "UIImagePickerControllerMediaType";
inline constexpr const char* UIImagePickerControllerOriginalImage =
    "UIImagePickerControllerOriginalImage";  // std::shared_ptr<UIImage>
inline constexpr const char* UIImagePickerControllerMediaURL =
    "UIImagePickerControllerMediaURL";  // std::string, the film's path
using UIImagePickerInfo = std::map<std::string, std::any>;

class UIImagePickerControllerDelegate {
public:
    virtual ~UIImagePickerControllerDelegate() = default;
    virtual void imagePickerControllerDidFinishPickingMediaWithInfo(UIImagePickerController& picker,
                                                                    const UIImagePickerInfo& info) {
    }
    virtual void imagePickerControllerDidCancel(UIImagePickerController& picker) {}
};

class UIImagePickerController : public UIViewController {
public:
    // Where camera pictures come from; tests script it. Null: the phone has no camera.
    static std::function<std::shared_ptr<CameraSource>()>& cameraSource();
    static bool isSourceTypeAvailable(UIImagePickerControllerSourceType type);

    UIImagePickerController();
    ~UIImagePickerController() override;

    UIImagePickerControllerSourceType sourceType = UIImagePickerControllerSourceType::PhotoLibrary;
    std::vector<std::string> mediaTypes{"public.image"};
    bool allowsEditing = false;
    bool showsCameraControls = true;
    UIImagePickerControllerCameraDevice cameraDevice = UIImagePickerControllerCameraDevice::Rear;
    UIImagePickerControllerCameraFlashMode cameraFlashMode =
        UIImagePickerControllerCameraFlashMode::Auto;
    UIImagePickerControllerCameraCaptureMode cameraCaptureMode =
        UIImagePickerControllerCameraCaptureMode::Photo;
    double videoMaximumDuration = 600;  // seconds
    UIImagePickerControllerQualityType videoQuality = UIImagePickerControllerQualityType::Medium;
    std::weak_ptr<UIImagePickerControllerDelegate> delegate;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool prefersStatusBarHidden() const override { return true; }

    // The shutter: a picture in photo mode; in video mode starts or ends the film.
    void shutterClick();
    void cancelClick();
    bool takePicture();
    bool startVideoCapture();
    void stopVideoCapture();
    bool isCapturingVideo() const;

    UIImageView* previewView() const { return preview_.get(); }
    UIButton* btnShutter() const { return shutter_.get(); }
    UIButton* btnCancel() const { return cancel_.get(); }
    UILabel* lblTime() const { return time_.get(); }

private:
    bool videoMode() const;
    CameraCapture& capture();
    void finished(const UIImagePickerInfo& info);
    void showRecording(bool on);

    std::shared_ptr<CameraCapture> capture_;
    std::shared_ptr<UIImageView> preview_;
    std::shared_ptr<UIButton> shutter_, cancel_;
    std::shared_ptr<UILabel> time_;
    std::shared_ptr<Timer> clockTimer_;
    int recordedSeconds_ = 0;
};

}  // namespace pf
