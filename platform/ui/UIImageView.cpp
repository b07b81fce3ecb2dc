#include "platform/ui/UIImageView.h"

#include <algorithm>

#include "platform/dispatch/timer.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image.h"

namespace pf {

CGRect contentModeRect(UIViewContentMode mode, CGSize img, const CGRect& b) {
    CGFloat w = b.size.width, h = b.size.height;
    switch (mode) {
        case UIViewContentMode::ScaleToFill:
        case UIViewContentMode::Redraw:
            return b;
        case UIViewContentMode::ScaleAspectFit:
        case UIViewContentMode::ScaleAspectFill: {
            if (img.width <= 0 || img.height <= 0) return b;
            CGFloat sx = w / img.width, sy = h / img.height;
            CGFloat s =
                mode == UIViewContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
            CGFloat iw = img.width * s, ih = img.height * s;
            return CGRect(b.origin.x + (w - iw) / 2, b.origin.y + (h - ih) / 2, iw, ih);
        }
        case UIViewContentMode::Center:
            return CGRect(b.origin.x + (w - img.width) / 2, b.origin.y + (h - img.height) / 2,
                          img.width, img.height);
        case UIViewContentMode::Top:
            return CGRect(b.origin.x + (w - img.width) / 2, b.origin.y, img.width, img.height);
        case UIViewContentMode::Bottom:
            return CGRect(b.origin.x + (w - img.width) / 2, b.origin.y + h - img.height, img.width,
                          img.height);
        case UIViewContentMode::Left:
            return CGRect(b.origin.x, b.origin.y + (h - img.height) / 2, img.width, img.height);
        case UIViewContentMode::Right:
            return CGRect(b.origin.x + w - img.width, b.origin.y + (h - img.height) / 2, img.width,
                          img.height);
    }
    return b;
}

UIImageView::UIImageView() {
    setUserInteractionEnabled(false);
}
UIImageView::UIImageView(const CGRect& frame) : UIImageView() {
    setFrame(frame);
}
UIImageView::UIImageView(std::shared_ptr<UIImage> image) : UIImageView() {
    if (image) setFrame(CGRect(CGPoint{0, 0}, image->size()));
    image_ = std::move(image);
}

UIImageView::~UIImageView() {
    if (timer_) timer_->invalidate();
}

void UIImageView::setImage(std::shared_ptr<UIImage> image) {
    if (image == image_) return;
    image_ = std::move(image);
    setNeedsDisplay();
}

void UIImageView::setHighlightedImage(std::shared_ptr<UIImage> image) {
    highlightedImage_ = std::move(image);
    if (highlighted_) setNeedsDisplay();
}

void UIImageView::setHighlighted(bool on) {
    highlighted_ = on;
    setNeedsDisplay();
}

void UIImageView::startAnimating() {
    if (animationImages.empty() || timer_) return;
    double perFrame = animationDuration > 0 ? animationDuration / animationImages.size() : 1.0 / 30;
    frame_ = 0;
    ticks_ = 0;
    std::weak_ptr<UIImageView> weak = sharedAs<UIImageView>();
    timer_ = Timer::scheduled(
        fromSeconds(perFrame), true,
        [weak](Timer& t) {
            auto self = weak.lock();
            if (!self) {
                t.invalidate();
                return;
            }
            size_t n = self->animationImages.size();
            if (n == 0) return self->stopAnimating();
            ++self->ticks_;
            if (self->animationRepeatCount > 0 &&
                self->ticks_ >= int64_t(n) * self->animationRepeatCount) {
                return self->stopAnimating();
            }
            self->frame_ = size_t(self->ticks_ % int64_t(n));
            self->setNeedsDisplay();
        },
        TimerMode::Common);
    setNeedsDisplay();
}

void UIImageView::stopAnimating() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    frame_ = 0;
    setNeedsDisplay();
}

std::shared_ptr<UIImage> UIImageView::displayedImage() const {
    if (timer_ && frame_ < animationImages.size()) return animationImages[frame_];
    if (highlighted_ && highlightedImage_) return highlightedImage_;
    return image_;
}

CGSize UIImageView::sizeThatFits(const CGSize&) const {
    auto img = displayedImage();
    return img ? img->size() : CGSize{0, 0};
}

CGSize UIImageView::intrinsicContentSize() const {
    return sizeThatFits({});
}

void UIImageView::drawRect(CGContext& ctx, const CGRect&) {
    auto img = displayedImage();
    if (!img) return;
    CGRect b = bounds();
    CGRect r = img->isResizable() ? b : contentModeRect(contentMode(), img->size(), b);
    ctx.drawImage(*img, r);
}

}  // namespace pf
