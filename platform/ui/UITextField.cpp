#include "platform/ui/UITextField.h"

#include <algorithm>
#include <cmath>

#include "platform/base/notification.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image.h"
#include "platform/graphics/typesetter.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

namespace pf {

const char* const UITextFieldTextDidBeginEditingNotification =
    "UITextFieldTextDidBeginEditingNotification";
const char* const UITextFieldTextDidChangeNotification = "UITextFieldTextDidChangeNotification";
const char* const UITextFieldTextDidEndEditingNotification =
    "UITextFieldTextDidEndEditingNotification";
const char* const UITextViewTextDidBeginEditingNotification =
    "UITextViewTextDidBeginEditingNotification";
const char* const UITextViewTextDidChangeNotification = "UITextViewTextDidChangeNotification";
const char* const UITextViewTextDidEndEditingNotification =
    "UITextViewTextDidEndEditingNotification";

namespace {

// Length in UTF-16 units of the UTF-8 sequence starting with byte `b`.
size_t unitsOfLead(uint8_t b) {
    return b >= 0xF0 ? 2 : 1;
}

size_t seqLength(uint8_t b) {
    if (b < 0x80) return 1;
    if (b >= 0xF0) return 4;
    if (b >= 0xE0) return 3;
    if (b >= 0xC0) return 2;
    return 1;  // a stray continuation byte counts alone
}

// Byte offset of a UTF-16 index; an index inside a pair snaps to the pair's start.
size_t byteOfIndex(const std::string& s, size_t index, size_t* snapped = nullptr) {
    size_t units = 0, i = 0;
    while (i < s.size()) {
        size_t u = unitsOfLead(uint8_t(s[i]));
        if (units + u > index) break;
        units += u;
        i += std::min(seqLength(uint8_t(s[i])), s.size() - i);
    }
    if (snapped) *snapped = units;
    return i;
}

void post(const char* name, const void* sender) {
    NotificationCenter::defaultCenter().post(name, sender);
}

// What secret text shows: one bullet per character.
std::string bullets(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); i += std::max<size_t>(1, seqLength(uint8_t(text[i]))))
        out += "\xE2\x80\xA2";
    return out;
}

}  // namespace

// ---- edit state

size_t TextEditState::length16() const {
    return utf16Length(text);
}

void TextEditState::replace(NSRange r, const std::string& with) {
    size_t len = length16();
    size_t start = std::min(r.location, len);
    size_t end = std::min(r.location + std::min(r.length, len), len);
    size_t s16 = 0, e16 = 0;
    size_t bs = byteOfIndex(text, start, &s16);
    size_t be = byteOfIndex(text, end, &e16);
    if (e16 < end) be = byteOfIndex(text, end + 1, &e16);  // the whole pair goes
    text.replace(bs, be - bs, with);
    selection = {s16 + utf16Length(with), 0};
}

NSRange TextEditState::deleteRange() const {
    if (selection.length > 0) return selection;
    if (selection.location == 0) return {0, 0};
    size_t snapped = 0;
    size_t b = byteOfIndex(text, selection.location, &snapped);
    // Step back one code point.
    size_t p = b;
    do {
        --p;
    } while (p > 0 && (uint8_t(text[p]) & 0xC0) == 0x80);
    size_t u = unitsOfLead(uint8_t(text[p]));
    return {snapped - u, u};
}

// ---- text field

UITextField::UITextField() {
    contentVerticalAlignment = UIControlContentVerticalAlignment::Center;
}

UITextField::UITextField(const CGRect& frame) : UITextField() {
    setFrame(frame);
}

UITextField::~UITextField() = default;

void UITextField::setText(const std::string& t) {
    edit_.text = t;
    edit_.marked.reset();
    edit_.selection = {edit_.length16(), 0};
    setNeedsDisplay();
    setNeedsLayout();
}

void UITextField::setPlaceholder(const std::string& p) {
    placeholder_ = p;
    setNeedsDisplay();
}

void UITextField::setFont(const UIFont& f) {
    font_ = f;
    setNeedsDisplay();
}

void UITextField::setTextColor(const UIColor& c) {
    textColor_ = c;
    setNeedsDisplay();
}

void UITextField::setBorderStyle(UITextBorderStyle s) {
    border_ = s;
    if (s == UITextBorderStyle::RoundedRect && !backgroundColor())
        setBackgroundColor(UIColor::whiteColor());
    setNeedsDisplay();
}

