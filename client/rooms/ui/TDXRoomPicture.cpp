#include "client/rooms/ui/TDXRoomPicture.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/image.h"

std::vector<uint8_t> shrinkJpeg(const std::shared_ptr<pf::UIImage>& image, size_t limit,
                                const TDXJpegShrink& how) {
    if (!image) return {};
    double quality = how.startQuality;
    auto data = image->jpegData(quality);
    // Quality first, down to the floor.
    while (data.size() > limit && quality - how.step >= how.floor - 1e-9) {
        quality -= how.step;
        data = image->jpegData(quality);
    }
    // Then the sides, at the floor quality, until it fits or nothing is left to take.
    auto current = image;
    while (data.size() > limit && current->pixelWidth() > 1 && current->pixelHeight() > 1) {
        const pf::CGSize s = current->size();
        current = current->scaledToSize({std::max(1.0, std::floor(s.width * how.scaleStep)),
                                         std::max(1.0, std::floor(s.height * how.scaleStep))});
        if (!current) break;
        data = current->jpegData(quality);
    }
    return data;
}

namespace {

// The centre square of the picture with its shorter side `side`.
std::shared_ptr<pf::UIImage> centreSquare(const std::shared_ptr<pf::UIImage>& p, double side) {
    const pf::CGSize s = p->size();
    const double k = side / std::max(1.0, std::min(s.width, s.height));
    auto scaled = p->scaledToSize(
        {std::max(side, std::round(s.width * k)), std::max(side, std::round(s.height * k))});
    const pf::CGSize t = scaled->size();
    return scaled->croppedToRect({(t.width - side) / 2, (t.height - side) / 2, side, side});
}

}  // namespace

TDXRoomPictures roomPictures(const std::shared_ptr<pf::UIImage>& picture) {
    TDXRoomPictures out;
    if (!picture) return out;
    auto square = centreSquare(picture, 120);
    auto jpeg = shrinkJpeg(square, kRoomThumbLimit);
    if (auto small = pf::UIImage::imageWithData(jpeg)) out.thumb = small->pngData();

    auto middle = picture;
    const pf::CGSize s = picture->size();
    if (s.width > 1334 || s.height > 1334) {
        const double shorter = std::min(s.width, s.height);
        const double k = shorter >= 750 ? 750 / shorter : 0.5;
        middle = picture->scaledToSize({std::round(s.width * k), std::round(s.height * k)});
    }
    out.middle = shrinkJpeg(middle, kRoomMiddleLimit);
    return out;
}
