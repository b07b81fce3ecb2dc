// The merits picture (type 793): a board of banners and pennants, each with a stack of random
// red and grey chevrons; and the fixed second layout no type reaches.
#include <cmath>
#include <string>

#include "client/foundation/TDXColorExt.h"
#include "client/games/pictures/TDXPictureDrawer.h"
#include "platform/graphics/font.h"

namespace {

struct Layer {
    const char* image;
    pf::CGRect rect;
};

struct Label {
    const char* text;
    pf::CGRect box;
};

pf::NSParagraphStyle centred() {
    pf::NSParagraphStyle p;
    p.alignment = pf::NSTextAlignment::Center;
    return p;
}

void strokeLine(pf::CGContext& ctx, std::initializer_list<pf::CGPoint> points) {
    pf::UIBezierPath path;
    bool first = true;
    for (pf::CGPoint p : points) {
        if (first) {
            path.moveToPoint(p);
            first = false;
        } else {
            path.addLineToPoint(p);
        }
    }
    path.lineWidth = 1;
    path.stroke(ctx);
}

void bannerChevron(pf::CGContext& ctx, const pf::CGRect& r, int i) {
    const double minX = r.minX(), midX = r.midX(), maxX = r.maxX();
    const double t = r.maxY() - 9 + 2 * i, d = (midX - (minX + 12)) / 5;
    strokeLine(ctx, {{minX + 12, t}, {minX + 12 + 2 * d - 0.5, t + 4}});
    strokeLine(ctx, {{minX + 12 + 2 * d, t + 4.1}, {minX + 12 + 4 * d - 0.5, t + 8}});
    strokeLine(ctx, {{minX + 12 + 4 * d, t + 8.1}, {midX, t + 10}, {midX + d + 0.5, t + 8}});
    strokeLine(ctx, {{midX + d + 1, t + 7.9}, {midX + 3 * d + 0.5, t + 4}});
    strokeLine(ctx, {{midX + 3 * d + 1, t + 3.9}, {maxX - 12, t}});
}

void pennantChevron(pf::CGContext& ctx, const pf::CGRect& r, int i) {
    const double minX = r.minX(), midX = r.midX(), maxX = r.maxX();
    const double u = r.maxY() + 2 * i;
    strokeLine(ctx, {{minX + 14, u - 2}, {minX + 25.5, u - 4}});
    strokeLine(ctx, {{minX + 26.5, u - 4}, {midX - 0.5, u + 2}, {maxX - 27.5, u - 4}});
    strokeLine(ctx, {{maxX - 26.5, u - 4}, {maxX - 15, u - 2}});
}

}  // namespace

TDXPictureImage TDXPictureDrawer::drawBaigong() const {
    pf::UIGraphicsImageContextScope canvas({375, 500}, false, 0);
    pf::CGContext& ctx = canvas.context();

    static const Layer kLayers[] = {
        {"ic_picture_baigong_bmkd", {34, 0, 307, 500}},
        {"ic_picture_baigong_titleImg", {82, 15, 211, 37}},
        {"ic_picture_baigong_hsqi", {59, 80, 74, 119}},
        {"ic_picture_baigong_hsqi", {152, 80, 74, 119}},
        {"ic_picture_baigong_hsqi", {243, 80, 74, 119}},
        {"ic_picture_baigong_hsqi", {103, 214, 74, 119}},
        {"ic_picture_baigong_hsqi", {199, 214, 74, 119}},
        {"ic_picture_baigong_jnqi", {60, 347, 74, 113}},
        {"ic_picture_baigong_jnqi", {153, 347, 74, 113}},
        {"ic_picture_baigong_jnqi", {244, 347, 74, 113}},
    };
    TDXPlacedImages layout;
    for (const Layer& layer : kLayers)
        layout.push_back(placedImage(layer.rect, imageNamed(layer.image)));
    drawPlacedImages(ctx, layout, true);

    auto chevrons = [&](int position, auto&& chevron) {
        const pf::CGRect rect = kLayers[position].rect;
        const auto digits = int2Binary(static_cast<int32_t>(random() & 0xFF), 0);
        for (size_t i = 0; i < digits.size(); ++i) {
            ctx.setStrokeColor(digits[i] >= 1 ? pf::UIColor::redColor()
                                              : pf::UIColor::lightGrayColor());
            chevron(ctx, rect, static_cast<int>(i));
        }
    };
    for (int position = 2; position <= 6; ++position) chevrons(position, bannerChevron);
    for (int position = 7; position <= 9; ++position) chevrons(position, pennantChevron);

    static const Label kLabels[] = {
        {"一\n等\n功", {86, 389, 21, 59}},  {"二\n等\n功", {180, 389, 21, 59}},
        {"三\n等\n功", {270, 389, 21, 59}}, {"优\n\n秀", {86, 125, 21, 59}},
        {"良\n\n好", {177, 125, 24, 59}},   {"达\n\n标", {268, 125, 24, 59}},
        {"感\n\n恩", {128, 261, 24, 59}},   {"反\n\n思", {224, 261, 24, 59}},
    };
    pf::TextAttributes label;
    label.font = pf::UIFont::boldSystemFontOfSize(15);
    label.foregroundColor = colorWithARGBString("#fbde98");
    label.paragraphStyle = centred();
    // Every label has three lines, so one height serves them all.
    const double h = labelHeight("一\n等\n功", label, 1e6);
    for (const Label& l : kLabels) drawLabelInBox(ctx, l.text, label, l.box, h);
    return canvas.image();
}

