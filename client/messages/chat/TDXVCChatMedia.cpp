// The chat screen's picture sending.
#include <algorithm>
#include <cmath>

#include "client/messages/chat/TDXVCChat.h"
#include "client/messages/model/TDXDataMedia.h"
#include "platform/graphics/image.h"

namespace {

// Longest side, in pixels, of the picture every receiver downloads.
constexpr double kNormalSide = 1280;
constexpr double kThumbQuality = 0.6;
constexpr double kNormalQuality = 0.75;
constexpr double kRawQuality = 0.92;

std::shared_ptr<const TDXBytes> jpegOf(const pf::UIImage& image, double quality) {
    return std::make_shared<const TDXBytes>(image.jpegData(quality));
}

// The picture at most `side` pixels on its longer side, at scale 1.
std::shared_ptr<pf::UIImage> fitted(const pf::UIImage& image, double side) {
    auto size = image.size();
    const double pw = size.width * image.scale(), ph = size.height * image.scale();
    const double k = std::min(1.0, side / std::max({pw, ph, 1.0}));
    return image.scaledToSize(
        {std::max(1.0, std::floor(pw * k)), std::max(1.0, std::floor(ph * k))}, 1);
}

}  // namespace

TDXMsg TDXVCChat::pictureMsg(const pf::UIImage& image, bool isOrigin) const {
    auto msg = getSendMsg();
    msg->msgType = 32;
    auto normalImage = fitted(image, kNormalSide);
    auto normal = jpegOf(*normalImage, kNormalQuality);
    const std::string md5 = TDXDataMedia::getMediaMD5(*normal);

    double w = normalImage->size().width, h = normalImage->size().height;
    TDXDataMedia::fitChat(w, h);
    auto thumbImage = normalImage->scaledToSize({std::round(w), std::round(h)}, 2);

    auto media = TDXDataMedia::initWithMediaClass(TDXDataMedia::kPicture, 0);
    media->mediaMD5 = md5;
    media->width = w;
    media->height = h;
    media->dataSize = uint32_t(normal->size());
    media->mediaData = jpegOf(*thumbImage, kThumbQuality);
    media->hasThumb = true;
    media->hasNormal = true;
    msg->setMedia(media);
    msg->mediaNormal()->mediaData = normal;
    if (isOrigin) {
        auto raw = jpegOf(image, kRawQuality);
        if (*raw != *normal) {
            media->hasRaw = true;
            msg->mediaRaw()->mediaData = raw;
        }
    }
    return msg;
}

void TDXVCChat::sendImages(const std::vector<std::shared_ptr<pf::UIImage>>& images, bool isOrigin) {
    for (auto& image : images)
        if (image) sendMsg(pictureMsg(*image, isOrigin));
}
