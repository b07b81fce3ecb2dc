#include "client/widgets/TDXDataCell.h"

#include "client/core/TDXDataText.h"
#include "client/core/TDXSmallRecords.h"

TDXDataCell::TDXDataCell() = default;

void TDXDataCell::setKv(const std::shared_ptr<TDXKeyValue>& kv) {
    kv_ = kv;
    if (kv && kv->lValue >= kElementCodeFloor)
        valueText_ = TDXDataText::initWithCode(kv->lValue, std::string());
}

std::shared_ptr<TDXDataText> TDXDataCell::valueText() {
    uint64_t code = kv_ ? kv_->relateCode : 0;
    if (code == 0) return valueText_;
    if (!valueText_ || valueText_->dataCode() != code)
        valueText_ = TDXDataText::initWithCode(code, std::string());
    return valueText_;
}

std::shared_ptr<TDXDataText> TDXDataCell::titleText() const {
    auto t = TDXDataText::init();
    if (!title.empty()) t->addText(title);
    return t;
}

bool TDXDataCell::hasNew() const {
    return kv_ && kv_->lValue != 0;
}
uint32_t TDXDataCell::unReadCount() const {
    return kv_ ? kv_->relateCount : 0;
}
