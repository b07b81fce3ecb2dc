// The drawer container: a centre screen with a side panel that slides in over it from the left,
// the centre dimmed while the panel is open. The panel opens and closes by call, follows a
// finger dragged from the centre screens, can be dragged closed, and closes on a tap outside.
#pragma once

#include <memory>

#include "client/shell/AppDelegate.h"
#include "client/shell/TDXViewController.h"
#include "client/shell/branch/JVFloatingDrawerView.h"
#include "platform/graphics/image.h"
#include "platform/ui/UIGestureRecognizer.h"

class SorvelViewController : public TDXViewController, public TDXDrawerHost {
public:
    static constexpr double kSettleThreshold = 40;

    SorvelViewController();
    void loadView() override;
    JVFloatingDrawerView* drawerView() const;

    void setCenterViewController(std::shared_ptr<pf::UIViewController> vc);
    void setLeftViewController(std::shared_ptr<pf::UIViewController> vc);
    void setRightViewController(std::shared_ptr<pf::UIViewController> vc);
    pf::UIViewController* viewControllerForDrawerSide(int side) const;
    std::shared_ptr<pf::UIViewController> centerViewController() const { return center_; }

    void openDrawerWithSide(int side, bool animated);
    void closeDrawerWithSide(int side, bool animated);
    void toggleDrawerWithSide(int side, bool animated);
    // Places the left panel at a finger's offset; ignored past the side's width.
    void toggleDrawerWithSide(int side, double contentX);
    // After a finger drag: open from 40 points on, else close.
    void adjustDrawer() override;
    void setIsStart(bool on) { isStart = on; }

    void addDrawerGestures();
    void restoreGestures(bool open);
    void actionCenterViewContainerTapped();
    void moveViewWithGesture(pf::UIPanGestureRecognizer& pan);
    void cleanSelf() override;

    // As the application delegate drives it.
    double leftTranslation() const override;
    void toggleDrawer(int side, bool animated) override { toggleDrawerWithSide(side, animated); }
    void toggleDrawerToContentX(int side, double x) override { toggleDrawerWithSide(side, x); }
    void closeDrawer(int side, bool animated) override { closeDrawerWithSide(side, animated); }

    double leftDrawerWidth = 0;
    double rightDrawerWidth = 0;
    int currentlyOpenedSide = 0;
    bool isOpen = false;
    bool dragToRevealEnabled = false;
    std::shared_ptr<JVFloatingDrawerAnimation> animator =
        std::make_shared<JVFloatingDrawerSpringAnimator>();
    std::shared_ptr<pf::UIImage> backgroundImage;
    pf::UITapGestureRecognizer* toggleDrawerTapGestureRecognizer() const { return tap_.get(); }
    pf::UIPanGestureRecognizer* dragPan() const { return pan_.get(); }

private:
    void replaceViewController(std::shared_ptr<pf::UIViewController>& slot,
                               std::shared_ptr<pf::UIViewController> vc, pf::UIView* container);
    double widthOfSide(int side) const;
    void animateLeftTo(double target, double duration);

    std::shared_ptr<pf::UIViewController> center_, left_, right_;
    std::shared_ptr<pf::UITapGestureRecognizer> tap_;
    std::shared_ptr<pf::UIPanGestureRecognizer> pan_;
    double dragStart_ = 0;
};
