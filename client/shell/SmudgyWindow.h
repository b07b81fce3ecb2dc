// The app's one window: delivers every touch as a normal window does, then lets a finger drag the
// left drawer from a root screen once the drag is armed, and can draw fading marks under touches.
#pragma once

#include <memory>

#include "platform/ui/UIWindow.h"

class SmudgyWindow : public pf::UIWindow {
public:
    explicit SmudgyWindow(const pf::CGRect& frame);

    void sendTouch(pf::UITouchPhase phase, pf::CGPoint point, int finger = 0) override;
    void handleLeftPanel(pf::UITouchPhase phase, double x);
    void renderTouches(pf::UITouchPhase phase, pf::CGPoint point);

    bool showTouch() const { return showTouch_; }
    void setShowTouch(bool on) { showTouch_ = on; }
    // The touch-visualisation layer, made on first use.
    pf::UIView* smudgeContainer() const { return smudge_.get(); }

private:
    bool showTouch_ = false;
    double startX_ = 0;
    double delta_ = 0;
    std::shared_ptr<pf::UIView> smudge_;
    int marksShowing_ = 0;
};
