// The speech-bubble preview over a pressed emoji or animated sticker, and the loader of an
// animated sticker's frames by its picture name.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/image.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIView.h"

class TDXLModeChatMore;

// An animated sticker's frames with the delays the file gives them; nullopt when the sticker's
// "@2x.gif" file is missing, too large or does not decode. `delay` is added to the first frame.
std::optional<pf::UIImage::Frames> animatedImageWithAnimatedGIFName(const std::string& name,
                                                                    double delay);
// Shows the frames in the view, playing for the sum of their delays; nullopt clears the view.
void setAnimatedImage(pf::UIImageView& view, const std::optional<pf::UIImage::Frames>& frames);

class TDXFaceBoardBubble : public pf::UIView {
public:
    // Large form (100 x 110) for animated stickers, small form (60 x 70) with a name for emoji.
    static std::shared_ptr<TDXFaceBoardBubble> initForAnimation(bool forAnimation);
    explicit TDXFaceBoardBubble(bool forAnimation);

    // Fills the bubble for the entry and stands it over `point` (the item's centre x and top y, in
    // the parent's coordinates) with the arrow's tip on it, kept 5 points inside the screen.
    void layoutPosition(pf::CGPoint point, const std::shared_ptr<TDXLModeChatMore>& mode);

    bool forAnimation() const { return forAnimation_; }
    pf::UIView* viewBg() const { return viewBg_.get(); }
    pf::UIImageView* imgV() const { return imgV_.get(); }
    pf::UILabel& labName();
    pf::CAShapeLayer& maskLayer();
    pf::CAShapeLayer& borderLayer();
    const std::shared_ptr<TDXLModeChatMore>& dataMode() const { return dataMode_; }

private:
    void setupUI();

    bool forAnimation_;
    std::shared_ptr<pf::UIView> viewBg_;
    std::shared_ptr<pf::UIImageView> imgV_;
    std::shared_ptr<pf::UILabel> labName_;
    std::shared_ptr<pf::CAShapeLayer> maskLayer_, borderLayer_;
    std::shared_ptr<TDXLModeChatMore> dataMode_;
};
