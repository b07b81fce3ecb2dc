// The photo library: the pictures and videos of the user's pictures folder (XDG) and of the
// app's own saved pictures, as albums of assets, with the access permission the picker asks
// for first, and saving into the app's folder.
//
//   auto& lib = pf::PHPhotoLibrary::sharedPhotoLibrary();
//   lib.requestAuthorization([](pf::PHAuthorizationStatus s) { ... });  // on the main queue
//   for (auto& album : lib.albums()) for (auto& asset : album.assets) ...
//   auto image = lib.requestFullImage(asset);  // upright
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/video/MediaPermission.h"

namespace pf {

class UIImage;

using PHAuthorizationStatus = AVAuthorizationStatus;
enum class PHAssetMediaType { Unknown, Image, Video };

struct PHAsset {
    std::string localIdentifier;  // the file's path
    PHAssetMediaType mediaType = PHAssetMediaType::Unknown;
    int pixelWidth = 0;  // as shown, orientation applied
    int pixelHeight = 0;
    double duration = 0;      // seconds, videos
    double creationDate = 0;  // seconds since 1970
    uint64_t fileSize = 0;
    std::string filename;
};

struct PHAssetCollection {
    std::string localizedTitle;
    std::string folder;
    bool isAppSaved = false;      // the app's own saved pictures
    std::vector<PHAsset> assets;  // newest first
};

class PHPhotoLibrary {
public:
    // Reads `picturesFolder` and its direct subfolders, and `savedFolder`; saves into
    // `savedFolder` (made, mode 0700, on the first save).
    PHPhotoLibrary(std::string picturesFolder, std::string savedFolder);

    // The library over the user's folders; the app root must be set first.
    static PHPhotoLibrary& sharedPhotoLibrary();
    // The XDG pictures folder: XDG_PICTURES_DIR of user-dirs.dirs, else ~/Pictures.
    static std::string userPicturesFolder();
    // <client folder>/SavedPictures under the app root.
    static std::string appSavedFolder();

    // Permission. Asking while NotDetermined runs the prompt, whose answer may come at any
    // later time; `handler` then gets the new status on the main queue. Asked when already
    // decided, the handler gets the status at once (on the main queue too).
    PHAuthorizationStatus authorizationStatus() const { return permission_.status(); }
    void requestAuthorization(MediaPermission::Handler handler) {
        permission_.request(std::move(handler));
    }
    // The desktop has no system prompt: by default asking grants. Tests script it.
    void setAuthorizationPrompt(MediaPermission::Prompt prompt) {
        permission_.setPrompt(std::move(prompt));
    }
    void setAuthorizationStatus(PHAuthorizationStatus s) { permission_.setStatus(s); }

    // Everything else needs Authorized: without it these are empty or fail.
    // "所有照片" (all media, newest first) and then one album per folder that holds media.
    std::vector<PHAssetCollection> albums() const;
    std::vector<PHAsset> fetchAssets(PHAssetMediaType type) const;  // Unknown: all kinds
    std::optional<PHAsset> assetForIdentifier(const std::string& id) const;
    // The file's bytes; nullopt when unreadable or larger than the read cap.
    std::optional<std::string> requestImageData(const PHAsset& asset) const;
    // The picture shown upright (a photo's EXIF orientation, a video's first frame with its
    // rotation). Null with error() set for a file that cannot be decoded.
    std::shared_ptr<UIImage> requestFullImage(const PHAsset& asset) const;

    // Saving into the app's folder under a new unique name: a picture as JPEG, or a copy of
    // a playable video file. Nullopt with error() set on failure.
    std::optional<PHAsset> saveImage(const UIImage& image);
    std::optional<PHAsset> saveVideoAtPath(const std::string& path);

    const std::string& error() const { return error_; }
    const std::string& picturesFolder() const { return pictures_; }
    const std::string& savedFolder() const { return saved_; }

private:
    bool allowed() const;
    std::optional<PHAsset> describe(const std::string& path) const;
    std::vector<PHAsset> scan(const std::string& folder) const;

    std::string pictures_, saved_;
    MediaPermission permission_;
    mutable std::string error_;
};

}  // namespace pf
