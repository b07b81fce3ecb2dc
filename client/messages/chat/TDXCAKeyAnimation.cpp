#include "client/messages/chat/TDXCAKeyAnimation.h"

#include <numbers>

#include "client/foundation/TDXImageName.h"
#include "client/messages/chat/TDXCAKeyframeAnimation.h"
#include "platform/dispatch/clock.h"
#include "platform/dispatch/queue.h"
#include "platform/dispatch/timer.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIViewController.h"

std::shared_ptr<TDXCAKeyAnimation> TDXCAKeyAnimation::initWithImageName(
    const std::string& imageName, int64_t count, int8_t animationType,
    const std::shared_ptr<pf::UIViewController>& control) {
    auto a = std::make_shared<TDXCAKeyAnimation>();
    a->imageName_ = imageName;
    a->imgCount_ = count;
    a->type_ = animationType;
    a->control_ = control;
    return a;
}

TDXCAKeyAnimation::~TDXCAKeyAnimation() {
    if (timer_) timer_->invalidate();
}

double TDXCAKeyAnimation::tickInterval(int8_t type) {
    switch (type) {
        case 0:
            return 0.5;
        case 1:
            return 0.7;
        case 3:
            return 0.3;
        default:
            return 0.1;
    }
}

void TDXCAKeyAnimation::animationStar() {
    count_ = 0;
    if (timer_) timer_->invalidate();
    std::weak_ptr<TDXCAKeyAnimation> self = shared_from_this();
    timer_ = pf::Timer::scheduled(
        pf::fromSeconds(tickInterval(type_)), true,
        [self](pf::Timer&) {
            pf::mainQueue()->async([self] {
                if (auto a = self.lock()) a->doAnimation();
            });
        },
        pf::TimerMode::Common, pf::mainQueue());
}

void TDXCAKeyAnimation::doAnimation() {
    if (!timer_) return;
    pf::UIView* host = control_ ? control_->view().get() : nullptr;
    const double hostWidth = host ? host->bounds().size.width : 0;
    auto picture = std::make_shared<pf::UIImageView>(pf::CGRect(hostWidth / 2, -200, 20, 20));
    picture->layer().cornerRadius = 10;
    picture->setClipsToBounds(true);
    picture->setImage(imageWithFileName(imageName_));
    last_ = picture;

    auto flight = TDXCAKeyframeAnimation::animationWithKeyPath("position", mArrWidth);
    flight->removedOnCompletion = true;
    std::weak_ptr<TDXCAKeyAnimation> self = shared_from_this();
    auto done = [self](bool finished) {
        if (auto a = self.lock()) a->animationDidStop(finished);
    };
    flight->setAnimationType(type_);
    std::shared_ptr<pf::CAAnimation> added = flight;
    switch (type_) {
        case 3:
            if (host) host->addSubview(picture);
            flight->duration = 4;
            break;
        case 1: {
            flight->setAnimationType(count_ == 1 ? 1 : 2);
            auto turn = pf::CABasicAnimation::animationWithKeyPath("transform.rotation.z");
            turn->fromValue = 0.0;
            turn->toValue = 6.2831855;
            turn->repeatCount = 1;
            if (host) host->addSubview(picture);
            auto group = pf::CAAnimationGroup::animation();
            group->animations = {flight, turn};
            group->duration = 2;
            added = group;
            break;
        }
        case 0:
            flight->duration = static_cast<double>(mArrWidth.size()) * 1.5;
            if (tableView) tableView->addSubview(picture);
            break;
        default:
            break;
    }
    added->completion = done;
    picture->layer().addAnimation(added, "position");
    animationDidStart();
    if (++count_ >= imgCount_) animationFished();
}

void TDXCAKeyAnimation::animationDidStart() {
    running_ = true;
    ++leftCount_;
}

void TDXCAKeyAnimation::animationDidStop(bool) {
    if (stopping_ || leftCount_ <= 0) return;
    if (--leftCount_ > 0) return;
    animationStop();
    if (auto d = delegate.lock()) d->animationKeyDidStop();
}

void TDXCAKeyAnimation::animationStop() {
    stopping_ = true;
    if (control_ && control_->isViewLoaded()) {
        auto views = control_->view()->subviews();
        for (auto& v : views)
            if (auto* img = dynamic_cast<pf::UIImageView*>(v.get())) {
                img->layer().removeAllAnimations();
                img->removeFromSuperview();
            }
    }
    if (tableView) {
        auto views = tableView->subviews();
        for (auto& v : views)
            if (auto* img = dynamic_cast<pf::UIImageView*>(v.get());
                img && img->layer().hasAnimations()) {
                img->layer().removeAllAnimations();
                img->removeFromSuperview();
            }
    }
    stopping_ = false;
    leftCount_ = 0;
    animationFished();
}

void TDXCAKeyAnimation::animationFished() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    running_ = false;
}
