// The base of screens that show lists side by side under a row of segment titles: a segment bar
// with a sliding underline below the navigation bar and a paging area with one page per title.
// Taps page to a segment; swiping moves the underline with the finger.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/shell/TDXViewController.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIScrollView.h"

class TDXVCSegmentedDelegate {
public:
    virtual ~TDXVCSegmentedDelegate() = default;
    virtual void segmentDidChangeToIndex(int64_t index) {}
};

class TDXVCSegmented : public TDXViewController, public pf::UIScrollViewDelegate {
public:
    static constexpr double kBarY = 64;
    static constexpr double kBarHeight = 43;
    static constexpr int64_t kButtonTagBase = 100;

    void viewDidLoad() override;
    virtual void setupUI();
    virtual void setData();
    void cleanSelf() override;

    const std::vector<std::string>& arrSegment() const { return arrSegment_; }
    const std::vector<std::string>& ArrSegment() const { return arrSegment_; }
    // Ignored when empty; otherwise rebuilds the buttons and makes the underline one segment wide.
    void setArrSegment(const std::vector<std::string>& titles);
    std::shared_ptr<pf::UIButton> setBtnWithIndex(int64_t index, const std::string& title);

    const pf::UIColor& color_seg_nor() const { return colorNor_; }
    void setColor_seg_nor(const pf::UIColor& color);
    const pf::UIColor& color_seg_sel() const { return colorSel_; }
    void setColor_seg_sel(const pf::UIColor& color);
    int8_t type() const { return type_; }
    void setType(int8_t type);
    int64_t currentIndex = 0;
    std::weak_ptr<TDXVCSegmentedDelegate> delegateSeg;

    void selectSegment(pf::UIButton& button);
    void addScrollVContent(const std::shared_ptr<pf::UIView>& page);

    void scrollViewDidScroll(pf::UIScrollView& sv) override;
    void scrollViewDidEndDecelerating(pf::UIScrollView& sv) override;
    // The search overlay is about to show or hide: the bars make way for it.
    void displayWillShow();
    void displayWillHide();

    pf::UIScrollView* segmentScr() const { return segmentScr_.get(); }
    pf::UIScrollView* scrollVContent() const { return scrollVContent_.get(); }
    pf::UIView* viewBottomLine() const { return viewBottomLine_.get(); }

private:
    std::vector<pf::UIButton*> buttons() const;
    void markSelected(int64_t index);
    void tellDelegate();

    std::vector<std::string> arrSegment_;
    std::shared_ptr<pf::UIScrollView> segmentScr_;
    std::shared_ptr<pf::UIScrollView> scrollVContent_;
    std::shared_ptr<pf::UIView> viewBottomLine_;
    pf::UIColor colorNor_ = pf::UIColor::colorWithRGB255(0x99, 0x99, 0x99);
    pf::UIColor colorSel_ = pf::UIColor::colorWithRGB255(0x16, 0xa8, 0xef);
    int8_t type_ = 0;
};
