// Data blobs addressed by (code, class, slot) and the name cards of users and players.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/gable/gable_table.h"

#pragma pack(push, 1)
struct Cecord_Gata {
    uint64_t nCode;
    uint8_t nClass;  // bit 0 extension flag (always 0), bits 1-7 class
    uint8_t nSlot;
    uint8_t nHours;
    uint8_t nKind;
    uint32_t nZero;
    uint32_t nAddr;
    uint32_t nLen;
    uint32_t nWrite;
    uint32_t nAccess;
};
struct Cecord_Pame {
    uint64_t nOwner;
    uint32_t nFlag;
    uint32_t nExtend;
    uint32_t nAccess;
    uint32_t nZero;
    uint64_t nCard;
    char aName[52];
    char aText[106];
    char aTag[8];
    uint8_t aPad[2];
};
#pragma pack(pop)
GABLE_SIZE(Cecord_Gata, 32);
GABLE_AT(Cecord_Gata, nSlot, 9);
GABLE_AT(Cecord_Gata, nAddr, 16);
GABLE_AT(Cecord_Gata, nAccess, 28);
GABLE_SIZE(Cecord_Pame, 200);
GABLE_AT(Cecord_Pame, nCard, 24);
GABLE_AT(Cecord_Pame, aName, 32);
GABLE_AT(Cecord_Pame, aText, 84);
GABLE_AT(Cecord_Pame, aTag, 190);

class Gable_Gata : public Gable_Table<Cecord_Gata> {
public:
    // pExpired: the owning store's blob-expired flag. nPage -1 follows the cell's page.
    Gable_Gata(Drive_Cell* pCell, int nType, uint32_t* pExpired, int32_t nPage = 0);

    int Find(uint64_t nCode, uint8_t nClass, uint8_t nSlot);
    int Touch(uint64_t nCode, uint8_t nClass, uint8_t nSlot);
    uint32_t Set_Data(uint64_t nCode, uint8_t nClass, uint8_t nSlot, const void* data,
                      uint32_t nLen);
    int Save_Data(const void* data, uint32_t nLen, uint8_t nHours, uint8_t nKind);
    uint32_t Load_Blob();
    uint32_t Check_Expired();
    uint32_t Get_Data(uint64_t nCode, uint8_t nClass, uint8_t nSlot, void* buffer, uint32_t nLen);
    int Delete_Data(uint64_t nCode, uint8_t nClass, uint8_t nSlot);
    const std::vector<uint8_t>& Blob() const { return m_aBlob; }

protected:
    void Release(Cecord_Gata& r) override { Body_Free(r.nAddr, r.nLen); }

private:
    uint32_t* m_pExpired;
    std::vector<uint8_t> m_aBlob;
};

// Name-card output: name at 0 (52), text at 52 (106), tag at 158 (8).
constexpr uint32_t kPame_Out_Size = 166;

class Gable_Pame : public Gable_Table<Cecord_Pame> {
public:
    Gable_Pame(Drive_Cell* pCell, int nType);

    int Get_Pame(uint64_t nPageCode, uint64_t nOwner, uint64_t nCard, uint8_t* pOut);
    int Set_Pame(uint64_t nPageCode, uint64_t nOwner, uint64_t nCard, const char* name,
                 const char* text, const char* tag);
    uint32_t Select_Pame_List(uint64_t nPageCode, CDriveTLV* pTlv);
    int Delete_Pame(uint64_t nPageCode, uint64_t nOwner, uint64_t nCard);

    // The spelling of a name used as the sort tag of cards without one (the players
    // module supplies it; without it the name itself stands in).
    static void Set_Name_Spell(std::function<std::string(const char*)> fn);

private:
    Cecord_Pame* Seek_Card(uint64_t nPageCode, uint64_t nOwner, uint64_t nCard);
};
