// Waves of the show circle: 32-byte records kept exactly as the server sent them, several
// per tide code; and the tide table that shares their cell.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/gable/gable_table.h"

#pragma pack(push, 1)
struct Cecord_Wave {
    uint64_t nCode;  // the tide the wave belongs to
    uint8_t aData[24];
};
#pragma pack(pop)
GABLE_SIZE(Cecord_Wave, 32);

class Gable_Wave : public Gable_Table<Cecord_Wave> {
public:
    Gable_Wave(Drive_Cell* pCell, int nType = 27) : Gable_Table(pCell, nType, 32, 0, 0) {}
    uint32_t Select(const Cecord_Wave* pKey,
                    const std::function<int(const Cecord_Wave*)>& callback);
    uint32_t Insert(const Cecord_Wave* pWave);
    uint32_t Delete(uint64_t nCode);
    using Drive_Table::Delete;
};

class Gable_Tide : public Drive_Table {
public:
    Gable_Tide(Drive_Cell* pCell, int nType = 26) : Drive_Table(pCell, nType, 0, 32, 0) {
        Set_Cache_Index(0);
    }
};
