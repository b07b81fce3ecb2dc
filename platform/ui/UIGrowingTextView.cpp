#include "platform/ui/UIGrowingTextView.h"

#include <algorithm>
#include <cmath>

namespace pf {

std::shared_ptr<UIGrowingTextView> UIGrowingTextView::make(const CGRect& frame) {
    auto v = std::make_shared<UIGrowingTextView>();
    v->setFrame(frame);
    v->base_ = frame.size.height;
    v->text_ = std::make_shared<UITextView>(CGRect{0, 0, frame.size.width, frame.size.height});
    v->text_->textContainerInset = {5, 4, 5, 4};
    v->text_->setBackgroundColor(UIColor::clearColor());
    v->text_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth |
                                  UIViewAutoresizingFlexibleHeight);
    v->text_->setTextViewDelegate(std::static_pointer_cast<UITextViewDelegate>(v));
    v->addSubview(v->text_);
    return v;
}

void UIGrowingTextView::setText(const std::string& text) {
    text_->setText(text);
    text_->setSelectedRange({TextEditState{text, {}, {}}.length16(), 0});
    textViewDidChange(*text_);
}

void UIGrowingTextView::setFont(const UIFont& font) {
    text_->setFont(font);
    refreshHeight();
}

void UIGrowingTextView::setMinNumberOfLines(int n) {
    minLines_ = std::max(1, n);
    maxLines_ = std::max(maxLines_, minLines_);
    refreshHeight();
}

void UIGrowingTextView::setMaxNumberOfLines(int n) {
    maxLines_ = std::max(1, n);
    minLines_ = std::min(minLines_, maxLines_);
    refreshHeight();
}

double UIGrowingTextView::measureHeight() const {
    const int lines = std::clamp(int(text_->numberOfLines()), minLines_, maxLines_);
    return base_ + std::ceil(text_->font().lineHeight() * (lines - minLines_));
}

void UIGrowingTextView::refreshHeight() {
    if (!text_) return;
    const double h = measureHeight();
    if (std::abs(h - frame().size.height) < 0.5) return;
    if (auto d = delegate_.lock()) d->growingTextViewWillChangeHeight(*this, h);
    auto f = frame();
    f.size.height = h;
    setFrame(f);
    text_->scrollEnabled = int(text_->numberOfLines()) > maxLines_;
}

void UIGrowingTextView::layoutSubviews() {
    UIView::layoutSubviews();
    text_->setFrame(bounds());
}

bool UIGrowingTextView::shouldChangeTextInRange(UITextView&, NSRange range,
                                                const std::string& text) {
    auto d = delegate_.lock();
    return !d || d->growingTextViewShouldChange(*this, range, text);
}

void UIGrowingTextView::textViewDidChange(UITextView&) {
    refreshHeight();
    if (auto d = delegate_.lock()) d->growingTextViewDidChange(*this);
}

void UIGrowingTextView::textViewDidBeginEditing(UITextView&) {
    if (auto d = delegate_.lock()) d->growingTextViewDidBeginEditing(*this);
}

}  // namespace pf
