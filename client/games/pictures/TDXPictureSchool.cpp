// The school picture: a fixed poster of a sun, a town band, eleven strips lined with school and
// founding icons, and a legend of six school events.
#include <cmath>
#include <string>
#include <vector>

#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/games/pictures/TDXPictureDrawer.h"

namespace {

constexpr pf::CGSize kCanvas{414, 768};
constexpr double kStripTop = 240, kStripHeight = 538;
constexpr int kStrips = 11;
constexpr double kStripWidths[kStrips] = {25, 38, 37, 38, 37, 64, 37, 38, 37, 38, 25};
constexpr int kIconRows = 16;

struct LegendEntry {
    pf::CGRect marker;
    pf::CGRect label;
    const char* text;
};
const LegendEntry kLegend[] = {
    {{15, 718, 15, 15}, {39, 718, 85, 15}, "就读学校:38"},
    {{15, 743, 15, 15}, {39, 743, 85, 15}, "退学:38"},
    {{157, 718, 15, 15}, {181, 718, 85, 15}, "创建学校:9999"},
    {{157, 743, 15, 15}, {181, 743, 85, 15}, "破产:99"},
    {{294, 718, 15, 15}, {318, 718, 85, 15}, "毕业学校:999"},
    {{294, 743, 15, 15}, {318, 743, 85, 15}, "被开除:99"},
};

void fillRect(pf::CGContext& ctx, const pf::CGRect& r, const pf::UIColor& color) {
    ctx.setFillColor(color);
    pf::UIBezierPath::bezierPathWithRect(r).fill(ctx);
}

}  // namespace

TDXPictureImage TDXPictureDrawer::drawBaifen() const {
    pf::UIGraphicsImageContextScope canvas(kCanvas, false, 0);
    pf::CGContext& ctx = canvas.context();
    const pf::UIColor evenStrip = colorWithARGBString("#a5d44c");
    const pf::UIColor oddStrip = colorWithARGBString("#eff2c9");
    const pf::UIColor edge = colorWithARGBString("#86ab3e");
    const pf::UIColor centre = colorWithARGBString("#c1e271");
    auto band = imageWithFileName("ic_picture_main_bg");
    auto sun = imageWithFileName("ic_picture_baifen_sun");
    auto create = imageWithFileName("ic_picture_baifen_create");
    auto school = imageWithFileName("ic_picture_baifen_school");

    fillRect(ctx, pf::CGRect{0, 0, kCanvas.width, kCanvas.height}, colorWithARGBString("#8fdbd2"));
    const pf::CGRect sunRect{326, 45, 14, 14};
    fillWithImagePattern(ctx, pf::UIBezierPath::bezierPathWithOvalInRect(sunRect), sunRect, sun);

    const pf::CGRect bandRect{0, 80, 414, 160};
    ctx.saveGState();
    ctx.clipToPath(pf::UIBezierPath::bezierPathWithRect(bandRect));
    if (band)
        band->drawInRect(ctx, pf::CGRect{std::floor(bandRect.origin.x + 0.5),
                                         std::floor(bandRect.origin.y + 0.5), 414, 160});
    ctx.restoreGState();

    std::vector<pf::CGRect> strips;
    double x = 0;
    for (int i = 0; i < kStrips; ++i) {
        const double w = kStripWidths[i];
        const pf::CGRect strip{x, kStripTop, w, kStripHeight};
        if (i % 2) {
            fillRect(ctx, strip, oddStrip);
        } else {
            fillRect(ctx, strip, evenStrip);
            const pf::CGRect left{x, kStripTop, 1, kStripHeight};
            const pf::CGRect right{x + w - 1, kStripTop, 1, kStripHeight};
            if (i == 0) {
                fillRect(ctx, right, edge);
            } else if (i == kStrips - 1) {
                fillRect(ctx, left, edge);
            } else {
                fillRect(ctx, left, edge);
                fillRect(ctx, pf::CGRect{x + w * 0.5 - 0.75, kStripTop, 1.5, kStripHeight}, centre);
                fillRect(ctx, right, edge);
            }
        }
        strips.push_back(strip);
        x += w;
    }

    auto icon = [&](const pf::CGRect& r, const TDXPictureImage& image) {
        fillWithImagePattern(ctx, pf::UIBezierPath::bezierPathWithRect(r), r, image);
    };
    for (size_t p = 0; p <= strips.size() / 2; ++p) {
        const pf::CGRect& a = strips[p];
        const pf::CGRect& b = strips[strips.size() - 1 - p];
        const bool same = a == b;
        const double lead = p == 0 ? 10 : p == 5 ? 15 : 5;
        const double mirror = p == 0 ? 5 : p == 5 ? 15 : 5;
        for (int r = 0; r < kIconRows; ++r) {
            const bool founding = r % 2 == 0;
            const double w = founding ? 11 : 10, h = founding ? 16 : 8;
            const double y = (founding ? 234 : 238) + 20.0 * r;
            const auto& image = founding ? create : school;
            icon(pf::CGRect{a.origin.x + lead, y, w, h}, image);
            if (!same) icon(pf::CGRect{b.origin.x + mirror, y, w, h}, image);
            if (p != 0) icon(pf::CGRect{a.origin.x + a.size.width - lead - w, y, w, h}, image);
            if (p != 0 && !same)
                icon(pf::CGRect{b.origin.x + b.size.width - lead - w, y, w, h}, image);
        }
    }

    fillRect(ctx, pf::CGRect{0, 710, 414, 54}, colorWithARGBString("#ffffff", 0.9));

    pf::TextAttributes label;
    label.font = pf::UIFont::systemFontOfSize(11);
    label.foregroundColor = pf::UIColor::blackColor();
    label.paragraphStyle = pf::NSParagraphStyle{pf::NSTextAlignment::Left};
    for (size_t column = 0; column < 3; ++column) {
        const LegendEntry& upper = kLegend[2 * column];
        const LegendEntry& lower = kLegend[2 * column + 1];
        for (const LegendEntry* e : {&upper, &lower})
            fillWithImagePattern(ctx, pf::UIBezierPath::bezierPathWithOvalInRect(e->marker),
                                 e->marker, school);
        for (const LegendEntry* e : {&upper, &lower})
            drawLabelInBox(ctx, e->text, label, e->label, labelHeight(e->text, label, 85), 85);
    }
    return canvas.image();
}
