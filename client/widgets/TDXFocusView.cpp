#include "client/widgets/TDXFocusView.h"

#include "client/foundation/TDXImageName.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/graphics/context.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIWindow.h"

using namespace pf;

namespace {
std::shared_ptr<TDXFocusView>& slot() {
    static std::shared_ptr<TDXFocusView> alive;
    return alive;
}
}  // namespace

TDXFocusView::TDXFocusView() = default;

std::shared_ptr<TDXFocusView> TDXFocusView::init() {
    auto v = std::make_shared<TDXFocusView>();
    UIWindow* key = UIApplication::sharedApplication().keyWindow();
    v->setFrame(key ? key->frame() : tdxw::screenBounds());
    // The dimming is drawn around the holes rather than filled as a background and cleared.
    v->setBackgroundColor(UIColor::clearColor());
    v->setOpaque(false);
    v->setAlpha(0);
    v->setUserInteractionEnabled(true);
    std::weak_ptr<TDXFocusView> weak = v;
    v->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock()) self->dismiss();
    }));
    slot() = v;
    return v;
}

TDXFocusView* TDXFocusView::current() {
    return slot().get();
}

void TDXFocusView::dispose() {
    if (auto v = slot()) v->dismiss();
    slot().reset();
}

void TDXFocusView::setViews(std::vector<Step> steps, Block block) {
    block_ = std::move(block);
    steps_ = std::move(steps);
    focus();
}

void TDXFocusView::focus() {
    if (tagImage_) tagImage_->removeFromSuperview();
    if (!image_) image_ = std::make_shared<UIImageView>();
    if (!tagImage_) tagImage_ = std::make_shared<UIImageView>();
    CGRect hole;
    CGPoint tagOrigin{0, 0};
    CGPoint d{0, 0};
    std::shared_ptr<UIImage> guide, tag;
    if (index_ < steps_.size()) {
        const Step& s = steps_[index_];
        if (s.delta) d = *s.delta;
        if (!s.focus.empty()) {
            const auto& [name, r] = *s.focus.rbegin();
            guide = imageWithFileName(name);
            tag = imageWithFileName(name + "01");
            if (guide) {
                CGSize is = guide->size();
                image_->setFrame(CGRect((r.size.width - is.width) / 2, -5, is.width, is.height));
                image_->setImage(guide);
                hole = CGRect(r.origin.x, r.origin.y - 5, r.size.width, r.size.height);
                tagOrigin = {r.origin.x + (r.size.width - is.width) / 2, r.origin.y - 10};
            }
        }
    }
    focusOnViews({hole});
    CGSize ts = tag ? tag->size() : CGSize{0, 0};
    tagImage_->setFrame(CGRect(tagOrigin.x + d.x, tagOrigin.y + d.y, ts.width, ts.height));
    tagImage_->setImage(tag);
    addSubview(tagImage_);
}

void TDXFocusView::focusOnViews(const std::vector<CGRect>& rects) {
    if (UIWindow* key = UIApplication::sharedApplication().keyWindow())
        key->addSubview(sharedView());
    for (const CGRect& r : rects) {
        auto hole = std::make_shared<TDXFocalPointView>(r);
        hole->addSubview(image_);
        addSubview(hole);
        focii_.push_back(hole);
    }
    setNeedsDisplay();
    auto self = sharedView();
    UIView::animate(
        0.2, [self] { self->setAlpha(1); },
        [self](bool) { self->setUserInteractionEnabled(true); });
}

void TDXFocusView::dismiss() {
    auto self = std::static_pointer_cast<TDXFocusView>(sharedView());
    UIView::animate(
        0.2,
        [self] {
            self->setAlpha(0);
            if (self->block_ && self->index_ < self->steps_.size() &&
                !self->steps_[self->index_].focus.empty())
                self->block_(self->steps_[self->index_].focus.begin()->first);
        },
        [self](bool) {
            for (auto& h : self->focii_) h->removeFromSuperview();
            self->focii_.clear();
            self->removeFromSuperview();
            ++self->index_;
            if (self->index_ < self->steps_.size())
                self->focus();
            else
                self->cleanSelf();
        });
}

void TDXFocusView::cleanSelf() {
    steps_.clear();
    focii_.clear();
    tagImage_.reset();
    image_.reset();
    block_ = nullptr;
    removeFromSuperview();
    if (slot().get() == this) slot().reset();
}

void TDXFocusView::drawRect(CGContext& ctx, const CGRect&) {
    ctx.beginPath();
    ctx.addRect(bounds());
    for (auto& h : focii_)
        if (!h->frame().isEmpty()) ctx.addRect(h->frame());
    ctx.setFillColor(UIColor::colorWithWhite(0, 0.8));
    ctx.fillPath(true);
}
