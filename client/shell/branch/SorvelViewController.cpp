#include "client/shell/branch/SorvelViewController.h"

#include <cmath>

#include "client/foundation/TDXBundle.h"

using namespace pf;

SorvelViewController::SorvelViewController() {
    isStart = false;
}

void SorvelViewController::loadView() {
    auto b = TDXBundle::mainScreenBounds();
    setView(std::make_shared<JVFloatingDrawerView>(CGRect(0, 0, b.width, b.height)));
    addDrawerGestures();
}

JVFloatingDrawerView* SorvelViewController::drawerView() const {
    return static_cast<JVFloatingDrawerView*>(
        const_cast<SorvelViewController*>(this)->view().get());
}

void SorvelViewController::replaceViewController(std::shared_ptr<UIViewController>& slot,
                                                 std::shared_ptr<UIViewController> vc,
                                                 UIView* container) {
    if (slot) {
        slot->willMoveToParentViewController(nullptr);
        if (slot->isViewLoaded()) slot->view()->removeFromSuperview();
        slot->removeFromParentViewController();
    }
    slot = std::move(vc);
    if (!slot || !container) return;
    addChildViewController(slot);
    slot->view()->setFrame(container->bounds());
    container->insertSubview(slot->view(), 0);
    slot->didMoveToParentViewController(this);
}

void SorvelViewController::setCenterViewController(std::shared_ptr<UIViewController> vc) {
    replaceViewController(center_, std::move(vc), drawerView()->centerViewContainer.get());
}
void SorvelViewController::setLeftViewController(std::shared_ptr<UIViewController> vc) {
    replaceViewController(left_, std::move(vc), drawerView()->leftViewContainer.get());
}
void SorvelViewController::setRightViewController(std::shared_ptr<UIViewController> vc) {
    replaceViewController(right_, std::move(vc), drawerView()->rightViewContainer.get());
}

UIViewController* SorvelViewController::viewControllerForDrawerSide(int side) const {
    return side == 1 ? left_.get() : side == 2 ? right_.get() : nullptr;
}

double SorvelViewController::widthOfSide(int side) const {
    return side == 1 ? leftDrawerWidth : side == 2 ? rightDrawerWidth : 0;
}

double SorvelViewController::leftTranslation() const {
    if (!isViewLoaded()) return 0;
    return drawerView()->leftViewContainer->transform().tx;
}

void SorvelViewController::openDrawerWithSide(int side, bool animated) {
    if (side == currentlyOpenedSide) {
        currentlyOpenedSide = side;
        return;
    }
    isOpen = true;
    isStart = false;
    JVFloatingDrawerView* dv = drawerView();
    UIView* sideView = dv->viewContainerForDrawerSide(side);
    UIView* centerView = dv->centerViewContainer.get();
    double width = widthOfSide(side);
    if (sideView) {
        std::weak_ptr<SorvelViewController> weak =
            std::static_pointer_cast<SorvelViewController>(sharedController());
        auto sideRef = sideView->sharedView();
        auto centerRef = centerView->sharedView();
        auto present = [weak, side, sideRef, centerRef, width, animated] {
            auto self = weak.lock();
            if (!self) return;
            self->animator->presentationWithSide(
                side, *sideRef, width, *centerRef, animated, [weak](bool) {
                    if (auto s = weak.lock())
                        s->drawerView()->didOpenFloatingDrawerViewController();
                });
        };
        if (currentlyOpenedSide != 0) {
            UIView* other = dv->viewContainerForDrawerSide(currentlyOpenedSide);
            if (other)
                animator->dismissWithSide(currentlyOpenedSide, *other, *centerView, animated,
                                          [present](bool) { present(); });
            else
                present();
        } else {
            present();
        }
    }
    restoreGestures(true);
    dv->willOpenFloatingDrawerViewController();
    dv->didOpenFloatingDrawerViewController();
    currentlyOpenedSide = side;
}

