// The zodiac wheel (type 4), the star atlas (type 8) and the count list both show second: twelve
// counts as sectors of chords, as rings of dots, and as numbers under icons.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "client/games/pictures/TDXPictureDrawer.h"
#include "platform/graphics/font.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr size_t kCountsSize = 48;  // twelve counts; the rest of the record is not read

std::string iconName(const char* format, int k) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, k);
    return buf;
}

// The canvas and the chart's centre: wider on the small screens.
struct ChartCanvas {
    pf::CGSize size;
    pf::CGPoint centre;
};
ChartCanvas chartCanvas() {
    if (TDXPictureDrawer::isSmallScreen()) return {{445, 667}, {225.5, 294}};
    return {{375, 667}, {187.5, 334}};
}

std::optional<TDXOmenRecord> counts(const TDXPictureDrawer::TLVPtr& omen, uint16_t tag) {
    auto bytes = TDXPictureDrawer::recordWithTag(omen, tag);
    if (!bytes || bytes->size() < kCountsSize) return std::nullopt;
    return TDXOmenRecord(std::move(*bytes));
}

}  // namespace

void TDXPictureDrawer::drawPoints(double radius, pf::CGPoint center, double offset,
                                  int32_t count) const {
    pf::CGContext* ctx = pf::UIGraphicsGetCurrentContext();
    if (!ctx) return;
    for (int m = 0; m < 12; ++m) {
        const double theta = (30 * m * kPi + offset) / 180;
        pf::CGPoint dot{center.x + radius * std::sin(theta), center.y - radius * std::cos(theta)};
        ctx->setFillColor(m < count ? pf::UIColor::redColor() : pf::UIColor::whiteColor());
        pf::UIBezierPath::bezierPathWithArcCenter(dot, 2, 0, 2 * kPi, true).fill(*ctx);
    }
}

TDXPictureImage TDXPictureDrawer::drawStarAtlasDiagram() const {
    auto record = counts(dataOmen(), TDXOmenTag::StarAtlas);
    if (!record) {
        consoleLine("百星图没有数据。。。。。");
        return nullptr;
    }
    ChartCanvas chart = chartCanvas();
    pf::UIGraphicsImageContextScope canvas(chart.size, false, 0);
    const double cx = chart.centre.x, cy = chart.centre.y;
    if (auto atlas = imageNamed("ic_yutu_horoscope_star_atlas"))
        atlas->drawInRect(canvas.context(), {cx - 148.25, cy - 148.25, 296.5, 296.5});
    for (int k = 0; k < 12; ++k)
        drawPoints(30 + 8 * k, chart.centre, 3 * kPi * std::sin(-k * kPi / 4), record->i32(4 * k));
    return canvas.image();
}

TDXPictureImage TDXPictureDrawer::drawAnimalsDiagram() const {
    auto record = counts(dataOmen(), TDXOmenTag::Animals);
    if (!record) {
        consoleLine("没有数据。。。");
        return nullptr;
    }
    ChartCanvas chart = chartCanvas();
    pf::UIGraphicsImageContextScope canvas(chart.size, false, 0);
    pf::CGContext& ctx = canvas.context();
    const double cx = chart.centre.x, cy = chart.centre.y;
    if (auto wheel = imageNamed("ic_yutu_animals_main"))
        wheel->drawAtPoint(ctx, {cx - 145, cy - 145});
    const double deg = kPi / 180;
    for (int k = 0; k < 12; ++k) {
        const int32_t v = record->i32(4 * k);
        const double a = k * kPi / 6;
        for (int m = 0; m <= 10; ++m) {
            const double r = 51 + 6 * m;
            pf::CGPoint from{cx + r * std::cos(a - 102 * deg), cy + r * std::sin(a - 102 * deg)};
            pf::CGPoint to{cx + r * std::cos(a - 75 * deg), cy + r * std::sin(a - 75 * deg)};
            pf::UIBezierPath chord;
            chord.moveToPoint(from);
            chord.addLineToPoint(to);
            chord.lineWidth = 2;
            if (m == 0 || m == 3 || m == 5 || m == 8) {
                const double half = std::hypot(to.x - from.x, to.y - from.y) / 2;
                chord.setLineDash({half - 1, 2, half - 1}, 0);
            }
            ctx.setStrokeColor(v > m ? pf::UIColor::whiteColor() : pf::UIColor::lightGrayColor());
            chord.stroke(ctx);
        }
        auto icon = imageNamed(
            iconName(v != 0 ? "ic_yutu_animals_white_%02d" : "ic_yutu_animals_normal_%02d", k));
        if (auto turned = imageWithImage(icon, a)) {
            const double phi = a - kPi / 2;
            turned->drawAtPoint(ctx,
                                {cx + 128 * std::cos(phi) - 11, cy + 128 * std::sin(phi) - 11});
        }
    }
    return canvas.image();
}

TDXPictureImage TDXPictureDrawer::drawHoroscopeData() const {
    const double w = std::min(414.0, mainScreenSize().width);
    pf::UIGraphicsImageContextScope canvas({w, 140}, false, 0);
    pf::CGContext& ctx = canvas.context();
    const bool stars = pictureType() == TDXPictureType::StarAtlas;
    auto record = counts(dataOmen(), stars ? TDXOmenTag::StarAtlas : TDXOmenTag::Animals);
    const double g = (w - 180) / 7;
    pf::TextAttributes text;
    text.font = pf::UIFont::systemFontOfSize(11);
    text.foregroundColor = pf::UIColor::blackColor();
    pf::NSParagraphStyle centred;
    centred.alignment = pf::NSTextAlignment::Center;
    text.paragraphStyle = centred;
    for (int k = 0; k < 12; ++k) {
        const int r = k / 6, c = k % 6;
        const double x = g + c * (g + 30), y = 60.0 * r;
        auto icon = imageNamed(
            iconName(stars ? "ic_yutu_horoscope_%02d" : "ic_yutu_animals_white_%02d", k));
        if (icon) icon->drawAtPoint(ctx, {x + 5, y});
        ctx.setFillColor(pf::UIColor::whiteColor());
        ctx.fillEllipseInRect({x, y + 22, 30, 30});
        const std::string number = record ? std::to_string(record->i32(4 * k)) : "0";
        drawString(ctx, number, text, {x, y + 30.5, 30, 30});
    }
    return canvas.image();
}
