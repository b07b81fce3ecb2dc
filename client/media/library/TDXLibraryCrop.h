// Cropping in the picker-window family: the mask of each cut type, the zoom at which a picture
// first covers it, the cropper's mask source and delegate, and the record of a picture made in
// the picker (a photo taken or a crop) written into the target folder under its MD5.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "client/media/library/TDXPhotoModel.h"
#include "platform/graphics/bezier_path.h"
#include "platform/ui/ImageCropViewController.h"

namespace TDXLibraryCrop {

// Cut types: 1 a circle, 2 a square, 3 a band of 800:334, 4 a band 228 points high, each the
// screen's width less 8; any other non-zero value the whole screen.
pf::CGSize cropSize(uint8_t cutType);
pf::CGRect maskRect(uint8_t cutType);
pf::UIBezierPath maskPath(uint8_t cutType);
// The zoom at which `picture` covers the crop size.
double initialScale(pf::CGSize picture, uint8_t cutType);

// The item's full-screen picture on the main queue, once: the first delivery that is not a
// quick degraded one, so a library that delivers once still opens the cropper.
void requestPictureToCrop(const TDXAsset& asset,
                          std::function<void(std::shared_ptr<pf::UIImage>)> open);

// The record of a picture made here, written through a temporary file to "<folder>/<md5>".
// Null when it cannot be written: the user is told and nothing is reported as picked.
std::shared_ptr<TDXDataPhotoInfo> recordForImage(const std::shared_ptr<pf::UIImage>& image,
                                                 const std::string& folder);

}  // namespace TDXLibraryCrop

// The cropper's mask source and delegate for one cut type, handing the outcome to blocks.
class TDXLibraryCropper : public pf::ImageCropViewControllerDataSource,
                          public pf::ImageCropViewControllerDelegate {
public:
    // A cropper over `picture`, started at the zoom that covers the mask; it keeps `handler`
    // alive as long as it is shown.
    static std::shared_ptr<pf::ImageCropViewController> make(
        const std::shared_ptr<pf::UIImage>& picture,
        const std::shared_ptr<TDXLibraryCropper>& handler);

    uint8_t cutType = 0;
    std::function<void(pf::ImageCropViewController&, std::shared_ptr<pf::UIImage>)> onCrop;
    std::function<void(pf::ImageCropViewController&)> onCancel;

    pf::CGRect imageCropViewControllerCustomMaskRect(pf::ImageCropViewController& vc) override;
    std::optional<pf::UIBezierPath> imageCropViewControllerCustomMaskPath(
        pf::ImageCropViewController& vc) override;
    pf::CGRect imageCropViewControllerCustomMovementRect(pf::ImageCropViewController& vc) override;
    void imageCropViewControllerDidCancelCrop(pf::ImageCropViewController& vc) override;
    void imageCropViewControllerDidCropImage(pf::ImageCropViewController& vc,
                                             std::shared_ptr<pf::UIImage> cropped,
                                             const pf::CGRect& cropRect) override;
};
