#include "platform/ui/UILabel.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/context.h"
#include "platform/graphics/typesetter.h"

namespace pf {

UILabel::UILabel() {
    setUserInteractionEnabled(false);
}

UILabel::UILabel(const CGRect& frame) : UILabel() {
    setFrame(frame);
}

UILabel::~UILabel() = default;

void UILabel::changed() {
    cache_.reset();
    cacheWidth_ = -1;
    fitScale_ = -1;
    setNeedsDisplay();
}

void UILabel::setText(const std::string& text) {
    if (text == text_ && !attributed_) return;
    text_ = text;
    attributed_.reset();
    changed();
}

void UILabel::setFont(const UIFont& font) {
    font_ = font;
    changed();
}

void UILabel::setTextColor(const UIColor& c) {
    textColor_ = c;
    changed();
}

void UILabel::setTextAlignment(NSTextAlignment a) {
    alignment_ = a;
    changed();
}

void UILabel::setNumberOfLines(int n) {
    lines_ = std::max(0, n);
    changed();
}

void UILabel::setLineBreakMode(NSLineBreakMode m) {
    breakMode_ = m;
    changed();
}

void UILabel::setAttributedText(std::shared_ptr<NSAttributedString> t) {
    attributed_ = std::move(t);
    text_ = attributed_ ? attributed_->string() : std::string();
    changed();
}

void UILabel::setAdjustsFontSizeToFitWidth(bool on) {
    shrink_ = on;
    changed();
}

void UILabel::setMinimumScaleFactor(CGFloat f) {
    minScale_ = std::clamp<CGFloat>(f, 0, 1);
    changed();
}

void UILabel::setHighlighted(bool on) {
    highlighted_ = on;
    changed();
}

void UILabel::setEnabled(bool on) {
    enabled_ = on;
    changed();
}

void UILabel::setStroke(CGFloat width, const UIColor& color) {
    strokeWidth_ = width;
    strokeColor_ = color;
    changed();
}

NSAttributedString UILabel::buildString(CGFloat scale) const {
    UIColor color = highlighted_ && highlightedTextColor ? *highlightedTextColor : textColor_;
    if (!enabled_) color = color.colorWithAlphaComponent(color.alpha * 0.45);
    NSMutableAttributedString s;
    if (attributed_) {
        // Label-wide settings fill in what the runs leave unset.
        TextAttributes base;
        base.font = font_;
        base.foregroundColor = color;
        s = NSMutableAttributedString(std::string(), base);
        NSMutableAttributedString copy(*attributed_);
        attributed_->enumerateAttributes([&](NSRange r, const TextAttributes& a) {
            TextAttributes merged = base;
            merged.merge(a);
            copy.setAttributes(merged, r);
        });
        s = copy;
    } else {
        TextAttributes a;
        a.font = font_;
        a.foregroundColor = color;
        s = NSMutableAttributedString(text_, a);
    }
    if (strokeWidth_ > 0 && s.length()) {
        TextAttributes st;
        // Negative: fill and stroke, in percent of the font size.
        st.strokeWidth = -100.0 * strokeWidth_ / std::max<CGFloat>(1, font_.pointSize());
        st.strokeColor = strokeColor_;
        s.addAttributes(st, NSRange{0, s.length()});
    }
    if (scale < 0.999 && s.length()) {
        NSMutableAttributedString scaled(s);
        s.enumerateAttributes([&](NSRange r, const TextAttributes& a) {
            UIFont f = a.font ? *a.font : font_;
            scaled.setFont(f.fontWithSize(std::max<CGFloat>(1, f.pointSize() * scale)), r);
        });
        return scaled;
    }
    return s;
}

NSAttributedString UILabel::displayString() const {
    return buildString(effectiveFontSize() / font_.pointSize());
}

CGFloat UILabel::effectiveFontSize() const {
    CGFloat width = bounds().size.width;
    if (!shrink_ || lines_ != 1 || width <= 0) return font_.pointSize();
    if (fitWidth_ == width && fitScale_ > 0) return font_.pointSize() * fitScale_;
    TextLayoutOptions o;
    o.maxLines = 1;
    TextLayout full(buildString(1), o);
    CGFloat need = full.size().width;
    CGFloat scale = 1;
    if (need > width && need > 0) {
        CGFloat floor = minScale_ > 0 ? minScale_ : 0.05;
        scale = std::max(floor, width / need);
        // Whole font sizes step down until the line fits, as the platform shrinks.
        for (int i = 0; i < 40 && scale > floor; ++i) {
            TextLayout t(buildString(scale), o);
            if (t.size().width <= width) break;
            scale = std::max(floor, scale - 0.5 / font_.pointSize());
        }
    }
    fitScale_ = scale;
    fitWidth_ = width;
    return font_.pointSize() * scale;
}

namespace {

// Lines without a limit never truncate; one wrapping line clips, as the platform's label does.
NSLineBreakMode layoutBreakMode(NSLineBreakMode m, int lines) {
    bool truncating = m == NSLineBreakMode::ByTruncatingTail ||
                      m == NSLineBreakMode::ByTruncatingHead ||
                      m == NSLineBreakMode::ByTruncatingMiddle;
    if (lines == 0 && truncating) return NSLineBreakMode::ByWordWrapping;
    if (lines == 1 && m == NSLineBreakMode::ByWordWrapping) return NSLineBreakMode::ByClipping;
    return m;
}

}  // namespace

const TextLayout& UILabel::layoutFor(CGFloat width, int lines) const {
    CGFloat scale = effectiveFontSize() / font_.pointSize();
    if (!cache_ || cacheWidth_ != width || cacheLines_ != lines || cacheScale_ != scale) {
        TextLayoutOptions o;
        o.width = width;
        o.maxLines = lines;
        o.alignment = alignment_;
        o.lineBreakMode = layoutBreakMode(breakMode_, lines);
        cache_ = std::make_unique<TextLayout>(buildString(scale), o);
        cacheWidth_ = width;
        cacheLines_ = lines;
        cacheScale_ = scale;
    }
    return *cache_;
}

CGRect UILabel::textRectForBounds(const CGRect& b, int lines) const {
    const TextLayout& l = layoutFor(b.size.width, lines);
    CGSize s = l.size();
    CGFloat h = std::min(s.height, b.size.height);
    return CGRect(b.origin.x, b.origin.y + std::max<CGFloat>(0, (b.size.height - h) / 2),
                  b.size.width, h);
}

CGSize UILabel::sizeThatFits(const CGSize& size) const {
    if (text_.empty()) return {0, 0};
    CGFloat w = size.width > 0 ? size.width : 0;
    if (preferredMaxLayoutWidth > 0 && (w <= 0 || w > preferredMaxLayoutWidth))
        w = preferredMaxLayoutWidth;
    TextLayoutOptions o;
    o.width = lines_ == 1 ? 0 : w;
    o.maxLines = lines_;
    o.alignment = alignment_;
    o.lineBreakMode = layoutBreakMode(breakMode_, lines_);
    TextLayout l(buildString(1), o);
    CGSize s = l.size();
    return {std::ceil(s.width), std::ceil(s.height)};
}

CGSize UILabel::intrinsicContentSize() const {
    return sizeThatFits({preferredMaxLayoutWidth, 0});
}

void UILabel::drawRect(CGContext& ctx, const CGRect&) {
    if (text_.empty()) return;
    CGRect b = bounds();
    const TextLayout& l = layoutFor(b.size.width, lines_);
    CGSize s = l.size();
    CGFloat y = b.origin.y + (b.size.height - s.height) / 2;
    if (s.height > b.size.height) y = b.origin.y;  // the first lines show, like the platform
    if (shadowColor) {
        ctx.saveGState();
        ctx.setShadow(shadowOffset, 0, *shadowColor);
        l.draw(ctx, {b.origin.x, y});
        ctx.restoreGState();
        return;
    }
    l.draw(ctx, {b.origin.x, y});
}

}  // namespace pf
