#include "client/contacts/players/ui/TDXHeadPicture.h"

#include <algorithm>
#include <cmath>

#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageDraw.h"
#include "client/foundation/TDXImageThumb.h"
#include "platform/graphics/image.h"

namespace TDXHeadPicture {

std::vector<uint8_t> mediumJpeg(const pf::UIImage& img, size_t maxBytes, const ShrinkSteps& steps) {
    std::vector<uint8_t> best = img.jpegData(steps.firstQuality);
    if (best.empty() || best.size() <= maxBytes) return best;
    double quality = steps.firstQuality;
    std::shared_ptr<pf::UIImage> current;  // the picture the next scaling pass starts from
    const pf::CGSize size = img.size();
    double factor = 1.0;
    // Each pass lowers the quality until the floor, then the size; the pass limit ends it either
    // way, so a picture that never fits cannot keep the main queue busy.
    for (int pass = 0; pass < steps.maxPasses; ++pass) {
        std::vector<uint8_t> data;
        if (quality * steps.qualityStep >= steps.qualityFloor) {
            quality *= steps.qualityStep;
            data = img.jpegData(quality);
        } else {
            factor *= steps.scaleStep;
            const pf::CGSize next{std::max(1.0, std::floor(size.width * factor)),
                                  std::max(1.0, std::floor(size.height * factor))};
            current = img.scaledToSize(next, 1.0);
            if (!current) break;
            data = current->jpegData(steps.qualityFloor);
        }
        if (data.empty()) break;
        if (data.size() < best.size()) best = std::move(data);
        if (best.size() <= maxBytes) break;
    }
    return best;
}

namespace {

std::shared_ptr<pf::UIImage> boundedThumb(const pf::UIImage& img) {
    return TDXImageThumb::getThumbImageBySize(img, pf::CGSize{kThumbSide, kThumbSide}, false,
                                              static_cast<int64_t>(kThumbMaxBytes / 1024));
}

}  // namespace

std::vector<uint8_t> circleThumbPng(const pf::UIImage& img) {
    auto thumb = boundedThumb(img);
    if (!thumb) return {};
    auto round =
        TDXImageDraw::cutToCircle(*thumb, true, 0, colorWithARGBString("#000000", 0.1), 2, {0, 0});
    return round ? round->pngData() : std::vector<uint8_t>{};
}

std::vector<uint8_t> roundedThumbPng(const pf::UIImage& img) {
    auto thumb = boundedThumb(img);
    if (!thumb) return {};
    auto round = TDXImageDraw::imageWithRoundedCornersSize(*thumb, kThumbSide / 2);
    return round ? round->pngData() : std::vector<uint8_t>{};
}

}  // namespace TDXHeadPicture
