#include "client/widgets/TDXVFishCard.h"

#include <cstdio>

#include "client/core/TDXDataText.h"
#include "client/core/TDXRichTextView.h"
#include "client/foundation/TDXDate.h"
#include "client/foundation/TDXLModeAddress.h"
#include "client/widgets/TDXDataNetHarvest.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

TDXVFishCard::Position& TDXVFishCard::devicePosition() {
    static Position p;
    return p;
}

TDXVFishCard::TDXVFishCard(const pf::CGRect& frame) : pf::UIView(frame) {}

std::string TDXVFishCard::saleText(const TDXDataNetHarvest& record) {
    return "渔获：" + std::to_string(record.harvestFish) + "克";
}

std::string TDXVFishCard::timeText(const TDXDataNetHarvest& record) {
    return TDXDate::date2StringWithInterval(static_cast<int64_t>(record.harvestTime), int8_t(2));
}

std::string TDXVFishCard::distanceText(const TDXDataNetHarvest& record) {
    std::optional<std::pair<int32_t, int32_t>> here;
    if (auto& p = devicePosition()) here = p();
    if (!here) return "距离：--km";
    double metres = TDXLModeAddress::distance(here->first, here->second,
                                              static_cast<int32_t>(record.harvestLongitude),
                                              static_cast<int32_t>(record.harvestLatitude));
    char buf[64];
    std::snprintf(buf, sizeof buf, "距离：%.2fkm", metres / 1000.0);
    return buf;
}

void TDXVFishCard::setupData(const std::shared_ptr<TDXDataNetHarvest>& record) {
    data_ = record;
    reset();
    if (!record) return;
    // The name is shown as plain text: the owner's name as far as it is known now.
    textVName()->redrawViewWithTDXDataText(
        TDXDataText::initWithText(record->textName()->showText()));
    textVSale()->redrawViewWithTDXDataText(TDXDataText::initWithText(saleText(*record)));
    labelTime()->setText(timeText(*record));
    labelDistence()->setText(distanceText(*record));
}

void TDXVFishCard::reset() {
    auto views = subviews();
    for (auto& v : views) v->removeFromSuperview();
    icon_.reset();
    name_.reset();
    sale_.reset();
    time_.reset();
    distance_.reset();
}

std::shared_ptr<TDXRichTextView> TDXVFishCard::makeText(const pf::CGRect& frame) {
    auto v = TDXRichTextView::initWithTDXDataText(nullptr, nullptr, frame);
    v->textColor = tdxw::theme().color_ffffff();
    addSubview(v);
    return v;
}

std::shared_ptr<pf::UILabel> TDXVFishCard::makeLabel(const pf::CGRect& frame, bool right) {
    auto l = std::make_shared<pf::UILabel>(frame);
    l->setTextColor(tdxw::theme().color_ffffff());
    l->setFont(tdxw::theme().font_Content());
    if (right) l->setTextAlignment(pf::NSTextAlignment::Right);
    addSubview(l);
    return l;
}

pf::UIImageView* TDXVFishCard::imgVIcon() {
    if (!icon_) {
        double s = tdxw::isLargeScreen() ? 62 : 59;
        icon_ = std::make_shared<pf::UIImageView>(pf::CGRect(12, 12, s, s));
        addSubview(icon_);
    }
    return icon_.get();
}

TDXRichTextView* TDXVFishCard::textVName() {
    if (!name_)
        name_ = makeText({tdxw::isLargeScreen() ? 79.0 : 76.0, 12, bounds().size.width - 24, 40});
    return name_.get();
}

TDXRichTextView* TDXVFishCard::textVSale() {
    if (!sale_) sale_ = makeText({tdxw::isLargeScreen() ? 79.0 : 76.0, 52, 150, 20});
    return sale_.get();
}

pf::UILabel* TDXVFishCard::labelTime() {
    if (!time_) time_ = makeLabel({12, tdxw::isLargeScreen() ? 86.0 : 83.0, 180, 20}, false);
    return time_.get();
}

pf::UILabel* TDXVFishCard::labelDistence() {
    if (!distance_)
        distance_ = makeLabel(
            {bounds().size.width - 132, tdxw::isLargeScreen() ? 86.0 : 83.0, 120, 20}, true);
    return distance_.get();
}
