// A label drawn in one font and colour with an outline, for captions on pictures.
#pragma once

#include <string>

#include "platform/ui/UILabel.h"

class TDXVAttributeLabel : public pf::UILabel {
public:
    // A positive stroke width draws only the outline; a negative one fills and outlines.
    TDXVAttributeLabel(const pf::CGRect& frame, const pf::UIFont& font, const std::string& text,
                       const pf::UIColor& textColor, double strokeWidth,
                       const pf::UIColor& strokeColor);
};
