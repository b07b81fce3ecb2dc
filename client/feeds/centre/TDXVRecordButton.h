// The round control of the voice-note panel: a grey ring, a blue inner button that morphs between
// a disc and rounded squares, a blue progress ring that fills during playback, and a pause mark.
// It takes no touches: the panel tells it which state to show.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/CALayer.h"
#include "platform/ui/UIView.h"

// The panel's states; their names are also the keys the button's animations run under.
enum ERecordStatus : int32_t {
    ERecord_Init = 0,   // nothing recorded
    ERecord_Begin = 1,  // recording
    ERecord_End = 2,    // a recording exists; idle
    ERecord_Play = 3,   // playing the recording back
};

class TDXVRecordButton : public pf::UIView {
public:
    static std::shared_ptr<TDXVRecordButton> initWithFrame(const pf::CGRect& frame);
    explicit TDXVRecordButton(const pf::CGRect& frame);

    // Values outside 0 to 3 change nothing.
    void layoutForRecordStatus(int32_t status);
    // Whole seconds the next ring fill lasts.
    void setRecordCount(int64_t seconds) { recordCount_ = seconds; }
    int64_t recordCount() const { return recordCount_; }

    // Kept for the panel; the button's own code does not read it.
    int32_t recordStatus = ERecord_Init;

    pf::CGPoint centerPoint() const;
    pf::CGRect layerButtonBounds() const;

    const pf::UIBezierPath& pathBorder() const { return pathBorder_; }
    pf::CAShapeLayer& layerBorder();
    pf::CAShapeLayer& layerProgress();
    pf::CALayer& layerButton();
    pf::CALayer& layerPause();

    std::shared_ptr<pf::CAAnimationGroup> animationInit();
    std::shared_ptr<pf::CAAnimationGroup> animationBegin();
    std::shared_ptr<pf::CAAnimationGroup> animationEnd();
    // Built afresh on every read so that it carries the current recordCount.
    std::shared_ptr<pf::CABasicAnimation> animationPlay();

private:
    void setupUI();
    std::shared_ptr<pf::CAAnimationGroup> morphTo(double cornerRadius, const pf::CGRect& bounds);
    void morphButton(const std::shared_ptr<pf::CAAnimationGroup>& group, const char* key);

    pf::UIBezierPath pathBorder_;
    std::shared_ptr<pf::CAShapeLayer> layerBorder_;
    std::shared_ptr<pf::CAShapeLayer> layerProgress_;
    std::shared_ptr<pf::CALayer> layerButton_;
    std::shared_ptr<pf::CALayer> layerPause_;
    std::shared_ptr<pf::CAAnimationGroup> animationInit_;
    std::shared_ptr<pf::CAAnimationGroup> animationBegin_;
    std::shared_ptr<pf::CAAnimationGroup> animationEnd_;
    std::shared_ptr<pf::CABasicAnimation> animationPlay_;
    int64_t recordCount_ = 0;
};