void UITextField::setLeftView(std::shared_ptr<UIView> v) {
    if (left_) left_->removeFromSuperview();
    left_ = std::move(v);
    if (left_) addSubview(left_);
    setNeedsLayout();
}

void UITextField::setRightView(std::shared_ptr<UIView> v) {
    if (right_) right_->removeFromSuperview();
    right_ = std::move(v);
    if (right_) addSubview(right_);
    setNeedsLayout();
}

void UITextField::setSecureTextEntry(bool on) {
    secure_ = on;
    setNeedsDisplay();
}

void UITextField::setSelectedRange(NSRange r) {
    size_t len = edit_.length16();
    size_t loc = std::min(r.location, len);
    edit_.selection = {loc, std::min(r.length, len - loc)};
    setNeedsDisplay();
}

std::string UITextField::primaryLanguage() const {
    return UIApplication::sharedApplication().inputLanguage();
}

bool UITextField::showsMode(UITextFieldViewMode m) const {
    switch (m) {
        case UITextFieldViewMode::Never:
            return false;
        case UITextFieldViewMode::Always:
            return true;
        case UITextFieldViewMode::WhileEditing:
            return isEditing();
        case UITextFieldViewMode::UnlessEditing:
            return !isEditing();
    }
    return false;
}

bool UITextField::clearButtonShown() const {
    return !edit_.text.empty() && showsMode(clearButtonMode) &&
           !(right_ && showsMode(rightViewMode));
}

CGRect UITextField::clearButtonRect() const {
    CGRect b = bounds();
    return CGRect(b.maxX() - 24 - 4, b.midY() - 12, 24, 24);
}

CGRect UITextField::textRectForBounds(const CGRect& b) const {
    CGFloat left = border_ == UITextBorderStyle::None ? 0 : 7;
    CGFloat right = border_ == UITextBorderStyle::None ? 0 : 7;
    if (left_ && showsMode(leftViewMode)) left = left_->frame().size.width;
    if (right_ && showsMode(rightViewMode))
        right = right_->frame().size.width;
    else if (clearButtonShown())
        right = 32;
    return CGRect(b.origin.x + left, b.origin.y, std::max<CGFloat>(0, b.size.width - left - right),
                  b.size.height);
}

void UITextField::layoutSubviews() {
    CGRect b = bounds();
    if (left_) {
        CGRect f = left_->frame();
        left_->setFrame(
            CGRect(0, (b.size.height - f.size.height) / 2, f.size.width, f.size.height));
        left_->setHidden(!showsMode(leftViewMode));
    }
    if (right_) {
        CGRect f = right_->frame();
        right_->setFrame(CGRect(b.size.width - f.size.width, (b.size.height - f.size.height) / 2,
                                f.size.width, f.size.height));
        right_->setHidden(!showsMode(rightViewMode));
    }
}

std::string UITextField::displayText() const {
    if (!secure_) return edit_.text;
    return bullets(edit_.text);
}

std::string UITextField::accessibilityText() const {
    return secure_ ? displayText() : edit_.text;
}

CGSize UITextField::sizeThatFits(const CGSize& size) const {
    return {size.width,
            std::ceil(font_.lineHeight()) + (border_ == UITextBorderStyle::None ? 0 : 14)};
}

