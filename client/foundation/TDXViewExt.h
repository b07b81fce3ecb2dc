// Small view, path, layer and animation extensions, and text drawing into a context.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/bezier_path.h"
#include "platform/graphics/color.h"
#include "platform/graphics/context.h"
#include "platform/graphics/font.h"

class TDXDataText;
namespace pf {
class UIButton;
class UIScrollView;
class CALayer;
class CAKeyframeAnimation;
class UIImage;
}  // namespace pf

// The area of a button that takes touches: its bounds grown by the insets.
pf::UIEdgeInsets touchAreaInsets(const pf::UIButton& button);
void setTouchAreaInsets(pf::UIButton& button, pf::UIEdgeInsets insets);
// Direction of a scroll view's pan: 0 finger down, 1 up, 2 left, 3 right, 4 no movement.
int64_t scrollDirection(pf::UIScrollView& scrollView);

// The main screen's width in points divided by 320.
double factorAdapt();
// One SVG path element of the path.
std::string toSVGString(const pf::UIBezierPath& path);
// Key-frame values of a damped oscillation from `from` to `to` (60 per second).
std::vector<double> springAnimationValues(double duration, double damping, double velocity,
                                          double from, double to);
std::shared_ptr<pf::CAKeyframeAnimation> springAnimationDuration(double duration, double delay,
                                                                 double damping, double velocity,
                                                                 double from, double to,
                                                                 const std::string& keyPath);
// One-line separator layers.
std::shared_ptr<pf::CALayer> lineWithFrame(const pf::CGRect& frame, const pf::UIColor& color);
std::shared_ptr<pf::CALayer> lineWithFrame(const pf::CGRect& frame);

// Text drawing with the app's alignment rule: below 100 centred vertically in the frame,
// 100 and above drawn from the top with alignment - 100. Line-break mode 1 wraps by character.
void drawText(pf::CGContext& ctx, const std::string& text, pf::CGRect frame,
              const pf::UIColor& color, const pf::UIFont& font, int64_t alignment = 0,
              int lineBreak = 1);
void drawDataText(pf::CGContext& ctx, const std::shared_ptr<TDXDataText>& text, pf::CGRect frame);

// Frames of an animated expression: "<key>NNN" images with their durations.
struct TDXAnimationFrame {
    std::shared_ptr<pf::UIImage> image;
    int32_t duration = 0;
};
std::vector<TDXAnimationFrame> getAnimationImages(const std::string& key);
