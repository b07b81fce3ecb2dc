#include "client/shell/tabbar/UnReadBubbleView.h"

#include <cmath>
#include <cstdio>

#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/UIHelper.h"
#include "platform/graphics/bezier_path.h"
#include "platform/ui/UIGestureRecognizer.h"

using namespace pf;

namespace {

double distance(CGPoint a, CGPoint b) {
    return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
}

}  // namespace

std::shared_ptr<UnReadBubbleView> UnReadBubbleView::create(const CGRect& frame, int32_t count,
                                                           RemoveBlock block, DragBlock dBlock) {
    auto v = std::make_shared<UnReadBubbleView>(frame, count, std::move(block), std::move(dBlock));
    if (count >= 0) {
        std::weak_ptr<UnReadBubbleView> weak = v;
        v->pan_ = std::make_shared<UIPanGestureRecognizer>([weak](UIGestureRecognizer& g) {
            if (auto self = weak.lock()) self->dragMe(static_cast<UIPanGestureRecognizer&>(g));
        });
        // The pan has to begin at once: the bubble is small and a finger on it means a drag.
        v->pan_->minimumDistance = 0;
    }
    return v;
}

UnReadBubbleView::UnReadBubbleView(const CGRect& frame, int32_t count, RemoveBlock block,
                                   DragBlock dBlock)
    : UIView(frame), count_(count), removeBlock_(std::move(block)), dragBlock_(std::move(dBlock)) {
    setBackgroundColor(UIColor::clearColor());
    initialPoint_ = frame.origin;
}

UnReadBubbleView::~UnReadBubbleView() {
    if (displayLink_) displayLink_->invalidate();
}

void UnReadBubbleView::didMoveToSuperview() {
    if (!hasClean_ && superview()) start();
}

void UnReadBubbleView::start() {
    UIView* host = superview();
    if (!host) return;
    host_ = host;
    auto& theme = TDXThemeConfig::sharedInstance();
    shapeLayer_ = CAShapeLayer::layer();
    CGRect f = frame();

    frontView_ = std::make_shared<UIView>(f);
    r2_ = frontView_->bounds().size.height / 2;

    backView_ =
        std::make_shared<UIView>(CGRect(f.origin.x, f.origin.y, f.size.height, f.size.height));
    r1_ = backView_->bounds().size.height / 2;
    backView_->layer().cornerRadius = r1_;
    backView_->setBackgroundColor(theme.color_Badge());

    bubbleLabel_ = std::make_shared<UILabel>(frontView_->bounds());
    bubbleLabel_->setTextColor(UIColor::whiteColor());
    bubbleLabel_->setTextAlignment(NSTextAlignment::Center);
    bubbleLabel_->setFont(UIFont::systemFontOfSize(10));
    bubbleLabel_->layer().cornerRadius = r2_;
    bubbleLabel_->setClipsToBounds(true);
    bubbleLabel_->setBackgroundColor(theme.color_Badge());
    frontView_->insertSubview(bubbleLabel_, 0);

    bombImageView_ = std::make_shared<UIImageView>(CGRect(0, 0, 34, 34));
    for (const char* name :
         {"ic_bomb_01", "ic_bomb_02", "ic_bomb_03", "ic_bomb_04", "ic_bomb_05"}) {
        if (auto img = imageWithFileName(name)) bombImageView_->animationImages.push_back(img);
    }
    bombImageView_->animationDuration = 0.5;
    bombImageView_->animationRepeatCount = 1;

    host->addSubview(bombImageView_);
    host->addSubview(backView_);
    host->addSubview(frontView_);

    setCount(count_);

    x1_ = backView_->center().x;
    y1_ = backView_->center().y;
    x2_ = frontView_->center().x;
    y2_ = frontView_->center().y;
    pointA_ = {x1_ - r1_, y1_};
    pointB_ = {x1_ + r1_, y1_};
    pointD_ = {x2_ - r2_, y2_};
    pointC_ = {x2_ + r2_, y2_};
    pointO_ = {x1_ - r1_, y1_};
    pointP_ = {x2_ + r2_, y2_};

    oldBackViewFrame_ = backView_->frame();
    oldBackViewCenter_ = backView_->center();
    backView_->setHidden(true);

    if (showGameCenterAnimation)
        AddAniamtionLikeGameCenterBubble();
    else
        RemoveAniamtionLikeGameCenterBubble();
    if (pan_) setAllowPan(allowPan_);
}

