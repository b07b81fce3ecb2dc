#include "client/widgets/TDXPageControl.h"

#include "client/widgets/TDXWidgetSupport.h"

TDXPageControl::TDXPageControl(const pf::CGRect& frame) : pf::UIPageControl(frame) {
    colorNor = tdxw::theme().color_999999();
    colorSel = tdxw::theme().color_16a8ef();
    setCurrentPage(1);
}

void TDXPageControl::setCurrentPage(int64_t page) {
    pf::UIPageControl::setCurrentPage(page);
    updateDots();
}

void TDXPageControl::updateDots() {
    // The dots are drawn, not views: the two tints stand for the per-dot colours.
    currentPageIndicatorTintColor = colorSel;
    pageIndicatorTintColor = colorNor;
    setNeedsDisplay();
}
