// The consumption diagram and the solar terms (type 128): 24 numbers, one per solar term, as a
// wheel of shaded wedges around an emblem, and as a strip of small four-coloured rings.
#include <numbers>
#include <string>

#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/games/pictures/TDXPictureDrawer.h"
#include "platform/graphics/font.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr const char* kKindColours[] = {"#43c6f3", "#ffae20", "#ff7573", "#59d7a9"};
constexpr const char* kKindLabels[] = {"衣", "食", "住", "行"};
// A quarter of a wedge's 13 degrees.
constexpr double kRimMark = 0.056723200689815706;

// The 24 numbers; a short record reads 0 for what it lacks. nullopt when tag 24 is absent.
std::optional<TDXOmenRecord> terms(const TDXPictureDrawer::TLVPtr& omen) {
    auto bytes = TDXPictureDrawer::recordWithTag(omen, TDXOmenTag::Consumption);
    if (!bytes) {
        TDXPictureDrawer::consoleLine("没有数据。。。");
        return std::nullopt;
    }
    return TDXOmenRecord(std::move(*bytes));
}

pf::TextAttributes centredText(double size, const pf::UIColor& colour) {
    pf::TextAttributes a;
    a.font = pf::UIFont::systemFontOfSize(size);
    a.foregroundColor = colour;
    pf::NSParagraphStyle centred;
    centred.alignment = pf::NSTextAlignment::Center;
    a.paragraphStyle = centred;
    return a;
}

}  // namespace

TDXPictureImage TDXPictureDrawer::drawDiagram() const {
    auto numbers = terms(dataOmen());
    if (!numbers) return nullptr;
    const bool small = isSmallScreen();
    const double W = small ? 445 : 375, cx = small ? 225.5 : 187.5, cy = small ? 294 : 334;
    pf::UIGraphicsImageContextScope canvas({W, 667}, false, 0);
    pf::CGContext& ctx = canvas.context();
    auto& theme = TDXThemeConfig::sharedInstance();

    for (int i = 0; i < 4; ++i) {
        const pf::UIColor colour = colorWithARGBString(kKindColours[i]);
        ctx.setFillColor(colour);
        ctx.addRect({W - 40, cy - 180 + 16 * i, 15, 6});
        ctx.fillPath();
        drawString(ctx, kKindLabels[i], centredText(9, colour),
                   {W - 20, cy - 182 + 16 * i, 15, 10});
    }
    if (auto wheel = imageNamed("ic_yutu_solar_term_main"))
        wheel->drawInRect(ctx, {cx - 152, cy - 152, 304, 304});

    const pf::CGPoint centre{cx, cy};
    for (int k = 0; k < 24; ++k) {
        const double a = 3 * kPi / 2 + k * kPi / 12;
        ctx.moveToPoint(centre);
        ctx.addArc(centre, 122, a + kPi / 180, a + kPi / 12 - kPi / 180, false);
        ctx.setFillColor(numbers->i32(4 * k) >= 1 ? theme.color_Bg_Chat() : theme.color_ffffff());
        ctx.fillPath();
        double from = a + kPi / 180;
        for (int j = 0; j < 4; ++j, from += kRimMark) {
            ctx.addArc(centre, 130, from, from + kRimMark, false);
            ctx.setLineWidth(5);
            ctx.setStrokeColor(colorWithARGBString(kKindColours[j]));
            ctx.strokePath();
        }
    }

    auto fillArc = [&](pf::CGPoint c, double r, double from, double to, bool clockwise,
                       const pf::UIColor& colour) {
        ctx.addArc(c, r, from, to, clockwise);
        ctx.setFillColor(colour);
        ctx.fillPath();
    };
    const pf::UIColor white = theme.color_Notify(), blue = theme.color_Btn_Blue();
    fillArc(centre, 47, 0, 2 * kPi, false, white);
    ctx.addArc(centre, 42, 0, 2 * kPi, true);
    ctx.setStrokeColor(blue);
    ctx.setLineWidth(2);
    ctx.strokePath();
    fillArc(centre, 42, -kPi / 2, kPi / 2, false, blue);
    fillArc(centre, 42, -kPi / 2, kPi / 2, true, white);
    fillArc({cx, cy - 21}, 21, -kPi / 2, kPi / 2, true, blue);
    fillArc({cx, cy + 21}, 21, -kPi / 2, kPi / 2, false, white);
    fillArc({cx, cy + 21}, 5, 0, 2 * kPi, true, blue);
    fillArc({cx, cy - 21}, 5, 0, 2 * kPi, true, white);
    return canvas.image();
}

TDXPictureImage TDXPictureDrawer::drawSolorTerms() const {
    auto numbers = terms(dataOmen());
    if (!numbers) return nullptr;
    const bool tablet = isTablet();
    const double P = tablet ? kTabletSize.width : mainScreenSize().width;
    const double width = tablet ? 1242 : 3 * P;
    const double c = tablet ? 50.8 : (P - 160) / 5;
    pf::UIGraphicsImageContextScope canvas({width, 140}, false, 0);
    pf::CGContext& ctx = canvas.context();
    const pf::TextAttributes amount = centredText(11, pf::UIColor::blackColor());
    for (int i = 0; i < 24; ++i) {
        const int m = i % 4, row = (i / 4) % 2, page = i / 8;
        const pf::CGPoint centre{page * P + c * (m + 1) + 20 * (2 * m + 1), 40.0 + 70 * row};
        for (int j = 0; j < 4; ++j) {
            const pf::UIColor colour = colorWithARGBString(kKindColours[j]);
            ctx.setFillColor(colour);
            ctx.setStrokeColor(colour);
            ctx.addArc(centre, 20, 3 * kPi / 2 + j * kPi / 2, 3 * kPi / 2 + (j + 1) * kPi / 2,
                       false);
            ctx.setLineWidth(1);
            ctx.strokePath();
        }
        drawString(ctx, std::to_string(numbers->i32(4 * i)) + "￥", amount,
                   {centre.x - 20, centre.y - 6.5, 40, 13});
    }
    return canvas.image();
}
