// The older login screen's pill-shaped login button, with its pressed size and busy face, and
// the five-part logo whose parts slide in from the right.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"

class TDXImageView;

class TDXVLoginButton : public pf::UIButton {
public:
    static constexpr double kPressedScale = 0.9;
    static std::shared_ptr<TDXVLoginButton> initWithFrame(const pf::CGRect& frame);

    void layoutSubviews() override;
    void animationForZoomIn(bool zoomIn);
    void startAnimation();
    void stopAnimation();

    pf::UIView* viewLoginAnimationBg() const { return viewLoginAnimationBg_.lock().get(); }
    pf::CGRect originalBounds() const { return originalBounds_; }

private:
    void setupUI();
    std::weak_ptr<pf::UIView> viewLoginAnimationBg_;
    std::weak_ptr<TDXImageView> loginAnimationView_;
    pf::CGRect originalBounds_{};
};

class TDXVTidemarLogo;

class TDXVTidemarLogoDelegate {
public:
    virtual ~TDXVTidemarLogoDelegate() = default;
    virtual void tidemarLogoDidClicked(TDXVTidemarLogo& logo) {}
    virtual void tidemarLogoDidFinishedAnimation(TDXVTidemarLogo& logo) {}
};

class TDXVTidemarLogo : public pf::UIView {
public:
    static constexpr int kParts = 5;
    static std::shared_ptr<TDXVTidemarLogo> initWithFrame(const pf::CGRect& frame);
    // The outline of one part relative to `frame`; empty for a part number outside 0..4.
    static pf::UIBezierPath getBezierPathForPart(int part, const pf::CGRect& frame);

    bool allowedAnimate = true;
    std::weak_ptr<TDXVTidemarLogoDelegate> delegate;

    void startAnimation();
    void stopAnimation();
    void touchesBegan(const pf::UITouchSet& touches, pf::UIEvent* event) override;
    const std::vector<std::shared_ptr<pf::CAShapeLayer>>& mArrLayers() const { return layers_; }
    int animationTag() const { return animationTag_; }

private:
    std::vector<std::shared_ptr<pf::CAShapeLayer>> layers_;
    int animationTag_ = 0;
    // Animations of an entrance that was restarted report nothing.
    uint64_t entrance_ = 0;
};
