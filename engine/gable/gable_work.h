// The work area's employees, branches, score rankings, lucky fish, branch submissions,
// lessons, and the participation and study records of work tasks.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/gable/gable_table.h"

#pragma pack(push, 1)
struct Cecord_Plain32 {
    uint64_t nKey;
    uint8_t aData[24];
};
struct Cecord_Work_Employee {
    uint64_t nCompany;
    uint32_t nFlag;  // bits 1-3 state
    uint32_t nExtend;
    uint32_t nKeep;
    uint32_t nBranch;  // low 16 bits the branch number
    uint64_t nPerson;
    uint8_t a32[8];
    uint32_t nWord40;  // bits 9-11 state, bit 26 a flag
    uint8_t a44[84];
};
struct Cecord_Work_Branch {
    uint64_t nCompany;
    uint32_t nFlag;  // bits 1-16 branch number
    uint32_t nExtend;
    uint32_t nTime;
    uint32_t n20;
    uint64_t nBranch;
    uint8_t aData[128];
};
struct Cecord_Work_ScoreRank {
    uint64_t nEntityCode;
    uint32_t nFlag;
    uint32_t nExtend;
    struct {
        uint64_t nCode;
        uint64_t nScore;  // bits 0-60 score, 61-63 type
    } aDayRank[10];
};
struct Cecord_Work_LuckyFish {
    uint64_t nCode;
    uint64_t nItem;
};
struct Cecord_Work_BranchSubmit {
    uint64_t nKey;
    uint16_t nNumber;
    uint16_t nZero;
    uint32_t nTime;
    uint64_t nCode;
    uint32_t nAddr;
    uint32_t nLen;
};
struct Cecord_Work_Lesson {
    uint64_t nCompany;
    uint32_t nFlag;
    uint32_t nExtend;
    uint32_t n16;
    uint32_t n20;
    uint64_t nLesson;
    uint8_t aData[48];
};
struct Cecord_Work_Gamer {
    uint64_t nCompany;
    uint64_t nA;
    uint32_t nKind;
    uint32_t n20;
    uint64_t nB;
    uint64_t nC;
    uint32_t nWord40;  // bits 29-31 class
    uint8_t a44[12];
    uint64_t nD;
};
#pragma pack(pop)
GABLE_SIZE(Cecord_Work_Employee, 128);
GABLE_AT(Cecord_Work_Employee, nWord40, 40);
GABLE_SIZE(Cecord_Work_Branch, 160);
GABLE_SIZE(Cecord_Work_ScoreRank, 176);
GABLE_SIZE(Cecord_Work_LuckyFish, 16);
GABLE_SIZE(Cecord_Work_BranchSubmit, 32);
GABLE_SIZE(Cecord_Work_Lesson, 80);
GABLE_SIZE(Cecord_Work_Gamer, 64);
GABLE_AT(Cecord_Work_Gamer, nD, 56);

class Gable_Work_Employee : public Gable_Table<Cecord_Work_Employee> {
public:
    Gable_Work_Employee(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 32, 3, 0) {}
    int Insert_Work_Employee(const Cecord_Work_Employee* p);
    uint32_t Select_Work_Employee(uint64_t nCompany, uint64_t nPerson,
                                  const std::function<void(const Cecord_Work_Employee*)>& cb);
    uint32_t Select_Work_Employee_ByKey(uint64_t nCompany, uint32_t nBranch, uint64_t nPerson,
                                        const std::function<void(const Cecord_Work_Employee*)>& cb);
    uint32_t Select_Work_Employee_ByBranch(
        uint64_t nCompany, uint32_t nBranch,
        const std::function<void(const Cecord_Work_Employee*)>& cb);
    uint32_t Delete_Work_Employee(uint64_t nCompany, uint64_t nPerson);
    int Update_Work_Employee_State(uint64_t nCompany, uint64_t nPerson, uint32_t nState,
                                   uint32_t nFlag, int nMode);
};

