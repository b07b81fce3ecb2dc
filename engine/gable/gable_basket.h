// The fish basket and tank: fish lists, catch records, captured counters, salt and food
// fish, merchant settlements, balance blobs, tank feedings and the bit-owner list.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/gable/gable_table.h"

#pragma pack(push, 1)
struct Cecord_Body64 {
    uint64_t nKey;
    uint32_t nFlag;
    uint32_t nExtend;
    uint32_t nSort;
    uint32_t nTime;
    uint64_t nOwner;
    uint8_t aBody[64];
};
struct Cecord_Fish {
    uint64_t nKey;
    uint32_t nFlag;
    uint32_t nExtend;
    uint32_t nSort;
    uint32_t nTime;
    uint8_t a24[8];
    uint8_t aBody[96];
};
struct Cecord_Balance {
    uint64_t nKey;
    uint32_t nAddr;
    uint32_t nLen;
};
struct Record_Captured {
    uint64_t nKey;
    uint8_t aData[20];
    uint32_t nCounter;  // bits 0-30 never lowered, bit 31 the caller's flag
};
struct Record_Salt {
    uint64_t nKey;
    uint8_t aData[24];
};
struct Cecord_FoodFish {
    uint64_t nKey;
    uint8_t aValue[8];
    uint8_t a16[16];
};
struct Cecord_Settle_Entity {
    uint64_t nKey;
    uint8_t aData[24];
};
struct Cecord_Tank {
    uint64_t nKey;
    uint32_t nFlag;
    uint32_t nExtend;
    uint8_t aData[32];
};
struct Cecord_TankFecord {
    uint64_t nKey;
    uint8_t a8[8];
    uint32_t nFish;  // low 24 bits the fed fish's number
    uint32_t n20;
    uint64_t nFeeder;
};
struct Cecord_BitOwner {
    uint64_t nKey;
    uint32_t nFlag;
    uint32_t nExtend;
    uint32_t nSort;
    uint32_t nTime;
    uint8_t a24[8];
    uint8_t aBody[32];
};
#pragma pack(pop)
GABLE_SIZE(Cecord_Body64, 96);
GABLE_SIZE(Cecord_Fish, 128);
GABLE_SIZE(Cecord_Balance, 16);
GABLE_SIZE(Record_Captured, 32);
GABLE_SIZE(Record_Salt, 32);
GABLE_SIZE(Cecord_FoodFish, 32);
GABLE_SIZE(Cecord_Settle_Entity, 32);
GABLE_SIZE(Cecord_Tank, 48);
GABLE_SIZE(Cecord_TankFecord, 32);
GABLE_SIZE(Cecord_BitOwner, 64);

class Gable_Record : public Gable_Table<Cecord_Body64> {
public:
    Gable_Record(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 32, 0, 0, 4) {}
    int Insert_Record(uint8_t nPage, uint64_t nOwner, const uint8_t* pBody);
    int Select_Record(uint8_t nPage, uint64_t nOwner,
                      const std::function<int(const uint8_t*)>& callback);
};

class Gable_Fish : public Gable_Table<Cecord_Fish> {
public:
    Gable_Fish(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 32, 0, 0, 4) {}
    int Insert_Fish(const uint8_t* pBody);
    // A page from the server at once (one walk of the table, not one per fish); the fish
    // stored.
    uint32_t Insert_Fish_Page(const std::vector<const uint8_t*>& aBodies);
    const uint8_t* Get_Fish(uint64_t nKey);
    int Select_Fish(const std::function<int(const Cecord_Fish*, const uint8_t*)>& callback);
    int Delete_Fish(uint64_t nKey);

private:
    int Fill_Fish(uint32_t nSort, const uint8_t* pBody);
};

class Gable_Balance : public Gable_Table<Cecord_Balance> {
public:
    Gable_Balance(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 16, 1, 0) {
        m_bBodies = true;
    }
    int Set_Balance(const uint64_t* pKey, const void* data, uint32_t nLen);
    int Get_Balance(uint64_t nKey, const std::function<void(const uint8_t*, uint32_t)>& callback);

protected:
    void Release(Cecord_Balance& r) override {
        if (r.nAddr && r.nLen) Body_Free(r.nAddr, r.nLen);
    }
};

class Gable_Captured : public Gable_Table<Record_Captured> {
public:
    Gable_Captured(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 32, 0, 0) {}
    int Insert_Captured(uint8_t* pRecord);
    int Select_Captured(const std::function<int(const Record_Captured*)>& callback);
    int Update_Captured(uint64_t nKey, const std::function<void(Record_Captured*)>& callback);
};

class Gable_Salt : public Gable_Table<Record_Salt> {
public:
    Gable_Salt(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 32, 0, 0) {}
    int Insert_Salt(const uint8_t* pRecord);
    int Select_Salt(const std::function<int(const Record_Salt*)>& callback);
    int Delete_Salt(uint64_t nKey) { return static_cast<int>(Delete_Key(nKey)); }
};

class Gable_FoodFish : public Gable_Table<Cecord_FoodFish> {
public:
    Gable_FoodFish(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 32, 0, 0) {}
    int Insert_FoodFish(const uint8_t* pValue);
    int Select_FoodFish(const std::function<void(uint8_t*)>& callback);
    int Update_FoodFish(uint64_t nKey, const std::function<void(uint8_t*)>& callback);
};

class Gable_Settle_Entity : public Gable_Table<Cecord_Settle_Entity> {
public:
    Gable_Settle_Entity(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 32, 0, 0) {}
    int Insert_Settle_Entity(uint64_t nKey, const uint8_t* pRecord);
    const uint8_t* Get_Settle_Entity(uint64_t nKey);
};

class Gable_Tank : public Gable_Table<Cecord_Tank> {
public:
    Gable_Tank(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 16, 0, -1) {}
};

class Gable_TankFecord : public Gable_Table<Cecord_TankFecord> {
public:
    Gable_TankFecord(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 32, 1, 0) {}
    int Find_TankFecord(uint32_t nFish, uint64_t nFeeder);
    int Select_TankFecord(uint32_t nFish, CDriveTLV* pOut);
    int Insert_TankFecord(const uint8_t* pRecord);
};

class Gable_BitOwner : public Gable_Table<Cecord_BitOwner> {
public:
    Gable_BitOwner(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 32, 0, 0, 4) {}
    int Update_BitOwner(int32_t nPage, const uint8_t* pBody);
    void Select_BitOwner(int32_t nPage, const std::function<int(int, uint8_t*)>& callback);
};