void UITextField::drawRect(CGContext& ctx, const CGRect&) {
    CGRect b = bounds();
    if (background) ctx.drawImage(*background, b);
    switch (border_) {
        case UITextBorderStyle::RoundedRect: {
            UIBezierPath p = UIBezierPath::bezierPathWithRoundedRect(b.insetBy(0.5, 0.5), 5);
            p.lineWidth = 1;
            ctx.setStrokeColor(UIColor::colorWithRGB255(204, 204, 204));
            ctx.strokePath(p);
            break;
        }
        case UITextBorderStyle::Line:
        case UITextBorderStyle::Bezel:
            ctx.setStrokeColor(UIColor::blackColor());
            ctx.setLineWidth(1);
            ctx.strokeRect(b.insetBy(0.5, 0.5));
            break;
        case UITextBorderStyle::None:
            break;
    }
    CGRect tr = textRectForBounds(b);
    bool empty = edit_.text.empty();
    TextAttributes a;
    a.font = font_;
    a.foregroundColor =
        empty ? placeholderColor.value_or(UIColor::colorWithRGB255(199, 199, 205)) : textColor_;
    NSMutableAttributedString s(empty ? placeholder_ : displayText(), a);
    if (!empty && edit_.marked && !secure_) {
        TextAttributes u;
        u.underlineStyle = NSUnderlineStyleSingle;
        s.addAttributes(u, *edit_.marked);
    }
    TextLayoutOptions o;
    o.maxLines = 1;
    o.width = tr.size.width;
    o.alignment = textAlignment;
    o.lineBreakMode = NSLineBreakMode::ByClipping;
    TextLayout layout(s, o);
    CGSize ts = layout.size();
    CGFloat y = tr.origin.y + (tr.size.height - ts.height) / 2;
    // While editing, long text scrolls so the caret stays in view.
    CGFloat shift = 0;
    CGRect caret = layout.caretRectForIndex(empty ? 0 : edit_.selection.location);
    if (isEditing() && caret.maxX() > tr.size.width) shift = caret.maxX() - tr.size.width + 2;
    ctx.saveGState();
    ctx.clipToRect(tr);
    layout.draw(ctx, {tr.origin.x - shift, y});
    if (isEditing()) {
        if (edit_.selection.length > 0 && !empty) {
            ctx.setFillColor(tintColor().colorWithAlphaComponent(0.25));
            for (auto r : layout.selectionRectsForRange(edit_.selection))
                ctx.fillRect(r.offsetBy(tr.origin.x - shift, y));
        } else {
            ctx.setFillColor(tintColor());
            ctx.fillRect(CGRect(tr.origin.x + caret.origin.x - shift, y + caret.origin.y, 2,
                                std::max(caret.size.height, font_.lineHeight())));
        }
    }
    ctx.restoreGState();
    if (clearButtonShown()) {
        CGRect c = clearButtonRect().insetBy(4, 4);
        ctx.setFillColor(UIColor::colorWithRGB255(142, 142, 147));
        ctx.fillEllipseInRect(c);
        ctx.setStrokeColor(UIColor::whiteColor());
        ctx.setLineWidth(1.5);
        CGFloat k = c.size.width * 0.3;
        ctx.strokeLineSegments({{c.midX() - k / 1.5, c.midY() - k / 1.5},
                                {c.midX() + k / 1.5, c.midY() + k / 1.5},
                                {c.midX() + k / 1.5, c.midY() - k / 1.5},
                                {c.midX() - k / 1.5, c.midY() + k / 1.5}});
    }
}

bool UITextField::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    auto keep = sharedAs<UITextField>();
    auto d = delegate.lock();
    if (d && !d->textFieldShouldBeginEditing(*this)) return false;
    auto& app = UIApplication::sharedApplication();
    if (auto* old = app.firstResponder())
        if (!old->resignFirstResponder()) return false;
    if (clearsOnBeginEditing) setText("");
    edit_.selection = {edit_.length16(), 0};
    app.setFirstResponder(this);
    setNeedsLayout();
    setNeedsDisplay();
    if (d) d->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(UIControlEventEditingDidBegin);
    post(UITextFieldTextDidBeginEditingNotification, this);
    return true;
}

bool UITextField::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    auto keep = sharedAs<UITextField>();
    auto d = delegate.lock();
    if (d && !d->textFieldShouldEndEditing(*this)) return false;
    edit_.marked.reset();
    UIApplication::sharedApplication().setFirstResponder(nullptr);
    setNeedsLayout();
    setNeedsDisplay();
    if (d) d->textFieldDidEndEditing(*this);
    sendActionsForControlEvents(UIControlEventEditingDidEnd);
    post(UITextFieldTextDidEndEditingNotification, this);
    return true;
}

void UITextField::didChange() {
    setNeedsDisplay();
    setNeedsLayout();
    sendActionsForControlEvents(UIControlEventEditingChanged);
    post(UITextFieldTextDidChangeNotification, this);
}

bool UITextField::change(NSRange range, const std::string& with, bool asMarked) {
    auto keep = sharedAs<UITextField>();
    if (auto d = delegate.lock())
        if (!d->shouldChangeCharactersInRange(*this, range, with)) return false;
    edit_.replace(range, with);
    if (asMarked && !with.empty())
        edit_.marked = NSRange{edit_.selection.location - utf16Length(with), utf16Length(with)};
    else
        edit_.marked.reset();
    didChange();
    return true;
}

