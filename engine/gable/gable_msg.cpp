#include "engine/gable/gable_msg.h"

#include <cstring>
#include <vector>

#include "engine/bridge/TDEngineNames.h"
#include "share/drive/drive_clock.h"

int Gable_Setting::Insert_Setting(const Cecord_Setting* pSetting) {
    if (!pSetting) return -1;
    bool bFound =
        Find_If(0, [&](const Cecord_Setting& r) { return r.nKey == pSetting->nKey; }) != nullptr;
    if (!bFound && Append_Key(pSetting->nKey) != 0) return -1;
    uint32_t nAddr = Cur().nExtend;
    std::memcpy(&Cur(), pSetting, sizeof(Cecord_Setting));
    Cur().nExtend = bFound ? nAddr : 0;
    Cur().nFlag = bFound ? (Cur().nFlag | 1u) : (Cur().nFlag & ~1u);
    Mark_Extend_Changed();
    Save(1, 0);
    return 0;
}

int Gable_Setting::Set_Current(const Cecord_Setting* pSetting) {
    if (!pSetting) return -1;
    uint32_t nBit = Cur().nFlag & 1u, nAddr = Cur().nExtend;
    std::memcpy(&Cur(), pSetting, sizeof(Cecord_Setting));
    Cur().nFlag = (Cur().nFlag & ~1u) | nBit;
    Cur().nExtend = nAddr;
    Mark_Extend_Changed();
    Save(1, 0);
    return 0;
}

int Gable_Setting::Get_Setting(uint64_t nKey, CDriveTLV* pAnswer) {
    if (!pAnswer || nKey == 0) return 0;
    Cecord_Setting* r = Find_If(
        0, [&](const Cecord_Setting& x) { return x.nKey == nKey; }, true);
    if (!r) return 0;
    uint32_t nKind = (r->nFlag >> 1) & 7;
    pAnswer->AddLargeInt(_Tag_Eg_Key, nKey);
    if (nKind == 0) {
        uint64_t v;
        std::memcpy(&v, r->aValue, 8);
        pAnswer->AddLargeInt(_Tag_Eg_Value, v);
    } else {
        size_t n = Gable_Str_Len(reinterpret_cast<const char*>(r->aValue), 64);
        if (n == 64) n = 63;  // a stored value always keeps its NUL
        char text[64] = {};
        std::memcpy(text, r->aValue, n);
        pAnswer->AddTLV(_Tag_Eg_Value, text, static_cast<uint32_t>(n + 1));
    }
    pAnswer->AddInt(_Tag_Mode, nKind);
    return 1;
}

int Gable_Setting::Select_Setting(uint64_t nKey,
                                  const std::function<int(const Cecord_Setting*)>& callback) {
    if (!callback) {
        if (nKey == 0) return 0;
        return Find_If(0, [&](const Cecord_Setting& r) { return r.nKey == nKey; }) ? 1 : 0;
    }
    if (nKey == 0) {
        Walk(0, [&](Cecord_Setting& r) {
            callback(&r);
            return kWalk_Next;
        });
        return 0;
    }
    Cecord_Setting* r = Find_If(0, [&](const Cecord_Setting& x) { return x.nKey == nKey; });
    if (!r) return 0;
    callback(r);
    return 1;
}

template <class P>
int Gable_DownLoadSetting::Lookup(P match, Cecord_DownLoadSetting* pOut, uint32_t bDelete) {
    Cecord_DownLoadSetting* r = Find_If(0, match);
    if (!r) return 0;
    if (pOut) *pOut = *r;
    if (bDelete) Erase();
    return 1;
}

int Gable_DownLoadSetting::Get_DownLoadSetting(int32_t nKind, uint64_t nCode,
                                               Cecord_DownLoadSetting* pOut, uint32_t bDelete) {
    return Lookup(
        [&](const Cecord_DownLoadSetting& r) {
            return r.nKind == nKind && (nCode == 0 || r.nCode == nCode);
        },
        pOut, bDelete);
}

int Gable_DownLoadSetting::Get_DownLoadSetting_Sub(int32_t nKind, uint64_t nCode, int32_t nSecond,
                                                   Cecord_DownLoadSetting* pOut, uint32_t bDelete) {
    return Lookup(
        [&](const Cecord_DownLoadSetting& r) {
            return r.nKind == nKind &&
                   (nCode == 0 || r.nCode == nCode || r.nSecond == static_cast<uint32_t>(nSecond));
        },
        pOut, bDelete);
}

