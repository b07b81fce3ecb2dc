#include "client/widgets/TDXVTextLimitInput.h"

#include "client/foundation/TDXColorExt.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/base/utf16.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

using namespace pf;

std::string TDXCutText(const std::string& text, size_t maxUnits) {
    return cutGraphemes(text, maxUnits);
}

struct TDXVTextLimitInput::Bridge : UITextFieldDelegate, UITextViewDelegate {
    TDXVTextLimitInput* owner = nullptr;
    bool shouldChangeCharactersInRange(UITextField&, NSRange range, const std::string& s) override {
        return owner->shouldChange(range, s);
    }
    bool shouldChangeTextInRange(UITextView&, NSRange range, const std::string& s) override {
        if (auto d = owner->delegate())
            d->limitTextLimitInputShouldChangeTextInRange(*owner, range, s);
        return owner->shouldChange(range, s);
    }
    bool textViewShouldBeginEditing(UITextView&) override {
        if (auto d = owner->delegate()) d->limitTextShouldBeginEditing(*owner);
        return true;
    }
    void textViewDidBeginEditing(UITextView&) override {
        if (auto d = owner->delegate()) d->limitTextDidBeginEditing(*owner);
    }
    void textViewDidEndEditing(UITextView&) override {
        if (auto d = owner->delegate()) d->limitTextDidEndEditing(*owner);
    }
    void textViewDidChange(UITextView&) override { owner->textViewChanged(); }
};

std::shared_ptr<TDXVTextLimitInput> TDXVTextLimitInput::initWithFrame(const CGRect& frame,
                                                                      int8_t type) {
    auto v = std::make_shared<TDXVTextLimitInput>(frame, type);
    v->bridge_ = std::make_shared<Bridge>();
    v->bridge_->owner = v.get();
    if (type == 0)
        v->setupTextField();
    else
        v->setupTextView();
    v->keyboardToken_ = UIApplication::sharedApplication().addKeyboardObserver(
        [w = std::weak_ptr<TDXVTextLimitInput>(v)](UIKeyboardEvent e, const UIKeyboardInfo& info) {
            auto self = w.lock();
            if (!self || (e != UIKeyboardEvent::WillShow && e != UIKeyboardEvent::WillHide)) return;
            if (auto d = self->delegate())
                d->limitTextLimitInputKeyBordShow(*self, e == UIKeyboardEvent::WillShow, info);
        });
    return v;
}

TDXVTextLimitInput::TDXVTextLimitInput(const CGRect& frame, int8_t type)
    : UIView(frame), type_(type) {}

TDXVTextLimitInput::~TDXVTextLimitInput() {
    NotificationCenter::defaultCenter().removeObserversOf(this);
    if (keyboardToken_) UIApplication::sharedApplication().removeKeyboardObserver(keyboardToken_);
    if (textField_) textField_->delegate.reset();
    if (textView_) textView_->setTextViewDelegate(nullptr);
}

void TDXVTextLimitInput::setupTextField() {
    auto& t = tdxw::theme();
    textField_ = std::make_shared<UITextField>(bounds());
    textField_->delegate = bridge_;
    textField_->setBackgroundColor(UIColor::whiteColor());
    textField_->setTextColor(t.color_Content());
    textField_->setFont(t.font_Content());
    textField_->setLeftView(std::make_shared<UIView>(CGRect(0, 0, 5, bounds().size.height)));
    textField_->leftViewMode = UITextFieldViewMode::Always;
    textField_->clearButtonMode = UITextFieldViewMode::WhileEditing;
    addSubview(textField_);
    setIsBecomFirstResponder(true);
    auto& nc = NotificationCenter::defaultCenter();
    nc.addObserver(
        UITextFieldTextDidChangeNotification, textField_.get(),
        [this](const Notification&) { textChanged(); }, this);
    nc.addObserver(
        UITextFieldTextDidEndEditingNotification, textField_.get(),
        [this](const Notification&) {
            if (auto d = delegate()) d->limitTextDidEndEditing(*this);
        },
        this);
}

void TDXVTextLimitInput::setupTextView() {
    auto& t = tdxw::theme();
    textView_ = std::make_shared<UITextView>(bounds());
    textView_->setBackgroundColor(UIColor::whiteColor());
    textView_->setFont(t.font_Content());
    textView_->setTextColor(t.color_666666());
    textView_->returnKeyType = UIReturnKeyType::Done;
    textView_->setTextViewDelegate(bridge_);
    addSubview(textView_);
}

