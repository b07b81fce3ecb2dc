// One haul of a net lift, read from its packed 32-byte value; the harvest time comes from the
// lift answer, not from the value.
#pragma once

#include <cstdint>
#include <memory>

#include "client/core/TDXData.h"

class TDXDataText;

class TDXDataNetHarvest : public TDXDataKind<TDXDataNetHarvest> {
public:
    // A shorter value reads as if filled up with zero bytes; an empty one leaves every field 0.
    void updateWithData(const TDXSharedBytes& data) override;

    uint64_t harvestCode = 0;  // the owner of the hauled put
    uint8_t harvestClass = 0;  // kind of haul
    uint16_t harvestNumber = 0;
    uint8_t harvestObjClass = 0;  // 0 player, 1 player's paper, 2 room, 3 organisation, 4 its paper
    uint8_t playerSex = 0;        // 1 male, 2 female
    uint32_t harvestFish = 0;     // grams
    uint64_t harvestLandCode = 0;
    // Millionths of a degree, kept unscaled.
    double harvestLongitude = 0;
    double harvestLatitude = 0;
    uint64_t harvestTime = 0;  // seconds since 1970

    // The owner's name, then "[男]" or "[女]"; made on the first read and kept.
    std::shared_ptr<TDXDataText> textName();
    void setTextName(const std::shared_ptr<TDXDataText>& t) { textName_ = t; }

private:
    std::shared_ptr<TDXDataText> textName_;
};
