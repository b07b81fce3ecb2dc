// The residential community: workers, merchants, residents and branches of a land with
// their bodies, activities, join applications, land information, activity links and the
// activity codes of lands.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>

#include "engine/gable/gable_table.h"

#pragma pack(push, 1)
struct Cecord_Resident_Person {
    uint64_t nLand;
    uint32_t nFlag;
    uint32_t nExtend;
    uint64_t nPerson;
    uint64_t n24;
    uint64_t n32;
    uint32_t nAddr;
    uint32_t nLen;
    uint64_t n48;
};
struct Cecord_Resident_Branch {
    uint64_t nLand;
    uint32_t nFlag;
    uint32_t nExtend;
    uint64_t nBranch;
    uint32_t nKind;
    uint32_t n28;
    uint32_t nAddr;
    uint32_t nLen;
    uint64_t n40;
};
struct Cecord_Resident_Message {
    uint64_t nLand;
    uint32_t n8, n12;
    uint64_t n16;
    uint64_t n24;
    uint64_t nCode;
    uint16_t nBits;  // bits 1-7 kind, 8-9 status, 10 and 12 flags, 13-15 class
    uint16_t nCount;
    uint32_t nOrder;
    uint64_t nPlayer;
    uint32_t nAddr;
    uint32_t nLen;
};
struct Cecord_Resident_Join {
    uint64_t nLand;
    uint32_t nFlag;  // bits 1-3 state, 4-19 and 20-26 from the join record
    uint32_t nSort;
    uint64_t nPlayer;
    uint64_t nJoin;
    uint64_t nServerJoin;
    uint32_t nServerFlag;
    uint32_t nServerWord;
    uint64_t nServerPlayer;
    uint64_t n56;
};
struct Cecord_Resident_Info {
    uint64_t nLand;
    uint8_t a8[32];
    uint32_t nAddr;
    uint32_t nLen;
    uint64_t n48;
    uint64_t n56;
};
struct Cecord_Resident_ActP_Sub {
    uint64_t nParent;
    uint32_t nKind;  // low byte the link kind
    uint32_t n12;
    uint64_t nChild;
    uint64_t nSecond;
};
struct Cecord_Resident_GetActCodes {
    uint64_t nLand;
    uint64_t nParentLand;
    uint64_t nActivity;
    uint64_t nSponsor;
};
struct Resident_Message_Filter {
    uint64_t n0;
    uint32_t nBits;
    uint32_t n12;
    uint64_t nPlayer;
};
#pragma pack(pop)
GABLE_SIZE(Cecord_Resident_Person, 56);
GABLE_SIZE(Cecord_Resident_Branch, 48);
GABLE_SIZE(Cecord_Resident_Message, 64);
GABLE_AT(Cecord_Resident_Message, nOrder, 44);
GABLE_SIZE(Cecord_Resident_Join, 64);
GABLE_SIZE(Cecord_Resident_Info, 64);
GABLE_SIZE(Cecord_Resident_ActP_Sub, 32);
GABLE_SIZE(Cecord_Resident_GetActCodes, 32);

template <class R>
using Home_Callback = std::function<void(const R*, const uint8_t*, int)>;

// Lands' people (workers, merchants, residents): found by land and person code.
class Gable_Home_Person : public Gable_Table<Cecord_Resident_Person> {
public:
    Gable_Home_Person(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 16, 2, 0) {
        m_bBodies = true;
    }
    int Find(uint64_t nLand, uint64_t nPerson, uint32_t bDelete,
             const Home_Callback<Cecord_Resident_Person>& cb, uint32_t nFilter = 0);
    int Insert(const Cecord_Resident_Person* p, const uint8_t* data, uint32_t nLen);
    // Every person of the land; with a filter only residents whose body holds it.
    int Select(uint64_t nLand, uint32_t nFilter, const Home_Callback<Cecord_Resident_Person>& cb) {
        return Find(nLand, 0, 0, cb, nFilter);
    }

protected:
    void Release(Cecord_Resident_Person& r) override {
        Read_Extend();
        if (r.nAddr) Body_Free(r.nAddr, r.nLen);
    }
};
#define GABLE_HOME_PERSON(Name)                                                            \
    class Gable_Home_##Name : public Gable_Home_Person {                                   \
    public:                                                                                \
        using Gable_Home_Person::Gable_Home_Person;                                        \
        int Insert_##Name(const Cecord_Resident_Person* p, const uint8_t* d, uint32_t n) { \
            return Insert(p, d, n);                                                        \
        }                                                                                  \
        int Find_##Name(uint64_t l, uint64_t p, uint32_t del,                              \
                        const Home_Callback<Cecord_Resident_Person>& cb) {                 \
            return Find(l, p, del, cb);                                                    \
        }                                                                                  \
        int Delete_##Name(const Cecord_Resident_Person* r, uint64_t p) {                   \
            return r ? Find(r->nLand, p, 1, nullptr) : 0;                                  \
        }                                                                                  \
        int Select_##Name(uint64_t l, const Home_Callback<Cecord_Resident_Person>& cb) {   \
            return Select(l, 0, cb);                                                       \
        }                                                                                  \
        int Select_##Name(uint64_t l, uint32_t f,                                          \
                          const Home_Callback<Cecord_Resident_Person>& cb) {               \
            return Select(l, f, cb);                                                       \
        }                                                                                  \
    };
