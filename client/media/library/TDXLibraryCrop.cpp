#include "client/media/library/TDXLibraryCrop.h"

#include <cstdio>

#include "client/foundation/TDXImageThumb.h"
#include "client/media/TDXMediaLayout.h"
#include "client/media/library/TDXPhotoPickerManager.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/widgets/TDXHUD.h"
#include "platform/base/files.h"
#include "platform/dispatch/dispatch.h"
#include "platform/graphics/image.h"
#include "platform/ui/UIView.h"

using namespace pf;

namespace TDXLibraryCrop {

CGSize cropSize(uint8_t cutType) {
    const CGSize s = mediaScreenSize();
    const double w = s.width - 8;
    switch (cutType) {
        case 1:
        case 2:
            return CGSize{w, w};
        case 3:
            return CGSize{w, w * 334 / 800};
        case 4:
            return CGSize{w, 228};
        default:
            return s;
    }
}

CGRect maskRect(uint8_t cutType) {
    const CGSize s = mediaScreenSize();
    const CGSize c = cropSize(cutType);
    switch (cutType) {
        // The circle sits 2 points above the centre.
        case 1:
            return CGRect{4, (s.height - s.width + 4) / 2, c.width, c.height};
        case 2:
        case 3:
        case 4:
            return CGRect{4, (s.height - c.height) / 2, c.width, c.height};
        default:
            return CGRect{0, 0, s.width, s.height};
    }
}

UIBezierPath maskPath(uint8_t cutType) {
    const CGRect r = maskRect(cutType);
    if (cutType == 1) return UIBezierPath::bezierPathWithOvalInRect(r);
    return *mediaCropMaskPath(2, r);
}

double initialScale(CGSize picture, uint8_t cutType) {
    const CGSize c = cropSize(cutType);
    if (picture.width <= 0 || picture.height <= 0) return 1;
    return picture.width / picture.height > c.width / c.height ? c.height / picture.height
                                                               : c.width / picture.width;
}

void requestPictureToCrop(const TDXAsset& asset,
                          std::function<void(std::shared_ptr<UIImage>)> open) {
    auto opened = std::make_shared<bool>(false);
    globalQueue()->async([asset, open = std::move(open), opened] {
        TDXPhotoPickerManager::shareManager().getPhotoWithAsset(
            asset, [open, opened](std::shared_ptr<UIImage> image, bool isDegraded) {
                if (!image || isDegraded || *opened) return;
                *opened = true;
                mainQueue()->async([open, image] { open(image); });
            });
    });
}

std::shared_ptr<TDXDataPhotoInfo> recordForImage(const std::shared_ptr<UIImage>& image,
                                                 const std::string& folder) {
    if (!image) return nullptr;
    auto info = std::make_shared<TDXDataPhotoInfo>();
    info->thumb = TDXImageThumb::getThumbImageForMessage(*image);
    const auto data = TDXPhotoPickerManager::getImageData(image);
    info->md5 = TDXDataMedia::getMediaMD5(data);
    info->fullPath = TDXPhotoPickerManager::picturePath(folder, info->md5);
    TDXPhotoPickerManager::createFolder(folder);
    if (data.empty() || info->fullPath.empty() ||
        !writeFileAtomic(info->fullPath, std::string(data.begin(), data.end()))) {
        std::fprintf(stderr, "%s %s\n", TDXPhotoPickerManager::kWriteFailedText,
                     info->fullPath.c_str());
        TDXHUD::showWithType(2, std::string(TDXPhotoPickerManager::kWriteFailedText));
        return nullptr;
    }
    return info;
}

}  // namespace TDXLibraryCrop

std::shared_ptr<ImageCropViewController> TDXLibraryCropper::make(
    const std::shared_ptr<UIImage>& picture, const std::shared_ptr<TDXLibraryCropper>& handler) {
    auto cropper = std::make_shared<ImageCropViewController>(picture);
    cropper->dataSource = handler;
    cropper->delegate = handler;
    cropper->headCrop = handler->cutType == 1;
    cropper->imageScale = TDXLibraryCrop::initialScale(picture->size(), handler->cutType);
    static const char kHandlerKey = 0;
    cropper->view()->setAssociatedObject(&kHandlerKey, handler);
    return cropper;
}

CGRect TDXLibraryCropper::imageCropViewControllerCustomMaskRect(ImageCropViewController&) {
    return TDXLibraryCrop::maskRect(cutType);
}

std::optional<UIBezierPath> TDXLibraryCropper::imageCropViewControllerCustomMaskPath(
    ImageCropViewController&) {
    return TDXLibraryCrop::maskPath(cutType);
}

CGRect TDXLibraryCropper::imageCropViewControllerCustomMovementRect(ImageCropViewController&) {
    return TDXLibraryCrop::maskRect(cutType);
}

void TDXLibraryCropper::imageCropViewControllerDidCancelCrop(ImageCropViewController& vc) {
    if (onCancel) onCancel(vc);
}

void TDXLibraryCropper::imageCropViewControllerDidCropImage(ImageCropViewController& vc,
                                                            std::shared_ptr<UIImage> cropped,
                                                            const CGRect&) {
    if (onCrop) onCrop(vc, std::move(cropped));
}
