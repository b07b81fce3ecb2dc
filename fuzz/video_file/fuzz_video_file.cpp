// Any bytes as a received film: opened for its tracks and its first picture, and read for a
// JPEG's EXIF orientation. Each input is written to one file in a private folder, since the
// demuxers read files.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "platform/base/files.h"
#include "platform/graphics/image.h"
#include "platform/media/video/AVAsset.h"
#include "platform/media/video/image_orientation.h"
#include "platform/media/video/private_folder.h"

namespace {

struct Folder {
    std::string path = pf::makePrivateFolder("tidemar-fuzz-video-").value_or("");
    ~Folder() { pf::removeTree(path); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 256 * 1024) return 0;
    static Folder folder;
    if (folder.path.empty()) abort();
    std::span<const uint8_t> bytes(data, size);
    const int o = pf::jpegExifOrientation(bytes);
    if (o < 1 || o > 8) __builtin_trap();

    const std::string path = folder.path + "/input.mp4";
    if (!pf::writeFileAtomic(path, std::string_view(reinterpret_cast<const char*>(data), size)))
        return 0;
    auto asset = pf::AVURLAsset::assetWithPath(path);
    if (!asset->isPlayable() && asset->error().empty()) __builtin_trap();
    std::string error;
    if (auto image = pf::AVAssetImageGenerator::firstFrame(path, &error)) {
        if (image->pixelWidth() <= 0 || image->pixelHeight() <= 0) __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();
    }
    return 0;
}
