#include "client/wallet/TDXVWalletPassWordView.h"

#include "client/foundation/TDXThemeConfig.h"
#include "platform/base/utf16.h"
#include "platform/ui/CALayer.h"

using namespace pf;

void walletWipe(std::string& secret) {
    volatile char* p = secret.data();
    for (size_t i = 0; i < secret.size(); ++i) p[i] = 0;
    secret.clear();
}

TDXVWalletPassWordView::TDXVWalletPassWordView(const CGRect& frame) : UITextView(frame) {}

std::shared_ptr<TDXVWalletPassWordView> TDXVWalletPassWordView::initWithFrame(const CGRect& frame) {
    auto v = std::make_shared<TDXVWalletPassWordView>(frame);
    v->setup();
    return v;
}

void TDXVWalletPassWordView::setup() {
    auto& theme = TDXThemeConfig::sharedInstance();
    keyboardType = UIKeyboardType::NumberPad;
    setSecureTextEntry(true);
    layer().borderWidth = 0.5;
    layer().borderColor = theme.color_Separate();

    // The cover hides the view's own text and caret; touches go through to the view.
    CGRect b = bounds();
    auto cover = std::make_shared<UIView>(b);
    cover->setBackgroundColor(theme.color_ffffff());
    cover->setUserInteractionEnabled(false);
    addSubview(cover);
    double w = b.size.width / kLength;
    for (size_t i = 1; i <= kLength; ++i) {
        auto line = std::make_shared<UIView>(CGRect(i * w, 0, 0.5, b.size.height));
        line->setBackgroundColor(theme.color_Separate());
        cover->addSubview(line);
        auto dot = std::make_shared<UILabel>(CGRect((i - 1) * w, 0, w, b.size.height));
        dot->setTextAlignment(NSTextAlignment::Center);
        dot->setFont(UIFont::boldSystemFontOfSize(30));
        dot->setTextColor(theme.color_333333());
        cover->addSubview(dot);
        arrDot_.push_back(dot);
    }
    becomeFirstResponder();
}

void TDXVWalletPassWordView::setStrContent(const std::string& text) {
    if (text.empty()) {
        for (auto& d : arrDot_) d->setText("");
    }
    size_t length = utf16Length(text);
    if (length > kLength) return;
    if (!text.empty()) {
        if (length > utf16Length(strContent_))
            arrDot_[length - 1]->setText("●");
        else if (length < arrDot_.size())
            arrDot_[length]->setText("");
    }
    walletWipe(strContent_);
    strContent_ = text;
}

void TDXVWalletPassWordView::clear() {
    setStrContent("");
    std::string typed = text();
    walletWipe(typed);
    setText("");
    becomeFirstResponder();
}