GABLE_HOME_PERSON(Worker)
GABLE_HOME_PERSON(Entity)
GABLE_HOME_PERSON(Player)
#undef GABLE_HOME_PERSON

class Gable_Home_Branch : public Gable_Table<Cecord_Resident_Branch> {
public:
    Gable_Home_Branch(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 32, 1, 0) {
        m_bBodies = true;
    }
    int Find_Branch(uint64_t nLand, uint64_t nBranch, uint32_t bDelete,
                    const Home_Callback<Cecord_Resident_Branch>& cb);
    int Insert_Branch(const Cecord_Resident_Branch* p, const uint8_t* data, uint32_t nLen);
    int Select_Branch_Kind(uint64_t nLand, uint32_t nKind,
                           const Home_Callback<Cecord_Resident_Branch>& cb);
    int Delete_Branch(const Cecord_Resident_Branch* p) {
        return p ? Find_Branch(p->nLand, 0, 1, nullptr) : 0;
    }

protected:
    void Release(Cecord_Resident_Branch& r) override {
        Read_Extend();
        if (r.nAddr) Body_Free(r.nAddr, r.nLen);
    }
};

class Gable_Home_Message : public Gable_Table<Cecord_Resident_Message> {
public:
    Gable_Home_Message(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 64, 8, 0) {
        m_bBodies = true;
        Set_Reverse(1);
    }
    int Insert_Message(const Cecord_Resident_Message* p, const uint8_t* data, uint32_t nLen);
    int Get_Message(const Cecord_Resident_Message* p,
                    const Home_Callback<Cecord_Resident_Message>& cb);
    int Select_Message(const std::set<uint64_t>& codes, const Resident_Message_Filter* f,
                       const Home_Callback<Cecord_Resident_Message>& cb);
    int Update_Message(const Cecord_Resident_Message* p, uint32_t nKind);
    int Delete_Message(const std::set<uint64_t>& codes);

protected:
    void Release(Cecord_Resident_Message& r) override {
        if (r.nAddr) Body_Free(r.nAddr, r.nLen);
    }
};

class Gable_Home_Join : public Gable_Table<Cecord_Resident_Join> {
public:
    Gable_Home_Join(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 64, 1, 0, 3) {
        Set_Reverse(1);
    }
    int Find_Join(uint32_t nWord, uint64_t nPlayer, uint64_t nLand, uint32_t nState, uint64_t nJoin,
                  uint32_t bDelete, const std::function<void(const Cecord_Resident_Join*)>& cb);
    int Insert_Join(const Cecord_Resident_Join* p);
    int Delete_Join(const uint64_t* pLand, uint64_t nJoin, uint64_t nPlayer, uint32_t nState);
};

class Gable_Home_Info : public Gable_Table<Cecord_Resident_Info> {
public:
    Gable_Home_Info(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 64, 1, 0) {
        m_bBodies = true;
    }
    int Insert_Info(const Cecord_Resident_Info* p, const uint8_t* data, uint32_t nLen);
    int Get_Info(const Cecord_Resident_Info* p, uint32_t bDelete,
                 const Home_Callback<Cecord_Resident_Info>& cb);
    int Delete_Info(const Cecord_Resident_Info* p) { return Get_Info(p, 1, nullptr); }

protected:
    void Release(Cecord_Resident_Info& r) override {
        if (r.nAddr) Body_Free(r.nAddr, r.nLen);
    }
};

class Gable_Home_ActParentAndSons : public Gable_Table<Cecord_Resident_ActP_Sub> {
public:
    Gable_Home_ActParentAndSons(Drive_Cell* pCell, int nType)
        : Gable_Table(pCell, nType, 32, 0, 0) {}
    int Exists_Link(const Cecord_Resident_ActP_Sub* p);
    int Insert_Link(const Cecord_Resident_ActP_Sub* p);
    int Select_Links(const Cecord_Resident_ActP_Sub* p, uint32_t bAll,
                     const std::function<void(const Cecord_Resident_ActP_Sub*)>& cb);
    int Delete_Links(uint64_t nParent, uint64_t nSecond, uint8_t nKind, std::set<uint64_t>& codes);
};

class Gable_Home_GetActCodes : public Gable_Table<Cecord_Resident_GetActCodes> {
public:
    Gable_Home_GetActCodes(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 32, 0, 0) {}
    int Insert_ActCode(const Cecord_Resident_GetActCodes* p);
    int Find_ActCodes(const Cecord_Resident_GetActCodes* p,
                      const std::function<void(const Cecord_Resident_GetActCodes*)>& cb);
    int Get_Home_GetActCodes(uint64_t nLand, uint8_t nSub, uint8_t nKind,
                             std::map<uint64_t, Cecord_Resident_GetActCodes>& out);
    int Delete_ActCodes(uint64_t nActivity);
};