void UITextField::insertText(const std::string& t) {
    if (!isFirstResponder() || t.empty()) return;
    change(edit_.replaceRange(), t, false);
}

void UITextField::deleteBackward() {
    if (!isFirstResponder()) return;
    if (edit_.marked) {
        // Deleting inside composition shortens the marked text.
        NSRange m = *edit_.marked;
        if (m.length == 0) return;
        std::string cur = edit_.text.substr(
            byteOfIndex(edit_.text, m.location),
            byteOfIndex(edit_.text, m.end()) - byteOfIndex(edit_.text, m.location));
        TextEditState tmp;
        tmp.text = cur;
        tmp.selection = {m.length, 0};
        tmp.replace(tmp.deleteRange(), "");
        change(m, tmp.text, true);
        return;
    }
    NSRange r = edit_.deleteRange();
    if (r.length == 0) return;
    change(r, "", false);
}

void UITextField::setMarkedText(const std::string& t, size_t) {
    if (!isFirstResponder()) return;
    change(edit_.replaceRange(), t, true);
}

void UITextField::unmarkText() {
    if (!edit_.marked) return;
    edit_.marked.reset();
    didChange();
}

void UITextField::returnKeyPressed() {
    auto keep = sharedAs<UITextField>();
    bool ok = true;
    if (auto d = delegate.lock()) ok = d->textFieldShouldReturn(*this);
    if (ok) sendActionsForControlEvents(UIControlEventEditingDidEndOnExit);
}

void UITextField::touchesEnded(const UITouchSet& t, UIEvent* e) {
    UIControl::touchesEnded(t, e);
    if (t.empty() || !isEnabled()) return;
    CGPoint p = t[0]->locationInView(this);
    if (!bounds().contains(p)) return;
    auto keep = sharedAs<UITextField>();
    if (isFirstResponder() && clearButtonShown() && clearButtonRect().insetBy(-6, -6).contains(p)) {
        auto d = delegate.lock();
        if (d && !d->textFieldShouldClear(*this)) return;
        edit_.text.clear();
        edit_.selection = {0, 0};
        edit_.marked.reset();
        didChange();
        return;
    }
    if (!isFirstResponder()) {
        becomeFirstResponder();
        return;
    }
    // A tap in the text moves the caret there.
    if (edit_.marked || secure_) return;
    CGRect tr = textRectForBounds(bounds());
    TextAttributes a;
    a.font = font_;
    TextLayoutOptions o;
    o.maxLines = 1;
    o.width = tr.size.width;
    o.alignment = textAlignment;
    TextLayout layout(NSAttributedString(edit_.text, a), o);
    CGFloat y = (tr.size.height - layout.size().height) / 2;
    edit_.selection = {layout.indexAtPoint({p.x - tr.origin.x, p.y - y}), 0};
    setNeedsDisplay();
}

// ---- text view

UITextView::UITextView() {
    setBackgroundColor(UIColor::whiteColor());
    alwaysBounceVertical = false;
}

UITextView::UITextView(const CGRect& frame) : UITextView() {
    setFrame(frame);
}

UITextView::~UITextView() = default;

void UITextView::setTextViewDelegate(const std::shared_ptr<UITextViewDelegate>& d) {
    tvDelegate_ = d;
    delegate = d;
}

void UITextView::setText(const std::string& t) {
    edit_.text = t;
    edit_.marked.reset();
    attributed_.reset();
    edit_.selection = {edit_.length16(), 0};
    updateContentSize();
    setNeedsDisplay();
}

void UITextView::setAttributedText(std::shared_ptr<NSAttributedString> t) {
    attributed_ = std::move(t);
    edit_.text = attributed_ ? attributed_->string() : std::string();
    edit_.selection = {edit_.length16(), 0};
    updateContentSize();
    setNeedsDisplay();
}

void UITextView::setFont(const UIFont& f) {
    font_ = f;
    updateContentSize();
    setNeedsDisplay();
}

void UITextView::setTextColor(const UIColor& c) {
    textColor_ = c;
    setNeedsDisplay();
}

