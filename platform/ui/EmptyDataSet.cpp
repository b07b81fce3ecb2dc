#include "platform/ui/EmptyDataSet.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/image.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"

namespace pf {

namespace {
constexpr CGFloat kSideMargin = 20;
}  // namespace

EmptyDataSetView::EmptyDataSetView(UIScrollView& list) : list_(list) {
    setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
}

void EmptyDataSetView::fill(EmptyDataSetSource* source) {
    for (UIView* v :
         {static_cast<UIView*>(image_.get()), static_cast<UIView*>(title_.get()),
          static_cast<UIView*>(detail_.get()), static_cast<UIView*>(button_.get()), custom_.get()})
        if (v) v->removeFromSuperview();
    image_.reset();
    title_.reset();
    detail_.reset();
    button_.reset();
    custom_.reset();
    setBackgroundColor(std::nullopt);
    if (!source) return;
    UIScrollView& list = list_;
    offset_ = source->verticalOffsetForEmptyDataSet(list);
    space_ = source->spaceHeightForEmptyDataSet(list);
    if (!std::isfinite(offset_)) offset_ = 0;
    if (!std::isfinite(space_) || space_ < 0) space_ = 0;
    if (auto bg = source->backgroundColorForEmptyDataSet(list)) setBackgroundColor(*bg);
    if ((custom_ = source->customViewForEmptyDataSet(list))) {
        addSubview(custom_);
        setNeedsLayout();
        return;
    }
    if (auto img = source->imageForEmptyDataSet(list)) {
        image_ = std::make_shared<UIImageView>(img);
        addSubview(image_);
    }
    auto label = [this](const std::shared_ptr<NSAttributedString>& text) {
        auto l = std::make_shared<UILabel>();
        l->setNumberOfLines(0);
        l->setTextAlignment(NSTextAlignment::Center);
        l->setAttributedText(text);
        addSubview(l);
        return l;
    };
    if (auto t = source->titleForEmptyDataSet(list); t && t->length()) title_ = label(t);
    if (auto t = source->descriptionForEmptyDataSet(list); t && t->length()) detail_ = label(t);
    if (auto t = source->buttonTitleForEmptyDataSet(list); t && t->length()) {
        button_ = std::make_shared<UIButton>();
        button_->setAttributedTitle(t, UIControlStateNormal);
        UIScrollView* owner = &list_;
        button_->addAction(UIControlEventTouchUpInside, [owner](UIControl& b) {
            if (auto d = owner->emptyDataSetDelegate.lock())
                d->emptyDataSetDidTapButton(*owner, static_cast<UIButton&>(b));
        });
        addSubview(button_);
    }
    setNeedsLayout();
}

void EmptyDataSetView::layoutSubviews() {
    CGRect b = bounds();
    CGFloat width = std::max<CGFloat>(0, b.size.width - 2 * kSideMargin);
    if (custom_) {
        CGSize s = custom_->frame().size;
        content_ = CGRect((b.size.width - s.width) / 2, (b.size.height - s.height) / 2 + offset_,
                          s.width, s.height);
        custom_->setFrame(content_);
        return;
    }
    // Measure the stack, then place it around the middle.
    std::vector<std::pair<UIView*, CGSize>> parts;
    if (image_)
        parts.emplace_back(image_.get(), image_->image() ? image_->image()->size() : CGSize{});
    for (UILabel* l : {title_.get(), detail_.get()})
        if (l) parts.emplace_back(l, CGSize{width, std::ceil(l->sizeThatFits({width, 0}).height)});
    if (button_) {
        CGSize s = button_->sizeThatFits({width, 0});
        parts.emplace_back(button_.get(), CGSize{std::min(width, s.width + 2 * kSideMargin),
                                                 std::max<CGFloat>(s.height, 44)});
    }
    CGFloat height = 0;
    for (auto& [v, s] : parts) height += s.height;
    if (!parts.empty()) height += space_ * CGFloat(parts.size() - 1);
    CGFloat y = (b.size.height - height) / 2 + offset_;
    content_ = CGRect(kSideMargin, y, width, height);
    for (auto& [v, s] : parts) {
        v->setFrame(CGRect((b.size.width - s.width) / 2, y, s.width, s.height));
        y += s.height + space_;
    }
}

// ---- the list's side

void UIScrollView::reloadEmptyDataSet() {
    auto source = emptyDataSetSource.lock();
    auto d = emptyDataSetDelegate.lock();
    auto keep = weak_from_this().lock();  // a delegate call may drop the last other owner
    bool show =
        source && emptyDataSetItemCount() == 0 && (!d || d->emptyDataSetShouldDisplay(*this));
    if (!show) {
        if (!emptyView_) return;
        emptyView_->removeFromSuperview();
        emptyView_.reset();
        scrollEnabled = scrollEnabledBeforeEmpty_;
        if (d) d->emptyDataSetDidDisappear(*this);
        return;
    }
    if (!emptyView_) {
        if (d) d->emptyDataSetWillAppear(*this);
        emptyView_ = std::make_shared<EmptyDataSetView>(*this);
        UIScrollView* owner = this;
        emptyView_->addGestureRecognizer(
            std::make_shared<UITapGestureRecognizer>([owner](UIGestureRecognizer& g) {
                if (auto dd = owner->emptyDataSetDelegate.lock())
                    if (g.view()) dd->emptyDataSetDidTapView(*owner, *g.view());
            }));
        scrollEnabledBeforeEmpty_ = scrollEnabled;
    }
    emptyView_->fill(source.get());
    CGFloat top = emptyDataSetTop();
    CGRect b = bounds();
    emptyView_->setFrame(CGRect(0, top, b.size.width, std::max<CGFloat>(0, b.size.height - top)));
    emptyView_->setUserInteractionEnabled(!d || d->emptyDataSetShouldAllowTouch(*this));
    scrollEnabled = d ? d->emptyDataSetShouldAllowScroll(*this) : false;
    if (emptyView_->superview() != this) insertSubview(emptyView_, 0);
    emptyView_->layoutIfNeeded();
}

bool UIScrollView::isEmptyDataSetVisible() const {
    return emptyView_ != nullptr;
}

EmptyDataSetView* UIScrollView::emptyDataSetView() const {
    return emptyView_.get();
}

}  // namespace pf
