// A text view that shows a placeholder while empty and refuses input beyond a number of
// characters (UTF-16 units), reporting a refusal to its delegate. It is its own text-view
// delegate once it takes the keyboard.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/UITextField.h"

class UIPlaceholderTextView;

class UIPlaceholderTextViewDelegate {
public:
    virtual ~UIPlaceholderTextViewDelegate() = default;
    virtual void pTextView(UIPlaceholderTextView& textView, const std::string& inputError) {}
};

class UIPlaceholderTextView : public pf::UITextView, public pf::UITextViewDelegate {
public:
    UIPlaceholderTextView() = default;
    explicit UIPlaceholderTextView(const pf::CGRect& frame) : pf::UITextView(frame) {}

    const std::optional<std::string>& placeholder() const { return placeholder_; }
    // Redraws only when the placeholder changes.
    void setPlaceholder(const std::optional<std::string>& placeholder);
    pf::UIColor placeholderTextColor = pf::UIColor::colorWithWhite(0.702);
    int64_t maxWordLimit = std::numeric_limits<int64_t>::max();
    std::weak_ptr<pf::UIView> viewForShowHUD;
    std::weak_ptr<UIPlaceholderTextViewDelegate> delegatePT;

    // As the base, then a redraw (the placeholder comes and goes with the text).
    void setText(const std::string& text);
    void insertText(const std::string& text) override;
    void setAttributedText(std::shared_ptr<pf::NSAttributedString> t);
    void setContentInset(pf::UIEdgeInsets inset);
    void setFont(const pf::UIFont& font);
    void setTextAlignment(pf::NSTextAlignment alignment);

    bool becomeFirstResponder() override;
    void drawRect(pf::CGContext& ctx, const pf::CGRect& rect) override;
    // Deletions pass; a line break ends editing; longer text than the limit is refused.
    bool shouldChangeTextInRange(pf::UITextView& tv, pf::NSRange range,
                                 const std::string& text) override;

private:
    std::optional<std::string> placeholder_;
};
