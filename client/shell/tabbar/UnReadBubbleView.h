// A round unread badge (a number or a dot) that a finger can drag off to clear. While dragged, a
// sticky shape joins it to a shrinking circle left at its resting place; past the breaking
// distance a release bursts it and reports the removal, a release sooner springs it back.
//
// The bubble view itself is an invisible placeholder: what shows lives in companion views it adds
// beside itself in its superview (the host), built when it enters one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/ui/CALayer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIView.h"

namespace pf {
class UIPanGestureRecognizer;
class CADisplayLink;
}  // namespace pf

class UnReadBubbleView : public pf::UIView {
public:
    using RemoveBlock = std::function<void()>;
    using DragBlock = std::function<void(bool began)>;

    // A count below 0 makes the bubble undraggable for good.
    static std::shared_ptr<UnReadBubbleView> create(const pf::CGRect& frame, int32_t count,
                                                    RemoveBlock block, DragBlock dBlock);
    UnReadBubbleView(const pf::CGRect& frame, int32_t count, RemoveBlock block, DragBlock dBlock);
    ~UnReadBubbleView() override;

    void didMoveToSuperview() override;

    int32_t count() const { return count_; }
    void setCount(int32_t n);
    bool isDot = false;
    // Widening keeps the left edge (true) or the right edge.
    bool changeToRight = false;
    bool allowPan() const { return allowPan_; }
    void setAllowPan(bool on);
    bool showGameCenterAnimation = false;
    double viscosity = 10.0;
    double breakViscosity = 5.0;
    pf::UIColor bubbleColor{1.0, 0.3, 0.3, 1.0};
    double bubbleWidth() const { return bubbleWidth_; }
    void setBubbleWidth(double w);

    // A frame change rebuilds the companions at the new place (once they exist).
    void setFrame(const pf::CGRect& frame);
    // Takes the companions out of the host and, unless cleaned, builds them again.
    void removeCompanions();
    // Takes the companions out for good.
    void cleanSelf();

    void AddAniamtionLikeGameCenterBubble();
    void RemoveAniamtionLikeGameCenterBubble();

    const std::shared_ptr<pf::UIView>& frontView() const { return frontView_; }
    const std::shared_ptr<pf::UIView>& backView() const { return backView_; }
    const std::shared_ptr<pf::UILabel>& bubbleLabel() const { return bubbleLabel_; }
    const std::shared_ptr<pf::UIImageView>& bombImageView() const { return bombImageView_; }
    const std::shared_ptr<pf::CAShapeLayer>& shapeLayer() const { return shapeLayer_; }
    pf::UIPanGestureRecognizer* pan() const { return pan_.get(); }
    bool hasDisplayLink() const { return displayLink_ != nullptr; }
    double backRadius() const { return r1_; }

private:
    void start();
    void dragMe(pf::UIPanGestureRecognizer& pan);
    void displayLinkAction();
    void drawShape();
    void stopDisplayLink();
    void takeShapeOut();

    int32_t count_ = 0;
    bool allowPan_ = true;
    double bubbleWidth_ = 0;
    bool hasClean_ = false;
    RemoveBlock removeBlock_;
    DragBlock dragBlock_;
    std::shared_ptr<pf::UIPanGestureRecognizer> pan_;
    std::shared_ptr<pf::CADisplayLink> displayLink_;

    std::shared_ptr<pf::UIView> frontView_, backView_;
    std::shared_ptr<pf::UILabel> bubbleLabel_;
    std::shared_ptr<pf::UIImageView> bombImageView_;
    std::shared_ptr<pf::CAShapeLayer> shapeLayer_;
    pf::UIView* host_ = nullptr;

    double r1_ = 0, r2_ = 0, x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    double cosDigree_ = 1, sinDigree_ = 0;
    pf::CGPoint pointA_, pointB_, pointC_, pointD_, pointO_, pointP_;
    pf::CGRect oldBackViewFrame_;
    pf::CGPoint oldBackViewCenter_;
    pf::CGPoint initialPoint_;
    double critical_ = 0;
    std::optional<pf::UIColor> fillColorForCute_;
};
