// The shared public store: login accounts, session records, settings, geography, surnames,
// briefs, knowledge, ranks and fishing, fish-number maps, GPS addresses and common fishes.
// Every operation holds the mutex of its cell. Sync policy: every commit (session records).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/gable/gable_gata.h"
#include "engine/gable/gable_msg.h"
#include "engine/gable/gable_pond.h"
#include "engine/gable/gable_public.h"
#include "engine/grive/grive_base.h"

constexpr uint32_t kCession_Size = 192;

class GTDPublic : public GTDBase {
public:
    using Device_Key = std::array<uint8_t, 16>;
    // Supplies the per-device key that protects session keys at rest (the keychain
    // stand-in). Without one, session records are neither stored nor read.
    static void Set_Device_Key_Provider(std::function<bool(Device_Key&)> provider);
    // The per-device key for other secrets at rest; false without a provider.
    static bool Load_Device_Key(Device_Key& out);

    explicit GTDPublic(void* pOwner);
    ~GTDPublic() override;

    int Get_Cession(uint8_t* pRecord);
    int Set_Cession(const uint8_t* pRecord);
    int Delete_Cession(uint64_t nCode);

    int Insert_Setting(const Cecord_Setting* pSetting);
    int Set_Setting(uint64_t nKey, uint32_t nKind, const void* value, uint32_t nLen);
    int Get_Setting(uint64_t nKey, CDriveTLV* pTlv);
    uint64_t Select_Setting(uint64_t nKey);
    std::string Select_Setting_Str(uint64_t nKey);

    uint32_t Select_Geography(uint64_t nCode, int bExact,
                              const std::function<int(const Record_Geography*)>& callback);
    int Insert_Geography(const Record_Geography* pRecord);
    int Insert_Surname(const Cecord_Surname_Item* pItem);
    int Get_Surname(Cecord_Surname_Item* pItem);
    int Insert_Knowledge(const uint8_t* pItem);
    int Select_Knowledge(const std::function<int(const Record_Public_Surname*)>& callback);

    int Find_Brief(int nMode, uint64_t nCode, uint8_t* pOut);
    int Insert_Brief(const Cecord_Data_Brief* pRecord);
    uint32_t Select_Brief(uint32_t nType,
                          const std::function<int(const Cecord_Data_Brief*)>& callback);
    int Update_Brief(uint64_t nCode, const std::function<void(Cecord_Data_Brief*)>& callback);
    uint32_t Delete_Brief(uint64_t nCode, uint32_t nType);
    int Find_eBrief(int nMode, uint64_t nCode, uint8_t* pOut);
    int Insert_eBrief(const Cecord_Data_eBrief* pRecord);
    uint32_t Select_eBrief(uint32_t nType,
                           const std::function<int(const Cecord_Data_eBrief*)>& callback);
    int Update_eBrief(uint64_t nCode, const std::function<void(Cecord_Data_eBrief*)>& callback);
    int Find_pBrief(int nMode, uint64_t nCode, uint8_t* pOut);
    int Insert_pBrief(const Cecord_Data_pBrief* pRecord);
    uint32_t Select_pBrief(uint32_t nType,
                           const std::function<int(const Cecord_Data_pBrief*)>& callback);
    std::string Get_Brief_Name(uint64_t nCode);

    int Select_Rank(uint64_t nPond, const std::function<void(const uint8_t*)>& callback);
    int Insert_Fishing(uint64_t nPond, const uint8_t* pHook);
    int Select_Fishing(uint64_t nPond, const std::function<int(const uint8_t*)>& callback);

    int Insert_FishNum_Map(uint64_t nKey, uint64_t nValue, int nSelector);
    uint64_t Get_FishNum_Map(uint64_t nKey, int nSelector);

    // Coordinates in millionths of a degree.
    int Get_LocalGps_Address(const char* bssid, int64_t nLatitude, int64_t nLongitude,
                             CDriveTLV* pTlv);
    int Set_LocalGps_Address(const char* bssid, int64_t nLatitude, int64_t nLongitude,
                             const char* t1, const char* t2, const char* t3, const char* t4);
    // Degrees in, metres out.
    static double Distance(double lat1, double lng1, double lat2, double lng2);

    uint32_t Insert_Account(uint64_t nCode, const char* name, const uint8_t* pData24);
    int Insert_CommonFishs(const Cecord_CommonFishs* pItem);
    int Select_CommonFishs(const std::function<int(const Cecord_CommonFishs*)>& callback);
    int Set_VariableSetting(const Cecord_Setting_Variable* pSetting, const uint8_t* data);
    int Get_VariableSetting(
        uint64_t nKey, const std::function<void(Cecord_Setting_Variable*, void*, int)>& callback);

    // The account module uses the account table directly under Mutex(0).
    Gable_Account* Account() { return m_pAccount; }

private:
    Gable_Account* m_pAccount;
    Gable_Geography* m_pGeography;
    Gable_Gata* m_pGata;
    Gable_Setting* m_pSetting;
    Gable_Surname* m_pSurname;
    Gable_Brief* m_pBrief;
    Gable_eBrief* m_peBrief;
    Gable_pBrief* m_ppBrief;
    Gable_Knowledge* m_pKnowledge;
    Gable_Rank* m_pRank;
    Gable_Fishing* m_pFishing;
    Gable_FishNum_Map* m_pMap0;
    Gable_FishNum_Map* m_pMap1;
    Gable_GpsAddrInfo* m_pGps;
    Gable_CommonFishs* m_pCommonFishs;
    Gable_VariableSetting* m_pVariable;
};
