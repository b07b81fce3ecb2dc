// Record tables of the public cell: login accounts, geography, surnames, knowledge items,
// briefs of users, entities and players, fish-number maps, GPS address cache, common fishes.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/gable/gable_table.h"

#pragma pack(push, 1)
struct Cecord_Account {
    uint64_t nCode;
    uint32_t nFlag;  // bit 0 extension stored, bit 1 working
    uint32_t nExtend;
    uint32_t nLogin;
    uint32_t nHidden;  // bit 0 hidden, bits 1-16 login counter
    uint8_t aZero[8];
    char aName[40];
    uint8_t aData[24];
};
struct Record_Geography {
    uint64_t nCode;
    uint32_t nFlag;
    uint32_t nExtend;
    uint8_t aKeep[16];
    uint64_t nValue;
    char aName[56];
};
struct Cecord_Surname {
    uint64_t nKey;  // index + 1000000
    uint32_t nAddr;
    uint32_t nLen;
};
// Item of the surname calls: index, then the name.
struct Cecord_Surname_Item {
    int32_t nIndex;
    char aName[64];
};
struct Record_Public_Surname {  // knowledge item as stored
    uint64_t nKey;
    uint8_t nFlag;
    uint8_t nSecond;
    uint8_t aPad[2];
    uint32_t nExtend;
    char aText[48];
};
template <uint32_t kData>
struct Cecord_Brief_T {
    uint64_t nCode;
    uint32_t nFlag;
    uint32_t nExtend;
    uint32_t nAccess;
    uint8_t aKeep[12];
    uint8_t aData[kData];  // the name starts at record offset 44
    uint64_t nTail;        // copied only by the user brief
};
using Cecord_Data_Brief = Cecord_Brief_T<64>;
using Cecord_Data_eBrief = Cecord_Brief_T<64>;
using Cecord_Data_pBrief = Cecord_Brief_T<144>;
struct Cecord_FishNum {
    uint64_t nKey;  // number + 1000
    uint64_t nValue;
};
struct Cecord_GpsAddrInfo {
    int64_t nLatitude;  // millionths of a degree
    uint32_t nFlag;
    uint32_t nExtend;
    uint32_t nTime;
    uint32_t nZero;
    int64_t nLongitude;
    char aBssid[32];
    char aText1[40];
    char aText2[40];
    char aText3[40];
    char aText4[256];
};
struct Cecord_CommonFishs {
    uint64_t nCode;
    uint32_t nValue;
    uint32_t nZero;
};
#pragma pack(pop)
GABLE_SIZE(Cecord_Account, 96);
GABLE_AT(Cecord_Account, aName, 32);
GABLE_AT(Cecord_Account, aData, 72);
GABLE_SIZE(Record_Geography, 96);
GABLE_AT(Record_Geography, nValue, 32);
GABLE_AT(Record_Geography, aName, 40);
GABLE_SIZE(Cecord_Surname, 16);
GABLE_SIZE(Record_Public_Surname, 64);
GABLE_AT(Record_Public_Surname, nSecond, 9);
GABLE_AT(Record_Public_Surname, aText, 16);
GABLE_SIZE(Cecord_Data_Brief, 104);
GABLE_AT(Cecord_Data_Brief, aData, 32);
GABLE_AT(Cecord_Data_Brief, nTail, 96);
GABLE_SIZE(Cecord_Data_pBrief, 184);
GABLE_SIZE(Cecord_FishNum, 16);
GABLE_SIZE(Cecord_GpsAddrInfo, 440);
GABLE_AT(Cecord_GpsAddrInfo, nLongitude, 24);
GABLE_AT(Cecord_GpsAddrInfo, aBssid, 32);
GABLE_AT(Cecord_GpsAddrInfo, aText1, 64);
GABLE_AT(Cecord_GpsAddrInfo, aText2, 104);
GABLE_AT(Cecord_GpsAddrInfo, aText3, 144);
GABLE_AT(Cecord_GpsAddrInfo, aText4, 184);
GABLE_SIZE(Cecord_CommonFishs, 16);

class Gable_Account : public Gable_Table<Cecord_Account> {
public:
    Gable_Account(Drive_Cell* pCell, int nType = 1) : Gable_Table(pCell, nType, 32, 0, 0) {}
    uint32_t Set_Working(const Cecord_Account* pRecord);
    int Update_Working(Cecord_Account* pRecord);
    Cecord_Account* Select_Working();
    uint32_t Get_Account_List(CDriveTLV* pTlv);
    int Is_Account(uint64_t nCode);
    void Clear_Working();
    // Refused (0) while that user's stores are open.
    uint64_t Delete_Account(const char* name);
    int Delete_All();
};