class Gable_Work_Branch : public Gable_Table<Cecord_Work_Branch> {
public:
    Gable_Work_Branch(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 32, 3, 0) {}
    int Insert_Work_Branch(const Cecord_Work_Branch* p);
    uint32_t Select_Work_Branch(uint64_t nCompany, uint64_t nBranch, uint32_t nMinTime,
                                const std::function<void(const Cecord_Work_Branch*)>& cb);
    int Select_Work_Branch_ByNumber(uint64_t nCompany, uint32_t nNumber,
                                    const std::function<void(const Cecord_Work_Branch*)>& cb);
    uint32_t Delete_Work_Branch(uint64_t nCompany);
};

class Gable_Work_ScoreRank : public Gable_Table<Cecord_Work_ScoreRank> {
public:
    Gable_Work_ScoreRank(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 16, 0, 0) {}
    int Insert_Work_ScoreRank(const Cecord_Work_ScoreRank* p);
    int Get_Work_ScoreRank(uint64_t nCode,
                           const std::function<void(const Cecord_Work_ScoreRank*)>& cb);
};

class Gable_Work_LuckyFish : public Gable_Table<Cecord_Work_LuckyFish> {
public:
    Gable_Work_LuckyFish(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 16, 0, 0) {}
    int Insert_Work_LuckyFish(const Cecord_Work_LuckyFish* p);
    int Get_Work_LuckyFish(uint64_t nCode, CDriveTLV* pOut);
};

class Gable_Work_BranchSubmit : public Gable_Table<Cecord_Work_BranchSubmit> {
public:
    Gable_Work_BranchSubmit(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 32, 4, 0) {
        m_bBodies = true;
    }
    int Update_Work_BranchSubmit(const Cecord_Work_BranchSubmit* p, const void* pBody,
                                 uint32_t nLen);
    int Get_Work_BranchSubmit(uint64_t nKey, uint16_t nNumber, uint64_t nCode, uint32_t nTime,
                              const std::function<void(const uint8_t*, uint32_t)>& cb);
    int Delete_Work_BranchSubmit(const Cecord_Work_BranchSubmit* p);
    int Delete_Work_BranchSubmit_OverTime(uint32_t nNow, uint32_t nAge) {
        return Delete_Older(&Cecord_Work_BranchSubmit::nTime, nNow, nAge) ? 1 : 0;
    }

protected:
    void Release(Cecord_Work_BranchSubmit& r) override {
        if (r.nAddr) Body_Free(r.nAddr, r.nLen);
    }
};

class Gable_Work_PersonSubmit : public Gable_Table<Cecord_Plain32> {
public:
    Gable_Work_PersonSubmit(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 32, 0, 0) {}
};

class Gable_Work_Lesson : public Gable_Table<Cecord_Work_Lesson> {
public:
    Gable_Work_Lesson(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 32, 1, 0) {}
    int Insert_Work_Lesson(const Cecord_Work_Lesson* p);
    int Get_Work_Lesson(uint64_t nCompany, uint64_t nLesson,
                        const std::function<void(const Cecord_Work_Lesson*)>& cb);
};

class Gable_Work_Gamer : public Gable_Table<Cecord_Work_Gamer> {
public:
    Gable_Work_Gamer(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 64, 1, 0) {}
    int Insert_Work_Gamer(const Cecord_Work_Gamer* p);
    uint32_t Select_Work_Gamer(const Cecord_Work_Gamer* q,
                               const std::function<void(const Cecord_Work_Gamer*)>& cb);
};

class Gable_Work_Study : public Gable_Table<Cecord_Work_Gamer> {
public:
    Gable_Work_Study(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 64, 1, 0) {}
    int Insert_Work_Study(const Cecord_Work_Gamer* p);
    uint32_t Select_Work_Study(const Cecord_Work_Gamer* q,
                               const std::function<void(const Cecord_Work_Gamer*)>& cb);
};
