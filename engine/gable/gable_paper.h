// Tower poker hands, paper titles with their bodies and read marks, land topics, the
// phone book, product lists and logistics records.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/gable/gable_table.h"

#pragma pack(push, 1)
struct Cecord_Tower {
    uint64_t nMsgCode;
    uint32_t nFlag;
    uint32_t nExtend;
    uint32_t nPull;
    uint8_t a20[8];
    uint32_t nFloor;
    uint64_t aPlayer[4];
    uint8_t a64[68];
    uint32_t nResult;
    uint64_t nPuller;
    uint8_t a144[32];
};
struct Cecord_Paper_Title_New {
    uint64_t nCode;
    uint32_t nFlag;  // bit 0 extension, bit 1 unread
    uint32_t nExtend;
    uint32_t n16;
    uint32_t nRead;
    uint64_t nGroup;
    uint8_t a32[24];
    uint32_t nOrder2;
    uint32_t nOrder1;
    uint32_t nAddr;
    uint32_t nLen;
    uint8_t a72[56];
};
struct Cecord_Land_Topic {
    uint64_t nLand;
    uint64_t nTopic;
    uint32_t nAddr;
    uint32_t nLen;
    uint8_t a24[8];
};
struct Record_Phonebook {
    uint64_t nNumber;
    uint32_t nState;
    uint32_t nKeep;
    uint64_t nAccount;
    uint8_t aData[40];
};
struct Cecord_ProductList {
    uint64_t nCode;
    uint32_t nFlag;
    uint32_t nExtend;
    uint64_t nKind;
    uint8_t aData[856];
};
struct Cecord_Logistics {
    uint64_t nCode;
    uint64_t nValue;
};
#pragma pack(pop)
GABLE_SIZE(Cecord_Tower, 176);
GABLE_AT(Cecord_Tower, nResult, 132);
GABLE_AT(Cecord_Tower, nPuller, 136);
GABLE_SIZE(Cecord_Paper_Title_New, 128);
GABLE_AT(Cecord_Paper_Title_New, nAddr, 64);
GABLE_SIZE(Cecord_Land_Topic, 32);
GABLE_SIZE(Record_Phonebook, 64);
GABLE_SIZE(Cecord_ProductList, 880);
GABLE_SIZE(Cecord_Logistics, 16);

class Gable_Tower : public Gable_Table<Cecord_Tower> {
public:
    static constexpr uint32_t kMax = 20;
    Gable_Tower(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 32, 0, 0) {}
    int Insert_Tower(const Cecord_Tower* p);
    uint32_t Select_Tower(CDriveTLV* pOut);
};

class Gable_Paper_Title : public Gable_Table<Cecord_Paper_Title_New> {
public:
    Gable_Paper_Title(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 32, 9, 0) {
        m_bBodies = true;
    }
    // 1 unread, 2 read today (local day), 0 read earlier; -1 no title, -2 code 0.
    int Insert_Paper_Title(const Cecord_Paper_Title_New* p, const void* pBody, uint32_t nLen);
    uint32_t Select_Paper_Title(uint64_t nCode, uint64_t nGroup,
                                const std::function<void(const Cecord_Paper_Title_New*,
                                                         const uint8_t*, uint32_t)>& callback);
    int Touch_Paper_Title(uint64_t nCode);

protected:
    void Release(Cecord_Paper_Title_New& r) override {
        Read_Extend();
        if (r.nAddr) Body_Free(r.nAddr, r.nLen);
    }
};

class Gable_Land_Topic : public Gable_Table<Cecord_Land_Topic> {
public:
    Gable_Land_Topic(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 32, 0, 0) {
        m_bBodies = true;
    }
    int Update_Land_Topic(const uint64_t* pCodes, const void* pBody, uint32_t nLen);
    int Get_Land_Topic(uint64_t nLand, uint64_t nTopic,
                       const std::function<void(const uint8_t*, uint32_t)>& callback);

protected:
    void Release(Cecord_Land_Topic& r) override {
        if (r.nAddr) Body_Free(r.nAddr, r.nLen);
    }
};

// Phone number text to the stored number: digits with "86" in front, or the digits after
// a leading plus sign; 0 when the text is not a number.
uint64_t Gable_Phone_Number(const char* pText);

class Gable_Phone : public Gable_Table<Record_Phonebook> {
public:
    Gable_Phone(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 64, 0, 0) {}
    Record_Phonebook* Get_Phone(const char* pText);
    int Insert_Phone(const Record_Phonebook* p);
    int Select_Phone(int nMode, uint64_t nExcluded,
                     const std::function<void(const Record_Phonebook*)>& callback);
};

class Gable_ProductList : public Gable_Table<Cecord_ProductList> {
public:
    Gable_ProductList(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 32, 2, 0) {}
    int Insert_ProductList(uint32_t nGroup, const Cecord_ProductList* p);
    int Select_ProductList_ByCode(uint32_t nGroup, uint64_t nKind, CDriveTLV* pOut);
    int Select_ProductList(uint32_t nGroup, CDriveTLV* pOut);
};

class Gable_ProductLogistics : public Gable_Table<Cecord_Logistics> {
public:
    Gable_ProductLogistics(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 16, 0, 0) {}
    int Insert_ProductLogistics(const Cecord_Logistics* p);
    int Select_ProductLogistics(CDriveTLV* pOut, uint64_t nCode);
};
