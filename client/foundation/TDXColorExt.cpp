#include "client/foundation/TDXColorExt.h"

#include <array>
#include <cctype>
#include <cstdio>

#include "client/foundation/TDXImageName.h"
#include "platform/base/strings.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image.h"

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A pair reads its leading hexadecimal digits; a pair without one reads as 0.
int hexPair(std::string_view p) {
    int a = hexDigit(p[0]);
    if (a < 0) return 0;
    int b = hexDigit(p[1]);
    return b < 0 ? a : a * 16 + b;
}

std::optional<std::array<int, 3>> channels(std::string_view text) {
    std::string t = pf::trim(text);
    for (char& c : t) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (t.size() <= 5) return std::nullopt;
    if (t[0] == '#') t.erase(0, 1);
    if (t.size() != 6) return std::nullopt;
    return std::array<int, 3>{hexPair(std::string_view(t).substr(0, 2)),
                              hexPair(std::string_view(t).substr(2, 2)),
                              hexPair(std::string_view(t).substr(4, 2))};
}

}  // namespace

pf::UIColor colorWithARGBString(std::string_view text, double alpha) {
    auto ch = channels(text);
    if (!ch) return pf::UIColor::clearColor();
    return pf::UIColor::colorWithRGB255((*ch)[0], (*ch)[1], (*ch)[2], alpha);
}

pf::UIColor colorWithARGBString(std::string_view text) {
    return colorWithARGBString(text, 1.0);
}

std::vector<pf::UIColor> colorsWithARGBString(std::string_view text) {
    auto ch = channels(text);
    if (!ch) return {pf::UIColor::clearColor()};
    auto darker = [](int v) { return v > 40 ? v - 30 : v; };
    return {pf::UIColor::colorWithRGB255((*ch)[0], (*ch)[1], (*ch)[2]),
            pf::UIColor::colorWithRGB255(darker((*ch)[0]), darker((*ch)[1]), darker((*ch)[2]))};
}

std::string colorToString(const pf::UIColor& c) {
    char buf[16];
    snprintf(buf, sizeof buf, "#%02X%02X%02X", int(c.red * 255), int(c.green * 255),
             int(c.blue * 255));
    return buf;
}

std::map<std::string, double> colorToRGBA(const std::optional<pf::UIColor>& c) {
    if (!c) return {{"R", 0}, {"G", 0}, {"B", 0}, {"A", 0}};
    return {{"R", c->red}, {"G", c->green}, {"B", c->blue}, {"A", c->alpha}};
}

std::map<std::string, double> colorStrToRGBA(std::string_view text) {
    return colorToRGBA(colorWithARGBString(text));
}

pf::UIFont fontWithSize_S(double size) {
    return pf::UIFont::boldSystemFontOfSize(size);
}
pf::UIFont fontWithSize_M(double size) {
    return pf::UIFont::systemFontOfSize(size);
}

// The platform here counts as a current system version, so the point size rule holds.
double lineHeightUsed(const pf::UIFont& font) {
    return font.pointSize() + 4;
}

pf::UIColor colorTiledWithImageName(const std::string& name, uint8_t flip) {
    auto img = imageWithFileName(name);
    if (!img || (flip != 1 && flip != 2)) return pf::UIColor::colorWithPatternImage(img);
    const pf::CGSize size = img->size();
    pf::UIGraphicsImageContext ic(size, false, img->scale());
    pf::CGContext& ctx = ic.context();
    if (flip == 1) {
        ctx.translateCTM(size.width, 0);
        ctx.scaleCTM(-1, 1);
    } else {
        ctx.translateCTM(0, size.height);
        ctx.scaleCTM(1, -1);
    }
    ctx.drawImage(*img, pf::CGRect(0, 0, size.width, size.height));
    return pf::UIColor::colorWithPatternImage(ic.image());
}
