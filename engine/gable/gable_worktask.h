// Work tasks with their message bodies, target reports and received targets, per-kind
// time stamps and the fire-safety equipment lists.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/gable/gable_table.h"

#pragma pack(push, 1)
struct Cecord_Work_Task {
    uint64_t nCompany;
    uint32_t nFlag;
    uint32_t nExtend;
    uint32_t nLen;
    uint32_t nAddr;
    uint64_t nOwner;
    uint64_t nTask;
    uint8_t a40[16];
    uint64_t nIdentity;
    uint32_t nTime;
    uint8_t a68[28];
    uint64_t nServer;
    uint16_t nKind;
    uint16_t n106;
    uint16_t nMode;
    uint16_t n110;
    uint64_t nTime2;
};
struct Cecord_Work_Target {
    uint64_t nCompany;
    uint32_t nFlag;
    uint32_t nExtend;
    uint64_t n16;
    uint8_t a24[24];
    uint32_t n48;
    uint32_t n52;
    uint8_t a56[8];
    uint32_t n64;
    uint8_t a68[12];
    uint32_t nKind;
    uint32_t nTime;
};
struct Cecord_Work_TargetGet {
    uint64_t nCompany;
    uint32_t nFlag;
    uint32_t nExtend;
    uint8_t a16[32];
    uint64_t nTarget;
    uint32_t nIndex;
    uint32_t nTime;
};
struct Cecord_Target_Time {
    uint64_t nCode;
    uint32_t nTime;
    uint32_t nKind;
};
struct Cecord_WorkDevice {
    uint64_t nKey;
    uint64_t nDevice;
    uint32_t nAddr;
    uint32_t nLen;
    uint32_t n24;
    uint16_t n28;
    uint16_t n30;
};
#pragma pack(pop)
GABLE_SIZE(Cecord_Work_Task, 120);
GABLE_AT(Cecord_Work_Task, nIdentity, 56);
GABLE_AT(Cecord_Work_Task, nServer, 96);
GABLE_AT(Cecord_Work_Task, nTime2, 112);
GABLE_SIZE(Cecord_Work_Target, 88);
GABLE_AT(Cecord_Work_Target, nKind, 80);
GABLE_SIZE(Cecord_Work_TargetGet, 64);
GABLE_SIZE(Cecord_Target_Time, 16);
GABLE_SIZE(Cecord_WorkDevice, 32);

constexpr uint16_t kWork_Task_NoCode_Kind = 0x100;
// Insert results: 0 stored, -1 no record, -2 no task code, -3 the body could not be stored.
constexpr int kWork_Task_No_Body_Space = -3;

class Gable_Work_Task : public Gable_Table<Cecord_Work_Task> {
public:
    Gable_Work_Task(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 32, 2, 0) {
        m_bBodies = true;
    }
    int Insert_Work_Task(const Cecord_Work_Task* p, const void* pBody, uint32_t nLen);
    // The callback gets the record followed by its body (or by a zero u32) and its length.
    uint32_t Select_Work_Task(const Cecord_Work_Task* q,
                              const std::function<void(const uint8_t*, uint32_t)>& callback);
    uint32_t Delete_Work_Task_NoCode(const Cecord_Work_Task* p);
    int Delete_Work_Task_OverTime(uint32_t nNow, uint32_t nAge);
    int Delete_Work_Task_NoCode_OverTime(uint64_t nNow, uint64_t nAge);

protected:
    void Release(Cecord_Work_Task& r) override;

private:
    std::vector<uint8_t> m_aBody;
};

template <class R, uint32_t kRecord>
class Gable_Target_T : public Gable_Table<R> {
public:
    Gable_Target_T(Drive_Cell* pCell, int nType) : Gable_Table<R>(pCell, nType, kRecord, 0, 0) {}
    int Insert(const R* p) {
        if (!p) return -1;
        if (!p->nCompany) return -2;
        if (this->Append_Key(p->nCompany) != 0) return 0;
        this->Copy_Keeping_Head(*p);
        this->Cur().nFlag |= 1u;
        this->Save(1, 0);
        return 0;
    }
    uint32_t Delete_Company(uint64_t nCompany) {
        return this->Delete_If(nCompany, [&](const R& r) { return r.nCompany == nCompany; });
    }
};

class Gable_Work_Target : public Gable_Target_T<Cecord_Work_Target, 16> {
public:
    using Gable_Target_T::Gable_Target_T;
    int Insert_Work_Target(const Cecord_Work_Target* p) { return Insert(p); }
    uint32_t Select_Work_Target(const Cecord_Work_Target* q,
                                const std::function<void(const Cecord_Work_Target*)>& callback);
    uint32_t Delete_Work_Target(uint64_t nCompany) { return Delete_Company(nCompany); }
    // The company's records of one requested type.
    uint32_t Delete_Work_Target_Kind(uint64_t nCompany, uint32_t nKind) {
        return Delete_If(
            0,
            [&](const Cecord_Work_Target& r) { return r.nCompany == nCompany && r.nKind == nKind; },
            true);
    }
    int Delete_Work_Target_Record(const Cecord_Work_Target* p);
    int Delete_Work_Target_OverTime(uint32_t nNow, uint32_t nAge) {
        return Delete_Older(&Cecord_Work_Target::nTime, nNow, nAge) ? 1 : 0;
    }
};

class Gable_Work_TargetGet : public Gable_Target_T<Cecord_Work_TargetGet, 16> {
public:
    using Gable_Target_T::Gable_Target_T;
    int Insert_Work_TargetGet(const Cecord_Work_TargetGet* p) { return Insert(p); }
    uint32_t Select_Work_TargetGet(
        const Cecord_Work_TargetGet* q,
        const std::function<void(const Cecord_Work_TargetGet*)>& callback);
    uint32_t Delete_Work_TargetGet(uint64_t nCompany) { return Delete_Company(nCompany); }
    // The company's records of one target code and token.
    uint32_t Delete_Work_TargetGet_Of(uint64_t nCompany, uint64_t nTarget, uint32_t nIndex) {
        return Delete_If(
            0,
            [&](const Cecord_Work_TargetGet& r) {
                return r.nCompany == nCompany && r.nTarget == nTarget && r.nIndex == nIndex;
            },
            true);
    }
    int Delete_Work_TargetGet_OverTime(uint32_t nNow, uint32_t nAge) {
        return Delete_Older(&Cecord_Work_TargetGet::nTime, nNow, nAge) ? 1 : 0;
    }
};

class Gable_Target_Time : public Gable_Table<Cecord_Target_Time> {
public:
    Gable_Target_Time(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 16, 0, 0) {}
    void Set_Time(const uint64_t& nCode, const uint32_t& nTime, const uint32_t& nKind);
    uint32_t Get_Time(const uint64_t& nCode, const uint32_t& nKind);
};

class Gable_WorkDevice : public Gable_Table<Cecord_WorkDevice> {
public:
    Gable_WorkDevice(Drive_Cell* pCell, int nType, uint32_t nKind)
        : Gable_Table(pCell, nType, 32, 0, 0), m_nKind(nKind) {
        m_bBodies = true;
    }
    int Set_Device(const uint64_t& nKey, const uint8_t* data, const uint32_t& nLen);
    int Select_Device_List(const uint64_t& nKey,
                           const std::function<uint32_t(int, uint8_t*, uint32_t)>& callback);
    int Delete_Device(const uint64_t& nKey, const uint64_t& nCode);

protected:
    void Release(Cecord_WorkDevice& r) override { Body_Free(r.nAddr, r.nLen); }

private:
    uint32_t m_nKind;
    std::vector<uint8_t> m_aData;
};
