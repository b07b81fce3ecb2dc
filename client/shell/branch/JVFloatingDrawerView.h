// The side drawer's root view (one container per side and a dimming layer over the main screen)
// and the spring animator that slides a side container in and out. Sides: 0 none, 1 left,
// 2 right.
#pragma once

#include <functional>
#include <memory>

#include "platform/ui/UIImageView.h"
#include "platform/ui/UIView.h"

class JVFloatingDrawerView : public pf::UIView {
public:
    explicit JVFloatingDrawerView(const pf::CGRect& frame);

    pf::UIView* viewContainerForDrawerSide(int side) const;
    void willOpenFloatingDrawerViewController();
    void didOpenFloatingDrawerViewController();
    void willCloseFloatingDrawerViewController();
    void didCloseFloatingDrawerViewController() {}
    double leftDrawerWidth() const { return leftViewContainer->bounds().size.width; }
    double rightDrawerWidth() const { return rightViewContainer->bounds().size.width; }
    void setLeftDrawerWidth(double w);
    void setRightDrawerWidth(double w);

    void layoutSubviews() override;
    void applyBorderRadiusToCenterViewController();
    void removeBorderRadiusFromCenterViewController();
    void applyShadowToCenterViewContainer();
    void removeShadowFromCenterViewContainer();
    void updateShadowPath();

    std::shared_ptr<pf::UIView> centerViewContainer, leftViewContainer, rightViewContainer;
    std::shared_ptr<pf::UIImageView> grayBgV;
};

class JVFloatingDrawerAnimation {
public:
    using Completion = std::function<void(bool finished)>;
    virtual ~JVFloatingDrawerAnimation() = default;
    virtual void presentationWithSide(int side, pf::UIView& sideView, double sideWidth,
                                      pf::UIView& centerView, bool animated,
                                      Completion completion) = 0;
    virtual void dismissWithSide(int side, pf::UIView& sideView, pf::UIView& centerView,
                                 bool animated, Completion completion) = 0;
    virtual void willRotateOpenDrawerWithOpenSide(int side, pf::UIView& sideView,
                                                  pf::UIView& centerView) {}
    virtual void didRotateOpenDrawerWithOpenSide(int side, pf::UIView& sideView, double sideWidth,
                                                 pf::UIView& centerView) {}
};

class JVFloatingDrawerSpringAnimator : public JVFloatingDrawerAnimation {
public:
    double animationDuration = 0.2;
    double animationDelay = 0;
    double springDamping = 1.0;
    double initialSpringVelocity = 1.0;

    void presentationWithSide(int side, pf::UIView& sideView, double sideWidth,
                              pf::UIView& centerView, bool animated,
                              Completion completion) override;
    void dismissWithSide(int side, pf::UIView& sideView, pf::UIView& centerView, bool animated,
                         Completion completion) override;
    void didRotateOpenDrawerWithOpenSide(int side, pf::UIView& sideView, double sideWidth,
                                         pf::UIView& centerView) override;
    static void applyTransformsWithSide(int side, pf::UIView& sideView, double sideWidth);
    static void removeTransformsWithSide(pf::UIView& sideView);
};
