#include "client/contacts/players/ui/TDXRegionPickerView.h"

#include "client/contacts/players/TDXLAPIPlayer.h"
#include "client/core/TDXDataRegion.h"
#include "client/foundation/TDXThemeConfig.h"
#include "platform/ui/UIControl.h"

TDXRegionPickerView::TDXRegionPickerView(const pf::CGRect& frame) : pf::UIView(frame) {}

std::shared_ptr<TDXRegionPickerView> TDXRegionPickerView::initWithFrame(const pf::CGRect& frame) {
    auto& t = TDXThemeConfig::sharedInstance();
    auto v = std::make_shared<TDXRegionPickerView>(frame);
    v->setBackgroundColor(pf::UIColor::whiteColor());
    const double w = frame.size.width;
    auto bar = std::make_shared<pf::UIView>(pf::CGRect{0, 0, w, 44});
    bar->setBackgroundColor(t.color_Bg_VC());
    v->addSubview(bar);
    v->button_ = std::make_shared<pf::UIButton>(pf::CGRect{w - 70, 0, 80, 44});
    v->button_->setTitle(std::string("完成"), pf::UIControlStateNormal);
    v->button_->setTitleColor(t.color_Title(), pf::UIControlStateNormal);
    std::weak_ptr<TDXRegionPickerView> weak = v;
    v->button_->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto s = weak.lock()) s->clickBtn();
    });
    bar->addSubview(v->button_);
    v->pick_ = std::make_shared<pf::UIPickerView>(pf::CGRect{0, 44, w, frame.size.height - 44});
    v->pick_->setDataSource(v);
    v->pick_->setDelegate(v);
    v->addSubview(v->pick_);
    TDXLAPIPlayer::getGeographyList(
        1, 0, [weak](const std::optional<TDXRegionList>& countries, const TDXDataErrorPtr&) {
            if (!countries || countries->empty() || !countries->front()) return;
            TDXLAPIPlayer::getGeographyList(
                2, countries->front()->regionCode,
                [weak](const std::optional<TDXRegionList>& list, const TDXDataErrorPtr&) {
                    auto s = weak.lock();
                    if (s && list) s->setProvinces(*list);
                });
        });
    return v;
}

void TDXRegionPickerView::setProvinces(Regions provinces) {
    provinces_ = std::move(provinces);
    province_ = 0;
    pick_->reloadComponent(0);
    if (!provinces_.empty()) loadCities(0);
}

void TDXRegionPickerView::setCities(Regions cities) {
    cities_ = std::move(cities);
    city_ = 0;
    pick_->reloadComponent(1);
}

void TDXRegionPickerView::loadCities(size_t province) {
    if (province >= provinces_.size() || !provinces_[province]) return;
    std::weak_ptr<TDXRegionPickerView> weak =
        std::static_pointer_cast<TDXRegionPickerView>(shared_from_this());
    TDXLAPIPlayer::getGeographyList(
        3, provinces_[province]->regionCode,
        [weak, province](const std::optional<TDXRegionList>& list, const TDXDataErrorPtr&) {
            auto s = weak.lock();
            if (s && list && s->province_ == province) s->setCities(*list);
        });
}

int64_t TDXRegionPickerView::numberOfRows(pf::UIPickerView&, int64_t component) {
    return static_cast<int64_t>(component == 0 ? provinces_.size() : cities_.size());
}

std::optional<std::string> TDXRegionPickerView::titleForRow(pf::UIPickerView&, int64_t row,
                                                            int64_t component) {
    const auto& list = component == 0 ? provinces_ : cities_;
    if (row < 0 || static_cast<size_t>(row) >= list.size() || !list[static_cast<size_t>(row)])
        return std::nullopt;
    return list[static_cast<size_t>(row)]->reginName;
}

void TDXRegionPickerView::didSelectRow(pf::UIPickerView&, int64_t row, int64_t component) {
    if (row < 0) return;
    if (component == 0) {
        province_ = static_cast<size_t>(row);
        cities_.clear();
        city_ = 0;
        pick_->reloadComponent(1);
        loadCities(province_);
    } else {
        city_ = static_cast<size_t>(row);
    }
}

void TDXRegionPickerView::clickBtn() {
    auto d = delegate_.lock();
    if (!d) return;
    auto province = province_ < provinces_.size() ? provinces_[province_] : nullptr;
    auto city = city_ < cities_.size() ? cities_[city_] : nullptr;
    std::string text;
    if (province && city) text = province->reginName + city->reginName;
    d->pickerViewGetRegionStr(*this, text, province, city);
}
