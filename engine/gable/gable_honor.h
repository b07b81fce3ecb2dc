// Honor records with their data bodies, honor visitor counts and per-code time stamps.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/gable/gable_table.h"

#pragma pack(push, 1)
struct Cecord_Honor {
    uint64_t nCode;
    uint64_t nHonor;
    uint32_t nAddr;
    uint32_t nLen;
    uint32_t nTime;
    uint32_t nClass;
};
struct Cecord_Honor_Visitor {
    uint64_t nCode;
    uint64_t nFirst;
    uint64_t nSecond;
    uint32_t nValue;
    uint32_t nClass;
};
struct Cecord_Honor_Time {
    uint64_t nCode;
    uint64_t nTime;
};
#pragma pack(pop)
GABLE_SIZE(Cecord_Honor, 32);
GABLE_SIZE(Cecord_Honor_Visitor, 32);
GABLE_SIZE(Cecord_Honor_Time, 16);

class Gable_Record_Honor : public Gable_Table<Cecord_Honor> {
public:
    Gable_Record_Honor(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 32, 0, 0) {
        m_bBodies = true;
    }
    int Find_Honor(uint64_t nCode, uint64_t nHonor, uint32_t nClass);
    int Insert_Honor(uint64_t nCode, uint64_t nHonor, uint32_t nClass, const void* data,
                     int32_t nLen);
    uint32_t Select_Honor(
        uint64_t nCode, uint64_t nHonor, uint32_t nClass,
        const std::function<void(const Cecord_Honor*, const uint8_t*, uint32_t)>& callback);
    uint32_t Delete_Honor(uint64_t nCode, uint64_t nHonor, uint32_t nClass);

protected:
    void Release(Cecord_Honor& r) override {
        if (r.nLen) Body_Free(r.nAddr, r.nLen);
    }

private:
    std::vector<uint8_t> m_aRead;
    uint32_t m_nLastRead = 0;
};

class Gable_Honor_Visitor : public Gable_Table<Cecord_Honor_Visitor> {
public:
    Gable_Honor_Visitor(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 32, 0, 0) {}
    uint32_t Get_Visitor(uint64_t nCode, uint64_t nFirst, uint64_t nSecond, uint32_t nClass);
    int Insert_Visitor(const Cecord_Honor_Visitor* p);
};

class Gable_Honor_Time : public Gable_Table<Cecord_Honor_Time> {
public:
    Gable_Honor_Time(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 16, 0, 0) {}
    int Get_Time(uint64_t nCode, uint8_t* pBuffer);
    int Set_Time(uint64_t nCode, uint64_t nTime);
};
