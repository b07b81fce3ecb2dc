// The thin bar under the camera picture of the segmented video capture: a blue run that grows
// one column per recording tick, a white one-point gap closing every segment, the newest
// segment painted red while it is marked for deletion, and its room given back when deleted.
// Everything shows as the bar's own image, redrawn on each change.
#pragma once

#include <vector>

#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"
#include "platform/ui/UIImageView.h"

class TDXVideoProgressView : public pf::UIImageView {
public:
    static pf::UIColor barBlue() { return pf::UIColor(0.212, 0.588, 0.926, 1); }

    explicit TDXVideoProgressView(const pf::CGRect& frame);

    float location() const { return location_; }
    const std::vector<float>& linePointArray() const { return marks_; }

    // One recording tick: a bar-blue column at the current end, then moves on by `step`.
    void setTimes(double step);
    // Closes the segment being recorded: a mark at the end and a white gap column before it.
    void pause();
    // The maximum length was reached: a mark one point beyond the bar's end.
    void setDone();
    void setRedLine() { drawLinewithColor(pf::UIColor(1, 0, 0, 1)); }
    void setBlueLine() { drawLinewithColor(barBlue()); }
    void drawLinewithColor(const pf::UIColor& color);
    // Whitens the newest segment and gives its room back.
    void deleteRedLine();
    // Paints from the newest segment's start to the screen's right edge.
    void fillWithColor(const pf::UIColor& color);

private:
    // The newest segment's rectangle; false when there is no mark.
    bool lastSegment(pf::CGRect& rect) const;
    void fill(const pf::CGRect& rect, const pf::UIColor& color);

    float location_ = 0;
    std::vector<float> marks_;
};
