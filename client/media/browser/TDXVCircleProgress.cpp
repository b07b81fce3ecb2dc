#include "client/media/browser/TDXVCircleProgress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/graphics/context.h"
#include "platform/ui/UIWindow.h"

using namespace pf;

double TDXVCircleProgressLayer::presentedProgress() const {
    if (auto v = presentationValue("progress")) return v->number();
    return progress;
}

void TDXVCircleProgressLayer::drawInContext(CGContext& ctx, const CGRect& b, double, double) const {
    const CGPoint c{b.size.width / 2, b.size.height / 2};
    const double r = std::min(b.size.width, b.size.height) / 2;
    if (r <= 0) return;
    const double p = std::min(presentedProgress(), kProgressCap);
    const double sweep = 2 * M_PI * p;
    const double start = 3 * M_PI / 2;
    const double ratio = std::clamp(thicknessRatio, 0.0, 1.0);

    ctx.saveGState();
    ctx.setFillColor(trackTintColor);
    ctx.fillEllipseInRect(CGRect(c.x - r, c.y - r, 2 * r, 2 * r));
    if (p > 0) {
        const bool cw = clockwiseProgress != 0;
        const double end = cw ? sweep - M_PI / 2 : start - sweep;
        ctx.setFillColor(progressTintColor);
        ctx.beginPath();
        ctx.moveToPoint(c);
        // In this y-down space growing angles run clockwise on screen.
        ctx.addArc(c, r, start, end, !cw);
        ctx.closePath();
        ctx.fillPath();
        if (roundedCorners) {
            const double cap = r * ratio / 2;
            const double mid = r * (1 - ratio / 2);
            for (double a : {start, end})
                ctx.fillEllipseInRect(CGRect(c.x + mid * std::cos(a) - cap,
                                             c.y + mid * std::sin(a) - cap, 2 * cap, 2 * cap));
        }
    }
    const double inner = r * (1 - ratio);
    const CGRect hole(c.x - inner, c.y - inner, 2 * inner, 2 * inner);
    ctx.setBlendMode(CGBlendMode::Clear);
    ctx.fillEllipseInRect(hole);
    ctx.setBlendMode(CGBlendMode::Normal);
    if (innerTintColor) {
        ctx.setFillColor(*innerTintColor);
        ctx.fillEllipseInRect(hole);
    }
    ctx.restoreGState();
}

TDXVCircleProgress::TDXVCircleProgress() : TDXVCircleProgress(CGRect(0, 0, 40, 40)) {}

TDXVCircleProgress::TDXVCircleProgress(const CGRect& frame) : UIView(frame) {
    ring_ = std::make_shared<TDXVCircleProgressLayer>();
    ring_->frame = bounds();
    layer().addSublayer(ring_);
    setBackgroundColor(UIColor::clearColor());
}

void TDXVCircleProgress::layoutSubviews() {
    ring_->frame = bounds();
    redraw();
}

void TDXVCircleProgress::didMoveToWindow() {
    UIView::didMoveToWindow();
    // Drawn by the window's screen at its own density: the renderer draws at the screen
    // scale already, so only a redraw is needed.
    redraw();
}

void TDXVCircleProgress::redraw() {
    ring_->frame = bounds();
    ring_->setNeedsDisplay();
    setNeedsDisplay();
}

void TDXVCircleProgress::setTrackTintColor(const UIColor& c) {
    ring_->trackTintColor = c;
    redraw();
}
void TDXVCircleProgress::setProgressTintColor(const UIColor& c) {
    if (auto l = lblProgress_.lock()) l->setTextColor(c);
    ring_->progressTintColor = c;
    redraw();
}
void TDXVCircleProgress::setInnerTintColor(const std::optional<UIColor>& c) {
    ring_->innerTintColor = c;
    redraw();
}
void TDXVCircleProgress::setRoundedCorners(long on) {
    ring_->roundedCorners = on;
    redraw();
}
void TDXVCircleProgress::setClockwiseProgress(long on) {
    ring_->clockwiseProgress = on;
    redraw();
}
void TDXVCircleProgress::setThicknessRatio(double ratio) {
    ring_->thicknessRatio = std::clamp(ratio, 0.0, 1.0);
    redraw();
}

void TDXVCircleProgress::setIsCreateProgressLable(bool on) {
    isCreateProgressLable_ = on;
    if (!on) return;
    const CGSize s = frame().size;
    auto label = std::make_shared<UILabel>(CGRect((s.width - 40) / 2, (s.height - 15) / 2, 40, 15));
    label->setTextAlignment(NSTextAlignment::Center);
    label->setTextColor(ring_->progressTintColor);
    label->setFont(UIFont::systemFontOfSize(13));
    addSubview(label);
    lblProgress_ = label;
}

void TDXVCircleProgress::setProgress(double v, bool animated, double initialDelay) {
    const double target = std::clamp(v, 0.0, 1.0);
    setProgress(v, animated, initialDelay, std::fabs(ring_->progress - target));
}

void TDXVCircleProgress::setProgress(double v, bool animated, double initialDelay,
                                     double duration) {
    // The label's owner gives whole percentages: 0 and 100 mean there is nothing to show.
    if (isCreateProgressLable_ && (v <= 0 || v >= 100)) setHidden(true);
    if (auto l = lblProgress_.lock()) {
        const double pct = std::clamp(std::trunc(v * 100), 0.0, 100.0);
        char text[8];
        std::snprintf(text, sizeof text, "%d", int(pct));
        l->setText(text);
    }
    layer().removeAnimation(kIndeterminateKey);
    ring_->removeAnimation("progress");
    const double target = std::clamp(v, 0.0, 1.0);
    if (!animated) {
        ring_->progress = target;
        redraw();
        return;
    }
    auto anim = CABasicAnimation::animationWithKeyPath("progress");
    anim->duration = duration;
    anim->timingFunction = CAMediaTimingFunction::EaseInEaseOut;
    anim->fillMode = CAFillMode::Forwards;
    anim->fromValue = double(float(ring_->progress));
    anim->toValue = double(float(target));
    anim->beginTime = initialDelay;
    std::weak_ptr<TDXVCircleProgress> weak = sharedAs<TDXVCircleProgress>();
    const double to = double(float(target));
    anim->completion = [weak, to](bool) {
        if (auto self = weak.lock()) self->animationDidStop(to);
    };
    ring_->addAnimation(anim, "progress");
    redraw();
}

void TDXVCircleProgress::animationDidStop(double toValue) {
    ring_->progress = toValue;
    redraw();
}

void TDXVCircleProgress::setIndeterminate(long s) {
    if (s == 0) {
        layer().removeAnimation(kIndeterminateKey);
        return;
    }
    if (indeterminate()) return;
    auto spin = CABasicAnimation::animationWithKeyPath("transform.rotation");
    spin->fromValue = 0.0;
    spin->toValue = s > 0 ? 2 * M_PI : -2 * M_PI;
    spin->duration = indeterminateDuration;
    spin->repeatCount = HUGE_VAL;
    layer().addAnimation(spin, kIndeterminateKey);
}

long TDXVCircleProgress::indeterminate() const {
    return layer().animationForKey(kIndeterminateKey) ? 1 : 0;
}
