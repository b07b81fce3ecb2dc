#include "client/widgets/TDXDataPickView.h"

#include "client/widgets/TDXWidgetSupport.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIPickerView.h"

using namespace pf;

TDXDataPickView::TDXDataPickView(const CGRect& frame) : UIView(frame) {}

std::shared_ptr<TDXDataPickView> TDXDataPickView::initWithFrame(
    const CGRect& frame, std::vector<std::string> dataSouce) {
    auto& t = tdxw::theme();
    auto v = std::make_shared<TDXDataPickView>(frame);
    v->data_ = std::move(dataSouce);
    v->current_ = v->entry(0);
    v->setBackgroundColor(UIColor::whiteColor());
    double W = frame.size.width;
    auto content = std::make_shared<UIView>(v->bounds());
    content->setBackgroundColor(UIColor::whiteColor());
    v->addSubview(content);
    auto bar = std::make_shared<UIView>(CGRect(0, 0, W, 44));
    bar->setBackgroundColor(t.color_Bg_VC());
    content->addSubview(bar);
    v->button_ = std::make_shared<UIButton>(CGRect(tdxw::screenWidth() - 70, 0, 80, 44));
    v->button_->setBackgroundColor(UIColor::clearColor());
    v->button_->setTitle(std::string("完成"), UIControlStateNormal);
    v->button_->setTitleColor(t.color_Title(), UIControlStateNormal);
    v->button_->setTitleFont(t.font_Title());
    std::weak_ptr<TDXDataPickView> weak = v;
    v->button_->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto self = weak.lock()) self->clickBtn();
    });
    bar->addSubview(v->button_);
    v->pick_ = std::make_shared<UIPickerView>(CGRect(0, 44, W, 200));
    v->pick_->setBackgroundColor(UIColor::whiteColor());
    v->pick_->setDataSource(v);
    v->pick_->setDelegate(v);
    content->addSubview(v->pick_);
    return v;
}

std::optional<std::string> TDXDataPickView::entry(int64_t row) const {
    if (row < 0 || size_t(row) >= data_.size()) return std::nullopt;
    return data_[size_t(row)];
}

void TDXDataPickView::setSelRow(int64_t row) {
    if (row >= 0 && size_t(row) < data_.size()) pick_->selectRow(row, 0, true);
    current_ = entry(row);
}

void TDXDataPickView::clickBtn() {
    if (auto d = delegate_.lock()) d->pickerViewGetChoseStr(*this, current_);
}
