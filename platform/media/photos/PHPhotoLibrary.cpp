#include "platform/media/photos/PHPhotoLibrary.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <utility>

#include "platform/base/approot.h"
#include "platform/base/files.h"
#include "platform/graphics/image.h"
#include "platform/media/video/AVAsset.h"
#include "platform/media/video/image_orientation.h"
#include "platform/media/video/private_folder.h"

namespace pf {

namespace {

// Bounds on what one listing may cost, whatever the user keeps in the folder.
constexpr size_t kMaxAssetsPerFolder = 5000;
constexpr size_t kHeaderBytes = 128 * 1024;
constexpr int kMaxSide = 30000;

std::string lower(std::string s) {
    for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string extensionOf(const std::string& name) {
    auto dot = name.rfind('.');
    return dot == std::string::npos ? "" : lower(name.substr(dot + 1));
}

PHAssetMediaType typeOfName(const std::string& name) {
    static const char* images[] = {"jpg", "jpeg", "png", "gif", "bmp"};
    static const char* videos[] = {"mp4", "mov", "m4v", "3gp", "mkv", "webm", "avi"};
    const auto ext = extensionOf(name);
    for (auto* e : images)
        if (ext == e) return PHAssetMediaType::Image;
    for (auto* e : videos)
        if (ext == e) return PHAssetMediaType::Video;
    return PHAssetMediaType::Unknown;
}

std::string readHead(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string head(kHeaderBytes, '\0');
    in.read(head.data(), std::streamsize(head.size()));
    head.resize(size_t(std::max<std::streamsize>(0, in.gcount())));
    return head;
}

unsigned be16(std::span<const uint8_t> d, size_t at) {
    return d[at] << 8 | d[at + 1];
}
unsigned le16(std::span<const uint8_t> d, size_t at) {
    return d[at] | d[at + 1] << 8;
}
uint32_t be32(std::span<const uint8_t> d, size_t at) {
    return uint32_t(be16(d, at)) << 16 | be16(d, at + 2);
}
int32_t le32(std::span<const uint8_t> d, size_t at) {
    return int32_t(uint32_t(le16(d, at)) | uint32_t(le16(d, at + 2)) << 16);
}

// The stored pixel size from a picture's header alone; false when it is not one we read.
bool pictureSize(std::span<const uint8_t> d, int& w, int& h) {
    if (d.size() >= 24 && d[0] == 0x89 && d[1] == 'P' && d[2] == 'N' && d[3] == 'G') {
        w = int(std::min<uint32_t>(be32(d, 16), INT32_MAX));
        h = int(std::min<uint32_t>(be32(d, 20), INT32_MAX));
    } else if (d.size() >= 10 && d[0] == 'G' && d[1] == 'I' && d[2] == 'F') {
        w = int(le16(d, 6));
        h = int(le16(d, 8));
    } else if (d.size() >= 26 && d[0] == 'B' && d[1] == 'M') {
        const int32_t bw = le32(d, 18), bh = le32(d, 22);
        w = bw;
        h = bh == INT32_MIN ? 0 : std::abs(bh);  // bottom-up or top-down rows
    } else if (d.size() >= 4 && d[0] == 0xFF && d[1] == 0xD8) {
        size_t at = 2;
        w = h = 0;
        while (at + 4 <= d.size() && d[at] == 0xFF) {
            const uint8_t m = d[at + 1];
            const size_t len = be16(d, at + 2);
            if (len < 2) return false;
            const bool frame = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
            if (frame) {
                if (at + 9 > d.size()) return false;
                h = int(be16(d, at + 5));
                w = int(be16(d, at + 7));
                break;
            }
            at += 2 + len;
        }
    } else {
        return false;
    }
    return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide;
}

}  // namespace

PHPhotoLibrary::PHPhotoLibrary(std::string picturesFolder, std::string savedFolder)
    : pictures_(std::move(picturesFolder)), saved_(std::move(savedFolder)) {}

PHPhotoLibrary& PHPhotoLibrary::sharedPhotoLibrary() {
    static PHPhotoLibrary library(userPicturesFolder(), appSavedFolder());
    return library;
}

std::string PHPhotoLibrary::userPicturesFolder() {
    const char* home = getenv("HOME");
    const std::string h = home ? home : "";
    const char* config = getenv("XDG_CONFIG_HOME");
    const std::string dirs =
        (config && *config == '/' ? std::string(config) : h + "/.config") + "/user-dirs.dirs";
    if (auto text = readFile(dirs, 64 * 1024)) {
        size_t at = 0;
        while (at < text->size()) {
            size_t end = text->find('\n', at);
            if (end == std::string::npos) end = text->size();
            std::string line = text->substr(at, end - at);
            at = end + 1;
            const std::string key = "XDG_PICTURES_DIR=\"";
            if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"')
                continue;
            std::string value = line.substr(key.size(), line.size() - key.size() - 1);
            if (value.rfind("$HOME", 0) == 0) value = h + value.substr(5);
            if (!value.empty() && value[0] == '/') return value;
        }
    }
    return h + "/Pictures";
}

std::string PHPhotoLibrary::appSavedFolder() {
    return pathJoin(clientFolder(), "SavedPictures");
}

bool PHPhotoLibrary::allowed() const {
    if (authorizationStatus() == PHAuthorizationStatus::Authorized) return true;
    error_ = "no access to the photo library";
    return false;
}

std::optional<PHAsset> PHPhotoLibrary::describe(const std::string& path) const {
    auto attrs = fileAttributes(path);
    if (!attrs || attrs->isDirectory || attrs->isSymbolicLink) return std::nullopt;
    PHAsset a;
    a.localIdentifier = path;
    a.filename = path.substr(path.rfind('/') + 1);
    a.mediaType = typeOfName(a.filename);
    a.fileSize = attrs->size;
    a.creationDate = attrs->modificationDate;  // kept by copies, unlike the birth time
    if (a.mediaType == PHAssetMediaType::Image) {
        const std::string head = readHead(path);
        std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(head.data()), head.size());
        if (!pictureSize(bytes, a.pixelWidth, a.pixelHeight)) return std::nullopt;
        if (jpegExifOrientation(bytes) >= 5) std::swap(a.pixelWidth, a.pixelHeight);
    } else if (a.mediaType == PHAssetMediaType::Video) {
        auto asset = AVURLAsset::assetWithPath(path);
        if (!asset->isPlayable()) return std::nullopt;
        auto video = asset->tracksWithMediaType(AVMediaType::Video).front();
        const bool turned = video.rotation == 90 || video.rotation == 270;
        a.pixelWidth = turned ? video.height : video.width;
        a.pixelHeight = turned ? video.width : video.height;
        a.duration = asset->duration();
    } else {
        return std::nullopt;
    }
    return a;
}

std::vector<PHAsset> PHPhotoLibrary::scan(const std::string& folder) const {
    std::vector<PHAsset> out;
    auto entries = contentsOfDirectory(folder);
    if (!entries) return out;
    for (const auto& e : *entries) {
        if (out.size() >= kMaxAssetsPerFolder) break;
        if (e.attributes.isDirectory || e.name.empty() || e.name[0] == '.') continue;
        if (typeOfName(e.name) == PHAssetMediaType::Unknown) continue;
        if (auto a = describe(e.path)) out.push_back(std::move(*a));
    }
    std::stable_sort(out.begin(), out.end(), [](const PHAsset& a, const PHAsset& b) {
        return a.creationDate > b.creationDate;
    });
    return out;
}

std::vector<PHAssetCollection> PHPhotoLibrary::albums() const {
    std::vector<PHAssetCollection> out;
    if (!allowed()) return out;
    PHAssetCollection all{"所有照片", "", false, {}};
    auto add = [&](std::string title, const std::string& folder, bool saved) {
        auto assets = scan(folder);
        if (assets.empty()) return;
        all.assets.insert(all.assets.end(), assets.begin(), assets.end());
        out.push_back({std::move(title), folder, saved, std::move(assets)});
    };
    if (!pictures_.empty()) {
        add(pictures_.substr(pictures_.rfind('/') + 1), pictures_, false);
        if (auto entries = contentsOfDirectory(pictures_)) {
            for (const auto& e : *entries)
                if (e.attributes.isDirectory && !e.attributes.isSymbolicLink && e.name[0] != '.' &&
                    e.path != saved_)
                    add(e.name, e.path, false);
        }
    }
    if (!saved_.empty() && saved_ != pictures_) add("Tidemar", saved_, true);
    std::stable_sort(all.assets.begin(), all.assets.end(), [](const PHAsset& a, const PHAsset& b) {
        return a.creationDate > b.creationDate;
    });
    out.insert(out.begin(), std::move(all));
    return out;
}

std::vector<PHAsset> PHPhotoLibrary::fetchAssets(PHAssetMediaType type) const {
    std::vector<PHAsset> out;
    auto list = albums();
    if (list.empty()) return out;
    for (auto& a : list.front().assets)
        if (type == PHAssetMediaType::Unknown || a.mediaType == type) out.push_back(std::move(a));
    return out;
}

std::optional<PHAsset> PHPhotoLibrary::assetForIdentifier(const std::string& id) const {
    if (!allowed()) return std::nullopt;
    return describe(id);
}

std::optional<std::string> PHPhotoLibrary::requestImageData(const PHAsset& asset) const {
    if (!allowed()) return std::nullopt;
    auto data = readFile(asset.localIdentifier);
    if (!data) error_ = "cannot read " + asset.localIdentifier;
    return data;
}

std::shared_ptr<UIImage> PHPhotoLibrary::requestFullImage(const PHAsset& asset) const {
    if (!allowed()) return nullptr;
    if (asset.mediaType == PHAssetMediaType::Video) {
        std::string why;
        auto image = AVAssetImageGenerator::firstFrame(asset.localIdentifier, &why);
        if (!image) error_ = why;
        return image;
    }
    auto data = readFile(asset.localIdentifier);
    if (!data) {
        error_ = "cannot read " + asset.localIdentifier;
        return nullptr;
    }
    std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(data->data()), data->size());
    auto image = UIImage::imageWithData(bytes);
    if (!image) {
        error_ = "cannot decode " + asset.localIdentifier;
        return nullptr;
    }
    return orientedImage(image, jpegExifOrientation(bytes));
}