void UnReadBubbleView::setCount(int32_t n) {
    count_ = n;
    if (!frontView_) return;
    if (isDot) {
        backView_->setHidden(n < 1);
        frontView_->setHidden(n < 1);
        CGRect f = frontView_->frame();
        frontView_->setFrame(CGRect(f.origin.x, f.origin.y, 8, 8));
        return;
    }
    if (n == 0) {
        bubbleLabel_->setHidden(true);
        backView_->setHidden(true);
        frontView_->setHidden(true);
        bubbleLabel_->setText("");
        return;
    }
    bubbleLabel_->setHidden(false);
    frontView_->setHidden(false);
    std::string text;
    double width;
    if (n <= 9) {
        text = std::to_string(n);
        width = 18;
    } else if (n <= 98) {
        text = std::to_string(n);
        width = 23;
    } else {
        text = "99+";
        width = 31;
    }
    CGRect f = frontView_->frame();
    double x = changeToRight ? f.origin.x : f.origin.x + (f.size.width - width);
    frontView_->setFrame(CGRect(x, f.origin.y, width, f.size.height));
    bubbleLabel_->setFrame(frontView_->bounds());
    bubbleLabel_->setText(text);
    backView_->setCenter(frontView_->center());
}

void UnReadBubbleView::setFrame(const CGRect& frame) {
    if (frame.size.width != frame.size.height)
        std::fprintf(stderr, "is not Circle,self-correcting...\n");
    UIView::setFrame(frame);
    initialPoint_ = frame.origin;
    if (frontView_) removeCompanions();
}

void UnReadBubbleView::setBubbleWidth(double w) {
    bubbleWidth_ = w;
    CGRect f = frame();
    setFrame(CGRect(f.origin.x, f.origin.y, w, w));
}

void UnReadBubbleView::setAllowPan(bool on) {
    allowPan_ = on;
    if (!pan_ || !frontView_) return;
    if (on) {
        bool attached = false;
        for (auto& g : frontView_->gestureRecognizers()) attached |= g == pan_;
        if (!attached) frontView_->addGestureRecognizer(pan_);
    } else {
        frontView_->removeGestureRecognizer(pan_.get());
    }
}

void UnReadBubbleView::removeCompanions() {
    stopDisplayLink();
    takeShapeOut();
    if (frontView_) {
        if (pan_) frontView_->removeGestureRecognizer(pan_.get());
        frontView_->removeFromSuperview();
    }
    if (backView_) backView_->removeFromSuperview();
    if (bombImageView_) bombImageView_->removeFromSuperview();
    frontView_.reset();
    backView_.reset();
    bombImageView_.reset();
    bubbleLabel_.reset();
    if (!hasClean_) start();
}

void UnReadBubbleView::cleanSelf() {
    hasClean_ = true;
    removeCompanions();
}

void UnReadBubbleView::takeShapeOut() {
    if (shapeLayer_) shapeLayer_->removeFromSuperlayer();
}

void UnReadBubbleView::stopDisplayLink() {
    if (displayLink_) displayLink_->invalidate();
    displayLink_.reset();
}

void UnReadBubbleView::dragMe(UIPanGestureRecognizer& pan) {
    if (!frontView_) return;
    CGPoint location = pan.locationInView(frontView_->superview());
    switch (pan.state()) {
        case UIGestureRecognizerState::Began: {
            if (dragBlock_) dragBlock_(true);
            backView_->setHidden(false);
            fillColorForCute_ = bubbleColor;
            if (showGameCenterAnimation) RemoveAniamtionLikeGameCenterBubble();
            if (!displayLink_) {
                std::weak_ptr<UnReadBubbleView> weak = sharedAs<UnReadBubbleView>();
                displayLink_ = CADisplayLink::displayLinkWithTarget([weak](CADisplayLink&) {
                    if (auto self = weak.lock()) self->displayLinkAction();
                });
                displayLink_->addToRunLoop();
            }
            break;
        }
        case UIGestureRecognizerState::Changed: {
            frontView_->setCenter(location);
            if (r1_ > breakViscosity - 4) {
                critical_ = distance(frontView_->frame().origin, initialPoint_);
            } else {
                fillColorForCute_ = UIColor::clearColor();
                backView_->setHidden(true);
                takeShapeOut();
                stopDisplayLink();
            }
            break;
        }
        case UIGestureRecognizerState::Ended:
        case UIGestureRecognizerState::Cancelled:
        case UIGestureRecognizerState::Failed: {
            double moved = distance(frontView_->frame().origin, initialPoint_);
            bool broken = r1_ <= breakViscosity - 4;
            if (broken && critical_ <= moved) {
                bombImageView_->setCenter(frontView_->center());
                bombImageView_->startAnimating();
                setCount(0);
                takeShapeOut();
                stopDisplayLink();
                std::weak_ptr<UnReadBubbleView> weak = sharedAs<UnReadBubbleView>();
                UIHelper::delayDoingWithAsyc(0.2, nullptr, [weak](std::shared_ptr<void>) {
                    auto self = weak.lock();
                    if (!self) return;
                    self->removeCompanions();
                    if (self->removeBlock_) self->removeBlock_();
                });
            } else {
                backView_->setHidden(true);
                fillColorForCute_ = UIColor::clearColor();
                takeShapeOut();
                std::weak_ptr<UnReadBubbleView> weak = sharedAs<UnReadBubbleView>();
                auto front = frontView_;
                CGPoint home = oldBackViewCenter_;
                UIView::animateSpring(
                    0.5, 0, 0.4, 0, 0, [front, home] { front->setCenter(home); },
                    [weak](bool finished) {
                        auto self = weak.lock();
                        if (!self) return;
                        if (finished) {
                            if (self->showGameCenterAnimation)
                                self->AddAniamtionLikeGameCenterBubble();
                            self->stopDisplayLink();
                        }
                        if (self->dragBlock_) self->dragBlock_(false);
                    });
            }
            break;
        }
        default:
            break;
    }
}

