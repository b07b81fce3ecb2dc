// An input (one-line field or multi-line text view) that keeps its text within a length counted
// in UTF-16 units, letting an input method compose freely and cutting only committed text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/notification.h"
#include "platform/ui/UITextField.h"

namespace pf {
class UILabel;
struct UIKeyboardInfo;
}  // namespace pf

class TDXVTextLimitInput;

class TDXVLimitTextFieldDelegate {
public:
    virtual ~TDXVLimitTextFieldDelegate() = default;
    virtual void limitTextLimitInputText(TDXVTextLimitInput& input, const std::string& text) {}
    virtual void limitTextLimitInputKeyBordShow(TDXVTextLimitInput& input, bool show,
                                                const pf::UIKeyboardInfo& info) {}
    virtual bool limitTextLimitInputShouldChangeTextInRange(TDXVTextLimitInput& input,
                                                            pf::NSRange range,
                                                            const std::string& text) {
        return true;
    }
    virtual bool limitTextShouldBeginEditing(TDXVTextLimitInput& input) { return true; }
    virtual void limitTextDidBeginEditing(TDXVTextLimitInput& input) {}
    virtual void limitTextDidEndEditing(TDXVTextLimitInput& input) {}
};

// The longest prefix of `text` within `maxUnits` UTF-16 units that ends between two whole
// characters: a surrogate pair or an emoji sequence is dropped whole rather than split.
std::string TDXCutText(const std::string& text, size_t maxUnits);

class TDXVTextLimitInput : public pf::UIView {
public:
    static constexpr const char* kOverLimitText = "已超过规定字数";

    // type 0: a one-line field; any other: a multi-line text view.
    static std::shared_ptr<TDXVTextLimitInput> initWithFrame(const pf::CGRect& frame,
                                                             int8_t type = 0);
    TDXVTextLimitInput(const pf::CGRect& frame, int8_t type);
    ~TDXVTextLimitInput() override;

    int8_t type() const { return type_; }
    int64_t maxLength() const { return maxLength_; }
    void setMaxLength(int64_t n) { maxLength_ = n; }
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(const std::string& p);
    // The last text assigned here; it does not follow the typing.
    const std::string& text() const { return text_; }
    void setText(const std::string& t);
    void setKeyType(pf::UIKeyboardType t);
    bool isBecomFirstResponder() const { return isBecomFirstResponder_; }
    void setIsBecomFirstResponder(bool on);
    std::shared_ptr<TDXVLimitTextFieldDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<TDXVLimitTextFieldDelegate>& d) { delegate_ = d; }

    pf::UITextField* textField() const { return textField_.get(); }
    pf::UITextView* textView() const { return textView_.get(); }
    pf::UILabel* labPlaceHolder() const { return labPlaceHolder_.get(); }
    // The live text of the inner control.
    std::string currentText() const;

    void layoutSubviews() override;

    // The insertion rule and the change handling, shared by both controls.
    bool shouldChange(pf::NSRange range, const std::string& replacement);
    void textChanged();
    void textViewChanged();

private:
    struct Bridge;
    void setupTextField();
    void setupTextView();
    void addLabPlaceholder();
    bool hasMarkedText() const;
    void resign();
    void setControlText(const std::string& t);

    int8_t type_ = 0;
    int64_t maxLength_ = 0;
    std::string placeholder_;
    std::string text_;
    bool isBecomFirstResponder_ = false;
    bool hasText_ = false;
    std::weak_ptr<TDXVLimitTextFieldDelegate> delegate_;
    std::shared_ptr<pf::UITextField> textField_;
    std::shared_ptr<pf::UITextView> textView_;
    std::shared_ptr<pf::UILabel> labPlaceHolder_;
    std::shared_ptr<Bridge> bridge_;
    int keyboardToken_ = 0;
};
