#include "client/core/TDXDataRegion.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {
enum : uint16_t {
    kRegionTagCode = 48,
    kRegionTagName = 256,
    kRegionTagEntry = 651,
};
}  // namespace

void TDXdataRegion::updateWithTlv(const TDXTLV* tlv) {
    TDXData::updateWithTlv(tlv);
    TDXTLV t(tlv ? TDXTLV(tlv->data()) : TDXTLV());
    reginName = t.seekString(kRegionTagName);
    regionCode = t.seekLargeInt(kRegionTagCode);
}

void TDXDataSurname::updateWithTlv(const TDXTLV* tlv) {
    TDXData::updateWithTlv(tlv);
    if (!tlv) return;
    TDXTLV t(tlv->data());
    for (bool ok = t.seekTag(kRegionTagEntry); ok; ok = t.nextTLV()) {
        std::array<uint8_t, kRecordSize> raw{};
        auto value = t.currentValue();
        std::copy_n(value.begin(), std::min(value.size(), raw.size()), raw.begin());
        TDXPacked p(raw);
        surnameRecord.nIndex = static_cast<int32_t>(p.u32(0));
        std::copy_n(raw.begin() + 4, surnameRecord.aData.size(), surnameRecord.aData.begin());
        surIndex = static_cast<uint32_t>(surnameRecord.nIndex);
        if (std::string name = p.text(4, surnameRecord.aData.size()); !name.empty()) surName = name;
        auto entry = TDXData::init<TDXDataSurname>();
        entry->surIndex = surIndex;
        entry->surName = surName;
        surNames.push_back(entry);
    }
}
