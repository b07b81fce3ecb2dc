// A small ring that fills clockwise from twelve o'clock as a value grows, optionally with a
// percentage in its middle, animating between values or spinning while no value is known.
// Everything it shows is drawn by its ring layer; the view only forwards the look to it.
#pragma once

#include <memory>
#include <optional>

#include "platform/ui/CALayer.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIView.h"

class TDXVCircleProgressLayer : public pf::CALayer {
public:
    // The largest single-precision value below 1: a full ring still leaves its start visible
    // to the arc call.
    static constexpr double kProgressCap = 0.9999998807907104;

    pf::UIColor trackTintColor = pf::UIColor(1, 1, 1, 0.3);
    pf::UIColor progressTintColor = pf::UIColor(1, 1, 1, 1);
    std::optional<pf::UIColor> innerTintColor;
    long roundedCorners = 0;
    double thicknessRatio = 0.3;
    double progress = 0;
    long clockwiseProgress = 1;

    // Only "progress" asks for a redraw on every animation frame.
    static bool needsDisplayForKey(const std::string& key) { return key == "progress"; }
    // The value on screen now: the running "progress" animation's, else the stored one.
    double presentedProgress() const;
    void drawInContext(pf::CGContext& ctx, const pf::CGRect& bounds, double strokeStart,
                       double strokeEnd) const override;
};

class TDXVCircleProgress : public pf::UIView {
public:
    static constexpr const char* kIndeterminateKey = "indeterminateAnimation";

    TDXVCircleProgress();  // 40 x 40
    explicit TDXVCircleProgress(const pf::CGRect& frame);

    TDXVCircleProgressLayer& circularProgressLayer() const { return *ring_; }

    void didMoveToWindow() override;
    void layoutSubviews() override;

    void setTrackTintColor(const pf::UIColor& c);
    void setProgressTintColor(const pf::UIColor& c);
    void setInnerTintColor(const std::optional<pf::UIColor>& c);
    void setRoundedCorners(long on);
    void setClockwiseProgress(long on);
    void setThicknessRatio(double ratio);  // clamped to 0..1
    const pf::UIColor& trackTintColor() const { return ring_->trackTintColor; }
    const pf::UIColor& progressTintColor() const { return ring_->progressTintColor; }
    const std::optional<pf::UIColor>& innerTintColor() const { return ring_->innerTintColor; }
    long roundedCorners() const { return ring_->roundedCorners; }
    long clockwiseProgress() const { return ring_->clockwiseProgress; }
    double thicknessRatio() const { return ring_->thicknessRatio; }
    double progress() const { return ring_->progress; }

    // Asking for the label makes one in the middle (asking twice makes a second one).
    void setIsCreateProgressLable(bool on);
    bool isCreateProgressLable() const { return isCreateProgressLable_; }
    pf::UILabel* lblProgress() const { return lblProgress_.lock().get(); }

    void setProgress(double v) { setProgress(v, false); }
    void setProgress(double v, bool animated) { setProgress(v, animated, 0); }
    void setProgressForHalf(double v, bool animated) { setProgress(v / 2, animated, 0); }
    // A whole-ring sweep takes one second.
    void setProgress(double v, bool animated, double initialDelay);
    void setProgress(double v, bool animated, double initialDelay, double duration);
    // The progress animation's end, finished or removed: the layer keeps its target value.
    void animationDidStop(double toValue);

    // Spins (direction by sign) while non-zero; a running spin keeps its direction and speed.
    void setIndeterminate(long s);
    long indeterminate() const;
    double indeterminateDuration = 2.0;

private:
    void redraw();
    std::shared_ptr<TDXVCircleProgressLayer> ring_;
    bool isCreateProgressLable_ = false;
    std::weak_ptr<pf::UILabel> lblProgress_;
};
