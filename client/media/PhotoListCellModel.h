// One picture or video offered in a picker: the library item (or a picture in memory) with the
// user's choices about it; the unit the pickers hand to their callers. TDXPhotoListDelegate is
// how the album pickers hand back what was chosen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/core/TDXData.h"
#include "platform/media/photos/ALAssetsLibrary.h"

namespace pf {
class UIImage;
}

// Every field starts at NO, 0 or null. `isSelected` is the record base's: the item is chosen
// in the current pick.
class PhotoListCellModel : public TDXDataKind<PhotoListCellModel> {
public:
    // Send the full-size data rather than a reduced picture.
    bool isOrigin = false;
    // Kept for callers that mark written pictures; nothing here sets it.
    bool isWriteToFile = false;
    // A display image of a library item, or the whole picture when there is no asset.
    std::shared_ptr<pf::UIImage> image;
    // The library item; null for camera pictures and pictures in memory.
    pf::ALAssetPtr asset;
    // The position in the list the record was built for.
    int64_t index = 0;
    // 32 lowercase hexadecimal digits of the item's full data; empty until it is chosen.
    std::string md5;
    std::shared_ptr<pf::UIImage> thumb;

    // Bytes: the asset's stored size, else the JPEG (quality 1.0) of `image`, else 0. Computed
    // on every read; setSize stores a value that reading never returns.
    float size() const;
    void setSize(float size) { size_ = size; }

    static std::shared_ptr<PhotoListCellModel> withAsset(pf::ALAssetPtr asset, int64_t index = 0);
    static std::shared_ptr<PhotoListCellModel> withImage(std::shared_ptr<pf::UIImage> image);

    bool isVideo() const { return asset && asset->type() == pf::ALAssetType::Video; }

private:
    float size_ = 0;
};

using PhotoListCellModelPtr = std::shared_ptr<PhotoListCellModel>;
using PhotoList = std::vector<PhotoListCellModelPtr>;

// The result of the album pickers; both operations are optional (the defaults do nothing).
class TDXPhotoListDelegate {
public:
    virtual ~TDXPhotoListDelegate() = default;
    // A multiple pick ended with send: the chosen records in the sender's order.
    virtual void sendImages(const PhotoList& images) {}
    // One picture, cropped or at full resolution.
    virtual void sendImage(const std::shared_ptr<pf::UIImage>& image) {}
};
