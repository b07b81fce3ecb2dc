#include "client/shell/SmudgyWindow.h"

#include "client/shell/AppDelegate.h"
#include "client/shell/TDXVCMain.h"
#include "platform/ui/CALayer.h"

using namespace pf;

SmudgyWindow::SmudgyWindow(const CGRect& frame) : UIWindow(frame) {}

void SmudgyWindow::sendTouch(UITouchPhase phase, CGPoint point, int finger) {
    UIWindow::sendTouch(phase, point, finger);
    auto app = AppDelegate::shared();
    auto drawer = app ? app->vcLeftPanel.lock() : nullptr;
    auto main = app ? app->vcMain.lock() : nullptr;
    if (drawer && main && drawer->isStart) {
        auto* nav = dynamic_cast<UINavigationController*>(main->selectedViewController().get());
        if (nav && nav->viewControllers().size() == 1) handleLeftPanel(phase, point.x);
    }
    if (showTouch_ || marksShowing_ > 0) renderTouches(phase, point);
}

void SmudgyWindow::handleLeftPanel(UITouchPhase phase, double x) {
    auto app = AppDelegate::shared();
    if (!app) return;
    auto drawer = app->vcLeftPanel.lock();
    switch (phase) {
        case UITouchPhase::Began:
            startX_ = x;
            delta_ = drawer && drawer->isStart ? drawer->leftTranslation() : 0;
            break;
        case UITouchPhase::Moved:
            app->showLeftDrawerOffsetX(delta_ + x - startX_);
            break;
        case UITouchPhase::Ended:
            app->adjustDrawer();
            break;
        default:
            break;
    }
}

void SmudgyWindow::renderTouches(UITouchPhase phase, CGPoint point) {
    if (!smudge_) {
        smudge_ = std::make_shared<UIView>(bounds());
        smudge_->setUserInteractionEnabled(false);
        smudge_->setBackgroundColor(UIColor::clearColor());
    }
    if (smudge_->superview() != this) addSubview(smudge_);
    bringSubviewToFront(smudge_.get());
    auto mark = std::make_shared<UIView>(CGRect(point.x - 15, point.y - 15, 30, 30));
    mark->setBackgroundColor(UIColor::colorWithWhite(0.5, 0.5));
    mark->layer().cornerRadius = 15;
    mark->setUserInteractionEnabled(false);
    smudge_->addSubview(mark);
    ++marksShowing_;
    std::weak_ptr<UIView> weak = mark;
    std::weak_ptr<SmudgyWindow> self = std::static_pointer_cast<SmudgyWindow>(sharedView());
    UIView::animate(
        0.5, [mark] { mark->setAlpha(0); },
        [self, weak](bool) {
            if (auto m = weak.lock()) m->removeFromSuperview();
            if (auto w = self.lock()) --w->marksShowing_;
        });
}