void UITextView::setSelectedRange(NSRange r) {
    size_t len = edit_.length16();
    size_t loc = std::min(r.location, len);
    edit_.selection = {loc, std::min(r.length, len - loc)};
    setNeedsDisplay();
    if (auto d = textViewDelegate()) d->textViewDidChangeSelection(*this);
}

void UITextView::setSecureTextEntry(bool on) {
    secure_ = on;
    if (on) edit_.marked.reset();
    setNeedsDisplay();
}

std::string UITextView::accessibilityText() const {
    return secure_ ? bullets(edit_.text) : edit_.text;
}

NSAttributedString UITextView::displayString() const {
    TextAttributes a;
    a.font = font_;
    a.foregroundColor = textColor_;
    NSParagraphStyle ps;
    ps.alignment = textAlignment;
    a.paragraphStyle = ps;
    if (secure_) return NSAttributedString(bullets(edit_.text), a);
    if (attributed_ && attributed_->string() == edit_.text) {
        NSMutableAttributedString s(std::string(), a);
        NSMutableAttributedString copy(*attributed_);
        attributed_->enumerateAttributes([&](NSRange r, const TextAttributes& at) {
            TextAttributes m = a;
            m.merge(at);
            copy.setAttributes(m, r);
        });
        return copy;
    }
    NSMutableAttributedString s(edit_.text, a);
    if (edit_.marked) {
        TextAttributes u;
        u.underlineStyle = NSUnderlineStyleSingle;
        s.addAttributes(u, *edit_.marked);
    }
    return s;
}

CGSize UITextView::sizeThatFits(const CGSize& size) const {
    CGFloat w = (size.width > 0 ? size.width : bounds().size.width) - textContainerInset.left -
                textContainerInset.right;
    TextLayoutOptions o;
    o.width = std::max<CGFloat>(1, w);
    TextAttributes plain;
    plain.font = font_;
    NSAttributedString s = edit_.text.empty() ? NSAttributedString(" ", plain) : displayString();
    TextLayout l(s, o);
    return {size.width > 0 ? size.width : bounds().size.width,
            std::ceil(l.size().height) + textContainerInset.top + textContainerInset.bottom};
}

void UITextView::updateContentSize() {
    CGSize s = sizeThatFits({bounds().size.width, 0});
    setContentSize({bounds().size.width, s.height});
}

void UITextView::layoutSubviews() {
    updateContentSize();
}

TextLayout UITextView::layout() const {
    CGFloat w = bounds().size.width - textContainerInset.left - textContainerInset.right;
    TextLayoutOptions o;
    o.width = std::max<CGFloat>(1, w);
    TextAttributes plain;
    plain.font = font_;
    return TextLayout(edit_.text.empty() ? NSAttributedString(" ", plain) : displayString(), o);
}

CGRect UITextView::caretRectForPosition(size_t index) const {
    index = std::min(index, edit_.length16());
    CGRect c = layout().caretRectForIndex(index);
    if (c.size.height <= 0) c.size.height = font_.lineHeight();
    return c.offsetBy(textContainerInset.left, textContainerInset.top);
}

std::vector<CGRect> UITextView::lineRects() const {
    std::vector<CGRect> out;
    for (const auto& line : layout().lines())
        out.push_back(line.frame.offsetBy(textContainerInset.left, textContainerInset.top));
    return out;
}

std::vector<CGRect> UITextView::selectionRectsForRange(NSRange range) const {
    std::vector<CGRect> out;
    if (edit_.text.empty()) return out;
    size_t len = edit_.length16();
    size_t loc = std::min(range.location, len);
    range = {loc, std::min(range.length, len - loc)};
    for (CGRect r : layout().selectionRectsForRange(range))
        out.push_back(r.offsetBy(textContainerInset.left, textContainerInset.top));
    return out;
}

CGRect UITextView::firstRectForRange(NSRange range) const {
    auto rects = selectionRectsForRange(range);
    return rects.empty() ? CGRect::null() : rects.front();
}

size_t UITextView::closestPositionToPoint(CGPoint p) const {
    if (edit_.text.empty()) return 0;
    size_t i = layout().indexAtPoint({p.x - textContainerInset.left, p.y - textContainerInset.top});
    return std::min(i, edit_.length16());
}

