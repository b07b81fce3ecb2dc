// The user's friends, friend teams with their member lists, friend symbols and unit record.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>

#include "engine/gable/gable_table.h"

#pragma pack(push, 1)
struct Cecord_Friend {
    uint64_t nCode;
    uint32_t nFlag;
    uint32_t nKeep;
    uint32_t nSort;
    uint32_t n20, n24, n28;
    uint32_t nFriendship;
    uint32_t nCount1, nCount2;
    uint32_t n44, n48, n52;
    uint32_t nNote;  // bits 0-2 seal, 3-6 a value, 7 a flag, 8-31 a value
    uint32_t nNoteValue;
};
struct Record_Friend_Team {
    uint64_t nCode;
    uint32_t nWord;  // bits 0-1 caller's, 2-16 member count, 17-31 capacity
    uint32_t n12;
    uint8_t a16[8];
    uint32_t nList;  // member list chunk: capacity x u64
    uint32_t n28;
    uint8_t aData[32];
};
struct Record_Friend_Symbol {
    uint64_t nCode;
    uint16_t nKind;  // bit 0 a flag, bits 1-15 the kind
    uint8_t aData[6];
};
struct Cecord_Unit {
    uint64_t nCode;
    uint32_t nFlag;
    uint32_t nExtend;
    uint8_t aData[120];
};
#pragma pack(pop)
GABLE_SIZE(Cecord_Friend, 64);
GABLE_AT(Cecord_Friend, nFriendship, 32);
GABLE_AT(Cecord_Friend, nNote, 56);
GABLE_SIZE(Record_Friend_Team, 64);
GABLE_AT(Record_Friend_Team, nList, 24);
GABLE_SIZE(Record_Friend_Symbol, 16);
GABLE_SIZE(Cecord_Unit, 136);

constexpr uint32_t kTeam_Max_Capacity = 16384;

// Friendship from the two counters, computed in single precision.
uint32_t Gable_Friendship(uint32_t a, uint32_t b);
// Type field (bits 34-38) of an element code.
inline uint32_t Gable_Code_Type(uint64_t nCode) {
    return static_cast<uint32_t>((nCode >> 34) & 0x1F);
}

// Converts a friend or team record to its answer TLV (kind 0 friend, 1 team); the friend
// module installs it. Without one the record bytes are the value.
using Gable_Friend_Converter =
    std::function<void(int nKind, const uint8_t* pRecord, CDriveTLV& out)>;
void Gable_Set_Friend_Converter(Gable_Friend_Converter fn);

class Gable_Friend : public Gable_Table<Cecord_Friend> {
public:
    Gable_Friend(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 64, 0, 0, 4) {
        Set_Reverse(1);
    }
    int Insert_Friend(uint64_t nCode, const uint8_t* pRecord, uint32_t nIgnored, int nMode);
    Cecord_Friend* Get_Friend(uint64_t nCode) { return Find_Friend(nCode) ? &Cur() : nullptr; }
    int Get_Friend_TLV(uint64_t nCode, CDriveTLV* pOut);
    int Select_Friend(const std::function<int(const Cecord_Friend*)>& callback);
    uint32_t Get_Friend_Codes(CDriveTLV* pTlv);
    int Update_Friend(uint64_t nCode, const std::function<void(Cecord_Friend*)>& callback);
    int Delete_Friend(uint64_t nCode) { return Find_Friend(nCode) ? (Erase(), 1) : 0; }

    int Delete() override;
    void Remove_All() override;

private:
    // Friends are kept in the order of their sort word, not of their code, so a code alone
    // would take a walk of the whole table. The index gives each code's sort word; it is
    // trusted only while it holds as many codes as the table has records, and a record not
    // found where it says is looked up by a walk and the index rebuilt.
    bool Find_Friend(uint64_t nCode);
    bool Index_Ready();
    void Index_Current(bool bSaved);

    std::unordered_map<uint64_t, uint32_t> m_mapSort;
    bool m_bIndexed = false;
};

class Gable_Team : public Gable_Table<Record_Friend_Team> {
public:
    Gable_Team(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 64, 0, 0) {
        m_bBodies = true;
    }
    int Insert_Team(const Record_Friend_Team* pRecord, int nMode);
    Record_Friend_Team* Get_Team(uint64_t nCode);
    int Get_Team_TLV(uint64_t nCode, CDriveTLV* pOut);
    int Select_Team(
        const std::function<int(const Record_Friend_Team*, const uint64_t*, uint32_t)>& callback);
    int Delete_Team(uint64_t nCode);
    // Adds (mode 1) or removes (mode 2) friends of the current team; all or nothing.
    int Set_Members(int nMode, const std::vector<uint64_t>& codes,
                    const std::function<bool(uint64_t)>& isFriend);

    static uint32_t Count(const Record_Friend_Team& r) { return (r.nWord >> 2) & 0x7FFF; }
    static uint32_t Capacity(const Record_Friend_Team& r) { return (r.nWord >> 17) & 0x7FFF; }
    bool Read_Members(const Record_Friend_Team& r, std::vector<uint64_t>& out);

protected:
    void Release(Record_Friend_Team& r) override;
};

class Gable_Symbol : public Gable_Table<Record_Friend_Symbol> {
public:
    Gable_Symbol(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 16, 0, 0) {}
    int Insert_Symbol(const Record_Friend_Symbol* pRecord);
    void Select_Symbol(int nMode, uint64_t nCode, uint32_t nKind,
                       const std::function<void(const Record_Friend_Symbol*)>& callback);
};

class Gable_Unit : public Gable_Table<Cecord_Unit> {
public:
    Gable_Unit(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 16, 0, 0) {}
    int Set_Unit(uint64_t nCode, const uint8_t* pRecord);
    int Get_Unit(uint64_t nCode, uint8_t* pBuffer);
};