int Gable_DownLoadSetting::Get_DownLoadSetting_Full(const Cecord_DownLoadSetting* p,
                                                    Cecord_DownLoadSetting* pOut,
                                                    uint32_t bDelete) {
    if (!p) return 0;
    return Lookup(
        [&](const Cecord_DownLoadSetting& r) {
            return r.nKind == p->nKind && r.nCode == p->nCode && r.nSecond == p->nSecond &&
                   r.nMatch == p->nMatch;
        },
        pOut, bDelete);
}

int Gable_DownLoadSetting::Get_DownLoadSetting_Kind(
    uint32_t nKind, void (*callback)(const Cecord_DownLoadSetting*)) {
    Cecord_DownLoadSetting* r = Find_If(0, [&](const Cecord_DownLoadSetting& x) {
        return static_cast<uint32_t>(x.nKind) == nKind;
    });
    if (!r) return 0;
    if (callback) callback(r);
    return 1;
}

int Gable_DownLoadSetting::Store(const Cecord_DownLoadSetting* p, bool bFound) {
    uint64_t nKey;
    std::memcpy(&nKey, p, 8);
    if (!bFound && Append_Key(nKey) != 0) return 0;
    Cur() = *p;
    return Save(1, 0) ? 1 : 0;
}

int Gable_DownLoadSetting::Insert_DownLoadSetting(const Cecord_DownLoadSetting* p) {
    if (!p) return 0;
    return Store(p, Get_DownLoadSetting(p->nKind, p->nCode, nullptr, 0) != 0);
}

int Gable_DownLoadSetting::Update_DownLoadSetting(const Cecord_DownLoadSetting* p) {
    if (!p) return 0;
    return Store(p, Get_DownLoadSetting_Sub(p->nKind, p->nCode, static_cast<int32_t>(p->nSecond),
                                            nullptr, 0) != 0);
}

int Gable_DownLoadSetting::Insert_DownLoadSetting_Full(const Cecord_DownLoadSetting* p) {
    if (!p) return 0;
    return Store(p, Get_DownLoadSetting_Full(p, nullptr, 0) != 0);
}

int Gable_DownLoadSetting::Insert_DownLoadSetting_Kind(const Cecord_DownLoadSetting* p) {
    if (!p) return 0;
    return Store(p, Get_DownLoadSetting_Kind(static_cast<uint32_t>(p->nKind), nullptr) != 0);
}

int Gable_DownLoadSetting::Delete_DownLoadSetting(int32_t nKind, uint64_t nCode) {
    return Get_DownLoadSetting(nKind, nCode, nullptr, 1);
}

int Gable_DownLoadSetting::Delete_DownLoadSetting_OverTime(int32_t nKind, uint32_t nNow,
                                                           uint32_t nSeconds) {
    return Delete_If(0,
                     [&](const Cecord_DownLoadSetting& r) {
                         return r.nKind == nKind && Gable_Aged(nNow, r.nSecond, nSeconds);
                     })
               ? 1
               : 0;
}

Gable_VariableSetting::Gable_VariableSetting(Drive_Cell* pCell, int nType)
    : Gable_Table(pCell, nType, 32, 0, 0) {
    m_bBodies = true;
}

int Gable_VariableSetting::Set_VariableSetting(const Cecord_Setting_Variable* p,
                                               const uint8_t* data) {
    if (!p || !data || p->nLen == 0 || p->nKey == 0) return 0;
    if (!Find_If(p->nKey, [](const Cecord_Setting_Variable&) { return true; }) &&
        Append_Key(p->nKey) != 0)
        return 0;
    Cecord_Setting_Variable& r = Cur();
    uint32_t a = r.nAddr, l = r.nLen;
    if (!Body_Save(a, l, data, p->nLen)) return 0;
    r.nAddr = a;
    r.nLen = l;
    r.nWord = p->nWord;
    r.nTime = Drive_Now_Sec();
    return Save(1, 0) ? 1 : 0;
}

int Gable_VariableSetting::Get_VariableSetting(
    uint64_t nKey, const std::function<void(Cecord_Setting_Variable*, void*, int)>& callback) {
    if (nKey == 0 || !callback) return 0;
    Cecord_Setting_Variable* r = Get(nKey);
    if (!r) return 0;
    std::vector<uint8_t> value;
    if (Body_Read(r->nAddr, r->nLen, value))
        callback(r, value.data(), static_cast<int>(value.size()));
    return 1;
}
