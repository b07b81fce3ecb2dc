// The rooms (group chats) of the user: room records kept as pooled bodies, the user's
// group entry per room, and every room's member list.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/gable/gable_table.h"

constexpr uint32_t kRoom_Record_Size = 160;
constexpr uint32_t kRoom_Code_Type = 5;

#pragma pack(push, 1)
struct Cecord_Room {
    uint64_t nCode;
    uint32_t nAddr;
    uint32_t nLen;
    uint32_t n16;
    uint32_t nAccess;
    uint32_t nWord;
    uint32_t n28;
};
struct Record_Group {
    uint64_t nCode;
    uint32_t nWord;  // bit 5: shown inside the room assistant
    uint8_t aData[20];
};
struct Cecord_Rember {
    uint64_t nMember;
    uint32_t nWord;  // bits 6-13 the room number
    uint8_t a12[20];
    char sName[32];
    char sSpell[8];
};
struct Cecord_Rember_Row {
    uint64_t nMember;
    uint32_t nFlag;  // bit 0 extension, bits 1-6 gate, bits 7-14 room number
    uint32_t nExtend;
    uint8_t a16[16];
    Cecord_Rember rember;
};
#pragma pack(pop)
GABLE_SIZE(Cecord_Room, 32);
GABLE_SIZE(Record_Group, 32);
GABLE_SIZE(Cecord_Rember, 72);
GABLE_AT(Cecord_Rember, sName, 32);
GABLE_AT(Cecord_Rember, sSpell, 64);
GABLE_SIZE(Cecord_Rember_Row, 104);

class Gable_Room : public Gable_Table<Cecord_Room> {
public:
    Gable_Room(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 32, 1, 0) {
        m_bBodies = true;
    }
    int Insert_Room(const uint8_t* pRoom, uint32_t nWord);
    uint8_t* Get_Room(const uint64_t* pCode);
    int Update_Room(const uint64_t* pCode, const std::function<void(uint8_t*)>& callback);
    int Select_Room(const std::function<int(uint8_t, void*)>& callback);
    int Delete_Room(const uint64_t* pCode);
    uint32_t Load_Room_Data();

protected:
    void Release(Cecord_Room& r) override { Body_Free(r.nAddr, r.nLen); }

private:
    std::vector<uint8_t> m_aRoom;
};

class Gable_Group : public Gable_Table<Record_Group> {
public:
    Gable_Group(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 32, 1, 0) {}
    int Insert_Group(const Record_Group* p);
    Record_Group* Get_Group(const uint64_t* pCode);
    int Update_Group(const uint64_t* pCode, const std::function<void(Record_Group*)>& callback);
    int Select_Group(const std::function<int(const Record_Group*)>& callback);
    int Delete_Group(uint64_t nCode) { return nCode ? static_cast<int>(Delete_Key(nCode)) : 0; }
    // A version change clears the group list and tells the session that it must be rebuilt.
    void Remove_All() override;
    static void Set_Reset_Hook(std::function<void()> fn);
};

class Gable_Rember : public Gable_Table<Cecord_Rember_Row> {
public:
    Gable_Rember(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 32, 0, 0) {}
    int Insert_Rember(const uint64_t* pRoom, const Cecord_Rember* pMember);
    int Select_Rember(const uint64_t* pRoom,
                      const std::function<int(const Cecord_Rember*)>& callback);
    int Delete_Rember(const uint64_t* pRoom, const uint64_t* pMember);
    int Update_Rember(const uint64_t* pRoom, const uint64_t* pMember,
                      const std::function<void(Cecord_Rember*)>& callback);
    static void Set_Name_Spell(std::function<std::string(const char*)> fn);
};