void UITextView::drawRect(CGContext& ctx, const CGRect& rect) {
    CGRect b = bounds();
    CGFloat w = b.size.width - textContainerInset.left - textContainerInset.right;
    CGPoint origin{textContainerInset.left, textContainerInset.top};
    TextLayoutOptions o;
    o.width = std::max<CGFloat>(1, w);
    if (edit_.text.empty()) {
        if (!placeholder.empty()) {
            TextAttributes a;
            a.font = font_;
            a.foregroundColor = placeholderColor.value_or(UIColor::colorWithRGB255(199, 199, 205));
            TextLayout(NSAttributedString(placeholder, a), o).draw(ctx, origin);
        }
    } else {
        TextLayout(displayString(), o).draw(ctx, origin);
    }
    if (isFirstResponder() && editable) {
        CGRect c = caretRect();
        ctx.setFillColor(tintColor());
        ctx.fillRect(CGRect(c.origin.x, c.origin.y, 2, c.size.height));
    }
    UIScrollView::drawRect(ctx, rect);
}

bool UITextView::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    auto keep = sharedAs<UITextView>();
    auto d = textViewDelegate();
    if (d && !d->textViewShouldBeginEditing(*this)) return false;
    auto& app = UIApplication::sharedApplication();
    if (auto* old = app.firstResponder())
        if (!old->resignFirstResponder()) return false;
    app.setFirstResponder(this);
    setNeedsDisplay();
    if (d) d->textViewDidBeginEditing(*this);
    post(UITextViewTextDidBeginEditingNotification, this);
    return true;
}

bool UITextView::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    auto keep = sharedAs<UITextView>();
    auto d = textViewDelegate();
    if (d && !d->textViewShouldEndEditing(*this)) return false;
    edit_.marked.reset();
    UIApplication::sharedApplication().setFirstResponder(nullptr);
    setNeedsDisplay();
    if (d) d->textViewDidEndEditing(*this);
    post(UITextViewTextDidEndEditingNotification, this);
    return true;
}

bool UITextView::change(NSRange range, const std::string& with, bool asMarked) {
    if (!editable) return false;
    auto keep = sharedAs<UITextView>();
    auto d = textViewDelegate();
    if (d && !d->shouldChangeTextInRange(*this, range, with)) return false;
    edit_.replace(range, with);
    attributed_.reset();
    if (asMarked && !with.empty())
        edit_.marked = NSRange{edit_.selection.location - utf16Length(with), utf16Length(with)};
    else
        edit_.marked.reset();
    updateContentSize();
    // Keep the caret in view as the text grows.
    CGRect c = caretRect();
    if (c.maxY() > contentOffset().y + bounds().size.height) scrollRectToVisible(c, false);
    setNeedsDisplay();
    if (d) d->textViewDidChange(*this);
    post(UITextViewTextDidChangeNotification, this);
    return true;
}

void UITextView::insertText(const std::string& t) {
    if (!isFirstResponder() || t.empty()) return;
    change(edit_.replaceRange(), t, false);
}

void UITextView::deleteBackward() {
    if (!isFirstResponder()) return;
    NSRange r = edit_.marked
                    ? NSRange{edit_.marked->end() - std::min<size_t>(1, edit_.marked->length),
                              std::min<size_t>(1, edit_.marked->length)}
                    : edit_.deleteRange();
    if (r.length == 0) return;
    if (edit_.marked) {
        NSRange m = *edit_.marked;
        TextEditState tmp;
        size_t b0 = byteOfIndex(edit_.text, m.location), b1 = byteOfIndex(edit_.text, m.end());
        tmp.text = edit_.text.substr(b0, b1 - b0);
        tmp.selection = {m.length, 0};
        tmp.replace(tmp.deleteRange(), "");
        change(m, tmp.text, true);
        return;
    }
    change(r, "", false);
}

void UITextView::setMarkedText(const std::string& t, size_t) {
    if (!isFirstResponder()) return;
    // Secret text is taken as typed: a composition would show it.
    if (secure_) return;
    change(edit_.replaceRange(), t, true);
}

void UITextView::unmarkText() {
    if (!edit_.marked) return;
    edit_.marked.reset();
    setNeedsDisplay();
    if (auto d = textViewDelegate()) d->textViewDidChange(*this);
    post(UITextViewTextDidChangeNotification, this);
}

