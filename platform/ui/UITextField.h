// Text input: one-line fields, multi-line text views and search bars. Typing
// goes through the delegate's should-change check with UTF-16 ranges, then the
// control events and the did-change notification, as on the phone; input
// methods compose through marked text.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/attributed_string.h"
#include "platform/graphics/typesetter.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIScrollView.h"

namespace pf {

class UITextField;
class UITextView;
class UISearchBar;
class UIButton;

// Posted on the default notification centre with the field or view as sender.
extern const char* const UITextFieldTextDidBeginEditingNotification;
extern const char* const UITextFieldTextDidChangeNotification;
extern const char* const UITextFieldTextDidEndEditingNotification;
extern const char* const UITextViewTextDidBeginEditingNotification;
extern const char* const UITextViewTextDidChangeNotification;
extern const char* const UITextViewTextDidEndEditingNotification;

enum class UIKeyboardType {
    Default,
    ASCIICapable,
    NumbersAndPunctuation,
    URL,
    NumberPad,
    PhonePad,
    EmailAddress,
    DecimalPad,
    WebSearch
};
enum class UIReturnKeyType { Default, Go, Google, Join, Next, Route, Search, Send, Done };
enum class UITextBorderStyle { None, Line, Bezel, RoundedRect };
enum class UITextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };
enum class UITextAutocapitalizationType { None, Words, Sentences, AllCharacters };

// The text, selection and marked (composing) range of an editor, in UTF-16 units.
struct TextEditState {
    std::string text;
    NSRange selection{0, 0};
    std::optional<NSRange> marked;
    size_t length16() const;
    // The range typing replaces now: the marked text, else the selection.
    NSRange replaceRange() const { return marked ? *marked : selection; }
    // Replaces `range` (clamped, never splitting a surrogate pair) and puts the caret after.
    void replace(NSRange range, const std::string& with);
    // The range one character back from the caret (a whole surrogate pair).
    NSRange deleteRange() const;
};

class UITextFieldDelegate {
public:
    virtual ~UITextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(UITextField& tf) { return true; }
    virtual void textFieldDidBeginEditing(UITextField& tf) {}
    virtual bool textFieldShouldEndEditing(UITextField& tf) { return true; }
    virtual void textFieldDidEndEditing(UITextField& tf) {}
    // `range` counts UTF-16 units of the current text.
    virtual bool shouldChangeCharactersInRange(UITextField& tf, NSRange range,
                                               const std::string& replacement) {
        return true;
    }
    virtual bool textFieldShouldClear(UITextField& tf) { return true; }
    virtual bool textFieldShouldReturn(UITextField& tf) { return true; }
};

class UITextField : public UIControl, public UIKeyInput {
public:
    UITextField();
    explicit UITextField(const CGRect& frame);
    ~UITextField() override;

