// The popularity banner across the top of a friend's charm showcase: two fixed lines, the
// headline with an orange "HOT" and the note that friends' charms are shown below. It takes no
// data; its lines are laid out on the screen's width, whatever the banner's own width.
#pragma once

#include <memory>

#include "platform/ui/UILabel.h"
#include "platform/ui/UIView.h"

class TDXVDisplayContent : public pf::UIView {
public:
    static constexpr const char* kHeadline = "人缘好,就是这么HOT!";
    static constexpr const char* kNote = "此处嗮盆友们赠予滴各种鱼符哦!";
    static constexpr double kHeadlineHeight = 27;
    // The two lines' centres stand this far left and right of the screen's middle.
    static constexpr double kCentreShift = 30;

    static std::shared_ptr<TDXVDisplayContent> initWithFrame(const pf::CGRect& frame);

    pf::UILabel* labHeadline() const { return headline_.get(); }
    pf::UILabel* labNote() const { return note_.get(); }

private:
    void setup();
    std::shared_ptr<pf::UILabel> headline_, note_;
};
