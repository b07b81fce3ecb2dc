#include "client/feeds/centre/TDXVRecordButton.h"

#include <numbers>

#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "platform/graphics/image.h"

namespace {

constexpr const char* kStatusKeys[] = {"ERecord_Init", "ERecord_Begin", "ERecord_End",
                                       "ERecord_Play"};

}  // namespace

std::shared_ptr<TDXVRecordButton> TDXVRecordButton::initWithFrame(const pf::CGRect& frame) {
    return std::make_shared<TDXVRecordButton>(frame);
}

TDXVRecordButton::TDXVRecordButton(const pf::CGRect& frame) : pf::UIView(frame) {
    setupUI();
}

pf::CGPoint TDXVRecordButton::centerPoint() const {
    return {bounds().size.width / 2, bounds().size.height / 2};
}

pf::CGRect TDXVRecordButton::layerButtonBounds() const {
    const double side = bounds().size.height - 8;
    return pf::CGRect{0, 0, side, side};
}

void TDXVRecordButton::setupUI() {
    const double h = bounds().size.height;
    const pf::CGPoint c = centerPoint();
    layer().cornerRadius = h / 2;
    layer().masksToBounds = true;
    setClipsToBounds(true);

    // A full turn from 12 o'clock back to it, so a stroke-end fill runs clockwise from the top.
    pathBorder_ = pf::UIBezierPath::bezierPathWithArcCenter(c, h / 2 - 2, -std::numbers::pi / 2,
                                                            3 * std::numbers::pi / 2, true);
    layerBorder();
    layerProgress();
    layerButton();
    layerPause();
}

pf::CAShapeLayer& TDXVRecordButton::layerBorder() {
    if (!layerBorder_) {
        auto& theme = TDXThemeConfig::sharedInstance();
        layerBorder_ = pf::CAShapeLayer::layer();
        layerBorder_->frame = bounds();
        layerBorder_->lineWidth = 4;
        layerBorder_->strokeColor = theme.color_eeeeee();
        layerBorder_->fillColor = pf::UIColor::clearColor();
        layerBorder_->path = pathBorder_;
        layer().addSublayer(layerBorder_);
    }
    return *layerBorder_;
}

pf::CAShapeLayer& TDXVRecordButton::layerProgress() {
    if (!layerProgress_) {
        auto& theme = TDXThemeConfig::sharedInstance();
        layerProgress_ = pf::CAShapeLayer::layer();
        layerProgress_->frame = bounds();
        layerProgress_->lineWidth = 4;
        layerProgress_->strokeColor = theme.color_Btn_Blue();
        layerProgress_->fillColor = pf::UIColor::clearColor();
        layerProgress_->path = pathBorder_;
        layerProgress_->hidden = true;
        layer().addSublayer(layerProgress_);
    }
    return *layerProgress_;
}

pf::CALayer& TDXVRecordButton::layerButton() {
    if (!layerButton_) {
        layerButton_ = pf::CALayer::layer();
        const pf::CGRect b = layerButtonBounds();
        layerButton_->frame = b;
        layerButton_->setPosition(centerPoint());
        layerButton_->backgroundColor = TDXThemeConfig::sharedInstance().color_Btn_Blue();
        layerButton_->cornerRadius = b.size.height / 2;
        layerButton_->masksToBounds = true;
        layer().addSublayer(layerButton_);
    }
    return *layerButton_;
}

pf::CALayer& TDXVRecordButton::layerPause() {
    if (!layerPause_) {
        layerPause_ = pf::CALayer::layer();
        layerPause_->frame = pf::CGRect{0, 0, 25, 25};
        layerPause_->setPosition(centerPoint());
        layerPause_->masksToBounds = true;
        layerPause_->contents = imageWithFileName("ic_center_pause");
        layerPause_->backgroundColor = pf::UIColor::clearColor();
        // Shown only once a recording exists.
        layerPause_->hidden = true;
        layer().addSublayer(layerPause_);
    }
    return *layerPause_;
}

