// Labels: one style or attributed text, wrapped to lines, shrunk to fit, with an
// optional outline; measured with the same layout they draw with.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/attributed_string.h"
#include "platform/ui/UIView.h"

namespace pf {

class TextLayout;

class UILabel : public UIView {
public:
    UILabel();
    explicit UILabel(const CGRect& frame);
    ~UILabel() override;

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    const UIFont& font() const { return font_; }
    void setFont(const UIFont& font);
    const UIColor& textColor() const { return textColor_; }
    void setTextColor(const UIColor& color);
    NSTextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(NSTextAlignment a);
    int numberOfLines() const { return lines_; }
    void setNumberOfLines(int n);  // 0: as many as needed
    NSLineBreakMode lineBreakMode() const { return breakMode_; }
    void setLineBreakMode(NSLineBreakMode m);
    // Attributed text replaces the plain text (and its text() becomes the string).
    const std::shared_ptr<NSAttributedString>& attributedText() const { return attributed_; }
    void setAttributedText(std::shared_ptr<NSAttributedString> text);
    bool adjustsFontSizeToFitWidth() const { return shrink_; }
    void setAdjustsFontSizeToFitWidth(bool on);
    CGFloat minimumScaleFactor() const { return minScale_; }
    void setMinimumScaleFactor(CGFloat f);
    std::optional<UIColor> highlightedTextColor;
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool on);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on);
    // Outline of the glyphs: width in points (0: none), drawn over the fill.
    void setStroke(CGFloat width, const UIColor& color);
    std::optional<UIColor> shadowColor;
    CGSize shadowOffset = {0, -1};
    CGFloat preferredMaxLayoutWidth = 0;

    // The font size used after shrinking to the width.
    CGFloat effectiveFontSize() const;
    // The text as laid out in the label now (for tests and custom drawing).
    NSAttributedString displayString() const;
    CGRect textRectForBounds(const CGRect& bounds, int numberOfLines) const;

    CGSize sizeThatFits(const CGSize& size) const override;
    CGSize intrinsicContentSize() const override;
    void drawRect(CGContext& ctx, const CGRect& rect) override;
    std::string accessibilityText() const override { return text_; }

private:
    void changed();
    NSAttributedString buildString(CGFloat fontScale) const;
    const TextLayout& layoutFor(CGFloat width, int lines) const;

    std::string text_;
    UIFont font_ = UIFont::systemFontOfSize(17);
    UIColor textColor_ = UIColor::blackColor();
    NSTextAlignment alignment_ = NSTextAlignment::Left;
    int lines_ = 1;
    NSLineBreakMode breakMode_ = NSLineBreakMode::ByTruncatingTail;
    std::shared_ptr<NSAttributedString> attributed_;
    bool shrink_ = false;
    CGFloat minScale_ = 0;
    bool highlighted_ = false;
    bool enabled_ = true;
    CGFloat strokeWidth_ = 0;
    UIColor strokeColor_ = UIColor::blackColor();
    // One cached layout: labels are measured and drawn at the same width again and again.
    mutable std::unique_ptr<TextLayout> cache_;
    mutable CGFloat cacheWidth_ = -1;
    mutable int cacheLines_ = -1;
    mutable CGFloat cacheScale_ = -1;
    mutable CGFloat fitScale_ = -1;
    mutable CGFloat fitWidth_ = -1;
};

}  // namespace pf
