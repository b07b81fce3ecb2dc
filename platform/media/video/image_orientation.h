// Turning and mirroring a picture into its display orientation, for video rotation
// metadata and for the eight orientations a photo's EXIF block can name.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace pf {

class UIImage;

// EXIF orientations: 1 upright, 2 mirrored, 3 upside down, 4 flipped, 5 mirrored and turned
// left, 6 turned right (shown after turning 90 degrees clockwise), 7, 8 turned left.
// The image shown upright; `image` itself for 1 or an unknown value.
std::shared_ptr<UIImage> orientedImage(const std::shared_ptr<UIImage>& image, int exifOrientation);

// The EXIF orientation of JPEG bytes; 1 when there is none or the block is malformed.
int jpegExifOrientation(std::span<const uint8_t> jpeg);

// EXIF orientation for `degrees` of clockwise turn (0, 90, 180, 270).
int orientationForRotation(int degrees);

}  // namespace pf
