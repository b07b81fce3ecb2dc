// Page dots with their own colours for the current page and the others.
#pragma once

#include <optional>

#include "platform/ui/UIControl.h"

class TDXPageControl : public pf::UIPageControl {
public:
    explicit TDXPageControl(const pf::CGRect& frame);
    std::optional<pf::UIColor> colorNor;
    std::optional<pf::UIColor> colorSel;
    // Colours take effect here, not when they are assigned.
    void setCurrentPage(int64_t page);
    void updateDots();
};
