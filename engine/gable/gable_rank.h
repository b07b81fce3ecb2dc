// Roles, licences and operator roles of the user; walking-team friend rankings; the
// five-element rankings with their omen ranking and praises.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/gable/gable_table.h"

#pragma pack(push, 1)
struct Record_Role {
    uint64_t nKey;
    uint8_t aData[8];
};
struct Record_License {
    uint64_t nKey;
    uint8_t aData[56];
};
struct Cecord_Operator {
    uint64_t nKey;
    uint32_t nWord;  // upper 16 bits take part in the match
    uint8_t aData[20];
};
struct Cecord_Roads_FriendRank {
    uint64_t nCode;
    uint32_t nFlag;
    uint32_t nExtend;
    uint32_t nAddr;
    uint32_t nLen;
};
struct Cecord_FiveRank {
    uint64_t nTime;
    uint32_t nFlag;
    uint32_t nExtend;
    uint8_t a790[20];
    uint32_t n36;
    uint8_t a696[120];
    uint32_t n662;
    uint8_t a647[20];
    uint32_t nKind;
    uint32_t nAddr;
    uint32_t nLen;
    uint32_t n196;
    uint64_t n290;
};
struct Cecord_OmenRank {
    uint64_t nKey;
    uint32_t nFlag;
    uint32_t nExtend;
    uint8_t aData[504];
};
struct Cecord_FiveRank_Up {
    uint64_t nRankTime;
    uint64_t nRecesiver;
    uint64_t nSender;
    uint32_t nUpTime;
    uint32_t nWord;  // bits 0-7 ranking type, bit 8 seen
};
#pragma pack(pop)
GABLE_SIZE(Record_Role, 16);
GABLE_SIZE(Record_License, 64);
GABLE_SIZE(Cecord_Operator, 32);
GABLE_SIZE(Cecord_Roads_FriendRank, 24);
GABLE_SIZE(Cecord_FiveRank, 208);
GABLE_AT(Cecord_FiveRank, n662, 160);
GABLE_AT(Cecord_FiveRank, nKind, 184);
GABLE_AT(Cecord_FiveRank, n290, 200);
GABLE_SIZE(Cecord_OmenRank, 520);
GABLE_SIZE(Cecord_FiveRank_Up, 32);

constexpr uint32_t kRank_Max_Age = 604800;

// Roles and licences share their select and insert rules.
template <class R>
class Gable_Role_T : public Gable_Table<R> {
public:
    Gable_Role_T(Drive_Cell* pCell, int nType) : Gable_Table<R>(pCell, nType, sizeof(R), 0, 0) {}
    uint32_t Select(uint64_t nCode, const std::function<void(const R*)>& callback) {
        uint32_t n = 0;
        for (uint8_t* p = this->Seek_First(0); p; p = this->Seek_Next()) {
            R& r = this->Cur();
            if (nCode == 0) {
                if (!callback) return 0;
                callback(&r);
                ++n;
            } else if (r.nKey == nCode) {
                if (callback) callback(&r);
                return 1;
            }
        }
        return n;
    }
    uint32_t Insert(const R* p) {
        if (!p) return 0xFFFFFFFF;
        if (!Select(p->nKey, nullptr) && this->Append_Key(p->nKey) != 0) return 0;
        this->Cur() = *p;
        this->Save(1, 0);
        return 0;
    }
};
class Gable_Role : public Gable_Role_T<Record_Role> {
public:
    using Gable_Role_T::Gable_Role_T;
    uint32_t Select_Role(uint64_t nCode, const std::function<void(const Record_Role*)>& cb) {
        return Select(nCode, cb);
    }
    uint32_t Insert_Role(const Record_Role* p) { return Insert(p); }
};
class Gable_License : public Gable_Role_T<Record_License> {
public:
    using Gable_Role_T::Gable_Role_T;
    uint32_t Select_License(uint64_t nCode, const std::function<void(const Record_License*)>& cb) {
        return Select(nCode, cb);
    }
    uint32_t Insert_License(const Record_License* p) { return Insert(p); }
};
class Gable_SystemRole : public Gable_Table<Record_Role> {
public:
    Gable_SystemRole(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 16, 0, 0) {}
};

class Gable_OperatorRole : public Gable_Table<Cecord_Operator> {
public:
    Gable_OperatorRole(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 32, 4, 0) {}
    int Insert_OperatorRole(const Cecord_Operator* p);
    int Get_OperatorRole(const Cecord_Operator* p, int bDelete,
                         const std::function<void(const Cecord_Operator*)>& callback);
    int Select_OperatorRole(uint64_t nIgnored,
                            const std::function<void(const Cecord_Operator*)>& callback);
};

class Gable_Roads_FriendRank : public Gable_Table<Cecord_Roads_FriendRank> {
public:
    Gable_Roads_FriendRank(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 16, 0, 0) {
        m_bBodies = true;
    }
    int Insert_FriendRank(uint64_t nCode, const void* data, uint32_t nLen);
    int Get_FriendRank(uint64_t nCode,
                       const std::function<void(const uint8_t*, uint32_t)>& callback);

protected:
    void Release(Cecord_Roads_FriendRank& r) override {
        Read_Extend();
        Body_Free(r.nAddr, r.nLen);
    }
    std::vector<uint8_t> m_aRead;
};

class Gable_YuGou_FiveRank : public Gable_Table<Cecord_FiveRank> {
public:
    Gable_YuGou_FiveRank(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 16, 0, 0) {
        m_bBodies = true;
    }
    int Delete_OverTime(uint32_t nTime);
    // A record of the same time and element kind is replaced, not duplicated.
    int Insert_FiveRank(const Cecord_FiveRank* p, const void* pBody, uint32_t nLen, uint32_t nKind);
    // Hands each ranking (all records of one time) as one TLV, newest first, at most n.
    int Select_FiveRank(uint32_t nRankings, const std::function<void(CDriveTLV&)>& callback);
    int Get_FiveRank_TLV(uint64_t nTime, const std::function<void(CDriveTLV&)>& callback);
    int Delete_FiveRank(uint64_t nTime);
    int Clear_FiveRank();

protected:
    void Release(Cecord_FiveRank& r) override {
        Read_Extend();
        Body_Free(r.nAddr, r.nLen);
    }

private:
    void Add_Record(CDriveTLV& tlv, bool bHeader);
    std::vector<uint8_t> m_aBody;
};

class Gable_OmenRank : public Gable_Table<Cecord_OmenRank> {
public:
    Gable_OmenRank(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 16, 0, 0) {}
    int Insert_OmenRank(const Cecord_OmenRank* p);
    int Get_OmenRank(uint64_t nCode, const std::function<void(const Cecord_OmenRank*)>& callback);
};

class Gable_FiveRank_Up : public Gable_Table<Cecord_FiveRank_Up> {
public:
    Gable_FiveRank_Up(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 32, 0, 0) {}
    int Delete_OverTime(uint32_t nTime);
    int Find_FiveRank_Up(const Cecord_FiveRank_Up* p);
    int Insert_FiveRank_Up(const Cecord_FiveRank_Up* p);
    int Select_Received(uint32_t nFlag, uint32_t nTime, uint64_t nReceiver,
                        const std::function<void(const Cecord_FiveRank_Up*)>& cb);
    int Select_Sent(uint32_t nTime, uint32_t nType, uint64_t nSender,
                    const std::function<void(const Cecord_FiveRank_Up*)>& cb);
    int Mark_Rank(uint64_t nTime);
    int Mark_Sender(uint32_t nUpTime, uint64_t nSender);
};
