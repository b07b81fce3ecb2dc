#include "platform/ui/ImageCropViewController.h"

#include <algorithm>
#include <utility>

#include "platform/graphics/context.h"
#include "platform/graphics/image.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIScrollView.h"

namespace pf {

namespace {

// Dims everything but the mask and draws its outline; lets touches through to the picture.
class MaskOverlay : public UIView {
public:
    MaskOverlay(const CGRect& frame, UIBezierPath path) : UIView(frame), path_(std::move(path)) {
        setUserInteractionEnabled(false);
        setOpaque(false);
    }
    void drawRect(CGContext& ctx, const CGRect&) override {
        ctx.saveGState();
        UIBezierPath dim = UIBezierPath::bezierPathWithRect(bounds());
        dim.appendPath(path_);
        dim.usesEvenOddFillRule = true;
        ctx.setFillColor(UIColor{0, 0, 0, 0.6});
        dim.fill(ctx);
        ctx.setStrokeColor(UIColor::whiteColor());
        UIBezierPath outline = path_;
        outline.lineWidth = 1;
        outline.stroke(ctx);
        ctx.restoreGState();
    }

private:
    UIBezierPath path_;
};

class Zoomer : public UIScrollViewDelegate {
public:
    explicit Zoomer(UIView* view) : view_(view) {}
    UIView* viewForZooming(UIScrollView&) override { return view_; }

private:
    UIView* view_;
};

}  // namespace

ImageCropViewController::ImageCropViewController(std::shared_ptr<UIImage> image)
    : image_(std::move(image)) {}

ImageCropViewController::~ImageCropViewController() = default;

void ImageCropViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(UIColor::blackColor());
    const CGRect bounds = root->bounds();
    auto ds = dataSource.lock();
    maskRect_ = ds ? ds->imageCropViewControllerCustomMaskRect(*this) : bounds;
    std::optional<UIBezierPath> path =
        ds ? ds->imageCropViewControllerCustomMaskPath(*this) : std::nullopt;
    if (headCrop) path = UIBezierPath::bezierPathWithOvalInRect(maskRect_);
    if (!path) path = UIBezierPath::bezierPathWithRect(maskRect_);
    CGRect movement = ds ? ds->imageCropViewControllerCustomMovementRect(*this) : maskRect_;
    if (movement.size.width <= 0 || movement.size.height <= 0) movement = maskRect_;

    // The scroll view spans the movement rectangle and shows what lies outside it too, so the
    // picture can only be moved as far as the mask stays covered.
    scroll_ = std::make_shared<UIScrollView>(movement);
    scroll_->setClipsToBounds(false);
    scroll_->showsHorizontalScrollIndicator = false;
    scroll_->showsVerticalScrollIndicator = false;
    imageView_ = std::make_shared<UIImageView>(image_);
    const CGSize picture = image_ ? image_->size() : CGSize{0, 0};
    imageView_->setFrame({0, 0, picture.width, picture.height});
    scroll_->addSubview(imageView_);
    zoomer_ = std::make_shared<Zoomer>(imageView_.get());
    scroll_->delegate = zoomer_;
    root->addSubview(scroll_);
    if (picture.width > 0 && picture.height > 0) {
        const double cover =
            std::max(movement.size.width / picture.width, movement.size.height / picture.height);
        scroll_->minimumZoomScale = cover;
        scroll_->maximumZoomScale = std::max(cover, 1.0) * 3;
        const double start = imageScale > 0 ? std::max(imageScale, cover) : cover;
        scroll_->setZoomScale(start);
        const CGSize content = scroll_->contentSize();
        scroll_->setContentOffset({(content.width - movement.size.width) / 2,
                                   (content.height - movement.size.height) / 2});
    }
    root->addSubview(std::make_shared<MaskOverlay>(bounds, *path));

    auto weak = std::weak_ptr<ImageCropViewController>(
        std::static_pointer_cast<ImageCropViewController>(sharedController()));
    auto cancel = std::make_shared<UIButton>(CGRect{0, bounds.size.height - 60, 90, 60});
    cancel->setTitle(std::string(kCancelTitle), UIControlStateNormal);
    cancel->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    cancel->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto s = weak.lock()) s->cancelCrop();
    });
    root->addSubview(cancel);
    auto choose =
        std::make_shared<UIButton>(CGRect{bounds.size.width - 90, bounds.size.height - 60, 90, 60});
    choose->setTitle(std::string(kChooseTitle), UIControlStateNormal);
    choose->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    choose->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto s = weak.lock()) s->cropImage();
    });
    root->addSubview(choose);
}

CGRect ImageCropViewController::cropRect() const {
    if (!scroll_ || !image_) return {};
    const double zoom = scroll_->zoomScale();
    if (zoom <= 0) return {};
    const CGPoint offset = scroll_->contentOffset();
    const CGRect movement = scroll_->frame();
    // The mask in the scroll view's content, then in the picture's own points.
    const double x = (maskRect_.origin.x - movement.origin.x + offset.x) / zoom;
    const double y = (maskRect_.origin.y - movement.origin.y + offset.y) / zoom;
    CGRect r{x, y, maskRect_.size.width / zoom, maskRect_.size.height / zoom};
    const CGSize picture = image_->size();
    r.origin.x = std::clamp(r.origin.x, 0.0, std::max(0.0, picture.width - r.size.width));
    r.origin.y = std::clamp(r.origin.y, 0.0, std::max(0.0, picture.height - r.size.height));
    r.size.width = std::min(r.size.width, picture.width);
    r.size.height = std::min(r.size.height, picture.height);
    return r;
}

void ImageCropViewController::cancelCrop() {
    if (reported_) return;
    reported_ = true;
    if (auto d = delegate.lock()) d->imageCropViewControllerDidCancelCrop(*this);
}

void ImageCropViewController::cropImage() {
    if (reported_) return;
    reported_ = true;
    const CGRect r = cropRect();
    auto cropped = image_ ? image_->croppedToRect(r) : nullptr;
    if (auto d = delegate.lock()) d->imageCropViewControllerDidCropImage(*this, cropped, r);
}

}  // namespace pf
