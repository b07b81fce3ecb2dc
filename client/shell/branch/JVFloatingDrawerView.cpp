#include "client/shell/branch/JVFloatingDrawerView.h"

#include "client/foundation/TDXColorExt.h"
#include "platform/graphics/bezier_path.h"
#include "platform/ui/CALayer.h"

using namespace pf;

JVFloatingDrawerView::JVFloatingDrawerView(const CGRect& frame) : UIView(frame) {
    CGRect b = bounds();
    centerViewContainer = std::make_shared<UIView>(b);
    leftViewContainer =
        std::make_shared<UIView>(CGRect(-b.size.width, 0, b.size.width, b.size.height));
    rightViewContainer =
        std::make_shared<UIView>(CGRect(b.size.width, 0, b.size.width, b.size.height));
    addSubview(centerViewContainer);
    addSubview(leftViewContainer);
    addSubview(rightViewContainer);
    grayBgV = std::make_shared<UIImageView>(centerViewContainer->bounds());
    grayBgV->setBackgroundColor(colorWithARGBString("#000000", 0.7));
    grayBgV->setAlpha(0);
    centerViewContainer->addSubview(grayBgV);
}

UIView* JVFloatingDrawerView::viewContainerForDrawerSide(int side) const {
    if (side == 1) return leftViewContainer.get();
    if (side == 2) return rightViewContainer.get();
    return nullptr;
}

void JVFloatingDrawerView::willOpenFloatingDrawerViewController() {
    centerViewContainer->bringSubviewToFront(grayBgV.get());
}

void JVFloatingDrawerView::didOpenFloatingDrawerViewController() {
    auto dim = grayBgV;
    UIView::animate(0.2, [dim] { dim->setAlpha(1); });
}

void JVFloatingDrawerView::willCloseFloatingDrawerViewController() {
    auto dim = grayBgV;
    auto centre = centerViewContainer;
    UIView::animate(
        0.2, [dim] { dim->setAlpha(0); },
        [dim, centre](bool) { centre->sendSubviewToBack(dim.get()); });
}

void JVFloatingDrawerView::setLeftDrawerWidth(double w) {
    CGRect f = leftViewContainer->frame();
    leftViewContainer->setFrame(CGRect(f.origin.x, f.origin.y, w, f.size.height));
}

void JVFloatingDrawerView::setRightDrawerWidth(double w) {
    CGRect f = rightViewContainer->frame();
    rightViewContainer->setFrame(CGRect(f.origin.x, f.origin.y, w, f.size.height));
}

void JVFloatingDrawerView::layoutSubviews() {
    updateShadowPath();
}

void JVFloatingDrawerView::applyBorderRadiusToCenterViewController() {
    if (centerViewContainer->subviews().empty()) return;
    UIView& v = *centerViewContainer->subviews().front();
    v.layer().borderColor = UIColor(1, 1, 1, 0.15);
    v.layer().borderWidth = 1;
    v.layer().cornerRadius = 5;
    v.setClipsToBounds(true);
}

void JVFloatingDrawerView::removeBorderRadiusFromCenterViewController() {
    if (centerViewContainer->subviews().empty()) return;
    UIView& v = *centerViewContainer->subviews().front();
    v.layer().borderColor = UIColor::clearColor();
    v.layer().borderWidth = 0;
    v.layer().cornerRadius = 0;
    v.setClipsToBounds(false);
}

void JVFloatingDrawerView::applyShadowToCenterViewContainer() {
    CALayer& l = centerViewContainer->layer();
    l.shadowColor = UIColor::blackColor();
    l.shadowRadius = 20;
    l.shadowOpacity = 0.4;
    l.shadowOffset = CGSize{0, 0};
    centerViewContainer->setClipsToBounds(false);
    updateShadowPath();
}

void JVFloatingDrawerView::removeShadowFromCenterViewContainer() {
    centerViewContainer->layer().shadowRadius = 0;
    centerViewContainer->layer().shadowOpacity = 0;
}

void JVFloatingDrawerView::updateShadowPath() {
    CALayer& l = centerViewContainer->layer();
    double r = l.shadowRadius;
    l.shadowPath =
        UIBezierPath::bezierPathWithRoundedRect(centerViewContainer->bounds().insetBy(-r, -r), 5);
}

void JVFloatingDrawerSpringAnimator::applyTransformsWithSide(int side, UIView& sideView,
                                                             double sideWidth) {
    sideView.setTransform(
        CGAffineTransform::makeTranslation(side == 1 ? sideWidth : -sideWidth, 0));
}

void JVFloatingDrawerSpringAnimator::removeTransformsWithSide(UIView& sideView) {
    sideView.setTransform(CGAffineTransform::identity());
}

void JVFloatingDrawerSpringAnimator::presentationWithSide(int side, UIView& sideView,
                                                          double sideWidth, UIView& centerView,
                                                          bool animated, Completion completion) {
    double centre = centerView.bounds().size.width;
    animationDuration = centre > 0 ? sideWidth / centre : 0;
    if (!animated) {
        applyTransformsWithSide(side, sideView, sideWidth);
        if (completion) completion(true);
        return;
    }
    auto target = sideView.sharedView();
    UIView::animateSpring(
        animationDuration, animationDelay, springDamping, initialSpringVelocity,
        UIViewAnimationOptionCurveLinear,
        [target, side, sideWidth] { applyTransformsWithSide(side, *target, sideWidth); },
        [completion](bool finished) {
            if (completion) completion(finished);
        });
}

void JVFloatingDrawerSpringAnimator::dismissWithSide(int, UIView& sideView, UIView& centerView,
                                                     bool animated, Completion completion) {
    double centre = centerView.bounds().size.width;
    animationDuration = centre > 0 ? sideView.bounds().size.width / centre : 0;
    if (!animated) {
        removeTransformsWithSide(sideView);
        if (completion) completion(true);
        return;
    }
    auto target = sideView.sharedView();
    UIView::animateSpring(
        animationDuration, animationDelay, springDamping, initialSpringVelocity,
        UIViewAnimationOptionCurveLinear, [target] { removeTransformsWithSide(*target); },
        completion);
}

void JVFloatingDrawerSpringAnimator::didRotateOpenDrawerWithOpenSide(int side, UIView& sideView,
                                                                     double sideWidth,
                                                                     UIView& centerView) {
    double centre = centerView.bounds().size.width;
    animationDuration = centre > 0 ? sideWidth / centre : 0;
    auto target = sideView.sharedView();
    UIView::animateSpring(animationDuration, animationDelay, springDamping, initialSpringVelocity,
                          UIViewAnimationOptionCurveLinear, [target, side, sideWidth] {
                              applyTransformsWithSide(side, *target, sideWidth);
                          });
}
