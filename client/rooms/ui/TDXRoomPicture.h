// A new room picture made ready for upload: a round thumbnail and a medium picture, each
// brought under its size limit. Shrinking lowers the JPEG quality step by step down to a floor
// and only then scales the picture down, so the result always ends under the limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace pf {
class UIImage;
}

struct TDXJpegShrink {
    double startQuality = 1.0;
    double step = 0.1;
    double floor = 0.1;
    // Each scaling step keeps this share of the sides.
    double scaleStep = 0.75;
};

// JPEG bytes of the picture of at most `limit` bytes (empty only when the picture cannot be
// encoded at all).
std::vector<uint8_t> shrinkJpeg(const std::shared_ptr<pf::UIImage>& image, size_t limit,
                                const TDXJpegShrink& how = {});

struct TDXRoomPictures {
    std::vector<uint8_t> thumb;   // PNG, 120 by 120, round
    std::vector<uint8_t> middle;  // JPEG
};

// Thumbnails stay within 40 whole kilobytes; medium pictures within 512,000 bytes.
constexpr size_t kRoomThumbLimit = 41 * 1024 - 1;
constexpr size_t kRoomMiddleLimit = 512000;

TDXRoomPictures roomPictures(const std::shared_ptr<pf::UIImage>& picture);
