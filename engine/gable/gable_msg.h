// Key-value settings: typed values of up to 64 bytes, download marks per kind, and
// values of any length kept as pooled bodies.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/gable/gable_table.h"

#pragma pack(push, 1)
struct Cecord_Setting {
    uint64_t nKey;
    uint32_t nFlag;  // bit 0 head flag, bits 1-3 value kind (0 integer, 1-7 text)
    uint32_t nExtend;
    uint8_t aReserved[16];
    uint8_t aValue[64];
};
struct Cecord_DownLoadSetting {
    int32_t nKind;
    uint32_t nSecond;
    uint64_t nCode;
    uint32_t nData1;
    uint32_t nMatch;
    uint64_t nData2;
};
struct Cecord_Setting_Variable {
    uint64_t nKey;
    uint32_t nLen;
    uint32_t nAddr;
    uint32_t nTime;
    uint32_t nWord;
    uint8_t aReserved[8];
};
#pragma pack(pop)
GABLE_SIZE(Cecord_Setting, 96);
GABLE_AT(Cecord_Setting, aValue, 32);
GABLE_SIZE(Cecord_DownLoadSetting, 32);
GABLE_AT(Cecord_DownLoadSetting, nCode, 8);
GABLE_AT(Cecord_DownLoadSetting, nMatch, 20);
GABLE_SIZE(Cecord_Setting_Variable, 32);
GABLE_AT(Cecord_Setting_Variable, nAddr, 12);
GABLE_AT(Cecord_Setting_Variable, nWord, 20);

class Gable_Setting : public Gable_Table<Cecord_Setting> {
public:
    Gable_Setting(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 32, 0, 0) {}
    int Insert_Setting(const Cecord_Setting* pSetting);
    int Set_Current(const Cecord_Setting* pSetting);
    int Get_Setting(uint64_t nKey, CDriveTLV* pAnswer);
    int Select_Setting(uint64_t nKey, const std::function<int(const Cecord_Setting*)>& callback);
};

class Gable_DownLoadSetting : public Gable_Table<Cecord_DownLoadSetting> {
public:
    Gable_DownLoadSetting(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 32, 1, 0) {}
    int Get_DownLoadSetting(int32_t nKind, uint64_t nCode, Cecord_DownLoadSetting* pOut,
                            uint32_t bDelete);
    int Get_DownLoadSetting_Sub(int32_t nKind, uint64_t nCode, int32_t nSecond,
                                Cecord_DownLoadSetting* pOut, uint32_t bDelete);
    int Get_DownLoadSetting_Full(const Cecord_DownLoadSetting* pRecord,
                                 Cecord_DownLoadSetting* pOut, uint32_t bDelete);
    int Get_DownLoadSetting_Kind(uint32_t nKind, void (*callback)(const Cecord_DownLoadSetting*));
    int Insert_DownLoadSetting(const Cecord_DownLoadSetting* pRecord);
    int Update_DownLoadSetting(const Cecord_DownLoadSetting* pRecord);
    int Insert_DownLoadSetting_Full(const Cecord_DownLoadSetting* pRecord);
    int Insert_DownLoadSetting_Kind(const Cecord_DownLoadSetting* pRecord);
    int Delete_DownLoadSetting(int32_t nKind, uint64_t nCode);
    int Delete_DownLoadSetting_OverTime(int32_t nKind, uint32_t nNow, uint32_t nSeconds);

private:
    template <class P>
    int Lookup(P match, Cecord_DownLoadSetting* pOut, uint32_t bDelete);
    int Store(const Cecord_DownLoadSetting* pRecord, bool bFound);
};

class Gable_VariableSetting : public Gable_Table<Cecord_Setting_Variable> {
public:
    Gable_VariableSetting(Drive_Cell* pCell, int nType);
    int Set_VariableSetting(const Cecord_Setting_Variable* pSetting, const uint8_t* data);
    int Get_VariableSetting(
        uint64_t nKey, const std::function<void(Cecord_Setting_Variable*, void*, int)>& callback);

protected:
    void Release(Cecord_Setting_Variable& r) override { Body_Free(r.nAddr, r.nLen); }
};
