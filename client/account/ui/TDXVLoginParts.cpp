#include "client/account/ui/TDXVLoginParts.h"

#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXViewExt.h"
#include "client/widgets/TDXImageView.h"

using namespace pf;

// ---- login button ----

std::shared_ptr<TDXVLoginButton> TDXVLoginButton::initWithFrame(const CGRect& frame) {
    auto b = std::make_shared<TDXVLoginButton>();
    b->setFrame(frame);
    b->setupUI();
    b->originalBounds_ = b->bounds();
    return b;
}

void TDXVLoginButton::setupUI() {
    layer().cornerRadius = bounds().size.height / 2;
    layer().masksToBounds = true;
    setBackgroundColor(colorWithARGBString("#ffffff", 0.8));
    setTitle("登录", UIControlStateNormal);
    setTitleFont(UIFont::boldSystemFontOfSize(16));
    setTitleColor(colorWithARGBString("#16a8ef"), UIControlStateNormal);
    addAction(UIControlEventTouchDown, [this](UIControl&) { animationForZoomIn(true); });
    addAction(UIControlEventTouchUpInside | UIControlEventTouchUpOutside,
              [this](UIControl&) { animationForZoomIn(false); });
}

void TDXVLoginButton::layoutSubviews() {
    UIButton::layoutSubviews();
    layer().cornerRadius = bounds().size.height / 2;
}

void TDXVLoginButton::animationForZoomIn(bool zoomIn) {
    if (!zoomIn) {
        setBounds(originalBounds_);
        return;
    }
    CGRect b = originalBounds_;
    b.size.width *= kPressedScale;
    b.size.height *= kPressedScale;
    setBounds(b);
    layer().cornerRadius *= kPressedScale;
}

void TDXVLoginButton::startAnimation() {
    if (auto old = viewLoginAnimationBg_.lock()) {
        if (auto anim = loginAnimationView_.lock()) anim->removeFromSuperview();
        old->removeFromSuperview();
    }
    auto face = std::make_shared<UIView>(bounds());
    face->setBackgroundColor(colorWithARGBString("#cce7f5"));
    addSubview(face);
    viewLoginAnimationBg_ = face;
    auto anim = TDXImageView::initWithFrameFileName(bounds(), "circle_refresh");
    face->addSubview(anim);
    loginAnimationView_ = anim;
    anim->setCallStop(false);
}

void TDXVLoginButton::stopAnimation() {
    if (auto anim = loginAnimationView_.lock()) {
        anim->setCallStop(true);
        anim->removeFromSuperview();
    }
    if (auto face = viewLoginAnimationBg_.lock()) face->removeFromSuperview();
}

// ---- logo ----

std::shared_ptr<TDXVTidemarLogo> TDXVTidemarLogo::initWithFrame(const CGRect& frame) {
    auto v = std::make_shared<TDXVTidemarLogo>();
    v->setFrame(frame);
    v->setBackgroundColor(UIColor::clearColor());
    for (int part = 0; part < kParts; ++part) {
        auto l = CAShapeLayer::layer();
        l->frame = v->bounds();
        l->fillColor = UIColor::whiteColor();
        l->strokeColor = UIColor::clearColor();
        l->path = getBezierPathForPart(part, v->bounds());
        l->miterLimit = 4;
        l->evenOddFill = part == 0;
        v->layer().addSublayer(l);
        v->layers_.push_back(l);
    }
    return v;
}

