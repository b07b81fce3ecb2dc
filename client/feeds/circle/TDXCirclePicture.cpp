#include "client/feeds/circle/TDXCirclePicture.h"

#include <memory>

#include "client/foundation/TDXImageThumb.h"
#include "client/messages/model/TDXDataMedia.h"
#include "platform/graphics/image.h"
#include "platform/media/photos/ALAssetsLibrary.h"

namespace TDXCirclePicture {

bool fill(TDXDataMsgCircle& item, PhotoListCellModel& photo) {
    constexpr uint8_t kThumbKind = 5;
    auto rep = photo.asset ? photo.asset->defaultRepresentation() : nullptr;
    auto full = rep ? rep->fullResolutionImage() : photo.image;
    auto screen = rep ? rep->fullScreenImage() : photo.image;
    auto thumbSource = photo.asset ? photo.asset->thumbnail() : photo.image;
    if (!full || !screen || !thumbSource) return false;
    auto thumb = TDXImageThumb::getThumbImageByType(*thumbSource, kThumbKind, false);
    if (!thumb) return false;
    auto main = TDXDataMedia::initWithMediaClass(TDXDataMedia::kPicture, 1);
    main->mediaData = std::make_shared<const TDXBytes>(thumb->jpegData(1.0));
    main->mediaMD5 = TDXDataMedia::getMediaMD5(full->pngData());
    auto variant = TDXDataMedia::initWithMediaClass(TDXDataMedia::kPicture, 1);
    variant->mediaData = std::make_shared<const TDXBytes>(photo.isOrigin ? full->jpegData(0.5)
                                                                         : screen->jpegData(0.5));
    if (photo.isOrigin)
        item.setMediaRaw(variant);
    else
        item.setMediaNormal(variant);
    main->width = thumb->size().width;
    main->height = thumb->size().height;
    main->dataSize = static_cast<uint32_t>(variant->mediaData->size());
    item.setMedia(main);
    return true;
}

}  // namespace TDXCirclePicture
