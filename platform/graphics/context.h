// The drawing context views draw into: a cairo target with a graphics-state
// stack (transform, clip, colours, line settings, alpha, blend mode, shadow).
// User space has its origin at the top left, y down, units in points; the
// device may be scaled (a 2x screen has two pixels per point).
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/graphics/bezier_path.h"
#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"

struct _cairo;

namespace pf {

class UIImage;
class UIFont;
class NSAttributedString;

enum class CGBlendMode {
    Normal,
    Multiply,
    Screen,
    Overlay,
    Darken,
    Lighten,
    ColorDodge,
    ColorBurn,
    SoftLight,
    HardLight,
    Difference,
    Exclusion,
    Clear,
    Copy,
    SourceIn,
    SourceOut,
    SourceAtop,
    DestinationOver,
    DestinationIn,
    DestinationOut,
    DestinationAtop,
    XOR,
    PlusLighter,
};

enum class CGPathDrawingMode { Fill, EOFill, Stroke, FillStroke, EOFillStroke };

// Colours with stops at locations 0..1 (ascending).
struct CGGradient {
    std::vector<UIColor> colors;
    std::vector<CGFloat> locations;  // empty: spread evenly
    static CGGradient make(std::vector<UIColor> colors, std::vector<CGFloat> locations = {});
};

enum CGGradientDrawingOptions : unsigned {
    kCGGradientDrawsBeforeStartLocation = 1,
    kCGGradientDrawsAfterEndLocation = 2,
};

class CGContext {
public:
    // Draws into `cr` (not owned; the caller keeps it alive). `baseScale` is the
    // device's pixels per point, already applied to `cr`'s matrix by the caller.
    CGContext(_cairo* cr, CGFloat baseScale);
    ~CGContext();
    CGContext(const CGContext&) = delete;
    CGContext& operator=(const CGContext&) = delete;

    _cairo* cairo() const { return cr_; }
    CGFloat baseScale() const { return baseScale_; }

    // Graphics state.
    void saveGState();
    void restoreGState();  // unbalanced restores are ignored

    void translateCTM(CGFloat tx, CGFloat ty);
    void scaleCTM(CGFloat sx, CGFloat sy);
    void rotateCTM(CGFloat radians);
    void concatCTM(const CGAffineTransform& t);
    CGAffineTransform getCTM() const;  // user space to the base (point) space, without baseScale

    void clipToRect(const CGRect& r);
    void clipToPath(const UIBezierPath& path);  // uses the path's fill rule
    // Clips to the current path; the path is consumed.
    void clip(bool evenOdd = false);
    CGRect getClipBoundingBox() const;  // in user space

    void setFillColor(const UIColor& c);
    void setStrokeColor(const UIColor& c);
    void setLineWidth(CGFloat w);
    void setLineCap(CGLineCap cap);
    void setLineJoin(CGLineJoin join);
    void setMiterLimit(CGFloat limit);
    void setLineDash(CGFloat phase, const std::vector<CGFloat>& lengths);
    void setAlpha(CGFloat alpha);  // multiplies everything drawn after it
    void setBlendMode(CGBlendMode mode);
    // Shadow under everything drawn after it; offset in points of the base
    // space (unaffected by the CTM), blur as the radius in points.
    void setShadow(CGSize offset, CGFloat blur, const UIColor& color);
    void clearShadow();

    // The current path (in user space, like the platform's CGContext path).
    void beginPath();
    void moveToPoint(CGPoint p);
    void addLineToPoint(CGPoint p);
    void addQuadCurveToPoint(CGPoint control, CGPoint end);
    void addCurveToPoint(CGPoint c1, CGPoint c2, CGPoint end);
    // The platform's arc call: `clockwise` is read in a y-up space, so in this y-down space
    // clockwise = false runs towards growing angles, which is clockwise on the image
    // (UIBezierPath's flag means the opposite).
    void addArc(CGPoint center, CGFloat radius, CGFloat startAngle, CGFloat endAngle,
                bool clockwise);
    void addRect(const CGRect& r);
    void addEllipseInRect(const CGRect& r);
    void addPath(const UIBezierPath& path);
    void closePath();
    bool isPathEmpty() const;

    // Painting the current path; each consumes it.
    void fillPath(bool evenOdd = false);
    void strokePath();
    void drawPath(CGPathDrawingMode mode);

    // Painting shapes directly (the current path is left alone).
    void fillRect(const CGRect& r);
    void strokeRect(const CGRect& r);
    void clearRect(const CGRect& r);  // makes the area transparent
    void fillEllipseInRect(const CGRect& r);
    void strokeEllipseInRect(const CGRect& r);
    void strokeLineSegments(const std::vector<CGPoint>& points);  // pairs
    // Fill / stroke a path with its own settings (width, caps, dashes, fill rule).
    void fillPath(const UIBezierPath& path);
    void strokePath(const UIBezierPath& path);

    // Gradients fill the current clip.
    void drawLinearGradient(const CGGradient& g, CGPoint start, CGPoint end, unsigned options = 0);
    void drawRadialGradient(const CGGradient& g, CGPoint startCenter, CGFloat startRadius,
                            CGPoint endCenter, CGFloat endRadius, unsigned options = 0);

    // Images, stretched to `rect` (nine-slice images honour their cap insets).
    void drawImage(const UIImage& image, const CGRect& rect);
    void drawImage(const UIImage& image, const CGRect& rect, CGBlendMode mode, CGFloat alpha);
    // Tiles the current clip with copies of the image, each drawn into a copy of `tile` as the
    // platform draws a bitmap: its first row along the tile's maxY edge, so in an unflipped
    // (y-down) space each copy stands upside down. Callers wanting upright copies from a
    // corner flip the axis first (scaleCTM(1, -1)) and pass (x, -y, w, h).
    void drawTiledImage(const CGRect& tile, const UIImage& image);
    // Image as a mask: paints the fill colour where the image's alpha is.
    void drawImageAsMask(const UIImage& mask, const CGRect& rect);

    // Text. The string is laid out with y down from `rect`'s top left, wrapped
    // to its width; lines beyond its height are not drawn.
    void drawText(const NSAttributedString& text, const CGRect& rect);
    void drawText(std::string_view text, const UIFont& font, const UIColor& color, CGPoint topLeft);

    // Custom cairo painting with the context's alpha and shadow applied: `paint`
    // draws with the given alpha into the cairo context it is handed (once for the
    // shadow, once for real), and must not rely on the current path.
    void paintCairo(const std::function<void(_cairo* cr, CGFloat alpha)>& paint);

private:
    struct State;
    struct Shadow;
    template <class F>
    void paintWithShadow(F&& paint);
    void applyPathTo(const UIBezierPath& path) const;

    _cairo* cr_;
    CGFloat baseScale_;
    std::vector<State> states_;
};

}  // namespace pf