void UnReadBubbleView::displayLinkAction() {
    if (!frontView_ || !backView_) return;
    x1_ = backView_->center().x;
    y1_ = backView_->center().y;
    x2_ = frontView_->center().x;
    y2_ = frontView_->center().y;
    float d = std::sqrt(float((x2_ - x1_) * (x2_ - x1_) + (y2_ - y1_) * (y2_ - y1_)));
    if (d != 0) {
        cosDigree_ = (y2_ - y1_) / d;
        sinDigree_ = (x2_ - x1_) / d;
    } else {
        cosDigree_ = 1;
        sinDigree_ = 0;
    }
    r1_ = oldBackViewFrame_.size.width / 2 - d / viscosity;
    double c = cosDigree_, s = sinDigree_;
    pointA_ = {x1_ - r1_ * c, y1_ + r1_ * s};
    pointB_ = {x1_ + r1_ * c, y1_ - r1_ * s};
    pointD_ = {x2_ - r2_ * c, y2_ + r2_ * s};
    pointC_ = {x2_ + r2_ * c, y2_ - r2_ * s};
    pointO_ = {pointA_.x + d / 2 * s, pointA_.y + d / 2 * c};
    pointP_ = {pointB_.x + d / 2 * s, pointB_.y + d / 2 * c};
    drawShape();
}

void UnReadBubbleView::drawShape() {
    double side = std::max(0.0, 2 * r1_);
    backView_->setCenter(oldBackViewCenter_);
    backView_->setBounds(CGRect(0, 0, side, side));
    backView_->layer().cornerRadius = side / 2;

    UIBezierPath path;
    path.moveToPoint(pointA_);
    path.addQuadCurveToPoint(pointD_, pointO_);
    path.addLineToPoint(pointC_);
    path.addQuadCurveToPoint(pointB_, pointP_);
    path.moveToPoint(pointA_);
    if (backView_->isHidden() || !host_) return;
    shapeLayer_->path = path;
    shapeLayer_->fillColor = fillColorForCute_;
    if (!shapeLayer_->superlayer()) host_->layer().insertSublayer(shapeLayer_, 0);
    shapeLayer_->setNeedsDisplay();
}

void UnReadBubbleView::AddAniamtionLikeGameCenterBubble() {
    if (!frontView_) return;
    CALayer& layer = frontView_->layer();
    CGRect f = frontView_->frame();
    double inset = f.size.width / 2 - 3;
    auto circle = CAKeyframeAnimation::animationWithKeyPath("position");
    circle->path = UIBezierPath::bezierPathWithOvalInRect(f.insetBy(inset, inset));
    circle->paced = true;
    circle->fillMode = CAFillMode::Forwards;
    circle->removedOnCompletion = false;
    circle->repeatCount = HUGE_VAL;
    circle->timingFunction = CAMediaTimingFunction::Linear;
    circle->duration = 5.0;
    layer.addAnimation(circle, "myCircleAnimation");

    auto scale = [](const char* keyPath, double duration) {
        auto a = CAKeyframeAnimation::animationWithKeyPath(keyPath);
        a->values = {CAValue(1.0), CAValue(1.1), CAValue(1.0)};
        a->keyTimes = {0, 0.5, 1.0};
        a->duration = duration;
        a->repeatCount = HUGE_VAL;
        a->autoreverses = true;
        a->timingFunction = CAMediaTimingFunction::EaseInEaseOut;
        return a;
    };
    layer.addAnimation(scale("transform.scale.x", 1.0), "scaleXAnimation");
    layer.addAnimation(scale("transform.scale.y", 1.5), "scaleYAnimation");
}

void UnReadBubbleView::RemoveAniamtionLikeGameCenterBubble() {
    if (frontView_) frontView_->layer().removeAllAnimations();
}
