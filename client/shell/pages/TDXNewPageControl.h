// The new-feature pages' indicator: one small dot per page and a current-page indicator that
// glides between the dots as the pages scroll. The indicator is a white dot or any view the
// caller supplies, which can be mirrored whenever the scrolling direction turns.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/UIControl.h"

class TDXNewPageControl;

class TDXNewPageControlDelegate {
public:
    virtual ~TDXNewPageControlDelegate() = default;
    virtual void pageControllDidClickedIndex(TDXNewPageControl& control, int64_t index) {}
};

class TDXNewPageControl : public pf::UIControl {
public:
    static constexpr int64_t kDotTagBase = 1000;
    static constexpr int64_t kIndicatorTag = 2000;
    static constexpr double kDotSide = 8;
    static constexpr double kPitch = 18;

    explicit TDXNewPageControl(const pf::CGRect& frame);

    int64_t numberOfPages() const { return numberOfPages_; }
    // Lays the dots out again for one page or more.
    void setNumberOfPages(int64_t n);
    int64_t currentPage() const { return currentPage_; }
    // Puts the indicator on the page's dot; a page without a dot only changes the number.
    void setCurrentPage(int64_t page);
    void setPageIndicatorTintColor(const std::optional<pf::UIColor>& color);
    void setCurrentPageIndicatorTintColor(const std::optional<pf::UIColor>& color);
    void setCurrentPageIndicatorView(std::shared_ptr<pf::UIView> view);
    // Moves the indicator to a fractional page (the scroll offset over the page width).
    void updataProgress(double progress);
    void layoutPageIndicators();
    void actionTapPageIndicator(const pf::UIView& dot);

    bool adjustWhenDirectionChange = true;
    std::weak_ptr<TDXNewPageControlDelegate> delegate;
    const std::vector<std::shared_ptr<pf::UIView>>& mArrPageViews() const { return dots_; }
    pf::UIView* curPageIndicator() const { return defaultIndicator_.get(); }
    pf::UIView* currentPageIndicatorView() const { return supplied_.get(); }
    pf::CGPoint startPoint() const { return startPoint_; }

private:
    int64_t numberOfPages_ = 0;
    int64_t currentPage_ = 0;
    std::optional<pf::UIColor> dotTint_, indicatorTint_;
    std::shared_ptr<pf::UIView> supplied_;
    std::shared_ptr<pf::UIView> defaultIndicator_;
    std::vector<std::shared_ptr<pf::UIView>> dots_;
    pf::CGPoint startPoint_{};
    double lastProgress_ = 0;
    bool isForward_ = true;
};
