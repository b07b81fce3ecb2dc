// An image view that also plays animated pictures (GIF), frame by frame on the clock.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/ui/UIImageView.h"

namespace pf {

// The frames of an animated picture; a still picture has one.
struct AnimatedImage {
    std::vector<std::shared_ptr<UIImage>> frames;
    double duration = 0;  // seconds for one round

    // Null when the bytes are no picture.
    static std::shared_ptr<AnimatedImage> animatedImageWithData(std::span<const uint8_t> data);
    static std::shared_ptr<AnimatedImage> animatedImageWithFile(const std::string& path);
    static std::shared_ptr<AnimatedImage> animatedImageWithImage(std::shared_ptr<UIImage> image);
    std::shared_ptr<UIImage> posterImage() const { return frames.empty() ? nullptr : frames[0]; }
};

class UIAnimatedImageView : public UIImageView {
public:
    using UIImageView::UIImageView;

    // Shows the first frame; plays the others in a loop when there are more.
    void setAnimatedImage(std::shared_ptr<AnimatedImage> image);
    const std::shared_ptr<AnimatedImage>& animatedImage() const { return animated_; }

private:
    std::shared_ptr<AnimatedImage> animated_;
};

}  // namespace pf
