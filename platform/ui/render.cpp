#include "platform/ui/render.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/graphics/context.h"
#include "platform/graphics/image.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIView.h"
#include "platform/ui/animation_engine.h"

namespace pf {

namespace {

UIBezierPath boundsShape(const CGRect& b, CGFloat radius) {
    // A radius past half the shorter side rounds the shape into a capsule, not a bow tie.
    radius = std::min<CGFloat>(radius, std::min(b.size.width, b.size.height) / 2);
    if (radius > 0) return UIBezierPath::bezierPathWithRoundedRect(b, radius);
    return UIBezierPath::bezierPathWithRect(b);
}

// Draws the layer look and content of a layer (a view's or a sublayer's) in `b`.
void drawLayerLook(const CALayer& layer, CGContext& ctx, const CGRect& b,
                   const std::optional<UIColor>& background, CGFloat radius) {
    if (layer.shadowColor && layer.shadowOpacity > 0 && (background || layer.shadowPath)) {
        ctx.saveGState();
        ctx.setShadow(layer.shadowOffset, layer.shadowRadius,
                      layer.shadowColor->colorWithAlphaComponent(layer.shadowColor->alpha *
                                                                 layer.shadowOpacity));
        ctx.setFillColor(background ? *background : UIColor::blackColor());
        if (layer.shadowPath)
            ctx.fillPath(*layer.shadowPath);
        else
            ctx.fillPath(boundsShape(b, radius));
        ctx.restoreGState();
    }
    if (background && background->alpha > 0) {
        ctx.setFillColor(*background);
        if (radius > 0)
            ctx.fillPath(boundsShape(b, radius));
        else
            ctx.fillRect(b);
    }
}

void drawBorder(const CALayer& layer, CGContext& ctx, const CGRect& b, CGFloat radius) {
    if (layer.borderWidth <= 0 || layer.borderColor.alpha <= 0) return;
    CGFloat w = layer.borderWidth;
    CGRect r = b.insetBy(w / 2, w / 2);
    UIBezierPath p = boundsShape(r, std::max<CGFloat>(0, radius - w / 2));
    p.lineWidth = w;
    ctx.setStrokeColor(layer.borderColor);
    ctx.strokePath(p);
}

void drawSublayers(const CALayer& layer, CGContext& ctx) {
    for (auto& s : layer.sublayersInDrawingOrder()) renderLayer(*s, ctx);
}

// Subviews back to front: by their layers' z position, then in list order.
std::vector<std::shared_ptr<UIView>> subviewsInDrawingOrder(const UIView& view) {
    auto subs = view.subviews();  // drawing must not see the list change under it
    std::stable_sort(subs.begin(), subs.end(), [](const auto& a, const auto& b) {
        return a->layer().zPosition < b->layer().zPosition;
    });
    return subs;
}

// Runs `draw` into a group and paints it through `mask`'s alpha.
template <class F>
void withMask(CGContext& ctx, const CALayer& mask, F&& draw) {
    cairo_t* cr = ctx.cairo();
    cairo_push_group(cr);
    draw();
    cairo_pattern_t* content = cairo_pop_group(cr);
    cairo_push_group(cr);
    renderLayer(mask, ctx);
    cairo_pattern_t* m = cairo_pop_group(cr);
    cairo_set_source(cr, content);
    cairo_mask(cr, m);
    cairo_pattern_destroy(m);
    cairo_pattern_destroy(content);
}

}  // namespace

void renderLayer(const CALayer& layer, CGContext& ctx) {
    if (layer.hidden) return;
    double opacity = layer.opacity;
    CGPoint anchor = layer.anchorPoint();
    CGPoint position = layer.position();
    CGSize size = layer.frame.size;
    if (layer.hasAnimations()) {
        if (auto v = layer.presentationValue("opacity")) opacity = v->number();
        if (auto v = layer.presentationValue("position")) position = v->point();
        if (auto v = layer.presentationValue("bounds")) size = v->rect().size;
    }
    if (opacity <= 0.001) return;
    CGFloat radius = layer.cornerRadius;
    if (layer.hasAnimations())
        if (auto v = layer.presentationValue("cornerRadius")) radius = v->number();
    double strokeStart = 0, strokeEnd = 1;
    if (auto* shape = dynamic_cast<const CAShapeLayer*>(&layer)) {
        strokeStart = shape->strokeStart;
        strokeEnd = shape->strokeEnd;
        if (layer.hasAnimations()) {
            if (auto v = layer.presentationValue("strokeStart")) strokeStart = v->number();
            if (auto v = layer.presentationValue("strokeEnd")) strokeEnd = v->number();
        }
    }
    ctx.saveGState();
    cairo_t* cr = ctx.cairo();
    bool group = opacity < 0.999;
    if (group) cairo_push_group(cr);
    ctx.translateCTM(position.x, position.y);
    CGAffineTransform t = layer.affineTransform;
    if (layer.hasAnimations()) {
        double sx = 1, sy = 1, rot = 0;
        if (auto v = layer.presentationValue("transform.scale")) sx = sy = v->number();
        if (auto v = layer.presentationValue("transform.rotation.z")) rot = v->number();
        if (auto v = layer.presentationValue("transform.rotation")) rot = v->number();
        t = CGAffineTransform::makeScale(sx, sy)
                .concat(CGAffineTransform::makeRotation(rot))
                .concat(t);
    }
    if (!t.isIdentity()) ctx.concatCTM(t);
    ctx.translateCTM(-anchor.x * size.width, -anchor.y * size.height);
    CGRect b(0, 0, size.width, size.height);
    auto body = [&] {
        std::optional<UIColor> bg = layer.backgroundColor;
        if (layer.hasAnimations())
            if (auto v = layer.presentationValue("backgroundColor")) bg = v->color();
        drawLayerLook(layer, ctx, b, bg, radius);
        ctx.saveGState();
        if (layer.masksToBounds) ctx.clipToPath(boundsShape(b, radius));
        if (layer.contents) ctx.drawImage(*layer.contents, b);
        layer.drawInContext(ctx, b, strokeStart, strokeEnd);
        drawSublayers(layer, ctx);
        ctx.restoreGState();
        drawBorder(layer, ctx, b, radius);
    };
    if (layer.mask)
        withMask(ctx, *layer.mask, body);
    else
        body();
    if (group) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, opacity);
    }
    ctx.restoreGState();
}

