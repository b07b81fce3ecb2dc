// The letter composer's navigation title: the page names "文字" and "语音" sliding one slot as
// the text and voice pages scroll, with a two-dot page control under them.
#pragma once

#include <memory>

#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIView.h"

class TDXVNavSwitchView : public pf::UIView {
public:
    static std::shared_ptr<TDXVNavSwitchView> initWithSize(pf::CGSize size);
    explicit TDXVNavSwitchView(pf::CGSize size);

    // 0 is the text page, 1 the voice page; between them the names slide and restyle once.
    void setProgress(double progress);

    pf::UILabel* labText() const { return labText_.lock().get(); }
    pf::UILabel* labVoice() const { return labVoice_.lock().get(); }
    pf::UIPageControl* pageControl() const { return pageControl_.lock().get(); }
    pf::CGSize size() const { return size_; }
    pf::CGRect anchorFrame() const { return anchorFrame_; }
    bool reset() const { return reset_; }

private:
    void setupUI();

    std::weak_ptr<pf::UILabel> labText_, labVoice_;
    std::weak_ptr<pf::UIPageControl> pageControl_;
    pf::CGSize size_;
    pf::CGRect anchorFrame_;
    bool reset_ = false;
};
