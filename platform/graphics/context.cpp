#include "platform/graphics/context.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "platform/graphics/attributed_string.h"
#include "platform/graphics/graphics_internal.h"
#include "platform/graphics/image.h"
#include "platform/graphics/typesetter.h"

namespace pf {

struct CGContext::Shadow {
    CGSize offset;
    CGFloat blur;
    UIColor color;
};

struct CGContext::State {
    UIColor fill = UIColor::blackColor();
    UIColor stroke = UIColor::blackColor();
    CGFloat alpha = 1;
    std::optional<Shadow> shadow;
};

namespace {

cairo_operator_t toCairo(CGBlendMode m) {
    switch (m) {
        case CGBlendMode::Normal:
            return CAIRO_OPERATOR_OVER;
        case CGBlendMode::Multiply:
            return CAIRO_OPERATOR_MULTIPLY;
        case CGBlendMode::Screen:
            return CAIRO_OPERATOR_SCREEN;
        case CGBlendMode::Overlay:
            return CAIRO_OPERATOR_OVERLAY;
        case CGBlendMode::Darken:
            return CAIRO_OPERATOR_DARKEN;
        case CGBlendMode::Lighten:
            return CAIRO_OPERATOR_LIGHTEN;
        case CGBlendMode::ColorDodge:
            return CAIRO_OPERATOR_COLOR_DODGE;
        case CGBlendMode::ColorBurn:
            return CAIRO_OPERATOR_COLOR_BURN;
        case CGBlendMode::SoftLight:
            return CAIRO_OPERATOR_SOFT_LIGHT;
        case CGBlendMode::HardLight:
            return CAIRO_OPERATOR_HARD_LIGHT;
        case CGBlendMode::Difference:
            return CAIRO_OPERATOR_DIFFERENCE;
        case CGBlendMode::Exclusion:
            return CAIRO_OPERATOR_EXCLUSION;
        case CGBlendMode::Clear:
            return CAIRO_OPERATOR_CLEAR;
        case CGBlendMode::Copy:
            return CAIRO_OPERATOR_SOURCE;
        case CGBlendMode::SourceIn:
            return CAIRO_OPERATOR_IN;
        case CGBlendMode::SourceOut:
            return CAIRO_OPERATOR_OUT;
        case CGBlendMode::SourceAtop:
            return CAIRO_OPERATOR_ATOP;
        case CGBlendMode::DestinationOver:
            return CAIRO_OPERATOR_DEST_OVER;
        case CGBlendMode::DestinationIn:
            return CAIRO_OPERATOR_DEST_IN;
        case CGBlendMode::DestinationOut:
            return CAIRO_OPERATOR_DEST_OUT;
        case CGBlendMode::DestinationAtop:
            return CAIRO_OPERATOR_DEST_ATOP;
        case CGBlendMode::XOR:
            return CAIRO_OPERATOR_XOR;
        case CGBlendMode::PlusLighter:
            return CAIRO_OPERATOR_ADD;
    }
    return CAIRO_OPERATOR_OVER;
}

cairo_pattern_t* makeGradientPattern(cairo_pattern_t* p, const CGGradient& g) {
    size_t n = g.colors.size();
    for (size_t i = 0; i < n; ++i) {
        double loc =
            i < g.locations.size() ? g.locations[i] : (n > 1 ? double(i) / double(n - 1) : 0.0);
        const UIColor& c = g.colors[i];
        cairo_pattern_add_color_stop_rgba(p, std::clamp(loc, 0.0, 1.0), c.red, c.green, c.blue,
                                          c.alpha);
    }
    return p;
}

// Path elements of a UIBezierPath onto a cairo context (user space).
void appendBezier(cairo_t* cr, const UIBezierPath& path) {
    CGPoint cur{};
    for (const auto& e : path.elements()) {
        switch (e.type) {
            case UIBezierPath::ElementType::MoveTo:
                cairo_move_to(cr, e.points[0].x, e.points[0].y);
                cur = e.points[0];
                break;
            case UIBezierPath::ElementType::LineTo:
                cairo_line_to(cr, e.points[0].x, e.points[0].y);
                cur = e.points[0];
                break;
            case UIBezierPath::ElementType::QuadCurveTo: {
                CGPoint c = e.points[0], end = e.points[1];
                cairo_curve_to(cr, cur.x + 2.0 / 3 * (c.x - cur.x), cur.y + 2.0 / 3 * (c.y - cur.y),
                               end.x + 2.0 / 3 * (c.x - end.x), end.y + 2.0 / 3 * (c.y - end.y),
                               end.x, end.y);
                cur = end;
                break;
            }
            case UIBezierPath::ElementType::CurveTo:
                cairo_curve_to(cr, e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y,
                               e.points[2].x, e.points[2].y);
                cur = e.points[2];
                break;
            case UIBezierPath::ElementType::Close: {
                cairo_close_path(cr);
                double x, y;
                cairo_get_current_point(cr, &x, &y);
                cur = {x, y};
                break;
            }
        }
    }
}

cairo_line_cap_t toCairo(CGLineCap c) {
    return c == CGLineCap::Round    ? CAIRO_LINE_CAP_ROUND
           : c == CGLineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                    : CAIRO_LINE_CAP_BUTT;
}
cairo_line_join_t toCairo(CGLineJoin j) {
    return j == CGLineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
           : j == CGLineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                    : CAIRO_LINE_JOIN_MITER;
}

void applyStrokeSettings(cairo_t* cr, const UIBezierPath& path) {
    cairo_set_line_width(cr, path.lineWidth);
    cairo_set_line_cap(cr, toCairo(path.lineCapStyle));
    cairo_set_line_join(cr, toCairo(path.lineJoinStyle));
    cairo_set_miter_limit(cr, path.miterLimit);
    const auto& d = path.lineDash();
    bool valid = !d.empty() && std::all_of(d.begin(), d.end(), [](double v) { return v >= 0; }) &&
                 std::any_of(d.begin(), d.end(), [](double v) { return v > 0; });
    if (valid) {
        cairo_set_dash(cr, d.data(), static_cast<int>(d.size()), path.lineDashPhase());
    } else {
        cairo_set_dash(cr, nullptr, 0, 0);
    }
}

// Copies the line settings and matrix of one context to another.
void copyState(cairo_t* from, cairo_t* to, double dx, double dy) {
    cairo_matrix_t m;
    cairo_get_matrix(from, &m);
    m.x0 -= dx;
    m.y0 -= dy;
    cairo_set_matrix(to, &m);
    cairo_set_line_width(to, cairo_get_line_width(from));
    cairo_set_line_cap(to, cairo_get_line_cap(from));
    cairo_set_line_join(to, cairo_get_line_join(from));
    cairo_set_miter_limit(to, cairo_get_miter_limit(from));
    cairo_set_fill_rule(to, cairo_get_fill_rule(from));
    int n = cairo_get_dash_count(from);
    if (n > 0) {
        std::vector<double> dashes(static_cast<size_t>(n));
        double offset = 0;
        cairo_get_dash(from, dashes.data(), &offset);
        cairo_set_dash(to, dashes.data(), n, offset);
    }
}

}  // namespace

CGGradient CGGradient::make(std::vector<UIColor> colors, std::vector<CGFloat> locations) {
    return CGGradient{std::move(colors), std::move(locations)};
}

CGContext::CGContext(cairo_t* cr, CGFloat baseScale) : cr_(cr), baseScale_(baseScale) {
    states_.emplace_back();
    cairo_save(cr_);
}

CGContext::~CGContext() {
    while (states_.size() > 1) restoreGState();
    cairo_restore(cr_);
}

void CGContext::saveGState() {
    states_.push_back(states_.back());
    cairo_save(cr_);
}

void CGContext::restoreGState() {
    if (states_.size() <= 1) return;
    // The current path is not part of the graphics state.
    cairo_path_t* path = cairo_copy_path(cr_);
    states_.pop_back();
    cairo_restore(cr_);
    cairo_new_path(cr_);
    if (path->status == CAIRO_STATUS_SUCCESS) cairo_append_path(cr_, path);
    cairo_path_destroy(path);
}

void CGContext::translateCTM(CGFloat tx, CGFloat ty) {
    cairo_translate(cr_, tx, ty);
}
void CGContext::scaleCTM(CGFloat sx, CGFloat sy) {
    if (sx == 0 || sy == 0 || !std::isfinite(sx) || !std::isfinite(sy)) return;
    cairo_scale(cr_, sx, sy);
}
void CGContext::rotateCTM(CGFloat r) {
    cairo_rotate(cr_, r);
}
void CGContext::concatCTM(const CGAffineTransform& t) {
    if (!t.isInvertible()) return;  // cairo cannot draw through a singular matrix
    cairo_matrix_t m{t.a, t.b, t.c, t.d, t.tx, t.ty};
    cairo_transform(cr_, &m);
}

CGAffineTransform CGContext::getCTM() const {
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    CGAffineTransform t{m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
    return t.concat(CGAffineTransform::makeScale(1 / baseScale_, 1 / baseScale_));
}

void CGContext::clipToRect(const CGRect& r) {
    cairo_path_t* saved = cairo_copy_path(cr_);
    cairo_new_path(cr_);
    CGRect s = r.standardized();
    if (s.isNull()) s = CGRect();
    cairo_rectangle(cr_, s.origin.x, s.origin.y, s.size.width, s.size.height);
    cairo_clip(cr_);
    if (saved->status == CAIRO_STATUS_SUCCESS) cairo_append_path(cr_, saved);
    cairo_path_destroy(saved);
}

void CGContext::clipToPath(const UIBezierPath& path) {
    cairo_new_path(cr_);
    appendBezier(cr_, path);
    cairo_fill_rule_t old = cairo_get_fill_rule(cr_);
    cairo_set_fill_rule(
        cr_, path.usesEvenOddFillRule ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr_);
    cairo_set_fill_rule(cr_, old);
}

void CGContext::clip(bool evenOdd) {
    cairo_fill_rule_t old = cairo_get_fill_rule(cr_);
    cairo_set_fill_rule(cr_, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr_);
    cairo_set_fill_rule(cr_, old);
}

CGRect CGContext::getClipBoundingBox() const {
    double x0, y0, x1, y1;
    cairo_clip_extents(cr_, &x0, &y0, &x1, &y1);
    return CGRect(x0, y0, x1 - x0, y1 - y0);
}

void CGContext::setFillColor(const UIColor& c) {
    states_.back().fill = c;
}
void CGContext::setStrokeColor(const UIColor& c) {
    states_.back().stroke = c;
}
void CGContext::setLineWidth(CGFloat w) {
    if (std::isfinite(w) && w >= 0) cairo_set_line_width(cr_, w);
}
void CGContext::setLineCap(CGLineCap cap) {
    cairo_set_line_cap(cr_, toCairo(cap));
}
void CGContext::setLineJoin(CGLineJoin join) {
    cairo_set_line_join(cr_, toCairo(join));
}
void CGContext::setMiterLimit(CGFloat limit) {
    cairo_set_miter_limit(cr_, limit);
}
void CGContext::setLineDash(CGFloat phase, const std::vector<CGFloat>& lengths) {
    bool valid = std::all_of(lengths.begin(), lengths.end(), [](double v) { return v >= 0; }) &&
                 std::any_of(lengths.begin(), lengths.end(), [](double v) { return v > 0; });
    if (!valid) {
        cairo_set_dash(cr_, nullptr, 0, 0);
        return;
    }
    cairo_set_dash(cr_, lengths.data(), static_cast<int>(lengths.size()), phase);
}
void CGContext::setAlpha(CGFloat alpha) {
    states_.back().alpha = std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1.0;
}
void CGContext::setBlendMode(CGBlendMode mode) {
    cairo_set_operator(cr_, toCairo(mode));
}
void CGContext::setShadow(CGSize offset, CGFloat blur, const UIColor& color) {
    if (color.alpha <= 0) {
        clearShadow();
        return;
    }
    states_.back().shadow = Shadow{offset, std::max(0.0, blur), color};
}
void CGContext::clearShadow() {
    states_.back().shadow.reset();
}

void CGContext::beginPath() {
    cairo_new_path(cr_);
}
void CGContext::moveToPoint(CGPoint p) {
    cairo_move_to(cr_, p.x, p.y);
}
void CGContext::addLineToPoint(CGPoint p) {
    if (!cairo_has_current_point(cr_)) return cairo_move_to(cr_, p.x, p.y);
    cairo_line_to(cr_, p.x, p.y);
}
void CGContext::addQuadCurveToPoint(CGPoint c, CGPoint end) {
    if (!cairo_has_current_point(cr_)) cairo_move_to(cr_, c.x, c.y);
    double x, y;
    cairo_get_current_point(cr_, &x, &y);
    cairo_curve_to(cr_, x + 2.0 / 3 * (c.x - x), y + 2.0 / 3 * (c.y - y),
                   end.x + 2.0 / 3 * (c.x - end.x), end.y + 2.0 / 3 * (c.y - end.y), end.x, end.y);
}
void CGContext::addCurveToPoint(CGPoint c1, CGPoint c2, CGPoint end) {
    if (!cairo_has_current_point(cr_)) cairo_move_to(cr_, c1.x, c1.y);
    cairo_curve_to(cr_, c1.x, c1.y, c2.x, c2.y, end.x, end.y);
}
void CGContext::addArc(CGPoint center, CGFloat radius, CGFloat start, CGFloat end, bool clockwise) {
    UIBezierPath p;
    bool hasPoint = cairo_has_current_point(cr_);
    if (hasPoint) {
        double x, y;
        cairo_get_current_point(cr_, &x, &y);
        p.moveToPoint({x, y});
    }
    p.addArcWithCenter(center, radius, start, end, !clockwise);
    // With a current point the path's own leading move is that point: skip it.
    bool skip = hasPoint;
    for (const auto& e : p.elements()) {
        if (skip) {
            skip = false;
            continue;
        }
        if (e.type == UIBezierPath::ElementType::MoveTo) {
            cairo_move_to(cr_, e.points[0].x, e.points[0].y);
        } else if (e.type == UIBezierPath::ElementType::LineTo) {
            cairo_line_to(cr_, e.points[0].x, e.points[0].y);
        } else if (e.type == UIBezierPath::ElementType::CurveTo) {
            cairo_curve_to(cr_, e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y,
                           e.points[2].x, e.points[2].y);
        }
    }
}
void CGContext::addRect(const CGRect& r) {
    CGRect s = r.standardized();
    if (s.isNull()) return;
    cairo_rectangle(cr_, s.origin.x, s.origin.y, s.size.width, s.size.height);
}
void CGContext::addEllipseInRect(const CGRect& r) {
    appendBezier(cr_, UIBezierPath::bezierPathWithOvalInRect(r));
}
void CGContext::addPath(const UIBezierPath& path) {
    appendBezier(cr_, path);
}
void CGContext::closePath() {
    cairo_close_path(cr_);
}
bool CGContext::isPathEmpty() const {
    cairo_path_t* p = cairo_copy_path(cr_);
    bool empty = p->num_data == 0;
    cairo_path_destroy(p);
    return empty;
}

// Runs `paint(cr, alpha)` once into a scratch surface to cast the shadow (when
// one is set), then once for real. `paint` must not depend on the current path.
template <class F>
void CGContext::paintWithShadow(F&& paint) {
    const State& st = states_.back();
    if (st.alpha <= 0) return;
    if (st.shadow) {
        const Shadow& sh = *st.shadow;
        double x0, y0, x1, y1;
        cairo_clip_extents(cr_, &x0, &y0, &x1, &y1);
        double blurPx = sh.blur * baseScale_;
        double pad = blurPx * 2 + 2;
        double dx = sh.offset.width * baseScale_, dy = sh.offset.height * baseScale_;
        // The clip box in device space (all four corners: the CTM may rotate), widened
        // by the blur and moved against the offset.
        double cx[4] = {x0, x1, x0, x1}, cy[4] = {y0, y0, y1, y1};
        double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
        for (int i = 0; i < 4; ++i) {
            cairo_user_to_device(cr_, &cx[i], &cy[i]);
            minX = std::min(minX, cx[i]);
            maxX = std::max(maxX, cx[i]);
            minY = std::min(minY, cy[i]);
            maxY = std::max(maxY, cy[i]);
        }
        double dx0 = minX - pad - std::max(0.0, dx);
        double dy0 = minY - pad - std::max(0.0, dy);
        double dx1 = maxX + pad - std::min(0.0, dx);
        double dy1 = maxY + pad - std::min(0.0, dy);
        int w = static_cast<int>(std::ceil(std::min(dx1 - dx0, 8192.0)));
        int h = static_cast<int>(std::ceil(std::min(dy1 - dy0, 8192.0)));
        if (w > 0 && h > 0) {
            double ox = std::floor(dx0), oy = std::floor(dy0);
            cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
            cairo_t* c2 = cairo_create(s);
            copyState(cr_, c2, ox, oy);
            paint(c2, 1.0);
            cairo_destroy(c2);
            cairo_surface_flush(s);
            // Three box passes approximate a Gaussian with sigma = blur / 2.
            double sigma = blurPx / 2;
            int radius = static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2));
            if (radius > 0) {
                gfx::boxBlur(cairo_image_surface_get_data(s), w, h,
                             cairo_image_surface_get_stride(s), radius, 3);
            }
            cairo_surface_mark_dirty(s);
            cairo_save(cr_);
            cairo_identity_matrix(cr_);
            gfx::setSource(cr_, sh.color, st.alpha);
            cairo_mask_surface(cr_, s, ox + dx, oy + dy);
            cairo_restore(cr_);
            cairo_surface_destroy(s);
        }
    }
    paint(cr_, st.alpha);
}