void SorvelViewController::closeDrawerWithSide(int side, bool animated) {
    JVFloatingDrawerView* dv = drawerView();
    if (!isOpen && leftTranslation() == 0) return;
    isOpen = false;
    isStart = false;
    UIView* sideView = dv->viewContainerForDrawerSide(side);
    if (sideView) {
        std::weak_ptr<SorvelViewController> weak =
            std::static_pointer_cast<SorvelViewController>(sharedController());
        animator->dismissWithSide(side, *sideView, *dv->centerViewContainer, animated,
                                  [weak](bool) {
                                      if (auto s = weak.lock())
                                          s->drawerView()->didCloseFloatingDrawerViewController();
                                  });
    }
    currentlyOpenedSide = 0;
    restoreGestures(false);
    backgroundImage.reset();
    dv->willCloseFloatingDrawerViewController();
}

void SorvelViewController::toggleDrawerWithSide(int side, bool animated) {
    if (side == 0) return;
    if (side != currentlyOpenedSide)
        openDrawerWithSide(side, animated);
    else
        closeDrawerWithSide(side, animated);
}

void SorvelViewController::toggleDrawerWithSide(int side, double x) {
    if (std::fabs(x) > widthOfSide(side)) return;
    drawerView()->willOpenFloatingDrawerViewController();
    drawerView()->leftViewContainer->setTransform(
        CGAffineTransform::makeTranslation(side == 1 ? x : -x, 0));
}

void SorvelViewController::adjustDrawer() {
    double tx = leftTranslation();
    if (tx == 0) return;
    int side = tx > 0 ? 1 : 2;
    if (tx < kSettleThreshold)
        closeDrawerWithSide(side, true);
    else
        openDrawerWithSide(side, true);
}

void SorvelViewController::addDrawerGestures() {
    std::weak_ptr<SorvelViewController> weak =
        std::static_pointer_cast<SorvelViewController>(sharedController());
    tap_ = std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto s = weak.lock()) s->actionCenterViewContainerTapped();
    });
    tap_->setEnabled(false);
    drawerView()->centerViewContainer->addGestureRecognizer(tap_);
    pan_ = std::make_shared<UIPanGestureRecognizer>([weak](UIGestureRecognizer& g) {
        if (auto s = weak.lock()) s->moveViewWithGesture(static_cast<UIPanGestureRecognizer&>(g));
    });
    pan_->setEnabled(false);
    drawerView()->leftViewContainer->addGestureRecognizer(pan_);
}

void SorvelViewController::restoreGestures(bool open) {
    if (center_ && center_->isViewLoaded()) center_->view()->setUserInteractionEnabled(!open);
    if (tap_) tap_->setEnabled(open);
    if (pan_) pan_->setEnabled(open);
}

void SorvelViewController::actionCenterViewContainerTapped() {
    closeDrawerWithSide(currentlyOpenedSide, true);
}

void SorvelViewController::animateLeftTo(double target, double duration) {
    auto left = drawerView()->leftViewContainer;
    UIView::animateSpring(duration, 0, 1.0, 1.0, UIViewAnimationOptionCurveLinear, [left, target] {
        left->setTransform(CGAffineTransform::makeTranslation(target, 0));
    });
}

void SorvelViewController::moveViewWithGesture(UIPanGestureRecognizer& pan) {
    double w = leftDrawerWidth;
    double t = pan.translationInView(drawerView()->centerViewContainer.get()).x;
    double current = leftTranslation();
    double target = current, duration = 0;
    switch (pan.state()) {
        case UIGestureRecognizerState::Began:
            dragStart_ = current;
            break;
        case UIGestureRecognizerState::Changed: {
            if (t > 0 && dragStart_ == w) return;
            double d = std::fabs(t) < w ? t : -w;
            target = w + d;
            duration = w > 0 ? std::fabs(d) / w : 0;
            break;
        }
        case UIGestureRecognizerState::Ended:
            if (t < 0) {
                duration = w > 0 ? (w + t) / w : 0;
                restoreGestures(false);
                currentlyOpenedSide = 0;
                drawerView()->willCloseFloatingDrawerViewController();
                isOpen = false;
                target = 0;
            } else {
                duration = w > 0 ? std::fabs(t) / w : 0;
                restoreGestures(true);
                currentlyOpenedSide = 1;
                drawerView()->willOpenFloatingDrawerViewController();
                target = w;
            }
            break;
        default:
            break;
    }
    animateLeftTo(target, std::max(0.0, duration));
}

void SorvelViewController::cleanSelf() {
    if (hadCleaned()) return;
    for (auto* vc : {left_.get(), center_.get(), right_.get()})
        if (vc) ::cleanSelf(*vc);
    TDXViewController::cleanSelf();
}
