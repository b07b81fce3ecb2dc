#include "client/widgets/TDXVAttributeLabel.h"

#include <cmath>

TDXVAttributeLabel::TDXVAttributeLabel(const pf::CGRect& frame, const pf::UIFont& font,
                                       const std::string& text, const pf::UIColor& textColor,
                                       double strokeWidth, const pf::UIColor& strokeColor)
    : pf::UILabel(frame) {
    setFont(font);
    // The stroke width counts in percent of the point size, as attributed text does; a positive
    // width outlines hollow glyphs.
    setTextColor(strokeWidth > 0 ? pf::UIColor::clearColor() : textColor);
    setStroke(std::fabs(strokeWidth) * font.pointSize() / 100.0, strokeColor);
    setText(text);
}
