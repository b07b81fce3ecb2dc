// The dragon-boat game's per-user store: land boats with a joined mark, list times,
// merchant boat names, merchant boats and their members, friends' race entries and the
// history of finished races. Used only on the user's looper thread. Sync policy:
// checkpoints (server data).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/gable/gable_table.h"
#include "engine/grive/grive_base.h"

constexpr uint32_t kBoat_Race_Seconds = 79200;
constexpr uint32_t kBoat_Any_Type = 65535;
constexpr uint64_t kBoat_Own_Entry = 1;

#pragma pack(push, 1)
struct Record_LandBoat {  // exchanged form
    uint64_t nCode;
    uint64_t nWord;
    uint64_t nV;
    uint32_t nTime;
    uint8_t aData[32];
    uint32_t nU;
};
struct Cecord_LandBoat {
    uint64_t nCode;
    uint32_t nFlag;
    uint32_t nExtend;
    uint32_t nBits;
    uint32_t nTime;
    uint64_t nLand;
    uint64_t nV;
    uint8_t aData[32];
    uint32_t nU;
    uint32_t nZero;
};
struct Cecord_LandBoat_Time {
    uint64_t nLand;
    uint32_t n8, n12;
    uint32_t nTime;
    uint8_t a20[12];
};
struct Cecord_Entity_Bame {
    uint64_t nMerchant;
    uint32_t nFlag;
    uint32_t nExtend;
    uint8_t aName[104];
};
struct Record_EntityBoat {  // exchanged form
    uint64_t nCode;
    uint32_t nWord;
    uint32_t nZero;
    uint64_t nE;
    uint32_t nStart;
    uint32_t nStamp;
    uint32_t nF;
    uint32_t nG;
    uint8_t a40[24];
    uint64_t nH;
    uint8_t aData[152];
};
struct Cecord_EntityBoat {
    uint64_t nCode;
    uint32_t nFlag;
    uint32_t nExtend;
    uint64_t nMerchant;
    uint32_t nStart;
    uint32_t nStamp;
    uint64_t nE;
    uint16_t nG;
    uint16_t nZero;
    uint32_t nF;
    uint64_t nH;
    uint8_t aData[152];
};
struct Cecord_BoatMember {
    uint64_t nMember;
    uint32_t nWord;
    uint32_t nTime;
    uint64_t nGroup;
    uint64_t nBoat;
};
struct Cecord_FriendBoat {
    uint64_t nFriend;
    uint32_t nWord;  // bit 14: the user's own joined entry
    uint32_t nStart;
    uint64_t nMerchant;
    uint8_t aData[24];
};
struct Cecord_BoatHistory {
    uint64_t nCode;
    uint32_t nWord;
    uint32_t nEnd;
};
#pragma pack(pop)
GABLE_SIZE(Record_LandBoat, 64);
GABLE_SIZE(Cecord_LandBoat, 80);
GABLE_SIZE(Cecord_LandBoat_Time, 32);
GABLE_SIZE(Cecord_Entity_Bame, 120);
GABLE_SIZE(Record_EntityBoat, 224);
GABLE_SIZE(Cecord_EntityBoat, 208);
GABLE_AT(Cecord_EntityBoat, aData, 56);
GABLE_SIZE(Cecord_BoatMember, 32);
GABLE_SIZE(Cecord_FriendBoat, 48);
GABLE_SIZE(Cecord_BoatHistory, 16);

class GTDBoat : public GTDBase {
public:
    GTDBoat(void* pLooper, uint64_t nUserCode);
    ~GTDBoat() override;

    // Packing between the exchanged and the stored land boat.
    static Cecord_LandBoat Pack_LandBoat(const Record_LandBoat& in, uint64_t nLand);
    static Record_LandBoat Unpack_LandBoat(const Cecord_LandBoat& r);
    // Two times are on the same race day when their local dates two hours later are equal.
    static bool Same_Race_Day(uint32_t a, uint32_t b);

