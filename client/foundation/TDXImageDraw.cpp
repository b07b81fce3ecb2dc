#include "client/foundation/TDXImageDraw.h"

#include <cmath>

#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXThemeConfig.h"
#include "platform/graphics/bezier_path.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/render.h"

namespace TDXImageDraw {

Image imageWithColor(const pf::UIColor& color, const pf::CGRect& frame) {
    if (frame.size.width <= 0 || frame.size.height <= 0) return nullptr;
    pf::UIGraphicsImageContext c(frame.size, false, 1.0);
    c.context().setFillColor(color);
    c.context().fillRect(frame);
    return c.image();
}

Image imageWithColorString(const std::string& hex, const pf::CGRect& frame) {
    return imageWithColor(colorWithARGBString(hex), frame);
}

Image imageFromColors(const std::vector<pf::UIColor>& colors, const std::vector<double>& locations,
                      uint8_t type, pf::CGSize size) {
    if (colors.empty() || size.width <= 0 || size.height <= 0) return nullptr;
    double w = size.width, h = size.height;
    pf::CGPoint s{0, 0}, e{0, h};
    switch (type) {
        case 1:
            e = {w, 0};
            break;
        case 2:
            e = {w, h};
            break;
        case 3:
            s = {w, 0};
            e = {0, h};
            break;
        case 4:
            s = {0, h};
            e = {0, 0};
            break;
        case 5:
            s = {w, 0};
            e = {0, 0};
            break;
        default:
            break;
    }
    std::vector<pf::CGFloat> locs(locations.begin(), locations.end());
    if (locs.size() != colors.size()) locs.clear();
    pf::UIGraphicsImageContext c(size, true, 1.0);
    c.context().drawLinearGradient(
        pf::CGGradient::make(colors, locs), s, e,
        pf::kCGGradientDrawsBeforeStartLocation | pf::kCGGradientDrawsAfterEndLocation);
    return c.image();
}

Image imageFromColors(const std::vector<std::string>& hex, uint8_t type, pf::CGSize size) {
    std::vector<pf::UIColor> colors;
    for (const auto& h : hex) colors.push_back(colorWithARGBString(h));
    return imageFromColors(colors, {}, type, size);
}

Image imageWithTintColor(const pf::UIImage& img, const pf::UIColor& color, pf::CGBlendMode mode) {
    auto size = img.size();
    pf::UIGraphicsImageContext c(size, false, img.scale());
    pf::CGRect r{0, 0, size.width, size.height};
    c.context().setFillColor(color);
    c.context().fillRect(r);
    c.context().drawImage(img, r, mode, 1.0);
    if (mode != pf::CGBlendMode::DestinationIn)
        c.context().drawImage(img, r, pf::CGBlendMode::DestinationIn, 1.0);
    return c.image();
}

Image imageWithTintColor(const pf::UIImage& img, const pf::UIColor& color) {
    return imageWithTintColor(img, color, pf::CGBlendMode::DestinationIn);
}

Image imageWithGradientTintColor(const pf::UIImage& img, const pf::UIColor& color) {
    return imageWithTintColor(img, color, pf::CGBlendMode::Overlay);
}

Image imageWithShape(int shape, pf::CGSize size, const pf::UIColor& bg, const pf::UIColor& sign,
                     double L, double P, double R, double E, bool dashed) {
    double W = size.width, H = size.height;
    if (W <= 0 || H <= 0) return nullptr;
    pf::UIGraphicsImageContext c(size, false);
    auto& ctx = c.context();
    ctx.setFillColor(bg);
    ctx.fillPath(pf::UIBezierPath::bezierPathWithRoundedRect({E, E, W - 2 * E, H - 2 * E}, R));
    if (E > 0 || dashed) {
        auto outline = pf::UIBezierPath::bezierPathWithRoundedRect({E / 2, E / 2, W - E, H - E}, R);
        if (dashed) ctx.setLineDash(0, {5, 2, 5, 2});
        if (E > 0) {
            ctx.setStrokeColor(TDXThemeConfig::sharedInstance().color_Separate());
            ctx.setLineWidth(E);
            ctx.strokePath(outline);
        }
        ctx.setLineDash(0, {});
    }
    ctx.setStrokeColor(sign);
    ctx.setLineWidth(L);
    std::vector<pf::CGPoint> bars = {{P + E, H / 2}, {W - E - P, H / 2}};
    if (shape == 0) {
        bars.push_back({W / 2, P + E});
        bars.push_back({W / 2, H - P - E});
    }
    ctx.strokeLineSegments(bars);
    return c.image();
}

Image imageWithShape(int shape, pf::CGSize size, bool isCircle, bool isDashed) {
    auto sep = TDXThemeConfig::sharedInstance().color_Separate();
    return imageWithShape(shape, size, pf::UIColor::clearColor(), sep, 1.5, size.width / 5,
                          isCircle ? size.height / 2 : 0, 1.0, isDashed);
}

Image imageWithRoundedCornersSize(const pf::UIImage& img, float radius) {
    auto size = img.size();
    pf::UIGraphicsImageContext c(size, false, 1.0);
    pf::CGRect r{0, 0, size.width, size.height};
    c.context().clipToPath(pf::UIBezierPath::bezierPathWithRoundedRect(r, radius));
    c.context().drawImage(img, r);
    return c.image();
}

namespace {

// The filled and bordered frame of the cut operations, with its optional shadow.
void drawCutFrame(pf::CGContext& ctx, const pf::UIBezierPath& path, const pf::UIColor& border,
                  double B, pf::CGSize shadowOffset) {
    ctx.saveGState();
    if (shadowOffset.width != 0 || shadowOffset.height != 0)
        ctx.setShadow(shadowOffset, 3.0, pf::UIColor::blackColor().colorWithAlphaComponent(0.45));
    ctx.setFillColor(pf::UIColor::blackColor());
    ctx.fillPath(path);
    ctx.setStrokeColor(border);
    ctx.setLineWidth(B);
    ctx.strokePath(path);
    ctx.restoreGState();
}

}  // namespace

Image cutToCircle(const pf::UIImage& img, bool round, double D, const pf::UIColor& border, double B,
                  pf::CGSize shadowOffset) {
    if (D <= 0) D = std::min(img.size().width, img.size().height);
    if (D <= 0) return nullptr;
    pf::UIGraphicsImageContext c({D, D}, false);
    auto& ctx = c.context();
    pf::CGRect frame{B, B, D - 2 * B, D - 2 * B};
    auto path = round ? pf::UIBezierPath::bezierPathWithOvalInRect(frame)
                      : pf::UIBezierPath::bezierPathWithRect(frame);
    drawCutFrame(ctx, path, border, B, shadowOffset);
    ctx.saveGState();
    ctx.clipToPath(pf::UIBezierPath::bezierPathWithOvalInRect(frame));
    ctx.drawImage(img, frame);
    ctx.restoreGState();
    return c.image();
}

Image cutToCorner(const pf::UIImage& img, double r, pf::CGSize size, const pf::UIColor& border,
                  double B, pf::CGSize shadowOffset) {
    double w = size.width, h = size.height;
    if (w == 0 && h == 0) {
        w = img.size().width;
        h = img.size().height;
    }
    if (w <= 0 || h <= 0) return nullptr;
    const double m = 0.15 * w;
    pf::UIGraphicsImageContext c({w + m, h + m}, false);
    auto& ctx = c.context();
    pf::CGRect frame{m, m, w - m, h - m};
    auto path = pf::UIBezierPath::bezierPathWithRoundedRect(frame, r);
    drawCutFrame(ctx, path, border, B, shadowOffset);
    ctx.saveGState();
    ctx.clipToPath(path);
    ctx.drawImage(img, frame);
    ctx.restoreGState();
    return c.image();
}

Image imageAddShape(const pf::UIImage& img, int shape, pf::CGSize tileSize, const pf::UIColor& bg,
                    const pf::UIColor& sign, unsigned location, bool autoRadius) {
    const double w = img.size().width, h = img.size().height;
    const double s = tileSize.width, t = tileSize.height;
    if (w <= 0 || h <= 0) return nullptr;
    Image tile = imageWithShape(shape, tileSize, bg, sign, 3, 2, s / 2, 2, true);
    if (tile) tile = imageWithRoundedCornersSize(*tile, float(s / 2));
    const double R = std::min(w, h) / 2;
    pf::UIGraphicsImageContext c({w, h}, false);
    auto& ctx = c.context();
    Image round = autoRadius ? imageWithRoundedCornersSize(img, float(R)) : nullptr;
    ctx.drawImage(round ? *round : img, {0, 0, w, h});
    if (!tile) return c.image();
    const double k = 0.7071067811865476 * R;
    struct Place {
        unsigned bit;
        double dx, dy;
    };
    static constexpr Place kOrder[] = {{4, -1, 1}, {8, 1, 1}, {1, -1, -1}, {2, 1, -1}, {16, 0, 0}};
    for (const auto& p : kOrder)
        if (location & p.bit)
            ctx.drawImage(*tile, {w / 2 + p.dx * k - s / 2, h / 2 + p.dy * k - t / 2, s, t});
    return c.image();
}

Image getCornerImageFromImage(const Image& img, const pf::CGRect& container, double radius,
                              unsigned mask) {
    if (!img) return nullptr;
    if (radius == 0) return img;
    double w = img->size().width, h = img->size().height;
    double cw = container.size.width, ch = container.size.height;
    if (w <= 0 || h <= 0 || cw <= 0 || ch <= 0) return img;
    double aspect = cw / ch;
    double W = w, H = h;
    if (w / h > aspect)
        W = aspect * h;
    else if (w / h < aspect)
        H = w / aspect;
    double r = H * radius / ch;
    pf::UIGraphicsImageContext c({W, H}, false);
    auto& ctx = c.context();
    pf::CGPoint at{0, H / 2};
    // A quarter circle tangent to both edges of the corner (cubic approximation).
    auto corner = [&](unsigned bit, pf::CGPoint p, pf::CGPoint next) {
        if (!(mask & bit) || r <= 0) {
            ctx.addLineToPoint(p);
            at = p;
            ctx.addLineToPoint(next);
            at = next;
            return;
        }
        auto toward = [](pf::CGPoint from, pf::CGPoint to, double len) {
            double dx = to.x - from.x, dy = to.y - from.y, d = std::hypot(dx, dy);
            return d == 0 ? from : pf::CGPoint{from.x + dx / d * len, from.y + dy / d * len};
        };
        pf::CGPoint s = toward(p, at, r), e = toward(p, next, r);
        const double k = 0.5522847498;
        ctx.addLineToPoint(s);
        ctx.addCurveToPoint({s.x + (p.x - s.x) * k, s.y + (p.y - s.y) * k},
                            {e.x + (p.x - e.x) * k, e.y + (p.y - e.y) * k}, e);
        ctx.addLineToPoint(next);
        at = next;
    };
    ctx.beginPath();
    ctx.moveToPoint({0, H / 2});
    corner(1, {0, 0}, {W / 2, 0});
    corner(2, {W, 0}, {W, H / 2});
    corner(4, {W, H}, {W / 2, H});
    corner(8, {0, H}, {0, H / 2});
    ctx.closePath();
    ctx.clip();
    ctx.drawImage(*img, {0, 0, W, H});
    return c.image();
}

pf::CGSize adaptSizeForImage(const pf::UIImage* img, double tw, double th) {
    if (!img || img->size().width <= 0 || img->size().height <= 0) return {tw, th};
    double w = img->size().width, h = img->size().height;
    if (tw / w < th / h) return {tw, h * tw / w};
    return {w * th / h, th};
}

Image imageRotate(const pf::UIImage& img, double radians) {
    auto size = img.size();
    pf::UIGraphicsImageContext c(size, false, img.scale());
    auto& ctx = c.context();
    ctx.translateCTM(size.width / 2, size.height / 2);
    ctx.rotateCTM(radians);
    ctx.translateCTM(-size.width / 2, -size.height / 2);
    ctx.drawImage(img, {0, 0, size.width, size.height});
    return c.image();
}

bool isValidImage(const std::string& data) {
    if (data.empty()) return false;
    if (uint8_t(data[0]) == 0x52 && data.size() < 12) return false;
    return bool(
        pf::UIImage::imageWithData({reinterpret_cast<const uint8_t*>(data.data()), data.size()}));
}

Image imageWithScreenShoot() {
    auto& screen = pf::UIScreen::mainScreen();
    const pf::CGRect bounds = screen.bounds();
    pf::UIGraphicsImageContext c(bounds.size, false, screen.scale());
    // Every window here lies on the one screen; each draws itself at its frame and transform.
    for (pf::UIWindow* w : pf::UIApplication::sharedApplication().windows()) {
        c.context().saveGState();
        w->render(c.context(), bounds);
        c.context().restoreGState();
    }
    return c.image();
}

}  // namespace TDXImageDraw