std::string TDXVTextLimitInput::currentText() const {
    if (textField_) return textField_->text();
    if (textView_) return textView_->text();
    return {};
}

bool TDXVTextLimitInput::hasMarkedText() const {
    if (textField_) return textField_->markedTextRange().has_value();
    if (textView_) return textView_->markedTextRange().has_value();
    return false;
}

void TDXVTextLimitInput::resign() {
    if (textField_) textField_->resignFirstResponder();
    if (textView_) textView_->resignFirstResponder();
}

void TDXVTextLimitInput::setControlText(const std::string& t) {
    if (textField_) textField_->setText(t);
    if (textView_) textView_->setText(t);
}

void TDXVTextLimitInput::setPlaceholder(const std::string& p) {
    placeholder_ = p;
    if (textField_) textField_->setPlaceholder(p);
    if (textView_ && textView_->text().empty() && !hasText_) addLabPlaceholder();
}

void TDXVTextLimitInput::setText(const std::string& t) {
    text_ = t;
    setControlText(t);
    if (textView_ && !t.empty()) {
        hasText_ = true;
        if (labPlaceHolder_) labPlaceHolder_->setHidden(true);
    }
}

void TDXVTextLimitInput::setKeyType(UIKeyboardType t) {
    if (textField_) textField_->keyboardType = t;
}

void TDXVTextLimitInput::setIsBecomFirstResponder(bool on) {
    isBecomFirstResponder_ = on;
    UIResponder* r = textField_ ? static_cast<UIResponder*>(textField_.get()) : textView_.get();
    if (!r) return;
    if (on)
        r->becomeFirstResponder();
    else
        r->resignFirstResponder();
}

void TDXVTextLimitInput::addLabPlaceholder() {
    if (!labPlaceHolder_) {
        auto& t = tdxw::theme();
        labPlaceHolder_ = std::make_shared<UILabel>(
            CGRect(6, 8, bounds().size.width, lineHeightUsed(t.font_Content())));
        labPlaceHolder_->setFont(t.font_Content());
        labPlaceHolder_->setTextColor(t.color_Content());
        labPlaceHolder_->setText(placeholder_);
        labPlaceHolder_->setUserInteractionEnabled(false);
        textView_->addSubview(labPlaceHolder_);
        layoutIfNeeded();
    }
    labPlaceHolder_->setHidden(false);
}

void TDXVTextLimitInput::layoutSubviews() {
    if (textField_) textField_->setFrame(bounds());
    if (textView_) textView_->setFrame(bounds());
    if (labPlaceHolder_ && textView_)
        labPlaceHolder_->setFrame(CGRect(6, 8, textView_->bounds().size.width, 15));
}

bool TDXVTextLimitInput::shouldChange(NSRange, const std::string& replacement) {
    if (replacement.empty()) return true;
    if (hasMarkedText()) {
        if (replacement == "\n") {
            resign();
            return false;
        }
        return true;
    }
    int64_t L = int64_t(utf16Length(currentText()));
    int64_t add = int64_t(utf16Length(replacement));
    if ((L == maxLength_ - 1 && add >= 2) || L > maxLength_) {
        TDXHUD::showWithText(std::string(kOverLimitText));
        return false;
    }
    if (replacement == "\n") {
        resign();
        return false;
    }
    return true;
}

void TDXVTextLimitInput::textChanged() {
    bool chinese = UIApplication::sharedApplication().inputLanguage() == "zh-Hans";
    if (chinese && hasMarkedText()) return;
    std::string now = currentText();
    if (int64_t(utf16Length(now)) > maxLength_) {
        setControlText(TDXCutText(now, size_t(std::max<int64_t>(maxLength_, 0))));
        TDXHUD::showWithText(std::string(kOverLimitText));
    }
    if (auto d = delegate()) d->limitTextLimitInputText(*this, currentText());
}

void TDXVTextLimitInput::textViewChanged() {
    if (textView_->text().empty()) {
        if (!placeholder_.empty() && !hasText_) addLabPlaceholder();
    } else if (labPlaceHolder_) {
        labPlaceHolder_->setHidden(true);
    }
    textChanged();
}