    int Insert_LandBoat(const Record_LandBoat* p, uint64_t nLand);
    int Mark_LandBoat(uint64_t nCode, uint32_t nTime);
    uint32_t Select_LandBoat_List(uint64_t nLand, uint32_t nTime, CDriveTLV& out);
    void Set_LandBoat_Time(uint64_t nLand, uint32_t nTime);
    uint32_t Get_LandBoat_Time(uint64_t nLand);

    int Insert_EntityBame(uint64_t nMerchant, const uint8_t* pName);
    uint32_t Get_EntityBame(uint64_t nMerchant, CDriveTLV* pOut);
    uint32_t Get_EntityBame_Time(uint64_t nMerchant) { return Get_EntityBame(nMerchant, nullptr); }

    int Insert_EntityBoat(uint64_t nMerchant, uint32_t nNow, const Record_EntityBoat* p);
    uint32_t Select_EntityBoat_Base(uint64_t nMerchant, uint32_t nType, uint64_t nBoat,
                                    uint32_t nNow, uint16_t nTag, CDriveTLV* pOut);
    uint32_t Select_EntityBoat_List(uint64_t nMerchant, uint64_t nBoat, uint32_t nNow,
                                    uint16_t nTag, CDriveTLV* pOut) {
        return Select_EntityBoat_Base(nMerchant, kBoat_Any_Type, nBoat, nNow, nTag, pOut);
    }
    uint32_t Select_EntityBoat_ByType(uint64_t nMerchant, uint32_t nType, uint32_t nNow,
                                      uint16_t nTag, CDriveTLV* pOut) {
        return Select_EntityBoat_Base(nMerchant, nType, 0, nNow, nTag, pOut);
    }
    uint32_t Count_EntityBoat(uint64_t nMerchant, uint64_t nBoat) {
        return Select_EntityBoat_Base(nMerchant, kBoat_Any_Type, nBoat, 0, 0, nullptr);
    }
    uint32_t Count_EntityBoat_ByType(uint64_t nMerchant, uint32_t nType) {
        return Select_EntityBoat_Base(nMerchant, nType, 0, 0, 0, nullptr);
    }

    int Insert_EntityBoatMember(uint64_t nBoat, const uint8_t* pMember, uint32_t nNow);
    uint32_t Select_EntityBoatMember_List(uint64_t nBoat, uint64_t nGroup, uint32_t nNow,
                                          CDriveTLV* pOut);
    uint32_t Count_EntityBoatMember(uint64_t nBoat, uint64_t nGroup) {
        return Select_EntityBoatMember_List(nBoat, nGroup, 0, nullptr);
    }

    int Insert_FriendBoat(const Cecord_FriendBoat* p, uint32_t nNow);
    void Insert_FriendBoat_Joined(uint64_t nMerchant, uint32_t nStart, uint32_t nNow);
    Cecord_FriendBoat* Get_FriendBoat(uint64_t nMerchant, uint64_t nFriend, uint32_t nStart,
                                      uint32_t nNow = 0);
    uint32_t Select_FriendBoat_List(uint32_t nNow, CDriveTLV& out);

    int Insert_GameBoatHistory(uint64_t nCode, uint32_t a, uint32_t b, uint32_t c, uint32_t d,
                               uint32_t nStart);
    uint32_t Select_GameBoatHistory_List(CDriveTLV& out);
    uint32_t Delete_GameBoatHistory_List();

private:
    std::unique_ptr<Gable_Table<Cecord_LandBoat>> m_pLandBoat;
    std::unique_ptr<Gable_Table<Cecord_LandBoat_Time>> m_pLandBoatTime;
    std::unique_ptr<Gable_Table<Cecord_Entity_Bame>> m_pBame;
    std::unique_ptr<Gable_Table<Cecord_EntityBoat>> m_pEntityBoat;
    std::unique_ptr<Gable_Table<Cecord_BoatMember>> m_pMember;
    std::unique_ptr<Gable_Table<Cecord_FriendBoat>> m_pFriendBoat;
    std::unique_ptr<Gable_Table<Cecord_BoatHistory>> m_pHistory;
};

GTDBoat* GTDBoat_Open(void* pLooper, uint64_t nUserCode);
void GTDBoat_Close(GTDBoat* pBoat);
