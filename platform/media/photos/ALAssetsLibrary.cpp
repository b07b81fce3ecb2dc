#include "platform/media/photos/ALAssetsLibrary.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <utility>

#include "platform/base/files.h"
#include "platform/dispatch/dispatch.h"
#include "platform/graphics/image.h"
#include "platform/ui/UIWindow.h"

namespace pf {

namespace {

constexpr double kThumbPixels = 150;

bool isLocalFile(const std::string& path) {
    auto attrs = fileAttributes(path);
    if (!attrs || attrs->isDirectory) return false;
    std::ifstream in(path, std::ios::binary);
    return bool(in);
}

std::shared_ptr<UIImage> fitWithin(const std::shared_ptr<UIImage>& image, double maxW,
                                   double maxH) {
    if (!image) return nullptr;
    const double w = image->pixelWidth(), h = image->pixelHeight();
    if (w <= 0 || h <= 0) return nullptr;
    const double k = std::min({1.0, maxW / w, maxH / h});
    if (k >= 1.0) return image;
    return image->scaledToSize({std::max(1.0, std::round(w * k)), std::max(1.0, std::round(h * k))},
                               1);
}

}  // namespace

// --- representation ---

ALAssetRepresentation::ALAssetRepresentation(const PHPhotoLibrary* library, PHAsset asset)
    : library_(library), asset_(std::move(asset)) {}

int64_t ALAssetRepresentation::size() const {
    return int64_t(asset_.fileSize);
}

size_t ALAssetRepresentation::getBytes(uint8_t* buffer, int64_t offset, size_t length,
                                       std::string* error) const {
    std::ifstream in(asset_.localIdentifier, std::ios::binary);
    if (!in || offset < 0) {
        if (error) *error = "cannot read " + asset_.filename;
        return 0;
    }
    in.seekg(offset);
    in.read(reinterpret_cast<char*>(buffer), std::streamsize(length));
    const auto got = std::max<std::streamsize>(0, in.gcount());
    if (got == 0 && length > 0 && error) *error = "nothing to read at this offset";
    return size_t(got);
}

std::optional<std::string> ALAssetRepresentation::allBytes() const {
    return library_->requestImageData(asset_);
}

CGSize ALAssetRepresentation::dimensions() const {
    return {double(asset_.pixelWidth), double(asset_.pixelHeight)};
}

std::shared_ptr<UIImage> ALAssetRepresentation::fullScreenImage() const {
    const auto& screen = UIScreen::mainScreen();
    const double s = screen.scale();
    return fitWithin(library_->requestFullImage(asset_), screen.bounds().size.width * s,
                     screen.bounds().size.height * s);
}

std::shared_ptr<UIImage> ALAssetRepresentation::fullResolutionImage() const {
    return library_->requestFullImage(asset_);
}

// --- asset ---

ALAsset::ALAsset(const PHPhotoLibrary* library, PHAsset asset)
    : library_(library), asset_(std::move(asset)) {}

ALAssetType ALAsset::type() const {
    switch (asset_.mediaType) {
        case PHAssetMediaType::Image:
            return ALAssetType::Photo;
        case PHAssetMediaType::Video:
            return ALAssetType::Video;
        default:
            return ALAssetType::Unknown;
    }
}

std::shared_ptr<UIImage> ALAsset::aspectRatioThumbnail() const {
    auto full = library_->requestFullImage(asset_);
    if (!full) return nullptr;
    const double w = full->pixelWidth(), h = full->pixelHeight();
    const double k = std::min(1.0, kThumbPixels / std::max(1.0, std::min(w, h)));
    return full->scaledToSize({std::max(1.0, std::round(w * k)), std::max(1.0, std::round(h * k))},
                              1);
}

std::shared_ptr<UIImage> ALAsset::thumbnail() const {
    auto full = library_->requestFullImage(asset_);
    if (!full) return nullptr;
    const double w = full->pixelWidth(), h = full->pixelHeight();
    const double side = std::min(w, h);
    if (side <= 0) return nullptr;
    auto square =
        full->croppedToRect({(w - side) / 2 / full->scale(), (h - side) / 2 / full->scale(),
                             side / full->scale(), side / full->scale()});
    if (!square) return nullptr;
    return square->scaledToSize({kThumbPixels, kThumbPixels}, 1);
}

std::shared_ptr<ALAssetRepresentation> ALAsset::defaultRepresentation() const {
    if (!isLocalFile(asset_.localIdentifier)) return nullptr;
    return std::make_shared<ALAssetRepresentation>(library_, asset_);
}

// --- group ---

ALAssetsGroup::ALAssetsGroup(const PHPhotoLibrary* library, PHAssetCollection collection,
                             bool savedPhotos)
    : library_(library), collection_(std::move(collection)), savedPhotos_(savedPhotos) {}

std::vector<const PHAsset*> ALAssetsGroup::filtered() const {
    std::vector<const PHAsset*> out;
    for (const auto& a : collection_.assets) {
        const bool keep =
            filter_ == ALAssetsFilter::AllAssets ||
            (filter_ == ALAssetsFilter::AllPhotos && a.mediaType == PHAssetMediaType::Image) ||
            (filter_ == ALAssetsFilter::AllVideos && a.mediaType == PHAssetMediaType::Video);
        if (keep) out.push_back(&a);
    }
    return out;
}

int64_t ALAssetsGroup::numberOfAssets() const {
    return int64_t(filtered().size());
}

std::shared_ptr<UIImage> ALAssetsGroup::posterImage() const {
    auto list = filtered();
    if (list.empty()) return nullptr;
    return ALAsset(library_, *list.front()).thumbnail();
}

void ALAssetsGroup::enumerateAssets(ALEnumerationOptions options, const AssetBlock& block) const {
    auto list = filtered();  // newest first
    const int64_t n = int64_t(list.size());
    bool stop = false;
    for (int64_t i = 0; i < n && !stop; ++i) {
        // Forward runs oldest first; indexes always count in the forward order.
        const int64_t index = options == ALEnumerationOptions::Forward ? i : n - 1 - i;
        auto asset = std::make_shared<ALAsset>(library_, *list[size_t(n - 1 - index)]);
        block(asset, index, stop);
    }
    if (!stop) block(nullptr, -1, stop);
}

// --- library ---

ALAssetsLibrary::ALAssetsLibrary() : library_(&PHPhotoLibrary::sharedPhotoLibrary()) {}

ALAuthorizationStatus ALAssetsLibrary::authorizationStatus() {
    switch (PHPhotoLibrary::sharedPhotoLibrary().authorizationStatus()) {
        case PHAuthorizationStatus::Authorized:
            return ALAuthorizationStatus::Authorized;
        case PHAuthorizationStatus::Denied:
            return ALAuthorizationStatus::Denied;
        case PHAuthorizationStatus::Restricted:
            return ALAuthorizationStatus::Restricted;
        default:
            return ALAuthorizationStatus::NotDetermined;
    }
}

std::vector<ALAssetsGroupPtr> ALAssetsLibrary::groupsWithTypes(uint32_t types) const {
    std::vector<ALAssetsGroupPtr> out;
    auto albums = library_->albums();
    for (size_t i = 0; i < albums.size(); ++i) {
        const bool saved = i == 0;
        if (saved ? !(types & ALAssetsGroupSavedPhotos) : !(types & ALAssetsGroupAlbum)) continue;
        out.push_back(std::make_shared<ALAssetsGroup>(library_, std::move(albums[i]), saved));
    }
    return out;
}

void ALAssetsLibrary::enumerateGroupsWithTypes(uint32_t types, GroupBlock block,
                                               FailureBlock failure) const {
    PHPhotoLibrary* library = library_;
    mainQueue()->async([library, types, block = std::move(block), failure = std::move(failure)] {
        if (library->authorizationStatus() != PHAuthorizationStatus::Authorized) {
            if (failure) failure("User denied access");
            return;
        }
        bool stop = false;
        for (auto& g : ALAssetsLibrary(*library).groupsWithTypes(types)) {
            block(g, stop);
            if (stop) return;
        }
        block(nullptr, stop);
    });
}

void ALAssetsLibrary::writeVideoAtPathToSavedPhotosAlbum(
    const std::string& path,
    std::function<void(const std::string& url, const std::string& error)> block) {
    auto saved = library_->saveVideoAtPath(path);
    std::string url = saved ? "assets-library://asset?id=" + saved->localIdentifier : "";
    std::string error = saved ? "" : library_->error();
    mainQueue()->async([block = std::move(block), url, error] {
        if (block) block(url, error);
    });
}

}  // namespace pf
