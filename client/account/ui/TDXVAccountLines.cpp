#include "client/account/ui/TDXVAccountLines.h"

#include "client/account/TDXLAPILogin.h"
#include "client/account/ui/TDXAccountFlow.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/base/utf16.h"
#include "platform/graphics/attributed_string.h"

using namespace pf;

// ---- terms line ----

std::shared_ptr<TDXVAccountAgreementView> TDXVAccountAgreementView::initWithFrame(
    const CGRect& frame) {
    auto v = std::make_shared<TDXVAccountAgreementView>();
    v->setFrame(frame);
    v->build();
    v->setAgreed(true);
    return v;
}

void TDXVAccountAgreementView::build() {
    auto& t = tdxw::theme();
    double h = frame().size.height;
    btnService_ = UIButton::buttonWithType(UIButtonType::Custom);
    btnService_->setFrame(CGRect(0, (h - 15) / 2, 15, 15));
    btnService_->setImage(imageWithFileName("ic_check_blue1_nor"), UIControlStateNormal);
    btnService_->setImage(imageWithFileName("ic_check_blue1_sel"), UIControlStateSelected);
    btnService_->setUserInteractionEnabled(false);
    addSubview(btnService_);

    label_ = std::make_shared<UILabel>(CGRect(btnService_->frame().maxX() + 5, 0, 110, h));
    label_->setText("我已经阅读并同意");
    label_->setTextColor(t.color_Content());
    label_->setFont(t.font_13());
    addSubview(label_);

    // Box and words toggle together through one tap area above them.
    btnArea_ = UIButton::buttonWithType(UIButtonType::Custom);
    btnArea_->setFrame(CGRect(0, 0, 120, h));
    btnArea_->addAction(UIControlEventTouchUpInside,
                        [this](UIControl&) { actionClickedAgreement(); });
    addSubview(btnArea_);

    btnDetail_ = UIButton::buttonWithType(UIButtonType::Custom);
    btnDetail_->setFrame(CGRect(120, 0, 150, h));
    btnDetail_->setTitleFont(t.font_13());
    btnDetail_->setTitle("使用条款和隐私协议", UIControlStateNormal);
    btnDetail_->setTitleColor(colorWithARGBString("#159fe3"), UIControlStateNormal);
    btnDetail_->setTitleColor(t.color_666666(), UIControlStateHighlighted);
    btnDetail_->addAction(UIControlEventTouchUpInside,
                          [this](UIControl&) { actionCilickedDetail(); });
    addSubview(btnDetail_);
}

void TDXVAccountAgreementView::setAgreed(bool on) {
    agreed_ = on;
    methodUpdateStatus();
}

void TDXVAccountAgreementView::methodUpdateStatus() {
    btnService_->setSelected(agreed_);
}

void TDXVAccountAgreementView::actionClickedAgreement() {
    setAgreed(!agreed_);
    if (auto d = delegate.lock()) d->accountAgrementViewDidClickedSelection(*this);
}

void TDXVAccountAgreementView::actionCilickedDetail() {
    if (auto d = delegate.lock()) d->accountAgrementViewDidClickedDetail(*this);
}

// ---- hotline line ----

std::shared_ptr<TDXVAccountHotlineView> TDXVAccountHotlineView::initWithFrame(const CGRect& frame) {
    auto v = std::make_shared<TDXVAccountHotlineView>();
    v->setFrame(frame);
    v->build();
    return v;
}

void TDXVAccountHotlineView::build() {
    auto& t = tdxw::theme();
    btnTitle_ = UIButton::buttonWithType(UIButtonType::Custom);
    btnTitle_->setTitleFont(t.font_13());
    const std::string head = "客服热线：";
    const std::string number = TDXLAPILogin::hotline();
    TextAttributes plain;
    plain.font = t.font_13();
    plain.foregroundColor = t.color_Content();
    auto title =
        std::make_shared<NSMutableAttributedString>(NSAttributedString(head + number, plain));
    title->setUnderlineStyle(NSUnderlineStyleSingle,
                             NSRange{utf16Length(head), utf16Length(number)});
    btnTitle_->setAttributedTitle(title, UIControlStateNormal);
    btnTitle_->addAction(UIControlEventTouchUpInside, [this](UIControl&) { actionClickedPhone(); });
    addSubview(btnTitle_);
}

void TDXVAccountHotlineView::layoutSubviews() {
    UIView::layoutSubviews();
    if (btnTitle_) btnTitle_->setFrame(bounds());
}

void TDXVAccountHotlineView::actionClickedPhone() {
    TDXAccountFlow::offerHotlineCall();
}
