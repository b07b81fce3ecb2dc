// Image views: one image drawn by content mode, or a frame sequence played on the clock.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UIView.h"

namespace pf {

class UIImage;
class Timer;

class UIImageView : public UIView {
public:
    UIImageView();
    explicit UIImageView(const CGRect& frame);
    explicit UIImageView(std::shared_ptr<UIImage> image);
    ~UIImageView() override;

    const std::shared_ptr<UIImage>& image() const { return image_; }
    void setImage(std::shared_ptr<UIImage> image);
    const std::shared_ptr<UIImage>& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(std::shared_ptr<UIImage> image);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool on);

    // Frame-sequence animation.
    std::vector<std::shared_ptr<UIImage>> animationImages;
    double animationDuration = 0;  // 0: 1/30 s per frame
    int animationRepeatCount = 0;  // 0: for ever
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return timer_ != nullptr; }
    // The image showing now (a frame while animating).
    std::shared_ptr<UIImage> displayedImage() const;

    CGSize sizeThatFits(const CGSize& size) const override;
    CGSize intrinsicContentSize() const override;
    void drawRect(CGContext& ctx, const CGRect& rect) override;

private:
    std::shared_ptr<UIImage> image_;
    std::shared_ptr<UIImage> highlightedImage_;
    bool highlighted_ = false;
    std::shared_ptr<Timer> timer_;
    size_t frame_ = 0;
    int64_t ticks_ = 0;
};

// Where an image of `image` size goes in `bounds` under a content mode.
CGRect contentModeRect(UIViewContentMode mode, CGSize image, const CGRect& bounds);

}  // namespace pf