std::optional<PHAsset> PHPhotoLibrary::saveImage(const UIImage& image) {
    if (!allowed()) return std::nullopt;
    const auto jpeg = image.jpegData(0.9);
    if (jpeg.empty()) {
        error_ = "cannot encode the picture";
        return std::nullopt;
    }
    if (!makeDirectories(saved_)) {
        error_ = "cannot make " + saved_;
        return std::nullopt;
    }
    auto path = makeUniqueFile(saved_, "IMG", "jpg");
    if (!path ||
        !writeFileAtomic(
            *path, std::string_view(reinterpret_cast<const char*>(jpeg.data()), jpeg.size()))) {
        if (path) std::remove(path->c_str());
        error_ = "cannot write into " + saved_;
        return std::nullopt;
    }
    return describe(*path);
}

std::optional<PHAsset> PHPhotoLibrary::saveVideoAtPath(const std::string& path) {
    if (!allowed()) return std::nullopt;
    auto asset = AVURLAsset::assetWithPath(path);
    if (!asset->isPlayable()) {
        error_ = "not a playable video: " + asset->error();
        return std::nullopt;
    }
    auto ext = extensionOf(path);
    if (typeOfName("x." + ext) != PHAssetMediaType::Video) ext = "mp4";
    if (!makeDirectories(saved_)) {
        error_ = "cannot make " + saved_;
        return std::nullopt;
    }
    // Copied under a hidden name first, so the library never lists half a film.
    auto part = makeUniqueFile(saved_, ".VID", "part");
    std::error_code ec;
    if (part)
        std::filesystem::copy_file(path, *part, std::filesystem::copy_options::overwrite_existing,
                                   ec);
    auto target = part && !ec ? makeUniqueFile(saved_, "VID", ext) : std::nullopt;
    if (!target || std::rename(part->c_str(), target->c_str()) != 0) {
        if (part) std::remove(part->c_str());
        if (target) std::remove(target->c_str());
        error_ = "cannot copy " + path + " into " + saved_;
        return std::nullopt;
    }
    return describe(*target);
}

}  // namespace pf