void renderViewContent(UIView& view, CGContext& ctx, const CGRect& dirty) {
    CGRect b = view.presentationBounds();
    CALayer& layer = view.layer();
    auto body = [&] {
        drawLayerLook(layer, ctx, b, view.presentationBackground(), layer.cornerRadius);
        ctx.saveGState();
        if (view.clipsToBounds()) ctx.clipToPath(boundsShape(b, layer.cornerRadius));
        if (layer.contents) ctx.drawImage(*layer.contents, b);
        ctx.saveGState();
        view.drawRect(ctx, dirty);
        ctx.restoreGState();
        drawSublayers(layer, ctx);
        for (auto& s : subviewsInDrawingOrder(view)) renderView(*s, ctx, dirty);
        ctx.restoreGState();
        drawBorder(layer, ctx, b, layer.cornerRadius);
    };
    if (layer.mask)
        withMask(ctx, *layer.mask, body);
    else
        body();
}

void renderView(UIView& view, CGContext& ctx, const CGRect& dirty) {
    if (view.isHidden()) return;
    double alpha = view.presentationAlpha();
    if (alpha <= 0.001) return;
    CGRect frame = view.presentationFrame();
    if (!dirty.isNull() && !frame.intersects(dirty) && !view.layer().shadowColor) {
        // Subviews outside an unclipped view can still reach into the dirty area.
        if (view.clipsToBounds() || view.subviews().empty()) return;
    }
    CGRect b = view.presentationBounds();
    CGPoint c = view.presentationCenter();
    CGAffineTransform t = view.presentationTransform();

    ctx.saveGState();
    cairo_t* cr = ctx.cairo();
    bool group = alpha < 0.999;
    if (group) cairo_push_group(cr);
    CGPoint a = view.layer().anchorPoint();
    ctx.translateCTM(c.x, c.y);
    if (!t.isIdentity()) ctx.concatCTM(t);
    ctx.translateCTM(-a.x * b.size.width - b.origin.x, -a.y * b.size.height - b.origin.y);

    CGRect local;
    if (dirty.isNull()) {
        local = CGRect::null();
    } else if (t.isIdentity()) {
        local = dirty.offsetBy(-(c.x - a.x * b.size.width - b.origin.x),
                               -(c.y - a.y * b.size.height - b.origin.y));
    } else {
        local = CGRect::null();  // transformed: draw it all
    }

    const ViewAnimations* anims = view.animations();
    const AnimTransition* tr = nullptr;
    double now = uiNow();
    if (anims)
        for (auto& x : anims->transitions)
            if (x.start <= now && now < x.start + x.duration) tr = &x;
    if (!tr) {
        renderViewContent(view, ctx, local);
    } else {
        double p = std::clamp((now - tr->start) / tr->duration, 0.0, 1.0);
        bool dissolve = tr->kind == UIViewAnimationOptionTransitionCrossDissolve;
        if (dissolve) {
            renderViewContent(view, ctx, local);
            ctx.drawImage(*tr->snapshot, tr->rect, CGBlendMode::Normal, 1 - p);
        } else {
            // Flips and curls as a turn about the vertical (or horizontal) axis.
            bool vertical = tr->kind == UIViewAnimationOptionTransitionFlipFromTop ||
                            tr->kind == UIViewAnimationOptionTransitionFlipFromBottom ||
                            tr->kind == UIViewAnimationOptionTransitionCurlUp ||
                            tr->kind == UIViewAnimationOptionTransitionCurlDown;
            double k = std::fabs(std::cos(p * M_PI));
            CGRect r = tr->rect;
            ctx.translateCTM(r.midX(), r.midY());
            ctx.scaleCTM(vertical ? 1 : std::max(k, 0.001), vertical ? std::max(k, 0.001) : 1);
            ctx.translateCTM(-r.midX(), -r.midY());
            if (p < 0.5)
                ctx.drawImage(*tr->snapshot, r);
            else
                renderViewContent(view, ctx, CGRect::null());
        }
    }

    if (group) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
    }
    ctx.restoreGState();
}

std::shared_ptr<UIImage> renderViewToImage(UIView& view, double scale) {
    CGRect b = view.bounds();
    if (b.size.width <= 0 || b.size.height <= 0) return nullptr;
    UIGraphicsImageContext ic(b.size, false, scale);
    CGContext& ctx = ic.context();
    ctx.translateCTM(-b.origin.x, -b.origin.y);
    renderViewContent(view, ctx, CGRect::null());
    return ic.image();
}

}  // namespace pf
