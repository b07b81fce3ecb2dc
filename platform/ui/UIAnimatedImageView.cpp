#include "platform/ui/UIAnimatedImageView.h"

#include <numeric>
#include <utility>

#include "platform/base/files.h"
#include "platform/graphics/image.h"

namespace pf {

std::shared_ptr<AnimatedImage> AnimatedImage::animatedImageWithData(std::span<const uint8_t> data) {
    auto frames = UIImage::framesWithGIFData(data);
    if (frames.images.empty()) {
        auto still = UIImage::imageWithData(data);
        return still ? animatedImageWithImage(still) : nullptr;
    }
    auto out = std::make_shared<AnimatedImage>();
    out->frames = std::move(frames.images);
    out->duration = std::accumulate(frames.delays.begin(), frames.delays.end(), 0.0);
    return out;
}

std::shared_ptr<AnimatedImage> AnimatedImage::animatedImageWithFile(const std::string& path) {
    auto bytes = readFile(path);
    if (!bytes) return nullptr;
    return animatedImageWithData(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
}

std::shared_ptr<AnimatedImage> AnimatedImage::animatedImageWithImage(
    std::shared_ptr<UIImage> image) {
    if (!image) return nullptr;
    auto out = std::make_shared<AnimatedImage>();
    out->frames.push_back(std::move(image));
    return out;
}

void UIAnimatedImageView::setAnimatedImage(std::shared_ptr<AnimatedImage> image) {
    stopAnimating();
    animationImages.clear();
    animated_ = std::move(image);
    setImage(animated_ ? animated_->posterImage() : nullptr);
    if (animated_ && animated_->frames.size() > 1) {
        animationImages = animated_->frames;
        animationDuration = animated_->duration;
        animationRepeatCount = 0;
        startAnimating();
    }
}

}  // namespace pf
