// The image cropper: shows a picture under a mask whose rectangle and outline a data source
// gives, lets the user move and zoom it within a movement rectangle, and reports a cancel or
// the part of the picture under the mask.
#pragma once

#include <memory>
#include <optional>

#include "platform/graphics/bezier_path.h"
#include "platform/ui/UIViewController.h"

namespace pf {

class ImageCropViewController;
class UIButton;
class UIImage;
class UIImageView;
class UIScrollView;
class UIScrollViewDelegate;

class ImageCropViewControllerDataSource {
public:
    virtual ~ImageCropViewControllerDataSource() = default;
    virtual CGRect imageCropViewControllerCustomMaskRect(ImageCropViewController& vc) = 0;
    // None: the mask rectangle itself.
    virtual std::optional<UIBezierPath> imageCropViewControllerCustomMaskPath(
        ImageCropViewController& vc) = 0;
    virtual CGRect imageCropViewControllerCustomMovementRect(ImageCropViewController& vc) = 0;
};

class ImageCropViewControllerDelegate {
public:
    virtual ~ImageCropViewControllerDelegate() = default;
    virtual void imageCropViewControllerDidCancelCrop(ImageCropViewController& vc) {}
    // `cropRect` is in the picture's points.
    virtual void imageCropViewControllerDidCropImage(ImageCropViewController& vc,
                                                     std::shared_ptr<UIImage> cropped,
                                                     const CGRect& cropRect) {}
};

class ImageCropViewController : public UIViewController {
public:
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kChooseTitle = "选取";

    explicit ImageCropViewController(std::shared_ptr<UIImage> image);
    ~ImageCropViewController() override;

    std::weak_ptr<ImageCropViewControllerDataSource> dataSource;
    std::weak_ptr<ImageCropViewControllerDelegate> delegate;
    // The mask outline is drawn as an oval instead of the path's own shape.
    bool headCrop = false;
    // The zoom at which the picture is first shown (0: the smallest that covers the mask).
    double imageScale = 0;

    const std::shared_ptr<UIImage>& originalImage() const { return image_; }
    CGRect maskRect() const { return maskRect_; }
    UIScrollView* scrollView() const { return scroll_.get(); }

    void viewDidLoad() override;
    bool prefersStatusBarHidden() const override { return true; }

    void cancelCrop();
    void cropImage();
    // The picture's rectangle (in its points) under the mask now.
    CGRect cropRect() const;

private:
    std::shared_ptr<UIImage> image_;
    CGRect maskRect_{};
    std::shared_ptr<UIScrollView> scroll_;
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UIScrollViewDelegate> zoomer_;
    bool reported_ = false;
};

}  // namespace pf