    const std::string& text() const { return edit_.text; }
    void setText(const std::string& text);  // no delegate call and no notification, as on the phone
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(const std::string& p);
    std::optional<UIColor> placeholderColor;
    const UIFont& font() const { return font_; }
    void setFont(const UIFont& f);
    UIColor textColor() const { return textColor_; }
    void setTextColor(const UIColor& c);
    NSTextAlignment textAlignment = NSTextAlignment::Left;
    UITextBorderStyle borderStyle() const { return border_; }
    void setBorderStyle(UITextBorderStyle s);
    std::shared_ptr<UIImage> background;
    UITextFieldViewMode clearButtonMode = UITextFieldViewMode::Never;
    void setLeftView(std::shared_ptr<UIView> v);
    std::shared_ptr<UIView> leftView() const { return left_; }
    UITextFieldViewMode leftViewMode = UITextFieldViewMode::Never;
    void setRightView(std::shared_ptr<UIView> v);
    std::shared_ptr<UIView> rightView() const { return right_; }
    UITextFieldViewMode rightViewMode = UITextFieldViewMode::Never;
    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool on);
    UIKeyboardType keyboardType = UIKeyboardType::Default;
    UIReturnKeyType returnKeyType = UIReturnKeyType::Default;
    UITextAutocapitalizationType autocapitalizationType = UITextAutocapitalizationType::Sentences;
    bool autocorrection = true;
    bool clearsOnBeginEditing = false;
    // Shown in place of the keyboard while this field is focused.
    std::shared_ptr<UIView> inputView;
    std::shared_ptr<UIView> inputAccessoryView;
    std::weak_ptr<UITextFieldDelegate> delegate;

    bool isEditing() const { return isFirstResponder(); }
    NSRange selectedRange() const { return edit_.selection; }
    void setSelectedRange(NSRange r);
    std::optional<NSRange> markedTextRange() const { return edit_.marked; }
    // The language of the input method in use ("zh-Hans" while composing Chinese).
    std::string primaryLanguage() const;

    CGRect textRectForBounds(const CGRect& b) const;
    CGRect clearButtonRect() const;
    bool clearButtonShown() const;

    // Responder and typing.
    bool canBecomeFirstResponder() const override { return isEnabled(); }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool hasText() const override { return !edit_.text.empty(); }
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void setMarkedText(const std::string& text, size_t selectedLocation16) override;
    void unmarkText() override;
    void returnKeyPressed() override;
    std::shared_ptr<UIView> customInputView() const override { return inputView; }

    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void layoutSubviews() override;
    void drawRect(CGContext& ctx, const CGRect& rect) override;
    CGSize sizeThatFits(const CGSize& size) const override;
    std::string accessibilityText() const override;

private:
    bool change(NSRange range, const std::string& with, bool asMarked);
    void didChange();
    std::string displayText() const;
    bool showsMode(UITextFieldViewMode m) const;

    TextEditState edit_;
    std::string placeholder_;
    UIFont font_ = UIFont::systemFontOfSize(17);
    UIColor textColor_ = UIColor::blackColor();
    UITextBorderStyle border_ = UITextBorderStyle::None;
    std::shared_ptr<UIView> left_, right_;
    bool secure_ = false;
};

class UITextViewDelegate : public UIScrollViewDelegate {
public:
    virtual bool textViewShouldBeginEditing(UITextView& tv) { return true; }
    virtual void textViewDidBeginEditing(UITextView& tv) {}
    virtual bool textViewShouldEndEditing(UITextView& tv) { return true; }
    virtual void textViewDidEndEditing(UITextView& tv) {}
    virtual bool shouldChangeTextInRange(UITextView& tv, NSRange range, const std::string& text) {
        return true;
    }
    virtual void textViewDidChange(UITextView& tv) {}
    virtual void textViewDidChangeSelection(UITextView& tv) {}
};

class UITextView : public UIScrollView, public UIKeyInput {
public:
    UITextView();
    explicit UITextView(const CGRect& frame);
    ~UITextView() override;

