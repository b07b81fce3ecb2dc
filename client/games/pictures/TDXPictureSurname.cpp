// The surname picture (type 32): a building of 16 floors of 8 windows under a sun, where the
// omen grid names the surname shown in each window.
#include <string>

#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/games/pictures/TDXPictureDrawer.h"

TDXPictureImage TDXPictureDrawer::drawSurnamePicture() const {
    if (!dataOmen()) return nullptr;
    // A missing or short grid reads as empty windows where its numbers are missing.
    TDXOmenRecord grid(
        recordWithTag(dataOmen(), TDXOmenTag::Surname).value_or(std::vector<uint8_t>{}));

    const bool tablet = isTablet(), small = isSmallScreen();
    const pf::CGSize screen = mainScreenSize();
    const double W = tablet ? kTabletSize.width : screen.width;
    const double H = tablet ? kTabletSize.height : screen.height;
    const double u = small ? 20 : 22.5, h = small ? 13.5 : 17;
    const double buildingWidth = tablet ? 374 : W - 40;
    const double w = tablet ? 39.25 : (W - 60) * 0.125 - 5;
    const double pitch = w + 5;
    const double base = tablet ? 748 : H - 20;

    pf::UIGraphicsImageContextScope canvas({W, H}, false, 0);
    pf::CGContext& ctx = canvas.context();
    if (auto sun = imageNamed("ic_picture_baijia_sun")) sun->drawAtPoint(ctx, {W - 85, 75});

    ctx.setFillColor(colorWithARGBString("#195072"));
    ctx.addRect({20, H - 16 * u - 30, buildingWidth, 16 * u + 30});
    ctx.fillPath();

    auto& theme = TDXThemeConfig::sharedInstance();
    pf::TextAttributes name;
    name.font = theme.font_13();
    name.foregroundColor = theme.color_Title();
    pf::NSParagraphStyle centred;
    centred.alignment = pf::NSTextAlignment::Center;
    name.paragraphStyle = centred;
    const pf::UIColor window = colorWithARGBString("#f2c86e");
    for (int r = 0; r < 16; ++r) {
        for (int c = 0; c < 8; ++c) {
            const pf::CGRect rect{32.5 + pitch * c, base - u * (15 - r) - h, w, h};
            ctx.setFillColor(window);
            ctx.addRect(rect);
            ctx.fillPath();
            const uint16_t v = grid.u16(2 * (8 * r + c));
            if (v < 1 || v > 128 || v >= surnames().size()) continue;
            if (const auto& text = surnames()[v]) drawString(ctx, *text, name, rect);
        }
    }
    return canvas.image();
}
