// The bar button of every navigation item, laid out once from a small configuration, and the
// app's navigation bar class: a solid colour, and a touch that ends near a bar button fires it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/UIControl.h"
#include "platform/ui/UIViewController.h"

namespace pf {
class UIImage;
}

// The configuration a bar button is made from.
struct TDXNavButtonConfig {
    std::optional<std::string> title;
    bool isBack = false;                 // "Is_Back"
    std::optional<pf::CGRect> imgFrame;  // "img_frame"
    std::optional<std::string> imgName;  // "img_nor" as a name
    std::shared_ptr<pf::UIImage> image;  // "img_nor" as an image
};

class TDXNavButton : public pf::UIButton {
public:
    // Position: 0 left, 1 right, 2 top, 3 bottom, 4 centre.
    TDXNavButton(const pf::CGRect& frame, uint8_t position, const TDXNavButtonConfig& config);

    const pf::CGRect& frame_Image() const { return frameImage_; }
    const pf::CGRect& frame_Label() const { return frameLabel_; }
    // Only the background shows the selection; the control's own state is left alone.
    void setSelected(bool selected);
    void layoutSubviews() override;

private:
    pf::CGRect frameImage_;
    pf::CGRect frameLabel_;
};

class TDXNavbar : public pf::UINavigationBar {
public:
    TDXNavbar();
    const std::string& bgColorStr() const { return bgColorStr_; }
    void setBgColorStr(const std::string& color);
    void drawRect(pf::CGContext& ctx, const pf::CGRect& rect) override;
    void touchesEnded(const pf::UITouchSet& touches, pf::UIEvent* event) override;
    // The button a touch ending at a point of the bar fires, if any (the search of touchesEnded).
    pf::UIButton* buttonNear(pf::CGPoint point, pf::UIView* owner) const;

private:
    std::string bgColorStr_;
};
