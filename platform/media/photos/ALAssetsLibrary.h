// The older photo-library interface (groups of assets with representations) over the same
// library as PHPhotoLibrary, for the picker family written against it.
//
//   pf::ALAssetsLibrary lib;   // over the shared library unless given one
//   lib.enumerateGroupsWithTypes(pf::ALAssetsGroupSavedPhotos,
//       [](const pf::ALAssetsGroupPtr& g, bool& stop) { ... },   // then once with null
//       [](const std::string& error) { ... });
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/geometry.h"
#include "platform/media/photos/PHPhotoLibrary.h"

namespace pf {

class UIImage;
class ALAssetsLibrary;

enum class ALAssetType { Photo, Video, Unknown };

// The stored bytes of an asset and the pictures made from them.
class ALAssetRepresentation {
public:
    ALAssetRepresentation(const PHPhotoLibrary* library, PHAsset asset);

    int64_t size() const;
    // Copies up to `length` bytes from `offset` into `buffer`; returns how many were copied,
    // 0 with `error` set when the file cannot be read.
    size_t getBytes(uint8_t* buffer, int64_t offset, size_t length,
                    std::string* error = nullptr) const;
    // All bytes at once; nullopt when they cannot be read.
    std::optional<std::string> allBytes() const;
    // Unique per asset; the key under which decoded pictures are cached.
    std::string url() const { return "assets-library://asset?id=" + asset_.localIdentifier; }
    CGSize dimensions() const;
    double scale() const { return 1; }
    int orientation() const { return 0; }  // pictures are handed out upright
    // At most the screen's size in pixels, aspect kept; the whole picture at full resolution.
    std::shared_ptr<UIImage> fullScreenImage() const;
    std::shared_ptr<UIImage> fullResolutionImage() const;
    const std::string& filename() const { return asset_.filename; }

private:
    const PHPhotoLibrary* library_;
    PHAsset asset_;
};

class ALAsset {
public:
    ALAsset(const PHPhotoLibrary* library, PHAsset asset);

    ALAssetType type() const;
    double duration() const { return asset_.duration; }
    double date() const { return asset_.creationDate; }
    // A square thumbnail, and one keeping the picture's aspect (short side 150 px).
    std::shared_ptr<UIImage> thumbnail() const;
    std::shared_ptr<UIImage> aspectRatioThumbnail() const;
    // Null when the asset's data is not on the device (removed or unreadable): such an asset
    // is listed but cannot be picked.
    std::shared_ptr<ALAssetRepresentation> defaultRepresentation() const;
    const PHAsset& phAsset() const { return asset_; }

private:
    const PHPhotoLibrary* library_;
    PHAsset asset_;
};
using ALAssetPtr = std::shared_ptr<ALAsset>;

enum class ALAssetsFilter { AllAssets, AllPhotos, AllVideos };
enum class ALEnumerationOptions { Forward, Reverse };

class ALAssetsGroup {
public:
    ALAssetsGroup(const PHPhotoLibrary* library, PHAssetCollection collection, bool savedPhotos);

    std::string name() const { return collection_.localizedTitle; }
    bool isSavedPhotos() const { return savedPhotos_; }
    void setAssetsFilter(ALAssetsFilter filter) { filter_ = filter; }
    ALAssetsFilter assetsFilter() const { return filter_; }
    int64_t numberOfAssets() const;
    // The newest asset's thumbnail; null for an empty group.
    std::shared_ptr<UIImage> posterImage() const;
    // Forward is oldest first, as the platform lists a group; the block may set stop.
    // Ends with one call of a null asset and index -1 unless stopped.
    using AssetBlock = std::function<void(const ALAssetPtr& asset, int64_t index, bool& stop)>;
    void enumerateAssets(ALEnumerationOptions options, const AssetBlock& block) const;
    void enumerateAssets(const AssetBlock& block) const {
        enumerateAssets(ALEnumerationOptions::Forward, block);
    }

private:
    std::vector<const PHAsset*> filtered() const;

    const PHPhotoLibrary* library_;
    PHAssetCollection collection_;  // newest first
    bool savedPhotos_;
    ALAssetsFilter filter_ = ALAssetsFilter::AllAssets;
};
using ALAssetsGroupPtr = std::shared_ptr<ALAssetsGroup>;

// Group kinds, combinable.
inline constexpr uint32_t ALAssetsGroupAlbum = 1u << 1;
inline constexpr uint32_t ALAssetsGroupSavedPhotos = 1u << 4;
inline constexpr uint32_t ALAssetsGroupAll = 0xFFFFFFFFu;

enum class ALAuthorizationStatus { NotDetermined, Restricted, Denied, Authorized };

class ALAssetsLibrary {
public:
    // Over the shared library.
    ALAssetsLibrary();
    explicit ALAssetsLibrary(PHPhotoLibrary& library) : library_(&library) {}

    static ALAuthorizationStatus authorizationStatus();

    // Calls `block` on the main queue for each group of the kinds asked ("所有照片" is the
    // saved-photos group), then once with null; `failure` instead when access is refused.
    using GroupBlock = std::function<void(const ALAssetsGroupPtr& group, bool& stop)>;
    using FailureBlock = std::function<void(const std::string& error)>;
    void enumerateGroupsWithTypes(uint32_t types, GroupBlock block, FailureBlock failure) const;
    // The same at once on the calling thread (tests and background work).
    std::vector<ALAssetsGroupPtr> groupsWithTypes(uint32_t types) const;

    // Saves a playable video into the app's saved album; the block gets the new asset's URL
    // or an error, on the main queue.
    void writeVideoAtPathToSavedPhotosAlbum(
        const std::string& path,
        std::function<void(const std::string& url, const std::string& error)> block);

    PHPhotoLibrary& library() const { return *library_; }

private:
    PHPhotoLibrary* library_;
};

}  // namespace pf
