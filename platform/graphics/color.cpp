#include "platform/graphics/color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <vector>

namespace pf {

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
double clamp01(double v) {
    return std::isnan(v) ? 0 : std::clamp(v, 0.0, 1.0);
}
}  // namespace

UIColor UIColor::colorWithRGBA(double r, double g, double b, double a) {
    return {clamp01(r), clamp01(g), clamp01(b), clamp01(a)};
}

UIColor UIColor::colorWithRGB255(int r, int g, int b, double a) {
    return colorWithRGBA(r / 255.0, g / 255.0, b / 255.0, a);
}

namespace {
struct Patterns {
    std::mutex lock;
    std::vector<std::shared_ptr<const UIImage>> images;  // pattern n is images[n - 1]
};
Patterns& patterns() {
    static Patterns p;
    return p;
}
}  // namespace

UIColor UIColor::colorWithPatternImage(std::shared_ptr<const UIImage> image) {
    if (!image) return clearColor();
    auto& p = patterns();
    std::lock_guard g(p.lock);
    auto it = std::find(p.images.begin(), p.images.end(), image);
    if (it == p.images.end()) it = p.images.insert(p.images.end(), std::move(image));
    UIColor c;
    c.pattern = static_cast<uint32_t>(it - p.images.begin()) + 1;
    return c;
}

std::shared_ptr<const UIImage> UIColor::patternImage() const {
    if (pattern == 0) return nullptr;
    auto& p = patterns();
    std::lock_guard g(p.lock);
    return pattern <= p.images.size() ? p.images[pattern - 1] : nullptr;
}

UIColor UIColor::colorWithWhite(double white, double alpha) {
    return colorWithRGBA(white, white, white, alpha);
}

UIColor UIColor::colorWithRGBValue(unsigned rgb, double alpha) {
    return colorWithRGB255((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff, alpha);
}

std::optional<UIColor> UIColor::colorWithHex(std::string_view hex) {
    while (!hex.empty() && (hex.front() == ' ' || hex.front() == '\t')) hex.remove_prefix(1);
    while (!hex.empty() && (hex.back() == ' ' || hex.back() == '\t')) hex.remove_suffix(1);
    if (!hex.empty() && hex.front() == '#') {
        hex.remove_prefix(1);
    } else if (hex.size() > 2 && hex[0] == '0' && (hex[1] == 'x' || hex[1] == 'X')) {
        hex.remove_prefix(2);
    }
    int d[8];
    if (hex.size() != 3 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
    for (size_t i = 0; i < hex.size(); ++i) {
        d[i] = hexDigit(hex[i]);
        if (d[i] < 0) return std::nullopt;
    }
    if (hex.size() == 3) return colorWithRGB255(d[0] * 17, d[1] * 17, d[2] * 17);
    UIColor c = colorWithRGB255(d[0] * 16 + d[1], d[2] * 16 + d[3], d[4] * 16 + d[5]);
    if (hex.size() == 8) c.alpha = (d[6] * 16 + d[7]) / 255.0;
    return c;
}

UIColor UIColor::colorWithHex(std::string_view hex, UIColor fallback) {
    return colorWithHex(hex).value_or(fallback);
}

std::string UIColor::hexString() const {
    auto byte = [](double v) { return static_cast<unsigned>(std::lround(clamp01(v) * 255)); };
    char buf[16];
    if (isOpaque()) {
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x", byte(red), byte(green), byte(blue));
    } else {
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", byte(red), byte(green), byte(blue),
                      byte(alpha));
    }
    return buf;
}

}  // namespace pf