class Gable_Geography : public Gable_Table<Record_Geography> {
public:
    Gable_Geography(Drive_Cell* pCell, int nType = 2) : Gable_Table(pCell, nType, 32, 0, 0) {}
    int Insert_Geography(const Record_Geography* pRecord);
    uint32_t Select_Geography(uint64_t nCode, int bExact,
                              const std::function<int(const Record_Geography*)>& callback);
};

class Gable_Surname : public Gable_Table<Cecord_Surname> {
public:
    Gable_Surname(Drive_Cell* pCell, int nType = 6) : Gable_Table(pCell, nType, 16, 1, 0) {
        m_bBodies = true;
    }
    int Insert_Surname(const Cecord_Surname_Item* pItem);
    int Get_Surname(Cecord_Surname_Item* pItem);

protected:
    void Release(Cecord_Surname& r) override { Body_Free(r.nAddr, r.nLen); }
};

class Gable_Knowledge : public Gable_Table<Record_Public_Surname> {
public:
    Gable_Knowledge(Drive_Cell* pCell, int nType = 10) : Gable_Table(pCell, nType, 16, 0, 0) {}
    // Item: first byte, second byte, then the text.
    int Insert_Knowledge(const uint8_t* pItem);
    int Select_Knowledge(const std::function<int(const Record_Public_Surname*)>& callback);
};

template <uint32_t kData, bool kTail>
class Gable_Brief_T : public Gable_Table<Cecord_Brief_T<kData>> {
public:
    using Rec = Cecord_Brief_T<kData>;
    using Base = Gable_Table<Rec>;
    Gable_Brief_T(Drive_Cell* pCell, int nType) : Base(pCell, nType, 32, 1, 0) {}
    int Find_Brief(int nMode, uint64_t nCode, uint8_t* pOut);
    int Insert_Brief(const Rec* pRecord);
    uint32_t Select_Brief(uint32_t nType, const std::function<int(const Rec*)>& callback);
    int Update_Brief(uint64_t nCode, const std::function<void(Rec*)>& callback);
    uint32_t Delete_Brief(uint64_t nCode, uint32_t nType);

private:
    void Page_Of(uint64_t nCode) {
        this->Set_Cache_Index(static_cast<int32_t>((nCode >> 34) & 0x1F));
    }
};
class Gable_Brief : public Gable_Brief_T<64, true> {
public:
    Gable_Brief(Drive_Cell* pCell, int nType = 9) : Gable_Brief_T(pCell, nType) {}
};
class Gable_eBrief : public Gable_Brief_T<64, false> {
public:
    Gable_eBrief(Drive_Cell* pCell, int nType = 15) : Gable_Brief_T(pCell, nType) {}
};
class Gable_pBrief : public Gable_Brief_T<144, false> {
public:
    Gable_pBrief(Drive_Cell* pCell, int nType = 16) : Gable_Brief_T(pCell, nType) {}
};

class Gable_FishNum_Map : public Gable_Table<Cecord_FishNum> {
public:
    Gable_FishNum_Map(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 16, 0, 0) {}
    int Set_FishNum(uint64_t nNumber, const uint64_t* pValue);
    const uint64_t* Get_FishNum(uint64_t nNumber);
};

class Gable_GpsAddrInfo : public Gable_Table<Cecord_GpsAddrInfo> {
public:
    Gable_GpsAddrInfo(Drive_Cell* pCell, int nType = 17) : Gable_Table(pCell, nType, 64, 0, 0) {}
    int Insert_Addr(const Cecord_GpsAddrInfo* pRecord);
    // callback(stage, record, 440): stage 0 without the texts, stage 1 with them.
    int Select_Addr(const std::function<int(uint8_t, Cecord_GpsAddrInfo*, uint32_t)>& callback);
};

class Gable_CommonFishs : public Gable_Table<Cecord_CommonFishs> {
public:
    Gable_CommonFishs(Drive_Cell* pCell, int nType = 18) : Gable_Table(pCell, nType, 16, 0, 0) {}
    int Insert_CommonFishs(const Cecord_CommonFishs* pItem);
    int Select_CommonFishs(const std::function<int(const Cecord_CommonFishs*)>& callback);
};
