#include "client/wallet/TDXVWalletInfoCells.h"

#include "client/core/TDXDataText.h"
#include "client/core/TDXRichTextView.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/widgets/TDXVTextLimitInput.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"

namespace {

double screenWidth() {
    return TDXBundle::mainScreenBounds().width;
}

}  // namespace

// Information row.

std::shared_ptr<TDXVWalletInfoCell> TDXVWalletInfoCell::init(bool editable) {
    auto c = std::make_shared<TDXVWalletInfoCell>(pf::UITableViewCellStyle::Default, std::string());
    c->TDXTableViewCellOne::setup();
    c->setup(editable);
    return c;
}

void TDXVWalletInfoCell::setup(bool editable) {
    const auto& theme = TDXThemeConfig::sharedInstance();
    const double w = screenWidth(), h = getCellHeight();
    setHideLeftIcon(true);
    txtVTitle()->setHidden(true);
    auto title = std::make_shared<pf::UILabel>(pf::CGRect{15, (h - 20) / 2, 90, 20});
    title->setTextColor(theme.color_Title());
    title->setFont(theme.font_14());
    contentView()->addSubview(title);
    lblTitle_ = title;
    const double right = 15 + 90;
    if (editable) {
        auto input = TDXVTextLimitInput::initWithFrame(
            pf::CGRect{right + 15, (h - 30) / 2, w - right - 30, 30}, 0);
        if (auto* f = input->textField()) {
            f->setFont(theme.font_Content());
            f->setTextColor(theme.color_666666());
        }
        contentView()->addSubview(input);
        textFeild_ = input;
    } else {
        auto content =
            std::make_shared<pf::UILabel>(pf::CGRect{right + 19, (h - 30) / 2, w - right - 30, 30});
        content->setTextColor(colorWithARGBString("#c1c1c1"));
        content->setFont(theme.font_Content());
        contentView()->addSubview(content);
        lblContent_ = content;
    }
}

void TDXVWalletInfoCell::setOffsetX(double x) {
    offsetX = x;
    auto shift = [x](pf::UIView* v) {
        if (!v) return;
        auto f = v->frame();
        v->setFrame(pf::CGRect{f.origin.x - x, f.origin.y, f.size.width + x, f.size.height});
    };
    shift(textFeild_.lock().get());
    shift(lblContent_.lock().get());
}

std::string TDXVWalletInfoCell::text() const {
    if (auto in = textFeild_.lock()) return in->currentText();
    if (auto l = lblContent_.lock()) return l->text();
    return {};
}

// SMS code row.

std::shared_ptr<TDXVWalletAddBankCardVerifyCell> TDXVWalletAddBankCardVerifyCell::init() {
    return TDXTableViewCellBase::initWithStyle<TDXVWalletAddBankCardVerifyCell>(
        pf::UITableViewCellStyle::Default, std::string());
}

void TDXVWalletAddBankCardVerifyCell::setup() {
    TDXTableViewCellOne::setup();
    const auto& theme = TDXThemeConfig::sharedInstance();
    const double w = screenWidth();
    setHideLeftIcon(true);
    txtVTitle()->setHidden(true);
    auto button = std::make_shared<TDXVWalletButtonVertify>(
        pf::CGRect{w - 115, 8, 100, TDXVWalletAddBankCardCell::getCellHeight() - 16});
    button->secodes = 60;
    std::weak_ptr<TDXVWalletAddBankCardVerifyCell> weak =
        std::static_pointer_cast<TDXVWalletAddBankCardVerifyCell>(shared_from_this());
    button->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto s = weak.lock()) s->verifyClick();
    });
    contentView()->addSubview(button);
    btnVerify_ = button;
    textFeild = std::make_shared<pf::UITextField>(pf::CGRect{15, 0, w - 100 - 30, getCellHeight()});
    textFeild->setFont(theme.font_Content());
    textFeild->setTextColor(theme.color_666666());
    textFeild->textAlignment = pf::NSTextAlignment::Center;
    textFeild->keyboardType = pf::UIKeyboardType::NumberPad;
    contentView()->addSubview(textFeild);
}

