#include "client/widgets/TDXLoadingView.h"

#include <cmath>
#include <limits>

#include "client/foundation/TDXImageName.h"
#include "platform/dispatch/timer.h"
#include "platform/graphics/context.h"
#include "platform/ui/CALayer.h"

using namespace pf;

TDXLoadingView::TDXLoadingView() {
    setBackgroundColor(UIColor::clearColor());
}

TDXLoadingView::TDXLoadingView(const CGRect& frame, int32_t style) : UIView(frame) {
    setBackgroundColor(UIColor::clearColor());
    imageName = style == 1 ? "ic_loadingview_load_msg@" : "ic_loadingview_load_fish";
}

TDXLoadingView::~TDXLoadingView() {
    if (timer_) timer_->invalidate();
}

void TDXLoadingView::setAnglePer(double a) {
    anglePer_ = a;
    setNeedsDisplay();
}

void TDXLoadingView::startAnimation() {
    if (isAnimating_) {
        stopAnimation();
        layer().removeAllAnimations();
    }
    isAnimating_ = true;
    setAlpha(1);
    setAnglePer(1.0);
    std::weak_ptr<TDXLoadingView> weak = std::static_pointer_cast<TDXLoadingView>(sharedView());
    timer_ = Timer::scheduled(
        fromSeconds(0.1), true,
        [weak](Timer&) {
            if (auto self = weak.lock()) self->step();
        },
        TimerMode::Common);
}

void TDXLoadingView::step() {
    setAnglePer(anglePer_ + 0.03);
    if (anglePer_ < 1.0) return;
    setAnglePer(1.0);
    if (timer_) timer_->invalidate();
    timer_.reset();
    startRotation();
}

void TDXLoadingView::startRotation() {
    auto spin = std::make_shared<CABasicAnimation>();
    spin->keyPath = "transform.rotation.z";
    spin->fromValue = 0.0;
    spin->toValue = 2 * M_PI;
    spin->duration = 1.5;
    spin->repeatCount = std::pow(2.0, 31);
    layer().addAnimation(spin, kRotationKey);
}

void TDXLoadingView::stopAnimation() {
    isAnimating_ = false;
    if (timer_) timer_->invalidate();
    timer_.reset();
    auto self = std::static_pointer_cast<TDXLoadingView>(sharedView());
    UIView::animate(
        0, [self] { self->setAlpha(0); },
        [self](bool) {
            // A start right after the stop (a restart) keeps the view.
            if (self->isAnimating_) return;
            self->setAnglePer(0);
            self->layer().removeAllAnimations();
            self->removeFromSuperview();
        });
}

void TDXLoadingView::drawRect(CGContext& ctx, const CGRect& rect) {
    if (anglePer_ < 0) anglePer_ = 0;
    if (imageName.empty()) return;
    if (auto img = imageWithFileName(imageName))
        ctx.drawImage(*img, CGRect(0, 0, rect.size.width, rect.size.height));
}
