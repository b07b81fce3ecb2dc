// Colours as plain RGBA values (components 0..1, not premultiplied), or a pattern that tiles
// an image. A missing colour is an empty std::optional<UIColor>.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pf {

class UIImage;

struct UIColor {
    constexpr UIColor() = default;
    constexpr UIColor(double r, double g, double b, double a = 1)
        : red(r), green(g), blue(b), alpha(a) {}

    double red = 0, green = 0, blue = 0, alpha = 1;
    // Not 0 for a pattern colour: filling paints its image tiled from the user-space origin
    // (the components are unused). Colours stay plain values; the images live in a registry.
    uint32_t pattern = 0;
    bool operator==(const UIColor&) const = default;

    // A pattern colour; an absent image gives the clear colour. Pattern images are kept for the
    // life of the process (one entry per image, however often it is asked for).
    static UIColor colorWithPatternImage(std::shared_ptr<const UIImage> image);
    std::shared_ptr<const UIImage> patternImage() const;
    static UIColor colorWithRGBA(double r, double g, double b, double a = 1.0);
    // 0..255 components, the way designers write them.
    static UIColor colorWithRGB255(int r, int g, int b, double a = 1.0);
    static UIColor colorWithWhite(double white, double alpha = 1.0);
    // "#rrggbb", "#rrggbbaa", "#rgb", with or without '#', "0x" prefix allowed.
    // Empty when the text is not a colour.
    static std::optional<UIColor> colorWithHex(std::string_view hex);
    // As above, but a bad text gives `fallback`.
    static UIColor colorWithHex(std::string_view hex, UIColor fallback);
    // 0xRRGGBB.
    static UIColor colorWithRGBValue(unsigned rgb, double alpha = 1.0);

    static UIColor clearColor() { return {0, 0, 0, 0}; }
    static UIColor blackColor() { return {0, 0, 0, 1}; }
    static UIColor whiteColor() { return {1, 1, 1, 1}; }
    static UIColor grayColor() { return {0.5, 0.5, 0.5, 1}; }
    static UIColor lightGrayColor() { return {2.0 / 3, 2.0 / 3, 2.0 / 3, 1}; }
    static UIColor darkGrayColor() { return {1.0 / 3, 1.0 / 3, 1.0 / 3, 1}; }
    static UIColor redColor() { return {1, 0, 0, 1}; }
    static UIColor greenColor() { return {0, 1, 0, 1}; }
    static UIColor blueColor() { return {0, 0, 1, 1}; }
    static UIColor yellowColor() { return {1, 1, 0, 1}; }
    static UIColor orangeColor() { return {1, 0.5, 0, 1}; }

    UIColor colorWithAlphaComponent(double a) const { return {red, green, blue, a}; }
    // "#rrggbb" (or "#rrggbbaa" when not opaque), lower case.
    std::string hexString() const;
    bool isOpaque() const { return alpha >= 1.0; }
};

}  // namespace pf