void TDXVWalletAddBankCardVerifyCell::verifyClick() {
    if (clickBlock) clickBlock();
}

void TDXVWalletAddBankCardVerifyCell::startTimer() {
    if (auto b = btnVerify_.lock()) b->startTimer();
}

void TDXVWalletAddBankCardVerifyCell::resetButton() {
    if (auto b = btnVerify_.lock()) b->resetButton();
}

// Model-driven row.

void TDXVWalletAddBankCardCell::setup() {
    TDXTableViewCellOne::setup();
    const auto& theme = TDXThemeConfig::sharedInstance();
    setHideLeftIcon(true);
    txtVTitle()->setHidden(true);
    widthRightImage = 20;
    auto title = std::make_shared<pf::UILabel>(pf::CGRect{15, (getCellHeight() - 20) / 2, 60, 20});
    title->setFont(theme.font_Text());
    title->setTextColor(theme.color_Title());
    title->setText("3873");
    contentView()->addSubview(title);
    lblTitle_ = title;
}

void TDXVWalletAddBankCardCell::setIsCanInput(bool on) {
    isCanInput = on;
    const auto& theme = TDXThemeConfig::sharedInstance();
    const double w = screenWidth(), h = getCellHeight();
    if (on) {
        auto input = TDXVTextLimitInput::initWithFrame(pf::CGRect{offSetX - 5, 0, w - 105, h}, 0);
        if (auto* f = input->textField()) {
            f->setFont(theme.font_Content());
            f->setTextColor(theme.color_333333());
            f->keyboardType = pf::UIKeyboardType::NumberPad;
        }
        contentView()->addSubview(input);
        textFeild_ = input;
    } else {
        txtText_ = TDXRichTextView::initWithTDXDataText(
            nullptr, nullptr, pf::CGRect{offSetX, (h - 20) / 2 + 1, w - 125, 20});
        contentView()->addSubview(txtText_);
    }
}

void TDXVWalletAddBankCardCell::refreshCell(const TDXWalletAddBankCardCellModel& model) {
    const auto& theme = TDXThemeConfig::sharedInstance();
    if (auto l = lblTitle_.lock()) l->setText(model.title);
    auto input = textFeild_.lock();
    if (model.isEditable && input) {
        if (model.isFirst) {
            input->setPlaceholder(model.content);
            input->setText(std::string());
        } else {
            input->setText(model.content);
        }
        if (model.title == "姓名" || model.title == "持卡人") {
            input->setKeyType(pf::UIKeyboardType::Default);
            input->setMaxLength(10);
        } else if (model.title == "证件号") {
            input->setKeyType(pf::UIKeyboardType::NumbersAndPunctuation);
            input->setMaxLength(18);
        } else if (model.title.find("卡号") != std::string::npos) {
            input->setKeyType(pf::UIKeyboardType::NumberPad);
            input->setMaxLength(20);
        } else {
            input->setKeyType(pf::UIKeyboardType::NumberPad);
            if (model.title.find("号码") != std::string::npos) input->setMaxLength(11);
        }
        input->setUserInteractionEnabled(true);
    } else {
        if (txtText_) {
            auto text = TDXDataText::initWithText(model.content);
            text->font = specFromFont(theme.font_14());
            text->color = tdxColorFromColor(model.backgroundColor);
            txtText_->redrawViewWithTDXDataText(text);
        }
        if (input) input->setUserInteractionEnabled(false);
    }
    // A reused row keeps no arrow of the row it showed before.
    const bool arrow = model.title == "卡类型" || model.title == "开户支行";
    imgVRight()->setImage(arrow ? imageWithFileName("ic_cell_arrow_right") : nullptr);
}
