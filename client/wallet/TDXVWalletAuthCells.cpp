#include "client/wallet/TDXVWalletAuthCells.h"

#include <chrono>

#include "client/core/TDXDataText.h"
#include "client/core/TDXRichTextView.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXVTextLimitInput.h"
#include "platform/dispatch/clock.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"

std::shared_ptr<TDXVWalletAuthCellWithTextView> TDXVWalletAuthCellWithTextView::initWithFrame(
    const pf::CGRect& frame) {
    auto c = std::make_shared<TDXVWalletAuthCellWithTextView>();
    c->setFrame(frame);
    c->setup();
    return c;
}

void TDXVWalletAuthCellWithTextView::setup() {
    TDXTableViewCellOne::setup();
    const auto& theme = TDXThemeConfig::sharedInstance();
    setHideLeftIcon(true);
    txtVTitle()->font = theme.font_Text();
    setPaddingH(16);
    double width =
        bounds().size.width > 0 ? bounds().size.width : TDXBundle::mainScreenBounds().width;
    auto input = TDXVTextLimitInput::initWithFrame(pf::CGRect{90, 5, width - 105, 50}, 1);
    if (auto* tv = input->textView()) tv->setTextColor(theme.color_333333());
    contentView()->addSubview(input);
    textView_ = input;
}

void TDXVWalletAuthCellWithImage::setup() {
    TDXTableViewCellOne::setup();
    const auto& theme = TDXThemeConfig::sharedInstance();
    setHideLeftIcon(true);
    const double width =
        bounds().size.width > 0 ? bounds().size.width : TDXBundle::mainScreenBounds().width;
    auto title = txtVTitle();
    title->font = theme.font_Text();
    auto probe = TDXDataText::initWithText("");
    probe->font = specFromFont(theme.font_Text());
    TDXRichTextView::sizeOfTDXDataText(*probe, width);
    auto f = title->frame();
    title->setFrame(
        pf::CGRect{15, (getCellHeight() - probe->heightUsed) / 2, f.size.width, f.size.height});

    std::weak_ptr<TDXVWalletAuthCellWithImage> weak =
        std::static_pointer_cast<TDXVWalletAuthCellWithImage>(shared_from_this());
    auto makeImage = [&](double x, bool right) {
        auto v = std::make_shared<pf::UIImageView>(pf::CGRect{x, 10, 70, getCellHeight() - 20});
        v->setContentMode(pf::UIViewContentMode::ScaleAspectFit);
        v->setUserInteractionEnabled(true);
        v->addGestureRecognizer(
            std::make_shared<pf::UITapGestureRecognizer>([weak, right](pf::UIGestureRecognizer&) {
                if (auto s = weak.lock()) s->tapped(right);
            }));
        contentView()->addSubview(v);
        return v;
    };
    auto second = makeImage(width - 85, true);
    imgVSecond_ = second;
    imgVFirst_ = makeImage(second->frame().origin.x - 85, false);
}

void TDXVWalletAuthCellWithImage::tapped(bool right) {
    if (auto d = authCellDelegate.lock()) d->didSelect(*this, right);
}

TDXVWalletAuthCellDataPickerView::TDXVWalletAuthCellDataPickerView(const pf::CGRect& frame)
    : pf::UIView(frame) {}

std::shared_ptr<TDXVWalletAuthCellDataPickerView> TDXVWalletAuthCellDataPickerView::initWithFrame(
    const pf::CGRect& frame) {
    auto v = std::make_shared<TDXVWalletAuthCellDataPickerView>(frame);
    v->setup();
    return v;
}

