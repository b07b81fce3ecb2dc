#include "client/shell/pages/TDXNewPageControl.h"

#include <cmath>

#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"

using namespace pf;

TDXNewPageControl::TDXNewPageControl(const CGRect& frame) : UIControl(frame) {}

void TDXNewPageControl::setNumberOfPages(int64_t n) {
    numberOfPages_ = n;
    if (n >= 1) layoutPageIndicators();
}

void TDXNewPageControl::setCurrentPage(int64_t page) {
    currentPage_ = page;
    if (page < 0 || size_t(page) >= dots_.size()) return;
    CGPoint centre = dots_[size_t(page)]->center();
    if (supplied_) {
        if (defaultIndicator_) defaultIndicator_->setHidden(true);
        supplied_->setCenter(centre);
    } else if (defaultIndicator_) {
        defaultIndicator_->setHidden(false);
        defaultIndicator_->setCenter(centre);
    }
}

void TDXNewPageControl::setPageIndicatorTintColor(const std::optional<UIColor>& color) {
    dotTint_ = color;
    for (auto& dot : dots_) dot->setBackgroundColor(color);
}

void TDXNewPageControl::setCurrentPageIndicatorTintColor(const std::optional<UIColor>& color) {
    indicatorTint_ = color;
    if (defaultIndicator_) defaultIndicator_->setBackgroundColor(color);
}

void TDXNewPageControl::setCurrentPageIndicatorView(std::shared_ptr<UIView> view) {
    supplied_ = std::move(view);
    layoutPageIndicators();
}

void TDXNewPageControl::layoutPageIndicators() {
    for (auto& dot : dots_) dot->removeFromSuperview();
    dots_.clear();
    if (defaultIndicator_) defaultIndicator_->removeFromSuperview();
    double w = bounds().size.width, h = bounds().size.height;
    double n = double(numberOfPages_);
    double left = (w - kDotSide * n - 10 * (n - 1)) / 2;
    for (int64_t i = 0; i < numberOfPages_; ++i) {
        auto dot = std::make_shared<UIImageView>(
            CGRect(left + kPitch * double(i), (h - kDotSide) / 2, kDotSide, kDotSide));
        dot->setTag(kDotTagBase + i);
        dot->setUserInteractionEnabled(true);
        dot->layer().cornerRadius = kDotSide / 2;
        dot->setClipsToBounds(true);
        dot->setImage(imageWithFileNameIssuer("ic_feature03"));
        dot->setBackgroundColor(dotTint_ ? *dotTint_ : colorWithARGBString("#ffffff", 0.4));
        insertSubview(dot, 0);
        dots_.push_back(dot);
        UIView* raw = dot.get();
        auto tap = std::make_shared<UITapGestureRecognizer>(
            [this, raw](UIGestureRecognizer&) { actionTapPageIndicator(*raw); });
        dot->addGestureRecognizer(tap);
        if (i == 0) startPoint_ = dot->center();
        if (i == currentPage_) {
            if (supplied_) {
                supplied_->setTag(kIndicatorTag);
                supplied_->setCenter(dot->center());
                addSubview(supplied_);
                defaultIndicator_.reset();
            } else {
                defaultIndicator_ = std::make_shared<UIView>(dot->frame());
                defaultIndicator_->setTag(kIndicatorTag);
                defaultIndicator_->layer().cornerRadius = kDotSide / 2;
                defaultIndicator_->setClipsToBounds(true);
                defaultIndicator_->setBackgroundColor(indicatorTint_ ? *indicatorTint_
                                                                     : UIColor::whiteColor());
                addSubview(defaultIndicator_);
            }
        }
    }
}

void TDXNewPageControl::updataProgress(double p) {
    if (adjustWhenDirectionChange) {
        if (p >= lastProgress_) {
            if (!isForward_ && supplied_) supplied_->setTransform(CGAffineTransform::identity());
            isForward_ = true;
        } else {
            if (isForward_ && supplied_)
                supplied_->setTransform(supplied_->transform().scaled(-1, 1));
            isForward_ = false;
        }
        lastProgress_ = p;
    }
    currentPage_ = int64_t(std::round(float(p)));
    UIView* indicator = supplied_ ? supplied_.get() : defaultIndicator_.get();
    if (indicator) indicator->setCenter(CGPoint{startPoint_.x + kPitch * p, startPoint_.y});
}

void TDXNewPageControl::actionTapPageIndicator(const UIView& dot) {
    if (auto d = delegate.lock()) d->pageControllDidClickedIndex(*this, dot.tag() - kDotTagBase);
}
