// The reference records behind a profile's personal fields: a region of the region tree
// (country, province or state, city) and a surname entry with the list of the last answer.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/core/TDXData.h"

class TDXdataRegion : public TDXDataKind<TDXdataRegion> {
public:
    // Name from tag 256, code from tag 48; absent tags give "" and 0.
    void updateWithTlv(const TDXTLV* tlv) override;

    uint64_t regionCode = 0;
    // The region whose children were listed (0 for countries); set by the list query.
    uint64_t regionParent = 0;
    std::string reginName;
};

class TDXDataSurname : public TDXDataKind<TDXDataSurname> {
public:
    // One surname entry as the service packs it: little-endian index, then the name (UTF-8,
    // NUL-terminated within its 64 bytes).
    struct SurnameRecord {
        int32_t nIndex = 0;
        std::array<uint8_t, 64> aData{};
    };
    static constexpr size_t kRecordSize = 68;

    // Reads every tag-651 entry in order into surNames; surIndex and surName end up holding
    // the last entry (an entry without a name keeps the name before it).
    void updateWithTlv(const TDXTLV* tlv) override;

    uint32_t surIndex = 0;
    std::string surName;
    // Every entry of the last answer, in answer order.
    std::vector<std::shared_ptr<TDXDataSurname>> surNames;
    // Working copy of the last entry read.
    SurnameRecord surnameRecord;
};
