// The drawing pass: views describe themselves, this draws them at their drawn
// (presentation) values, back to front, skipping what lies outside the dirty rect.
#pragma once

#include <memory>

#include "platform/graphics/geometry.h"

namespace pf {

class CGContext;
class UIView;
class CALayer;
class UIImage;

// Draws `view` and its subviews in the context's current space, which is the
// view's superview's bounds space. `dirty` is in that space too.
void renderView(UIView& view, CGContext& ctx, const CGRect& dirty);
// Draws only the view's own content and subviews, with its bounds' top left at the origin.
void renderViewContent(UIView& view, CGContext& ctx, const CGRect& dirty);
// A picture of a view as it is drawn now, at `scale` pixels per point.
std::shared_ptr<UIImage> renderViewToImage(UIView& view, double scale);
// Draws a layer tree (sublayers of a view's layer) in its superlayer's space.
void renderLayer(const CALayer& layer, CGContext& ctx);

}  // namespace pf
