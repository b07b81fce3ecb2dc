#include "client/widgets/TDXDataNetHarvest.h"

#include "client/core/TDXDataText.h"

void TDXDataNetHarvest::updateWithData(const TDXSharedBytes& data) {
    TDXData::updateWithData(data);
    if (!data) return;
    TDXPacked p(*data);
    harvestCode = p.u64(0);
    uint32_t bits = p.u32(8);
    harvestClass = static_cast<uint8_t>((bits >> 1) & 0xF);
    harvestNumber = static_cast<uint16_t>((bits >> 5) & 0xFFF);
    harvestObjClass = static_cast<uint8_t>((bits >> 17) & 0x1F);
    playerSex = static_cast<uint8_t>((bits >> 22) & 0x7);
    harvestFish = p.u32(12);
    harvestLandCode = p.u64(16);
    harvestLongitude = static_cast<int32_t>(p.u32(24));
    harvestLatitude = static_cast<int32_t>(p.u32(28));
    textName_.reset();
}

std::shared_ptr<TDXDataText> TDXDataNetHarvest::textName() {
    if (textName_) return textName_;
    textName_ = TDXDataText::initWithCode(harvestCode, std::string());
    if (playerSex == 1) textName_->addText("[男]");
    if (playerSex == 2) textName_->addText("[女]");
    return textName_;
}
