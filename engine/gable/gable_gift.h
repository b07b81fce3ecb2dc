// Fish-cub gifts, feeding records, orders, wishes, collections, delivery addresses and the
// per-code base data.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/gable/gable_table.h"

#pragma pack(push, 1)
struct Record_Feeder {
    uint64_t nCub;
    uint32_t nGrams;  // bit 0 head flag, bits 1-31 grams
    uint32_t n12;
    uint32_t nTime;
    uint32_t n20;
    uint64_t nFeeder;
};
struct Record_Gift {
    uint64_t nCode;
    uint32_t nFlag;  // bits 24-31 state
    uint32_t nExtend;
    uint32_t n16;
    uint32_t nTime;
    uint64_t nOwner;
    uint8_t aData[136];
};
struct Record_Order {
    uint64_t nCode;
    uint32_t nFlag;
    uint32_t nExtend;
    uint8_t a16[16];
    uint32_t nOrder;
    uint32_t nLen;
    uint32_t nAddr;
    uint8_t a44[20];
};
struct Record_Hope {
    uint64_t nCode;
    uint32_t nFlag;
    uint32_t nExtend;
    uint32_t nTime;
    uint8_t aData[76];
};
struct Record_Collect {
    uint64_t nCode;
    uint32_t n8;
    uint32_t nTime;
};
struct Record_Addr {
    uint64_t nCode;
    uint32_t nFlag;
    uint32_t nExtend;
    uint8_t aData[144];
};
struct Record_BaseData {
    uint64_t nCode;
    uint32_t nFlag;
    uint32_t nExtend;
    uint8_t aData[248];
};
#pragma pack(pop)
GABLE_SIZE(Record_Feeder, 32);
GABLE_SIZE(Record_Gift, 168);
GABLE_SIZE(Record_Order, 64);
GABLE_AT(Record_Order, nAddr, 40);
GABLE_SIZE(Record_Hope, 96);
GABLE_SIZE(Record_Collect, 16);
GABLE_SIZE(Record_Addr, 160);
GABLE_SIZE(Record_BaseData, 264);

class Gable_Feeder : public Gable_Table<Record_Feeder> {
public:
    Gable_Feeder(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 32, 0, 0) {}
    int Insert_Feeder(const Record_Feeder* p);
    int Find_Feeder(uint64_t nCub, uint64_t nFeeder);
    int Delete_Feeder(uint64_t nCub);
    int Select_Feeder(uint64_t nCub, uint32_t nTime, CDriveTLV* pOut);
};

class Gable_Gift : public Gable_Table<Record_Gift> {
public:
    Gable_Gift(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 32, 0, 0) {}
    int Insert_Gift_Second(const Record_Gift* p) { return Set_On(0, p); }
    int Insert_Gift(uint64_t, const Record_Gift* p) { return Set_On(1, p); }
    int Exists_Gift(uint64_t nCode) { return Get_Record(nCode) ? 1 : 0; }
    int Delete_Gift_Second(uint64_t nCode) { return Delete_On(0, nCode); }
    int Delete_Gift(uint64_t, uint64_t nCode) { return Delete_On(1, nCode); }
    int Select_Gift_ByCode(uint64_t nCode, CDriveTLV* pOut);
    int Select_Gift_ByTime(uint32_t nTime, CDriveTLV* pOut);
    int Select_Gift_ByOwner(uint64_t nOwner, uint64_t nCode, CDriveTLV* pOut);
    int Select_Gift_ByOwnerTime(uint64_t nOwner, uint32_t nTime, CDriveTLV* pOut);
    int Select_Gift_ByOwnerState(uint64_t nOwner, uint32_t nTime, int32_t nState, CDriveTLV* pOut);
    static uint32_t State(const Record_Gift& r) { return r.nFlag >> 24; }

private:
    int Set_On(int32_t nPage, const Record_Gift* p);
    int Delete_On(int32_t nPage, uint64_t nCode);
};

class Gable_Order : public Gable_Table<Record_Order> {
public:
    Gable_Order(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 32, 0, 0) {
        m_bBodies = true;
    }
    int Insert_Order(const Record_Order* p, const void* data, uint32_t nLen);
    int Exists_Order(uint64_t nCode) { return Get_Record(nCode) ? 1 : 0; }
    int Delete_Order(uint64_t nCode);
    int Select_Order_ByCode(uint64_t nCode, CDriveTLV* pOut);
    int Select_Order(uint32_t nValue, CDriveTLV* pOut);

protected:
    void Release(Record_Order& r) override {
        Read_Extend();
        if (r.nAddr) Body_Free(r.nAddr, r.nLen);
    }

private:
    bool Add_Element(CDriveTLV* pOut);
};

class Gable_Hope : public Gable_Table<Record_Hope> {
public:
    Gable_Hope(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 32, 0, 0) {}
    int Insert_Hope(uint64_t nPage, const Record_Hope* p);
    int Exists_Hope(uint64_t nCode) { return Get_Record(nCode) ? 1 : 0; }
    int Delete_Hope(uint64_t nPage, uint64_t nCode);
    int Select_Hope_ByCode(uint64_t nPage, uint64_t nCode, CDriveTLV* pOut);
    int Select_Hope(uint64_t nPage, uint32_t nTime, CDriveTLV* pOut);
};

class Gable_Collect : public Gable_Table<Record_Collect> {
public:
    Gable_Collect(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 16, 0, 0) {}
    int Insert_Collect(const Record_Collect* p);
    int Exists_Collect(uint64_t nCode) { return Get_Record(nCode) ? 1 : 0; }
    int Delete_Collect(uint64_t nCode);
    int Select_Collect(uint32_t nTime, CDriveTLV* pOut);
};

class Gable_Addr : public Gable_Table<Record_Addr> {
public:
    Gable_Addr(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 32, 0, 0) {}
    int Insert_Addr(const Record_Addr* p);
    int Exists_Addr(uint64_t nCode) { return Get_Record(nCode) ? 1 : 0; }
    int Delete_Addr(uint64_t nCode);
    int Select_Addr_ByCode(uint64_t nCode, CDriveTLV* pOut);
    int Select_Addr(CDriveTLV* pOut);
};

class Gable_BaseData : public Gable_Table<Record_BaseData> {
public:
    Gable_BaseData(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 16, 0, 0) {}
    int Insert_BaseData(uint32_t nMask, const Record_BaseData* p);
    int Select_BaseData(const Record_BaseData* p,
                        const std::function<void(const Record_BaseData*)>& callback);
};
