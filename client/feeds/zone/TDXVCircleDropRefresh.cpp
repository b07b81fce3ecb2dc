#include "client/feeds/zone/TDXVCircleDropRefresh.h"

#include <algorithm>
#include <numbers>
#include <string>
#include <utility>

#include "client/foundation/TDXImageName.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/dispatch/clock.h"
#include "platform/dispatch/queue.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"

using namespace pf;

namespace {
constexpr double kArrowSide = 24;
constexpr double kLabelWidth = 60;
constexpr double kGap = 10;
constexpr double kTop = 13;
}  // namespace

TDXVCircleDropRefresh::TDXVCircleDropRefresh(const CGRect& frame) : UIView(frame) {
    setBackgroundColor(UIColor::clearColor());
    dicAttributes.shadow = UIColor::colorWithWhite(0, 0.5);
    double w = tdxw::screenWidth();
    imgMark_ = std::make_shared<UIImageView>(
        CGRect{(w - kArrowSide - kLabelWidth - kGap) / 2, kTop, kArrowSide, kArrowSide});
    imgMark_->setImage(imageWithFileName("refresh_arrow"));
    addSubview(imgMark_);
    CGRect a = imgMark_->frame();
    lbTitle_ = std::make_shared<UILabel>(
        CGRect{a.origin.x + a.size.width + kGap, kTop, kLabelWidth, kArrowSide});
    lbTitle_->setBackgroundColor(UIColor::clearColor());
    addSubview(lbTitle_);
    imageAnimation();
}

std::shared_ptr<TDXVCircleDropRefresh> TDXVCircleDropRefresh::initWithFrame(const CGRect& frame) {
    return std::make_shared<TDXVCircleDropRefresh>(frame);
}

void TDXVCircleDropRefresh::setTextColor(const UIColor& color,
                                         const std::optional<UIColor>& shadowColor) {
    dicAttributes.font = UIFont::systemFontOfSize(13);
    dicAttributes.color = color;
    dicAttributes.shadow = shadowColor;
    showTitle(lbTitle_->text());
}

void TDXVCircleDropRefresh::imageAnimation() {
    std::vector<std::shared_ptr<UIImage>> frames;
    for (int i = 0; i < 8; ++i) {
        if (auto image = imageWithFileName("refresh_loading_" + std::to_string(i)))
            frames.push_back(image);
    }
    imgMark_->animationImages = std::move(frames);
    imgMark_->animationDuration = 0.75;
    imgMark_->animationRepeatCount = 0;
}

void TDXVCircleDropRefresh::showTitle(const std::string& text) {
    lbTitle_->setFont(dicAttributes.font);
    lbTitle_->setTextColor(dicAttributes.color);
    lbTitle_->shadowColor = dicAttributes.shadow;
    lbTitle_->shadowOffset = CGSize{0, 0.5};
    lbTitle_->setBackgroundColor(UIColor::clearColor());
    lbTitle_->setText(text);
}

UIScrollView* TDXVCircleDropRefresh::scrollView() const {
    return dynamic_cast<UIScrollView*>(superview());
}

void TDXVCircleDropRefresh::dropRefreshWillBeginDragging(UIScrollView& scrollView) {
    if (superview() != &scrollView) scrollView.addSubview(sharedView());
}

void TDXVCircleDropRefresh::dropRefreshDidScroll(UIScrollView& scrollView) {
    if (isLoading_) return;
    double d = scrollView.contentOffset().y + offsetY_ + (isRefreshYuquan_ ? 64 : 0) +
               bounds().size.height;
    if (d < -kThreshold && !scrollView.isDragging()) {
        startRefresh();
        return;
    }
    double f = std::clamp(d / -kThreshold, 0.0, 1.0);
    imgMark_->setTransform(CGAffineTransform::makeRotation(f * std::numbers::pi));
    showTitle(f == 1 ? "松开刷新" : "下拉刷新");
}

void TDXVCircleDropRefresh::startRefresh() {
    isLoading_ = true;
    imgMark_->setTransform(CGAffineTransform::makeRotation(std::numbers::pi));
    std::weak_ptr<TDXVCircleDropRefresh> weak = sharedAs<TDXVCircleDropRefresh>();
    changeInset(true, 0.25, 0, [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->imgMark_->startAnimating();
        self->showTitle("加载中…");
        if (auto d = self->delegate.lock()) d->dropRefreshStartRefresh(*self);
    });
}

void TDXVCircleDropRefresh::changeInset(bool grow, double duration, unsigned options,
                                        std::function<void()> done) {
    auto* sv = scrollView();
    // Only room this strip took is given back, so the feed's own inset never shrinks.
    bool change = sv && insetHeld_ != grow;
    if (change) insetHeld_ = grow;
    std::weak_ptr<UIView> list = sv ? sv->sharedView() : nullptr;
    double h = bounds().size.height;
    UIView::animate(
        duration, 0, options,
        [list, change, grow, h] {
            auto l = std::dynamic_pointer_cast<UIScrollView>(list.lock());
            if (!change || !l) return;
            UIEdgeInsets in = l->contentInset();
            in.top += grow ? h : -h;
            l->setContentInset(in);
        },
        [done = std::move(done)](bool) {
            if (done) done();
        });
}

void TDXVCircleDropRefresh::dropRefreshFinishedRefreshSucceed(bool succeed) {
    dropRefreshFinishedRefreshSucceed(succeed, kFinishDelay);
}

void TDXVCircleDropRefresh::dropRefreshFinishedRefreshSucceed(bool succeed,
                                                              std::function<void(bool)> block) {
    blockFinishHideSelf = std::move(block);
    dropRefreshFinishedRefreshSucceed(succeed, kFinishDelay);
}

void TDXVCircleDropRefresh::dropRefreshFinishedRefreshSucceed(bool succeed, double delay) {
    if (finishPending_) return;
    if (!isLoading_) {
        if (blockFinishHideSelf) blockFinishHideSelf(true);
        return;
    }
    finishPending_ = true;
    std::weak_ptr<TDXVCircleDropRefresh> weak = sharedAs<TDXVCircleDropRefresh>();
    mainQueue()->after(fromSeconds(delay), [weak, succeed] {
        if (auto self = weak.lock()) self->showFinishedAnimtionDelay(succeed);
    });
}

void TDXVCircleDropRefresh::showFinishedAnimtionDelay(bool succeed) {
    std::weak_ptr<TDXVCircleDropRefresh> weak = sharedAs<TDXVCircleDropRefresh>();
    auto settled = [weak] {
        if (auto self = weak.lock()) {
            self->isLoading_ = false;
            self->finishPending_ = false;
        }
    };
    if (succeed) {
        imgMark_->stopAnimating();
        imgMark_->setTransform(CGAffineTransform::identity());
        imgMark_->setImage(imageWithFileName("refresh_succeed"));
        showTitle("刷新成功");
        mainQueue()->after(fromSeconds(0.5), [weak, settled] {
            auto self = weak.lock();
            if (!self) return;
            self->changeInset(false, 0.25, UIViewAnimationOptionCurveEaseOut, [weak, settled] {
                if (auto s = weak.lock()) s->imgMark_->setImage(imageWithFileName("refresh_arrow"));
                settled();
            });
        });
    } else {
        changeInset(false, 0.5, 0, [weak, settled] {
            if (auto self = weak.lock()) self->imgMark_->stopAnimating();
            settled();
        });
    }
    if (blockFinishHideSelf) blockFinishHideSelf(true);
}