    const std::string& text() const { return edit_.text; }
    void setText(const std::string& text);
    const std::shared_ptr<NSAttributedString>& attributedText() const { return attributed_; }
    void setAttributedText(std::shared_ptr<NSAttributedString> t);
    const UIFont& font() const { return font_; }
    void setFont(const UIFont& f);
    UIColor textColor() const { return textColor_; }
    void setTextColor(const UIColor& c);
    NSTextAlignment textAlignment = NSTextAlignment::Left;
    UIEdgeInsets textContainerInset = {8, 5, 8, 5};
    std::string placeholder;
    std::optional<UIColor> placeholderColor;
    bool editable = true;
    bool selectable = true;
    UIKeyboardType keyboardType = UIKeyboardType::Default;
    UIReturnKeyType returnKeyType = UIReturnKeyType::Default;
    std::shared_ptr<UIView> inputView;
    std::shared_ptr<UIView> inputAccessoryView;
    void setTextViewDelegate(const std::shared_ptr<UITextViewDelegate>& d);
    std::shared_ptr<UITextViewDelegate> textViewDelegate() const { return tvDelegate_.lock(); }
    // Secret text: drawn and read back as one bullet per character, never composed by an
    // input method.
    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool on);

    NSRange selectedRange() const { return edit_.selection; }
    void setSelectedRange(NSRange r);
    std::optional<NSRange> markedTextRange() const { return edit_.marked; }
    // Height the text needs at the view's width (the growing text view asks this).
    CGSize sizeThatFits(const CGSize& size) const override;
    // Layout queries in the view's content coordinates (the container inset included), by
    // UTF-16 index. An empty text has one empty line, where the caret sits.
    CGRect caretRect() const { return caretRectForPosition(edit_.selection.location); }
    CGRect caretRectForPosition(size_t index) const;
    std::vector<CGRect> lineRects() const;
    size_t numberOfLines() const { return lineRects().size(); }
    // The line boxes the range covers, one per line, and the first of them.
    std::vector<CGRect> selectionRectsForRange(NSRange range) const;
    CGRect firstRectForRange(NSRange range) const;
    // The caret position nearest to a point.
    size_t closestPositionToPoint(CGPoint p) const;

    bool canBecomeFirstResponder() const override { return editable || selectable; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool hasText() const override { return !edit_.text.empty(); }
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void setMarkedText(const std::string& text, size_t selectedLocation16) override;
    void unmarkText() override;
    void returnKeyPressed() override { insertText("\n"); }
    std::shared_ptr<UIView> customInputView() const override { return inputView; }

    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void layoutSubviews() override;
    void drawRect(CGContext& ctx, const CGRect& rect) override;
    std::string accessibilityText() const override;

private:
    bool change(NSRange range, const std::string& with, bool asMarked);
    NSAttributedString displayString() const;
    // The text (or, when empty, one blank) laid out at the view's width.
    TextLayout layout() const;
    void updateContentSize();

    TextEditState edit_;
    std::shared_ptr<NSAttributedString> attributed_;
    UIFont font_ = UIFont::systemFontOfSize(12);
    UIColor textColor_ = UIColor::blackColor();
    std::weak_ptr<UITextViewDelegate> tvDelegate_;
    bool secure_ = false;
};

class UISearchBarDelegate {
public:
    virtual ~UISearchBarDelegate() = default;
    virtual bool searchBarShouldBeginEditing(UISearchBar& sb) { return true; }
    virtual void searchBarTextDidBeginEditing(UISearchBar& sb) {}
    virtual void searchBarTextDidEndEditing(UISearchBar& sb) {}
    virtual void textDidChange(UISearchBar& sb, const std::string& text) {}
    virtual bool shouldChangeTextInRange(UISearchBar& sb, NSRange range, const std::string& text) {
        return true;
    }
    virtual void searchButtonClicked(UISearchBar& sb) {}
    virtual void cancelButtonClicked(UISearchBar& sb) {}
};

class UISearchBar : public UIView {
public:
    UISearchBar();
    explicit UISearchBar(const CGRect& frame);
    ~UISearchBar() override;
    std::string text() const;
    void setText(const std::string& t);
    void setPlaceholder(const std::string& p);
    bool showsCancelButton() const { return showsCancel_; }
    void setShowsCancelButton(bool on, bool animated = false);
    std::optional<UIColor> barTintColor;
    std::weak_ptr<UISearchBarDelegate> delegate;
    UITextField* searchField() const { return field_.get(); }
    UIButton* cancelButton() const { return cancel_.get(); }
    void layoutSubviews() override;
    void drawRect(CGContext& ctx, const CGRect& rect) override;

private:
    class Bridge;
    std::shared_ptr<UITextField> field_;
    std::shared_ptr<UIButton> cancel_;
    std::shared_ptr<Bridge> bridge_;
    bool showsCancel_ = false;
};

}  // namespace pf
