// Buttons that draw their image and title in fixed rectangles: TDXVButton from a small
// configuration and a position code, TDXVbtnChose as a compact choice with a mark at the left.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/ui/UIControl.h"

class TDXVButton : public pf::UIButton {
public:
    // Positions of the image: 1 right, 2 top, 3 bottom, 4 centred with the title below; else left.
    // Keys: "title", "img_nor", "img_press", "img_sel", "img_width", "img_height".
    TDXVButton(const pf::CGRect& frame, int64_t position,
               const std::map<std::string, std::string>& config);

    const pf::CGRect& frame_Image() const { return frameImage_; }
    const pf::CGRect& frame_Label() const { return frameLabel_; }
    pf::CGRect titleRectForContentRect(const pf::CGRect&) const { return frameLabel_; }
    pf::CGRect imageRectForContentRect(const pf::CGRect&) const { return frameImage_; }
    void setSelected(bool on) override;
    void layoutSubviews() override;

private:
    pf::CGRect frameImage_;
    pf::CGRect frameLabel_;
};

class TDXVbtnChose : public pf::UIButton {
public:
    explicit TDXVbtnChose(const pf::CGRect& frame);
    static pf::CGRect titleRectForContentRect(const pf::CGRect&) { return {15, 0, 35, 25}; }
    static pf::CGRect imageRectForContentRect(const pf::CGRect&) { return {0, 5, 15, 15}; }
    void layoutSubviews() override;
};
