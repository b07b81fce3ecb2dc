#include "client/messages/chat/TDXVChatInput.h"

#include "client/foundation/TDXThemeConfig.h"
#include "platform/ui/CALayer.h"

std::shared_ptr<TDXVChatInput> TDXVChatInput::initWithType(
    uint8_t type, const std::shared_ptr<TDXVChatInputDelegate>& target, double width,
    double bottom) {
    auto bar = std::make_shared<TDXVChatInput>();
    bar->type_ = type;
    bar->target_ = target;
    bar->setFrame({0, bottom - kHeight, width, kHeight});
    bar->setupViews();
    return bar;
}

void TDXVChatInput::setupViews() {
    auto& theme = TDXThemeConfig::sharedInstance();
    setBackgroundColor(pf::UIColor::colorWithRGB255(244, 244, 246));
    const double w = frame().size.width;
    field_ = std::make_shared<pf::UITextField>(pf::CGRect{8, 7, w - 80, 34});
    field_->setBorderStyle(pf::UITextBorderStyle::RoundedRect);
    field_->setFont(theme.font_Content());
    field_->setBackgroundColor(pf::UIColor::whiteColor());
    addSubview(field_);
    send_ = std::make_shared<pf::UIButton>(pf::CGRect{w - 66, 7, 58, 34});
    send_->setTitle(std::string("发送"), pf::UIControlStateNormal);
    send_->setTitleColor(pf::UIColor::whiteColor(), pf::UIControlStateNormal);
    send_->setBackgroundColor(pf::UIColor::colorWithRGB255(22, 168, 239));
    send_->layer().cornerRadius = 4;
    std::weak_ptr<TDXVChatInput> self = sharedAs<TDXVChatInput>();
    send_->addAction(pf::UIControlEventTouchUpInside, [self](pf::UIControl& c) {
        if (auto bar = self.lock()) bar->sendClicked(c);
    });
    addSubview(send_);
}

bool TDXVChatInput::isDisp() const {
    return field_ && field_->isFirstResponder();
}

void TDXVChatInput::hideKeyBoard(bool) {
    if (field_ && field_->isFirstResponder()) field_->resignFirstResponder();
}

bool TDXVChatInput::becomeFirstResponder() {
    return field_ ? field_->becomeFirstResponder() : false;
}

void TDXVChatInput::sendClicked(pf::UIControl&) {
    auto target = target_.lock();
    if (!target || !field_) return;
    const std::string text = field_->text();
    field_->setText("");
    target->chatInputSendText(text, {});
}

void TDXVChatInput::cleanSelf() {
    hideKeyBoard(false);
    target_.reset();
    receiver.reset();
    observing_ = false;
}
