// The records of the photo-library picker family: one library item while the user browses and
// selects (TDXPhotoModel), one album (TDXAlbumModel), and one picked item after it has been
// copied out of the library into a folder (TDXDataPhotoInfo). Records are shared between the
// screens of one pick, so a change of `selected` or `isRaw` in one screen shows in the others.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/core/TDXData.h"
#include "platform/graphics/geometry.h"
#include "platform/media/photos/PHPhotoLibrary.h"

namespace pf {
class UIImage;
}

// A library item as the library describes it; null stands for an object of no known kind.
using TDXAsset = std::shared_ptr<const pf::PHAsset>;
// An album's items as the library lists them: filtered by kind and sorted.
using TDXAssetResult = std::shared_ptr<const std::vector<TDXAsset>>;

class TDXPhotoModel : public TDXData {
public:
    // Kinds of item.
    static constexpr uint64_t kPicture = 0;
    static constexpr uint64_t kLivePicture = 1;
    static constexpr uint64_t kVideo = 2;
    static constexpr uint64_t kAudio = 3;

    static std::shared_ptr<TDXPhotoModel> modelWithAsset(TDXAsset asset, uint64_t type);
    static std::shared_ptr<TDXPhotoModel> modelWithAsset(TDXAsset asset, uint64_t type,
                                                         std::string timeLength);

    bool selected = false;
    bool isRaw = false;  // the full-size picture was asked for
    TDXAsset asset;
    int64_t byteLen = 0;  // 0 until measured
    uint64_t type = kPicture;
    std::string timeLength;  // "m:ss"; may be empty
    pf::CGSize size{};       // pixels
};

class TDXAlbumModel : public TDXData {
public:
    std::string name;  // already translated
    int64_t count = 0;
    TDXAssetResult result;
    std::vector<std::shared_ptr<TDXPhotoModel>> models;
    std::vector<std::shared_ptr<TDXPhotoModel>> selectedModels;
    uint64_t selectedCount = 0;
};

class TDXDataPhotoInfo : public TDXData {
public:
    bool isRaw = false;
    std::string md5;       // 32 lower-case hexadecimal digits of the copy's bytes
    std::string fullPath;  // "<folder>/<md5>" for a picture, "<folder>/<md5>.mp4" for a video
    std::shared_ptr<pf::UIImage> thumb;
    TDXAsset asset;  // empty for camera and cropped pictures
};
