// Lands with their field groups, products and product specs.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/gable/gable_table.h"

#pragma pack(push, 1)
struct Cecord_Land {
    uint64_t nCode;
    uint32_t nFlag;  // bit 0 extension; bits 3-8 and 10-11 the groups present
    uint32_t nExtend;
    uint64_t nGroup0;
    uint64_t nGroup3;
    uint8_t aGroup1[32];
    uint64_t nGroup4;
    uint8_t aGroup2[96];
    uint8_t aGroup7[64];
    uint8_t aGroup8[64];
    uint8_t aGroup5[56];
};
struct Cecord_Product {
    uint64_t nCode;
    uint32_t nFlag;
    uint32_t nExtend;
    uint8_t aData[80];
};
struct Cecord_Specs {
    uint64_t nCode;
    uint32_t nFlag;
    uint32_t nExtend;
    uint64_t nSpecs;
    uint8_t aData[56];
};
#pragma pack(pop)
GABLE_SIZE(Cecord_Land, 352);
GABLE_AT(Cecord_Land, nGroup3, 24);
GABLE_AT(Cecord_Land, aGroup1, 32);
GABLE_AT(Cecord_Land, nGroup4, 64);
GABLE_AT(Cecord_Land, aGroup2, 72);
GABLE_AT(Cecord_Land, aGroup7, 168);
GABLE_AT(Cecord_Land, aGroup8, 232);
GABLE_AT(Cecord_Land, aGroup5, 296);
GABLE_SIZE(Cecord_Product, 96);
GABLE_SIZE(Cecord_Specs, 80);
GABLE_AT(Cecord_Specs, nSpecs, 16);

class Gable_Land : public Gable_Table<Cecord_Land> {
public:
    Gable_Land(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 64, 2, 0) {}
    int Update_Land(const Cecord_Land* pLand, uint32_t nMask);
    int Get_Land(const Cecord_Land* pLand, const std::function<void(const Cecord_Land*)>& callback);
};

class Gable_Product : public Gable_Table<Cecord_Product> {
public:
    Gable_Product(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 32, 0, -1) {}
    // Values longer than a product record are cut to it.
    uint32_t Insert_Product(const uint8_t* pRecord, uint32_t nLen);
};

class Gable_Specs : public Gable_Table<Cecord_Specs> {
public:
    Gable_Specs(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 16, 1, 0) {}
    int Insert_Specs(const Cecord_Specs* pSpecs);
    int Get_Specs(uint64_t nProduct, uint64_t nSpecs,
                  const std::function<void(const Cecord_Specs*)>& callback);
};