void TDXVWalletAuthCellDataPickerView::setup() {
    const auto& theme = TDXThemeConfig::sharedInstance();
    setBackgroundColor(theme.color_ffffff());
    const double w = bounds().size.width, h = bounds().size.height;
    auto done = std::make_shared<pf::UIButton>(pf::CGRect{w - 55, 5, 40, 30});
    done->setTitle(std::string("完成"), pf::UIControlStateNormal);
    done->setTitleColor(theme.color_Title(), pf::UIControlStateNormal);
    std::weak_ptr<TDXVWalletAuthCellDataPickerView> weak =
        std::static_pointer_cast<TDXVWalletAuthCellDataPickerView>(shared_from_this());
    done->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto s = weak.lock()) s->doneClick();
    });
    addSubview(done);
    btnDone_ = done;
    auto picker = std::make_shared<pf::UIDatePicker>(pf::CGRect{0, 40, w, h - 40});
    picker->setDatePickerMode(pf::UIDatePickerMode::Date);
    picker->setDate(std::chrono::duration<double>(pf::wallNow().time_since_epoch()).count());
    picker->setBackgroundColor(theme.color_ffffff());
    addSubview(picker);
    datePicker_ = picker;
}

void TDXVWalletAuthCellDataPickerView::doneClick() {
    auto picker = datePicker_.lock();
    if (block && picker) block(picker->date());
}

TDXVWalletCertPickerView::TDXVWalletCertPickerView(const pf::CGRect& frame) : pf::UIView(frame) {}

std::shared_ptr<TDXVWalletCertPickerView> TDXVWalletCertPickerView::initWithFrame(
    const pf::CGRect& frame) {
    auto v = std::make_shared<TDXVWalletCertPickerView>(frame);
    v->setData();
    v->setup();
    return v;
}

void TDXVWalletCertPickerView::setData() {
    titiles = {"身份证",         "军官证", "护照",   "入境证", "营业执照",
               "组织机构代码证", "返乡证", "台胞证", "驾驶证"};
}

void TDXVWalletCertPickerView::setup() {
    const auto& theme = TDXThemeConfig::sharedInstance();
    setBackgroundColor(theme.color_ffffff());
    const double sw = TDXBundle::mainScreenBounds().width;
    auto done = std::make_shared<pf::UIButton>(pf::CGRect{sw - 50, 0, 50, 30});
    done->setTitle(std::string("完成"), pf::UIControlStateNormal);
    done->setTitleColor(theme.color_333333(), pf::UIControlStateNormal);
    done->setTitleFont(theme.font_Button());
    std::weak_ptr<TDXVWalletCertPickerView> weak =
        std::static_pointer_cast<TDXVWalletCertPickerView>(shared_from_this());
    done->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto s = weak.lock()) s->doneClick();
    });
    addSubview(done);
    btnDone_ = done;
    auto picker =
        std::make_shared<pf::UIPickerView>(pf::CGRect{0, 30, sw, bounds().size.height - 30});
    auto me = std::static_pointer_cast<TDXVWalletCertPickerView>(shared_from_this());
    picker->setDataSource(me);
    picker->setDelegate(me);
    addSubview(picker);
    pickerView_ = picker;
}

std::shared_ptr<pf::UIView> TDXVWalletCertPickerView::viewForRow(
    pf::UIPickerView&, int64_t row, int64_t, const std::shared_ptr<pf::UIView>& reusing) {
    const std::string text =
        row >= 0 && row < static_cast<int64_t>(titiles.size()) ? titiles[row] : std::string();
    return walletPickerRowLabel(reusing, bounds().size.width, text);
}

void TDXVWalletCertPickerView::doneClick() {
    auto picker = pickerView_.lock();
    if (block && picker) {
        const int64_t row = picker->selectedRowInComponent(0);
        if (row >= 0 && row < static_cast<int64_t>(titiles.size())) block(titiles[row]);
    }
    TDXAlertView::dismiss();
}

std::shared_ptr<pf::UIView> walletPickerRowLabel(const std::shared_ptr<pf::UIView>& reusing,
                                                 double width, const std::string& text) {
    auto label = std::dynamic_pointer_cast<pf::UILabel>(reusing);
    if (!label) {
        const auto& theme = TDXThemeConfig::sharedInstance();
        label = std::make_shared<pf::UILabel>(pf::CGRect{0, 0, width, 20});
        label->setFont(theme.font_Title());
        label->setTextAlignment(pf::NSTextAlignment::Center);
        label->setTextColor(theme.color_333333());
    }
    label->setText(text);
    return label;
}