std::shared_ptr<pf::CAAnimationGroup> TDXVRecordButton::morphTo(double cornerRadius,
                                                                const pf::CGRect& bounds) {
    auto corner = pf::CABasicAnimation::animationWithKeyPath("cornerRadius");
    corner->toValue = cornerRadius;
    auto size = pf::CABasicAnimation::animationWithKeyPath("bounds");
    size->toValue = bounds;
    corner->duration = size->duration = 0.2;
    auto group = pf::CAAnimationGroup::animation();
    group->animations = {corner, size};
    group->duration = 0.2;
    // The groups stay on the layer so the button keeps the shape of the last one added.
    group->removedOnCompletion = false;
    group->fillMode = pf::CAFillMode::Forwards;
    return group;
}

std::shared_ptr<pf::CAAnimationGroup> TDXVRecordButton::animationInit() {
    if (!animationInit_) {
        const pf::CGRect b = layerButtonBounds();
        animationInit_ = morphTo(b.size.height / 2, b);
    }
    return animationInit_;
}

std::shared_ptr<pf::CAAnimationGroup> TDXVRecordButton::animationBegin() {
    if (!animationBegin_) animationBegin_ = morphTo(5, pf::CGRect{0, 0, 25, 25});
    return animationBegin_;
}

std::shared_ptr<pf::CAAnimationGroup> TDXVRecordButton::animationEnd() {
    if (!animationEnd_) animationEnd_ = morphTo(5, pf::CGRect{0, 0, 10, 10});
    return animationEnd_;
}

std::shared_ptr<pf::CABasicAnimation> TDXVRecordButton::animationPlay() {
    if (!animationPlay_) {
        animationPlay_ = pf::CABasicAnimation::animationWithKeyPath("strokeEnd");
        animationPlay_->fromValue = 0.0;
        animationPlay_->toValue = 1.0;
        animationPlay_->timingFunction = pf::CAMediaTimingFunction::Linear;
    }
    animationPlay_->duration = double(recordCount_);
    return animationPlay_;
}

void TDXVRecordButton::morphButton(const std::shared_ptr<pf::CAAnimationGroup>& group,
                                   const char* key) {
    // Each morph starts from the shape on screen, wherever the last one left it.
    auto& button = layerButton();
    for (auto& child : group->animations) {
        auto basic = std::static_pointer_cast<pf::CABasicAnimation>(child);
        if (auto now = button.presentationValue(basic->keyPath))
            basic->fromValue = *now;
        else if (basic->keyPath == "cornerRadius")
            basic->fromValue = button.cornerRadius;
        else
            basic->fromValue = pf::CGRect{0, 0, button.frame.size.width, button.frame.size.height};
    }
    button.addAnimation(group, key);
}

void TDXVRecordButton::layoutForRecordStatus(int32_t status) {
    if (status < ERecord_Init || status > ERecord_Play) return;
    switch (status) {
        case ERecord_Init:
            layerProgress().hidden = true;
            layerPause().hidden = true;
            morphButton(animationInit(), kStatusKeys[ERecord_Init]);
            break;
        case ERecord_Begin:
            layerProgress().hidden = true;
            layerPause().hidden = true;
            morphButton(animationBegin(), kStatusKeys[ERecord_Begin]);
            break;
        case ERecord_End:
            layerProgress().hidden = true;
            layerPause().hidden = false;
            morphButton(animationEnd(), kStatusKeys[ERecord_End]);
            break;
        case ERecord_Play:
            morphButton(animationBegin(), kStatusKeys[ERecord_Begin]);
            // The old fill goes first, so every playback starts the ring from empty.
            layerProgress().removeAllAnimations();
            layerProgress().addAnimation(animationPlay(), kStatusKeys[ERecord_Play]);
            layerProgress().hidden = false;
            layerPause().hidden = true;
            break;
    }
    setNeedsDisplay();
}