void UITextView::touchesEnded(const UITouchSet& t, UIEvent*) {
    if (t.empty()) return;
    auto keep = sharedAs<UITextView>();
    if (!isFirstResponder()) {
        becomeFirstResponder();
        return;
    }
    if (edit_.marked) return;
    CGPoint p = t[0]->locationInView(this);
    CGFloat w = bounds().size.width - textContainerInset.left - textContainerInset.right;
    TextLayoutOptions o;
    o.width = std::max<CGFloat>(1, w);
    TextLayout l(displayString(), o);
    setSelectedRange(
        {l.indexAtPoint({p.x - textContainerInset.left, p.y - textContainerInset.top}), 0});
}

// ---- search bar

class UISearchBar::Bridge : public UITextFieldDelegate {
public:
    explicit Bridge(UISearchBar* bar) : bar_(bar) {}
    bool textFieldShouldBeginEditing(UITextField&) override {
        auto d = bar_->delegate.lock();
        return !d || d->searchBarShouldBeginEditing(*bar_);
    }
    void textFieldDidBeginEditing(UITextField&) override {
        if (auto d = bar_->delegate.lock()) d->searchBarTextDidBeginEditing(*bar_);
    }
    void textFieldDidEndEditing(UITextField&) override {
        if (auto d = bar_->delegate.lock()) d->searchBarTextDidEndEditing(*bar_);
    }
    bool shouldChangeCharactersInRange(UITextField&, NSRange r, const std::string& s) override {
        auto d = bar_->delegate.lock();
        return !d || d->shouldChangeTextInRange(*bar_, r, s);
    }
    bool textFieldShouldReturn(UITextField&) override {
        if (auto d = bar_->delegate.lock()) d->searchButtonClicked(*bar_);
        return true;
    }
    UISearchBar* bar_;
};

UISearchBar::UISearchBar() : UISearchBar(CGRect(0, 0, 320, 44)) {}

UISearchBar::UISearchBar(const CGRect& frame) : UIView(frame) {
    bridge_ = std::make_shared<Bridge>(this);
    field_ = std::make_shared<UITextField>();
    field_->setBorderStyle(UITextBorderStyle::RoundedRect);
    field_->setBackgroundColor(UIColor::whiteColor());
    field_->setFont(UIFont::systemFontOfSize(14));
    field_->clearButtonMode = UITextFieldViewMode::WhileEditing;
    field_->returnKeyType = UIReturnKeyType::Search;
    field_->delegate = bridge_;
    auto icon = std::make_shared<UILabel>(CGRect(0, 0, 26, 28));
    icon->setText("⌕");
    icon->setTextAlignment(NSTextAlignment::Center);
    icon->setTextColor(UIColor::colorWithRGB255(142, 142, 147));
    field_->setLeftView(icon);
    field_->leftViewMode = UITextFieldViewMode::Always;
    field_->addAction(UIControlEventEditingChanged, [this](UIControl&) {
        if (auto d = delegate.lock()) d->textDidChange(*this, field_->text());
    });
    addSubview(field_);
    cancel_ = std::make_shared<UIButton>(UIButtonType::System);
    cancel_->setTitle(std::string("取消"), UIControlStateNormal);
    cancel_->setHidden(true);
    cancel_->addAction(UIControlEventTouchUpInside, [this](UIControl&) {
        if (auto d = delegate.lock()) d->cancelButtonClicked(*this);
    });
    addSubview(cancel_);
}

UISearchBar::~UISearchBar() {
    field_->delegate.reset();
}

std::string UISearchBar::text() const {
    return field_->text();
}
void UISearchBar::setText(const std::string& t) {
    field_->setText(t);
}
void UISearchBar::setPlaceholder(const std::string& p) {
    field_->setPlaceholder(p);
}

void UISearchBar::setShowsCancelButton(bool on, bool) {
    showsCancel_ = on;
    cancel_->setHidden(!on);
    setNeedsLayout();
}

void UISearchBar::layoutSubviews() {
    CGRect b = bounds();
    CGFloat right = showsCancel_ ? 56 : 8;
    field_->setFrame(CGRect(8, (b.size.height - 28) / 2, b.size.width - 8 - right, 28));
    cancel_->setFrame(CGRect(b.size.width - 54, 0, 50, b.size.height));
}

void UISearchBar::drawRect(CGContext& ctx, const CGRect&) {
    ctx.setFillColor(barTintColor.value_or(UIColor::colorWithRGB255(201, 201, 206)));
    ctx.fillRect(bounds());
}

}  // namespace pf
