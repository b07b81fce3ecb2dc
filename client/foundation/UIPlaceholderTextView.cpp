#include "client/foundation/UIPlaceholderTextView.h"

#include "platform/base/utf16.h"
#include "platform/graphics/typesetter.h"

void UIPlaceholderTextView::setPlaceholder(const std::optional<std::string>& placeholder) {
    if (placeholder == placeholder_) return;
    placeholder_ = placeholder;
    setNeedsDisplay();
}

void UIPlaceholderTextView::setText(const std::string& text) {
    pf::UITextView::setText(text);
    setNeedsDisplay();
}

void UIPlaceholderTextView::insertText(const std::string& text) {
    pf::UITextView::insertText(text);
    setNeedsDisplay();
}

void UIPlaceholderTextView::setAttributedText(std::shared_ptr<pf::NSAttributedString> t) {
    pf::UITextView::setAttributedText(std::move(t));
    setNeedsDisplay();
}

void UIPlaceholderTextView::setContentInset(pf::UIEdgeInsets inset) {
    pf::UIScrollView::setContentInset(inset);
    setNeedsDisplay();
}

void UIPlaceholderTextView::setFont(const pf::UIFont& font) {
    pf::UITextView::setFont(font);
    setNeedsDisplay();
}

void UIPlaceholderTextView::setTextAlignment(pf::NSTextAlignment alignment) {
    textAlignment = alignment;
    setNeedsDisplay();
}

bool UIPlaceholderTextView::becomeFirstResponder() {
    if (!textViewDelegate()) setTextViewDelegate(sharedAs<UIPlaceholderTextView>());
    return pf::UITextView::becomeFirstResponder();
}

void UIPlaceholderTextView::drawRect(pf::CGContext& ctx, const pf::CGRect& rect) {
    pf::UITextView::drawRect(ctx, rect);
    if (!text().empty() || !placeholder_) return;
    // Laid out in the bounds, not the dirty rect, so a partial redraw cannot move it.
    const pf::CGRect b = bounds();
    const pf::UIEdgeInsets in = contentInset();
    pf::CGRect box(b.origin.x + in.left + (in.left == 0 ? 8 : 0), b.origin.y + in.top + 8,
                   b.size.width - in.left - in.right, b.size.height - in.top - in.bottom);
    pf::TextAttributes a;
    a.font = font();
    a.foregroundColor = placeholderTextColor;
    pf::TextLayoutOptions o;
    o.width = std::max<pf::CGFloat>(1, box.size.width);
    o.maxHeight = std::max<pf::CGFloat>(1, box.size.height);
    o.alignment = textAlignment;
    o.lineBreakMode = pf::NSLineBreakMode::ByTruncatingTail;
    pf::TextLayout(pf::NSAttributedString(*placeholder_, a), o).draw(ctx, box.origin);
}

bool UIPlaceholderTextView::shouldChangeTextInRange(pf::UITextView&, pf::NSRange,
                                                    const std::string& with) {
    if (with.empty()) return true;
    if (with == "\n") {
        resignFirstResponder();
        return false;
    }
    // The replaced range is not subtracted: the limit counts what is there plus what comes.
    const uint64_t now = pf::utf16Length(text()), add = pf::utf16Length(with);
    if (maxWordLimit >= 0 && now + add <= static_cast<uint64_t>(maxWordLimit)) return true;
    if (auto d = delegatePT.lock())
        d->pTextView(*this, "最多输入" + std::to_string(maxWordLimit) + "个字");
    return false;
}
