// A multi-line text input that grows with its text between a minimum and a maximum number of
// lines (scrolling inside beyond it). It exposes its inner text view and tells its delegate of
// text changes, editing start, replacement requests and each coming change of its height.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/UITextField.h"
#include "platform/ui/UIView.h"

namespace pf {

class UIGrowingTextView;

class UIGrowingTextViewDelegate {
public:
    virtual ~UIGrowingTextViewDelegate() = default;
    virtual bool growingTextViewShouldChange(UIGrowingTextView& view, NSRange range,
                                             const std::string& text) {
        return true;
    }
    virtual void growingTextViewDidChange(UIGrowingTextView& view) {}
    virtual void growingTextViewDidBeginEditing(UIGrowingTextView& view) {}
    // Sent before the view takes `height`; the view's frame still has the old one.
    virtual void growingTextViewWillChangeHeight(UIGrowingTextView& view, double height) {}
};

class UIGrowingTextView : public UIView, public UITextViewDelegate {
public:
    static std::shared_ptr<UIGrowingTextView> make(const CGRect& frame);

    UITextView* internalTextView() const { return text_.get(); }
    const std::string& text() const { return text_->text(); }
    // Replaces the text, puts the caret at its end and tells the delegate as typing does.
    void setText(const std::string& text);
    void setFont(const UIFont& font);
    void setMinNumberOfLines(int n);
    void setMaxNumberOfLines(int n);
    int minNumberOfLines() const { return minLines_; }
    int maxNumberOfLines() const { return maxLines_; }
    void setDelegate(std::weak_ptr<UIGrowingTextViewDelegate> d) { delegate_ = std::move(d); }

    bool becomeFirstResponder() override { return text_->becomeFirstResponder(); }
    bool resignFirstResponder() override { return text_->resignFirstResponder(); }
    bool isFirstResponder() const { return text_->isFirstResponder(); }
    // The height the text asks for now, within the line limits.
    double measureHeight() const;
    void layoutSubviews() override;

    // Of the inner text view.
    bool shouldChangeTextInRange(UITextView& tv, NSRange range, const std::string& text) override;
    void textViewDidChange(UITextView& tv) override;
    void textViewDidBeginEditing(UITextView& tv) override;

private:
    void refreshHeight();

    std::shared_ptr<UITextView> text_;
    std::weak_ptr<UIGrowingTextViewDelegate> delegate_;
    int minLines_ = 1, maxLines_ = 3;
    double base_ = 0;  // the height of the fewest lines: the height it was made with
};

}  // namespace pf