UIBezierPath TDXVTidemarLogo::getBezierPathForPart(int part, const CGRect& r) {
    auto at = [&r](double fx, double fy) {
        return CGPoint{r.origin.x + fx * r.size.width, r.origin.y + fy * r.size.height};
    };
    UIBezierPath p;
    switch (part) {
        case 0:  // the fish's body, with the eye left open
            p.moveToPoint(at(0.16, 0.50));
            p.addCurveToPoint(at(0.62, 0.28), at(0.26, 0.34), at(0.44, 0.26));
            p.addCurveToPoint(at(0.84, 0.50), at(0.76, 0.30), at(0.84, 0.40));
            p.addCurveToPoint(at(0.62, 0.72), at(0.84, 0.60), at(0.76, 0.70));
            p.addCurveToPoint(at(0.16, 0.50), at(0.44, 0.74), at(0.26, 0.66));
            p.closePath();
            p.moveToPoint(at(0.70, 0.44));
            p.addCurveToPoint(at(0.70, 0.50), at(0.73, 0.44), at(0.73, 0.50));
            p.addCurveToPoint(at(0.70, 0.44), at(0.67, 0.50), at(0.67, 0.44));
            p.closePath();
            break;
        case 1:  // tail
            p.moveToPoint(at(0.18, 0.50));
            p.addCurveToPoint(at(0.02, 0.30), at(0.12, 0.42), at(0.06, 0.34));
            p.addCurveToPoint(at(0.02, 0.70), at(0.05, 0.44), at(0.05, 0.56));
            p.addCurveToPoint(at(0.18, 0.50), at(0.06, 0.66), at(0.12, 0.58));
            p.closePath();
            break;
        case 2:  // dorsal fin
            p.moveToPoint(at(0.40, 0.29));
            p.addCurveToPoint(at(0.52, 0.14), at(0.42, 0.22), at(0.46, 0.16));
            p.addCurveToPoint(at(0.58, 0.28), at(0.56, 0.18), at(0.58, 0.22));
            p.closePath();
            break;
        case 3:  // first wave
            p.moveToPoint(at(0.10, 0.84));
            p.addCurveToPoint(at(0.50, 0.84), at(0.22, 0.78), at(0.38, 0.90));
            p.addCurveToPoint(at(0.90, 0.84), at(0.62, 0.78), at(0.78, 0.90));
            p.addLineToPoint(at(0.90, 0.88));
            p.addCurveToPoint(at(0.10, 0.88), at(0.62, 0.82), at(0.38, 0.94));
            p.closePath();
            break;
        case 4:  // second wave
            p.moveToPoint(at(0.22, 0.93));
            p.addCurveToPoint(at(0.78, 0.93), at(0.40, 0.88), at(0.60, 0.98));
            p.addLineToPoint(at(0.78, 0.96));
            p.addCurveToPoint(at(0.22, 0.96), at(0.60, 1.00), at(0.40, 0.92));
            p.closePath();
            break;
        default:
            break;
    }
    return p;
}

void TDXVTidemarLogo::startAnimation() {
    if (!allowedAnimate) return;
    stopAnimation();
    animationTag_ = static_cast<int>(layers_.size());
    uint64_t entrance = ++entrance_;
    std::weak_ptr<TDXVTidemarLogo> weak =
        std::static_pointer_cast<TDXVTidemarLogo>(shared_from_this());
    for (size_t i = 0; i < layers_.size(); ++i) {
        auto& l = layers_[i];
        l->frame.origin.x = 300;
        double n = static_cast<double>(i);
        auto anim = springAnimationDuration(1 + 0.03 * n * n, 0.02 * n, 0.99, 0.01, 300, -300,
                                            "transform.translation.x");
        anim->completion = [weak, entrance](bool finished) {
            auto self = weak.lock();
            if (!self || !finished || entrance != self->entrance_) return;
            if (--self->animationTag_ <= 0) {
                if (auto d = self->delegate.lock()) d->tidemarLogoDidFinishedAnimation(*self);
            }
        };
        l->addAnimation(anim, "animationX");
    }
}

void TDXVTidemarLogo::stopAnimation() {
    for (auto& l : layers_) l->removeAllAnimations();
}

void TDXVTidemarLogo::touchesBegan(const UITouchSet&, UIEvent*) {
    if (auto d = delegate.lock()) d->tidemarLogoDidClicked(*this);
}