void CGContext::fillPath(bool evenOdd) {
    cairo_path_t* path = cairo_copy_path(cr_);
    cairo_new_path(cr_);
    UIColor color = states_.back().fill;
    paintWithShadow([&](cairo_t* cr, double alpha) {
        cairo_new_path(cr);
        cairo_append_path(cr, path);
        cairo_set_fill_rule(cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        gfx::setSource(cr, color, alpha);
        cairo_fill(cr);
    });
    cairo_path_destroy(path);
}

void CGContext::strokePath() {
    cairo_path_t* path = cairo_copy_path(cr_);
    cairo_new_path(cr_);
    UIColor color = states_.back().stroke;
    paintWithShadow([&](cairo_t* cr, double alpha) {
        cairo_new_path(cr);
        cairo_append_path(cr, path);
        gfx::setSource(cr, color, alpha);
        cairo_stroke(cr);
    });
    cairo_path_destroy(path);
}

void CGContext::drawPath(CGPathDrawingMode mode) {
    cairo_path_t* path = cairo_copy_path(cr_);
    cairo_new_path(cr_);
    UIColor fill = states_.back().fill, stroke = states_.back().stroke;
    bool doFill = mode != CGPathDrawingMode::Stroke;
    bool doStroke = mode == CGPathDrawingMode::Stroke || mode == CGPathDrawingMode::FillStroke ||
                    mode == CGPathDrawingMode::EOFillStroke;
    bool eo = mode == CGPathDrawingMode::EOFill || mode == CGPathDrawingMode::EOFillStroke;
    paintWithShadow([&](cairo_t* cr, double alpha) {
        cairo_new_path(cr);
        cairo_append_path(cr, path);
        cairo_set_fill_rule(cr, eo ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        if (doFill) {
            gfx::setSource(cr, fill, alpha);
            cairo_fill_preserve(cr);
        }
        if (doStroke) {
            gfx::setSource(cr, stroke, alpha);
            cairo_stroke_preserve(cr);
        }
        cairo_new_path(cr);
    });
    cairo_path_destroy(path);
}

void CGContext::fillRect(const CGRect& r) {
    CGRect s = r.standardized();
    if (s.isNull()) return;
    UIColor color = states_.back().fill;
    paintWithShadow([&](cairo_t* cr, double alpha) {
        cairo_save(cr);
        cairo_new_path(cr);
        cairo_rectangle(cr, s.origin.x, s.origin.y, s.size.width, s.size.height);
        gfx::setSource(cr, color, alpha);
        cairo_fill(cr);
        cairo_restore(cr);
    });
}

void CGContext::strokeRect(const CGRect& r) {
    CGRect s = r.standardized();
    if (s.isNull()) return;
    UIColor color = states_.back().stroke;
    paintWithShadow([&](cairo_t* cr, double alpha) {
        cairo_save(cr);
        cairo_new_path(cr);
        cairo_rectangle(cr, s.origin.x, s.origin.y, s.size.width, s.size.height);
        gfx::setSource(cr, color, alpha);
        cairo_stroke(cr);
        cairo_restore(cr);
    });
}

void CGContext::clearRect(const CGRect& r) {
    CGRect s = r.standardized();
    if (s.isNull()) return;
    cairo_save(cr_);
    cairo_new_path(cr_);
    cairo_rectangle(cr_, s.origin.x, s.origin.y, s.size.width, s.size.height);
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void CGContext::fillEllipseInRect(const CGRect& r) {
    UIBezierPath p = UIBezierPath::bezierPathWithOvalInRect(r);
    UIColor color = states_.back().fill;
    paintWithShadow([&](cairo_t* cr, double alpha) {
        cairo_save(cr);
        cairo_new_path(cr);
        appendBezier(cr, p);
        gfx::setSource(cr, color, alpha);
        cairo_fill(cr);
        cairo_restore(cr);
    });
}

void CGContext::strokeEllipseInRect(const CGRect& r) {
    UIBezierPath p = UIBezierPath::bezierPathWithOvalInRect(r);
    UIColor color = states_.back().stroke;
    paintWithShadow([&](cairo_t* cr, double alpha) {
        cairo_save(cr);
        cairo_new_path(cr);
        appendBezier(cr, p);
        gfx::setSource(cr, color, alpha);
        cairo_stroke(cr);
        cairo_restore(cr);
    });
}

void CGContext::strokeLineSegments(const std::vector<CGPoint>& points) {
    UIColor color = states_.back().stroke;
    paintWithShadow([&](cairo_t* cr, double alpha) {
        cairo_save(cr);
        cairo_new_path(cr);
        for (size_t i = 0; i + 1 < points.size(); i += 2) {
            cairo_move_to(cr, points[i].x, points[i].y);
            cairo_line_to(cr, points[i + 1].x, points[i + 1].y);
        }
        gfx::setSource(cr, color, alpha);
        cairo_stroke(cr);
        cairo_restore(cr);
    });
}

void CGContext::fillPath(const UIBezierPath& path) {
    UIColor color = states_.back().fill;
    paintWithShadow([&](cairo_t* cr, double alpha) {
        cairo_save(cr);
        cairo_new_path(cr);
        appendBezier(cr, path);
        cairo_set_fill_rule(
            cr, path.usesEvenOddFillRule ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        gfx::setSource(cr, color, alpha);
        cairo_fill(cr);
        cairo_restore(cr);
    });
}

void CGContext::strokePath(const UIBezierPath& path) {
    UIColor color = states_.back().stroke;
    paintWithShadow([&](cairo_t* cr, double alpha) {
        cairo_save(cr);
        cairo_new_path(cr);
        appendBezier(cr, path);
        applyStrokeSettings(cr, path);
        gfx::setSource(cr, color, alpha);
        cairo_stroke(cr);
        cairo_restore(cr);
    });
}

void CGContext::drawLinearGradient(const CGGradient& g, CGPoint start, CGPoint end,
                                   unsigned options) {
    if (g.colors.empty()) return;
    bool before = options & kCGGradientDrawsBeforeStartLocation;
    bool after = options & kCGGradientDrawsAfterEndLocation;
    paintWithShadow([&](cairo_t* cr, double alpha) {
        cairo_save(cr);
        cairo_new_path(cr);
        cairo_pattern_t* p =
            makeGradientPattern(cairo_pattern_create_linear(start.x, start.y, end.x, end.y), g);
        cairo_pattern_set_extend(p, (before || after) ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
        if (before != after) {
            // Only one side extends: clip away the half-plane beyond the other end.
            double vx = end.x - start.x, vy = end.y - start.y;
            double len = std::hypot(vx, vy);
            if (len > 0) {
                vx /= len;
                vy /= len;
                CGPoint edge = before ? end : start;
                double sign = before ? 1 : -1;  // keep the side towards the extending end
                double big = 1e5;
                double nx = -vy, ny = vx;
                CGPoint a{edge.x + nx * big, edge.y + ny * big};
                CGPoint b{edge.x - nx * big, edge.y - ny * big};
                CGPoint c{b.x - sign * vx * big, b.y - sign * vy * big};
                CGPoint d{a.x - sign * vx * big, a.y - sign * vy * big};
                cairo_move_to(cr, a.x, a.y);
                cairo_line_to(cr, b.x, b.y);
                cairo_line_to(cr, c.x, c.y);
                cairo_line_to(cr, d.x, d.y);
                cairo_close_path(cr);
                cairo_clip(cr);
            }
        }
        cairo_set_source(cr, p);
        cairo_paint_with_alpha(cr, alpha);
        cairo_pattern_destroy(p);
        cairo_restore(cr);
    });
}

void CGContext::drawRadialGradient(const CGGradient& g, CGPoint c0, CGFloat r0, CGPoint c1,
                                   CGFloat r1, unsigned options) {
    if (g.colors.empty()) return;
    paintWithShadow([&](cairo_t* cr, double alpha) {
        cairo_save(cr);
        cairo_new_path(cr);
        cairo_pattern_t* p =
            makeGradientPattern(cairo_pattern_create_radial(c0.x, c0.y, std::max(0.0, r0), c1.x,
                                                            c1.y, std::max(0.0, r1)),
                                g);
        cairo_pattern_set_extend(p, options ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
        if (!(options & kCGGradientDrawsAfterEndLocation)) {
            // Nothing beyond the end circle.
            cairo_arc(cr, c1.x, c1.y, std::max(0.0, r1), 0, 2 * M_PI);
            cairo_clip(cr);
        }
        cairo_set_source(cr, p);
        cairo_paint_with_alpha(cr, alpha);
        cairo_pattern_destroy(p);
        cairo_restore(cr);
    });
}

namespace {

// Paints the source-rect `src` (pixels) of `s` into the user rect `dst`. `whole`: the slice is
// the whole image, with no neighbour to meet at its edges.
void paintSlice(cairo_t* cr, cairo_surface_t* s, double sx, double sy, double sw, double sh,
                const CGRect& dst, double alpha, bool tile, double scale, bool whole = false) {
    if (sw <= 0 || sh <= 0 || dst.size.width <= 0 || dst.size.height <= 0) return;
    cairo_matrix_t ctm;
    cairo_get_matrix(cr, &ctm);
    const bool turned = ctm.xy != 0 || ctm.yx != 0;
    // A turned rectangle clip makes cairo composite the image one pixel row at a time, each
    // call paying pixman's fixed set-up; a whole image needs no clip: nothing lies beyond its
    // edges, so it is painted in one call and its edges soften as the clip's would.
    const bool clipped = !(turned && whole && !tile);
    cairo_save(cr);
    cairo_new_path(cr);
    if (clipped) {
        cairo_rectangle(cr, dst.origin.x, dst.origin.y, dst.size.width, dst.size.height);
        cairo_clip(cr);
    }
    cairo_surface_t* sub = cairo_surface_create_for_rectangle(s, sx, sy, sw, sh);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(sub);
    cairo_matrix_t m;
    if (tile) {
        cairo_matrix_init_scale(&m, scale, scale);
        cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
    } else {
        cairo_matrix_init_scale(&m, sw / dst.size.width, sh / dst.size.height);
        cairo_pattern_set_extend(p, clipped ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    }
    cairo_matrix_translate(&m, -dst.origin.x, -dst.origin.y);
    cairo_pattern_set_matrix(p, &m);
    // Under a turn pixman has no fast path for the good filter's kernel: it costs tens of times
    // what bilinear sampling does, with no visible gain at the sizes drawn turned.
    cairo_pattern_set_filter(p, turned ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_GOOD);
    cairo_set_source(cr, p);
    cairo_paint_with_alpha(cr, alpha);
    cairo_pattern_destroy(p);
    cairo_surface_destroy(sub);
    cairo_restore(cr);
}

void paintImage(cairo_t* cr, const UIImage& img, const CGRect& rect, double alpha) {
    cairo_surface_t* s = img.surface();
    double pw = img.pixelWidth(), ph = img.pixelHeight(), sc = img.scale();
    if (!img.isResizable()) {
        paintSlice(cr, s, 0, 0, pw, ph, rect, alpha, false, sc, true);
        return;
    }
    UIEdgeInsets in = img.capInsets();
    // Caps in pixels, shrunk proportionally when the target is smaller than both caps.
    double l = in.left * sc, r = in.right * sc, t = in.top * sc, b = in.bottom * sc;
    double dl = in.left, dr = in.right, dt = in.top, db = in.bottom;
    if (dl + dr > rect.size.width && dl + dr > 0) {
        double k = rect.size.width / (dl + dr);
        dl *= k;
        dr *= k;
    }
    if (dt + db > rect.size.height && dt + db > 0) {
        double k = rect.size.height / (dt + db);
        dt *= k;
        db *= k;
    }
    double sxs[3] = {0, l, pw - r}, sws[3] = {l, pw - l - r, r};
    double sys[3] = {0, t, ph - b}, shs[3] = {t, ph - t - b, b};
    double x = rect.origin.x, y = rect.origin.y;
    double dxs[3] = {x, x + dl, x + rect.size.width - dr};
    double dws[3] = {dl, rect.size.width - dl - dr, dr};
    double dys[3] = {y, y + dt, y + rect.size.height - db};
    double dhs[3] = {dt, rect.size.height - dt - db, db};
    bool tile = img.resizingMode() == UIImageResizingMode::Tile;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            bool middle = i == 1 || j == 1;
            paintSlice(cr, s, sxs[j], sys[i], sws[j], shs[i],
                       CGRect(dxs[j], dys[i], dws[j], dhs[i]), alpha, tile && middle, sc);
        }
    }
}

}  // namespace

namespace {

// Text and images paint without touching the path under construction, as on the platform
// (cairo's text and image calls move and clear the current point).
class KeepPath {
public:
    explicit KeepPath(cairo_t* cr) : cr_(cr), path_(cairo_copy_path(cr)) {}
    ~KeepPath() {
        cairo_new_path(cr_);
        if (path_->status == CAIRO_STATUS_SUCCESS) cairo_append_path(cr_, path_);
        cairo_path_destroy(path_);
    }
    KeepPath(const KeepPath&) = delete;
    KeepPath& operator=(const KeepPath&) = delete;

private:
    cairo_t* cr_;
    cairo_path_t* path_;
};

}  // namespace

void CGContext::drawImage(const UIImage& image, const CGRect& rect) {
    KeepPath keep(cr_);
    CGRect r = rect.standardized();
    if (r.isEmpty()) return;
    paintWithShadow([&](cairo_t* cr, double alpha) { paintImage(cr, image, r, alpha); });
}

void CGContext::drawImage(const UIImage& image, const CGRect& rect, CGBlendMode mode,
                          CGFloat alpha) {
    saveGState();
    setBlendMode(mode);
    setAlpha(states_.back().alpha * std::clamp(alpha, 0.0, 1.0));
    drawImage(image, rect);
    restoreGState();
}

void CGContext::drawTiledImage(const CGRect& tile, const UIImage& image) {
    KeepPath keep(cr_);
    CGRect r = tile.standardized();
    int pw = image.pixelWidth(), ph = image.pixelHeight();
    if (r.isEmpty() || pw <= 0 || ph <= 0) return;
    paintWithShadow([&](cairo_t* cr, double alpha) {
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image.surface());
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
        // User space to the image's pixels, with the image's rows running up from maxY.
        cairo_matrix_t m;
        cairo_matrix_init(&m, pw / r.size.width, 0, 0, -ph / r.size.height,
                          -r.origin.x * pw / r.size.width, r.maxY() * ph / r.size.height);
        cairo_pattern_set_matrix(pattern, &m);
        cairo_save(cr);
        cairo_set_source(cr, pattern);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
        cairo_pattern_destroy(pattern);
    });
}

void CGContext::drawImageAsMask(const UIImage& mask, const CGRect& rect) {
    KeepPath keep(cr_);
    CGRect r = rect.standardized();
    if (r.isEmpty() || mask.pixelWidth() <= 0 || mask.pixelHeight() <= 0) return;
    UIColor color = states_.back().fill;
    paintWithShadow([&](cairo_t* cr, double alpha) {
        cairo_save(cr);
        cairo_new_path(cr);
        cairo_rectangle(cr, r.origin.x, r.origin.y, r.size.width, r.size.height);
        cairo_clip(cr);
        cairo_translate(cr, r.origin.x, r.origin.y);
        cairo_scale(cr, r.size.width / mask.pixelWidth(), r.size.height / mask.pixelHeight());
        gfx::setSource(cr, color, alpha);
        cairo_mask_surface(cr, mask.surface(), 0, 0);
        cairo_restore(cr);
    });
}

void CGContext::drawText(const NSAttributedString& text, const CGRect& rect) {
    KeepPath keep(cr_);
    TextLayoutOptions opt;
    opt.width = rect.size.width;
    TextLayout layout(text, opt);
    if (rect.size.height > 0) {
        // Only whole lines that fit are drawn.
        int fit = 0;
        for (const auto& line : layout.lines()) {
            if (line.frame.maxY() > rect.size.height + 0.01) break;
            ++fit;
        }
        if (fit < layout.lineCount()) {
            if (fit == 0) return;
            opt.maxLines = fit;
            layout = TextLayout(text, opt);
        }
    }
    layout.draw(*this, rect.origin);
}

void CGContext::drawText(std::string_view text, const UIFont& font, const UIColor& color,
                         CGPoint topLeft) {
    TextAttributes a;
    a.font = font;
    a.foregroundColor = color;
    NSAttributedString s{std::string(text), a};
    KeepPath keep(cr_);
    TextLayout(s, {}).draw(*this, topLeft);
}

void CGContext::paintCairo(const std::function<void(_cairo*, CGFloat)>& paint) {
    paintWithShadow([&](cairo_t* cr, double alpha) {
        cairo_save(cr);
        paint(cr, alpha);
        cairo_restore(cr);
    });
}

}  // namespace pf
