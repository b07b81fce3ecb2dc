// Fonts on pango with the pinned system font (Noto Sans CJK, regular and bold)
// at 72 dpi with unhinted metrics, so one point is one user-space unit and
// measuring without a view gives exactly what drawing gives.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/graphics/geometry.h"

namespace pf {

enum class UIFontWeight { Regular, Bold };

// A cheap, copyable handle. A default-made font is the system font at 17 points.
class UIFont {
public:
    UIFont();

    static UIFont systemFontOfSize(CGFloat pointSize);
    static UIFont boldSystemFontOfSize(CGFloat pointSize);
    static UIFont systemFontOfSize(CGFloat pointSize, UIFontWeight weight);
    // A family by name ("FontAwesome", "Noto Sans CJK SC", ...), optionally with a
    // style suffix "-Bold". The phone's own faces ("HelveticaNeue-Light",
    // "Arial-BoldMT", "PingFangSC-Semibold", ...) give the system font, bold where
    // the name says so. Empty when no installed or registered font has that family.
    static std::optional<UIFont> fontWithName(std::string_view name, CGFloat pointSize);
    // Makes a font file (say, an icon font among the app's resources) known by its family.
    static bool registerFontFile(const std::string& path);
    // The family the system font resolves to; empty when the pinned font is missing.
    static std::string systemFontFamily();

    UIFont fontWithSize(CGFloat pointSize) const;

    CGFloat pointSize() const;
    std::string fontName() const;  // family, plus "-Bold" for the bold face
    std::string familyName() const;
    bool isBold() const;
    CGFloat ascender() const;    // above the baseline, positive
    CGFloat descender() const;   // below the baseline, negative
    CGFloat lineHeight() const;  // ascender - descender
    CGFloat capHeight() const;
    CGFloat xHeight() const;

    bool operator==(const UIFont& o) const;

    struct Impl;
    const Impl& impl() const { return *impl_; }

private:
    explicit UIFont(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}
    std::shared_ptr<const Impl> impl_;
};

// Size of a one-style text wrapped to `maxWidth` (<= 0: one line per paragraph).
CGSize sizeWithFont(std::string_view text, const UIFont& font, CGFloat maxWidth = 0);

}  // namespace pf
