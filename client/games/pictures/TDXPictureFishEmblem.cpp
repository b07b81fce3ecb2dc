// The fish emblem (type 1): a yin-yang disc with the gender signs, seven rings of fish that
// spell the omen counts in binary, and five arcs that spell the five-element values.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "client/foundation/TDXThemeConfig.h"
#include "client/games/pictures/TDXPictureDrawer.h"
#include "platform/graphics/font.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr size_t kOmenSize = 112;
constexpr size_t kWuxingSize = 64;

// Binary digits of v, most significant first; none for v <= 0.
std::vector<int> digitsOf(int64_t v) {
    std::vector<int> d;
    for (; v >= 1; v /= 2) d.insert(d.begin(), static_cast<int>(v % 2));
    return d;
}

}  // namespace

void TDXPictureDrawer::drawImageWithContext(pf::CGContext& context, pf::CGFloat angle,
                                            const Image& image, const pf::CGRect& rect) const {
    context.saveGState();
    context.rotateCTM(angle);
    if (image) image->drawInRect(context, rect);
    context.restoreGState();
}

TDXPictureImage TDXPictureDrawer::getTidemarImage() const {
    auto omenBytes = recordWithTag(dataOmen(), TDXOmenTag::Tidemar);
    auto wuxingBytes = recordWithTag(dataWuxing(), TDXOmenTag::Wuxing);
    if (!omenBytes || omenBytes->size() < kOmenSize || !wuxingBytes ||
        wuxingBytes->size() < kWuxingSize)
        return nullptr;
    TDXOmenRecord omen(std::move(*omenBytes));
    TDXOmenRecord wuxing(std::move(*wuxingBytes));

    const double side = isTablet() ? 621 : 1.5 * mainScreenSize().width;
    const double u = side / 1080, c = side / 2;
    pf::UIGraphicsImageContextScope canvas({side, side}, false, 0);
    pf::CGContext& ctx = canvas.context();
    auto& theme = TDXThemeConfig::sharedInstance();

    auto disc = [&](pf::CGPoint centre, double radius, double from, double to,
                    const pf::UIColor& colour) {
        auto path = pf::UIBezierPath::bezierPathWithArcCenter(centre, radius, from, to, true);
        ctx.setFillColor(colour);
        path.fill(ctx);
    };
    disc({c, c}, 40, -kPi / 4, 3 * kPi / 4, theme.color_cdf6fd());
    disc({c, c}, 40, 3 * kPi / 4, 7 * kPi / 4, theme.color_1fa4ff());
    const double k = 10 * std::numbers::sqrt2;
    disc({c + k, c - k}, 20, 0, 2 * kPi, theme.color_cdf6fd());
    disc({c - k, c + k}, 20, 0, 2 * kPi, theme.color_1fa4ff());

    pf::TextAttributes sign;
    sign.font = pf::UIFont::boldSystemFontOfSize(18);
    sign.foregroundColor = pf::UIColor::whiteColor();
    const double deg = kPi / 180;
    // Height 0: the sign is drawn whole even where its line is taller than the 20-point box.
    ctx.drawText(pf::NSAttributedString("♂", sign),
                 {c + 30 * std::sin(36 * deg) - 10, c - 30 * std::cos(36 * deg) - 10, 20, 0});
    ctx.drawText(pf::NSAttributedString("♀", sign),
                 {c - 30 * std::cos(30 * deg) + 5, c + 30 * std::sin(30 * deg) - 5, 20, 0});

    ctx.translateCTM(c, c);

    auto water = imageNamed("ic_yutu_water");
    for (int i = 0; i < 7; ++i) {
        const double radius = (150 + 30 * i) * u;
        const int slots = 3 * i + 15;
        const double step = 2 * kPi / slots;
        const double s = 0.9 * 2 * kPi * radius / slots;
        auto fish = imageNamed("ic_yutu_fish" + std::to_string(i));
        const int64_t most = (int64_t{1} << (i + 5)) - 1;
        for (int sector = 0; sector < 3; ++sector) {
            const int row = (sector + 1) % 3, column = 6 - i;
            int64_t count = std::clamp<int64_t>(omen.i32(16 + 28 * row + 4 * column), 0, most);
            auto digits = digitsOf(count);
            for (size_t j = 0; j < digits.size(); ++j) {
                const int slot = sector * (i + 5) + static_cast<int>(j);
                drawImageWithContext(ctx, slot * step, digits[j] ? fish : water,
                                     {-s / 2, -radius - s / 2, s, s});
            }
        }
    }

    const double r5 = 365 * u, s5 = r5 * kPi / 24;
    auto water1 = imageNamed("ic_yutu_water1");
    for (int e = 0; e < 5; ++e) {
        ctx.saveGState();
        ctx.rotateCTM(e * 2 * kPi / 5);
        ctx.translateCTM(150 * u, 0);
        ctx.rotateCTM(-kPi / 90);
        auto mark = imageNamed("ic_yutu_wuxing" + std::to_string(e));
        auto digits = digitsOf(std::max(0, wuxing.i32(4 * (4 - e))));
        for (size_t m = 0; m < digits.size(); ++m)
            drawImageWithContext(ctx, m * kPi / 48, digits[m] ? mark : water1,
                                 {-s5 / 2, -r5 - s5 / 2, s5, s5});
        ctx.restoreGState();
    }
    return canvas.image();
}
