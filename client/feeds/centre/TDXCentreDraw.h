// Small drawing helpers the centre's screens share.
#pragma once

#include <memory>

#include "platform/graphics/image.h"

namespace TDXCentreDraw {
// The image mirrored left to right, or top to bottom; nullptr for no image.
std::shared_ptr<pf::UIImage> mirrored(const std::shared_ptr<pf::UIImage>& img, bool horizontally);
}  // namespace TDXCentreDraw