TDXPictureImage TDXPictureDrawer::drawNewBaigong() const {
    pf::UIGraphicsImageContextScope canvas({320, 480}, false, 0);
    pf::CGContext& ctx = canvas.context();
    const pf::UIColor a{0.928, 0.481, 0.481, 1}, b{0.984, 0.349, 0.443, 1},
        c{0.984, 0.871, 0.596, 1};

    auto image = [&](const char* name, const pf::CGRect& rect) {
        auto img = imageNamed(name);
        if (!img) return;
        ctx.saveGState();
        ctx.clipToRect(rect);
        const pf::CGSize size = img->size();
        img->drawInRect(ctx, {std::floor(rect.origin.x + 0.5), std::floor(rect.origin.y + 0.5),
                              size.width, size.height});
        ctx.restoreGState();
    };
    auto text = [&](const char* s, const pf::CGRect& box, double size, const pf::UIColor& colour) {
        pf::TextAttributes attrs;
        attrs.font = pf::UIFont::systemFontOfSize(size);
        attrs.foregroundColor = colour;
        attrs.paragraphStyle = centred();
        drawLabelInBox(ctx, s, attrs, box, labelHeight(s, attrs, box.size.width));
    };

    static const Layer kImages[] = {
        {"ic_wlkd.png", {10, 15, 300, 420}},  {"ic_gsrsbh.png", {53, 26, 213, 45}},
        {"ic_ybxq.png", {30, 85, 76, 142}},   {"ic_ldhk.png", {122, 85, 76, 142}},
        {"ic_dabc.png", {216, 85, 76, 142}},  {"ic_jnpl.png", {38, 252, 74, 111}},
        {"ic_ynpl.png", {123, 252, 74, 111}}, {"ic_tspl.png", {208, 252, 74, 111}},
        {"ic_ffge.png", {30, 376, 262, 15}},
    };
    for (const Layer& layer : kImages) image(layer.image, layer.rect);
    ctx.setFillColor(a);
    pf::UIBezierPath::bezierPathWithRect({53, 395, 213, 29}).fill(ctx);
    image("ic_gsyi.png", {76, 395, 33, 29});
    for (double x : {48, 142, 234}) text("999", {x, 110, 40, 12}, 10, b);
    for (double x : {62, 147, 233}) text("999", {x, 256, 25, 12}, 10, pf::UIColor::whiteColor());
    text("义    工", {129, 395, 66, 29}, 15, pf::UIColor::whiteColor());
    auto badge = pf::UIBezierPath::bezierPathWithOvalInRect({236, 399, 20, 20});
    ctx.setFillColor(a);
    badge.fill(ctx);
    ctx.setStrokeColor(c);
    badge.lineWidth = 1;
    badge.stroke(ctx);
    text("999", {234, 404, 25, 12}, 9, c);
    return canvas.image();
}
