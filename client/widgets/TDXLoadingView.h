// A small busy indicator that draws one image and turns it once every 1.5 seconds.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/UIView.h"

namespace pf {
class Timer;
}

class TDXLoadingView : public pf::UIView {
public:
    static constexpr const char* kRotationKey = "keyFrameAnimation";

    TDXLoadingView();  // no image
    explicit TDXLoadingView(const pf::CGRect& frame, int32_t style = 1);
    ~TDXLoadingView() override;

    std::string imageName;
    double anglePer() const { return anglePer_; }
    void setAnglePer(double a);
    bool isAnimating() const { return isAnimating_; }

    void startAnimation();
    void stopAnimation();
    void drawRect(pf::CGContext& ctx, const pf::CGRect& rect) override;

private:
    void step();
    void startRotation();
    double anglePer_ = 0;
    bool isAnimating_ = false;
    std::shared_ptr<pf::Timer> timer_;
};
