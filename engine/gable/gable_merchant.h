// Merchant entity and scan lists, hamlet records with a level-change marker, community
// grids near a place, and chat broadcasts.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/gable/gable_table.h"

#pragma pack(push, 1)
struct Record_Entity {
    uint64_t nKey;
    uint64_t nOwner;
    uint8_t aData[16];
};
struct Record_EntityScan {
    uint64_t nCode;
    uint8_t aData[16];
    uint64_t nScan;
};
struct Cecord_ChatCast {
    uint64_t nCode;
    uint32_t nFlag;
    uint32_t nExtend;
    uint64_t nId;
    uint8_t aData[152];
};
struct Record_Hamlet {
    uint64_t nCode;
    uint32_t nWord;  // bits 1-3 level, bits 10-11 change marker
    uint8_t aData[52];
};
struct Cecord_Topic_Grid {
    uint64_t nCode;
    uint32_t nFlag;
    uint32_t nExtend;
    uint32_t nLng;
    uint32_t nLat;
    uint32_t nScope;
    uint32_t nLow;
    uint32_t nHigh;
    uint32_t n36;
    uint64_t nItem;
    uint64_t nSub;
    uint64_t n56;
};
#pragma pack(pop)
GABLE_SIZE(Record_Entity, 32);
GABLE_SIZE(Record_EntityScan, 32);
GABLE_SIZE(Cecord_ChatCast, 176);
GABLE_SIZE(Record_Hamlet, 64);
GABLE_SIZE(Cecord_Topic_Grid, 64);
GABLE_AT(Cecord_Topic_Grid, nItem, 40);

class Gable_Entity : public Gable_Table<Record_Entity> {
public:
    Gable_Entity(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 32, 0, 0) {}
    int Insert_Entity(uint64_t nOwner, const Record_Entity* p);
    uint32_t Select_Entity(uint64_t nOwner, CDriveTLV* pOut);
    int Select_Entity_ByRange(uint64_t nOwner, uint64_t nLow, uint64_t nHigh, CDriveTLV* pOut);
    void Delete_Entity(uint64_t nOwner);
};

class Gable_EntityScan : public Gable_Table<Record_EntityScan> {
public:
    Gable_EntityScan(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 32, 1, 0) {}
    int Insert_EntityScan(uint64_t, const Record_EntityScan* p);
    int Select_EntityScan(uint64_t nCode, CDriveTLV* pOut);
    int Select_EntityScan_ByRange(uint64_t nCode, uint64_t nLow, uint64_t nHigh, CDriveTLV* pOut);
    void Clear_EntityScan() { Clear(); }
};

class Gable_ChatCast : public Gable_Table<Cecord_ChatCast> {
public:
    Gable_ChatCast(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 32, 2, 0) {}
    int Find_ChatCast(uint64_t nCode, uint64_t nId);
    uint32_t Select_ChatCast(uint64_t nCode, CDriveTLV* pOut);
    int Insert_ChatCast(uint64_t nCode, const uint8_t* pData);
    void Delete_ChatCast(uint64_t, uint64_t) {}
};

class Gable_Record_Hamlet : public Gable_Table<Record_Hamlet> {
public:
    Gable_Record_Hamlet(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 64, 0, 0) {}
    int Get_Record_Hamlet(uint64_t nCode, uint8_t* pOut);
    int Select_Record_Hamlet_ByCode(uint64_t nCode, CDriveTLV* pOut);
    uint32_t Select_Record_Hamlet(CDriveTLV* pOut);
    int Insert_Record_Hamlet(uint8_t* pRecord);
};

class Gable_Grid : public Gable_Table<Cecord_Topic_Grid> {
public:
    Gable_Grid(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 16, 2, 0) {}
    int Insert_Grid(const Cecord_Topic_Grid* p);
    int Select_Grid(const Cecord_Topic_Grid* pFilter,
                    const std::function<void(const Cecord_Topic_Grid*)>& callback);
    uint32_t Clear_Grid(const Cecord_Topic_Grid* pFilter);
    static double Distance(double lat1, double lng1, double lat2, double lng2);
};
