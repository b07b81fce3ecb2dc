// Fishing hooks and rankings of ponds, kept per pond page in the public cell.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/gable/gable_table.h"

#pragma pack(push, 1)
struct Cecord_Pond_Item {
    uint64_t nKey;
    uint32_t nFlag;  // bit 0 extension stored, bits 1-6 the pond's gate
    uint32_t nExtend;
    uint32_t nSort;
    uint8_t aZero[12];
    uint8_t aItem[64];  // Record_Hook or Record_Rank
};
#pragma pack(pop)
GABLE_SIZE(Cecord_Pond_Item, 96);
GABLE_AT(Cecord_Pond_Item, nSort, 16);
GABLE_AT(Cecord_Pond_Item, aItem, 32);

class Gable_Fishing : public Gable_Table<Cecord_Pond_Item> {
public:
    Gable_Fishing(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 32, 0, 0, 4) {}
    int Insert_Fishing(uint64_t nPond, const uint8_t* pHook);
    int Get_Fishing(uint64_t nPond, const std::function<int(const uint8_t*)>& callback);
    int Delete_Fishing(uint64_t nPond);
};

class Gable_Rank : public Gable_Table<Cecord_Pond_Item> {
public:
    Gable_Rank(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 32, 0, 0) {}
    int Select_Rank(uint64_t nPond, const std::function<void(const uint8_t*)>& callback);
};
