// Outgoing pictures reduced to the thumbnail kinds and compressed within their size limits.
// Every operation returns a new picture (scale 1 unless it says otherwise) or JPEG data and leaves
// the source unchanged.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/graphics/image.h"

namespace TDXImageThumb {

using Image = std::shared_ptr<pf::UIImage>;

Image getThumbImageForOther(const pf::UIImage& img);
Image getThumbImageForMessage(const pf::UIImage& img);
Image getThumbImageForCircle(const pf::UIImage& img);
Image getThumbImagePrivate(const pf::UIImage& img, double a, double b, double c);
pf::CGSize thumbSizeOfKind(uint8_t kind, const pf::UIImage& img);
Image getThumbImageByType(const pf::UIImage& img, uint8_t kind, bool isGetTopOrLeftForLongImage);
// Exactly `size`, JPEG-compressed to `maxLengthKiB` where possible; the JPEG bytes go to
// `jpegOut` when given.
Image getThumbImageBySize(const pf::UIImage& img, pf::CGSize size, bool isGetTopOrLeftForLongImage,
                          int64_t maxLengthKiB, std::vector<uint8_t>* jpegOut = nullptr);
Image getCenterImage(const pf::UIImage& img, pf::CGSize thumbSize);
// Stretched into `size` (no aspect kept): at scale 1, or at the main screen's scale.
Image scaleToSize(const pf::UIImage& img, pf::CGSize size);
Image adaptToSize(const pf::UIImage& img, pf::CGSize size);
Image getMediumImage(const pf::UIImage& img);
std::vector<uint8_t> getMediumImageData(const pf::UIImage& img);
std::vector<uint8_t> getRawImageData(const pf::UIImage& img);

}  // namespace TDXImageThumb
