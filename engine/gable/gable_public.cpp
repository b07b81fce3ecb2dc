#include "engine/gable/gable_public.h"

#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/bridge/TDEngineNames.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_file.h"
#include "share/drive/drive_store_log.h"

namespace {

// Removes a user's data directory with everything below it.
void Remove_User_Dir(uint64_t nCode) {
    char rel[64];
    snprintf(rel, sizeof rel, "tidemar2.0/data/user%016" PRIx64, nCode);
    std::string full = Drive_Full_Path(rel);
    if (access(full.c_str(), F_OK) != 0) return;
    Remove_Dir(full);
    rmdir(full.c_str());
}

}  // namespace

uint32_t Gable_Account::Set_Working(const Cecord_Account* p) {
    if (!p) return 0;
    Cecord_Account* r = Get(p->nCode);
    uint32_t nCounter = r ? ((r->nHidden >> 1) & 0xFFFF) + 1 : 1;
    if (!r && Append_Key(p->nCode) != 0) return 0;
    Copy_Keeping_Head(*p);
    Cecord_Account& c = Cur();
    Gable_Copy_Str(c.aName, sizeof c.aName,
                   std::string(p->aName, Gable_Str_Len(p->aName, sizeof p->aName)).c_str());
    c.nFlag |= 2u;
    c.nLogin = Drive_Now_Sec();
    c.nHidden = (p->nHidden & 1u) | ((nCounter & 0xFFFF) << 1);
    Save(1, 0);
    return nCounter;
}

int Gable_Account::Update_Working(Cecord_Account* p) {
    if (!p || !Set_Working(p)) return 0;
    *p = Cur();
    return 1;
}

Cecord_Account* Gable_Account::Select_Working() {
    Cecord_Account* r = Find_If(0, [](const Cecord_Account& a) { return (a.nFlag & 2u) != 0; });
    if (r) DRIVE_LOG("提示：Select_Working，找到登录帐号，nCode=%" PRIu64, r->nCode);
    return r;
}

uint32_t Gable_Account::Get_Account_List(CDriveTLV* pTlv) {
    if (!pTlv) return 0;
    uint32_t n = 0;
    Walk(0, [&](Cecord_Account& a) {
        if (a.nHidden & 1u) return kWalk_Next;
        CDriveTLV item;
        std::string name(a.aName, Gable_Str_Len(a.aName, sizeof a.aName));
        item.AddString(_Tag_Name, name.c_str());
        item.AddLargeInt(_Tag_Code, a.nCode);
        item.AddInt(_Tag_Time, a.nLogin);
        if (pTlv->AddTLV(_Tag_Account, item.GetBuf(), item.GetLen())) ++n;
        return kWalk_Next;
    });
    pTlv->AddInt(_Tag_Count, n);
    return n;
}

int Gable_Account::Is_Account(uint64_t nCode) {
    return Get_Record(nCode);
}

void Gable_Account::Clear_Working() {
    Update_Walk(0, [](Cecord_Account& a) {
        if (!(a.nFlag & 2u)) return false;
        a.nFlag &= ~2u;
        return true;
    });
}

uint64_t Gable_Account::Delete_Account(const char* name) {
    if (!name) return 0;
    Cecord_Account* r = Find_If(
        0,
        [&](const Cecord_Account& a) {
            return std::strncmp(a.aName, name, sizeof a.aName) == 0 &&
                   std::strlen(name) < sizeof a.aName;
        },
        true);
    if (!r) return 0;
    uint64_t nCode = r->nCode;
    if (Gable_User_In_Use(nCode)) {
        DRIVE_LOG("Delete_Account : user %016" PRIx64 " is open", nCode);
        return 0;
    }
    Erase();
    Remove_User_Dir(nCode);
    return nCode;
}

int Gable_Account::Delete_All() {
    int bAll = 1;
    std::vector<uint64_t> gone;
    Delete_If(0, [&](const Cecord_Account& a) {
        if (Gable_User_In_Use(a.nCode)) {
            bAll = 0;
            return false;
        }
        gone.push_back(a.nCode);
        return true;
    });
    for (uint64_t c : gone) Remove_User_Dir(c);
    return bAll;
}

int Gable_Geography::Insert_Geography(const Record_Geography* p) {
    if (!p) return 0;
    if (!Get(p->nCode) && Append_Key(p->nCode) != 0) return 0;
    Record_Geography& r = Cur();
    r.nValue = p->nValue;
    Gable_Copy_Str(r.aName, sizeof r.aName,
                   std::string(p->aName, Gable_Str_Len(p->aName, sizeof p->aName)).c_str());
    Mark_Extend_Changed();
    return Save(1, 0) ? 1 : 0;
}

uint32_t Gable_Geography::Select_Geography(
    uint64_t nCode, int bExact, const std::function<int(const Record_Geography*)>& callback) {
    auto L1 = [](uint64_t c) { return (c >> 42) & 0x1FF; };
    auto L2 = [](uint64_t c) { return (c >> 34) & 0xFF; };
    auto L3 = [](uint64_t c) { return (c >> 24) & 0x3FF; };
    auto L4 = [](uint64_t c) { return (c >> 16) & 0xFF; };
    uint32_t n = 0;
    Walk(0, [&](Record_Geography& r) {
        bool bPass;
        if (bExact) {
            bPass = r.nCode == nCode;
        } else if (L1(nCode) == 0) {
            bPass = L2(r.nCode) == 0;
        } else if (L2(nCode) == 0) {
            bPass = L1(r.nCode) == L1(nCode) && L3(r.nCode) == 0 && L2(r.nCode) != 0;
        } else if (L3(nCode) == 0) {
            bPass = L1(r.nCode) == L1(nCode) && L2(r.nCode) == L2(nCode) && L3(r.nCode) != 0 &&
                    L4(r.nCode) == 0;
        } else {
            bPass = false;
        }
        if (!bPass) return kWalk_Next;
        ++n;
        if (callback) callback(&r);
        return bExact ? kWalk_Stop : kWalk_Next;
    });
    return n;
}

int Gable_Surname::Insert_Surname(const Cecord_Surname_Item* p) {
    if (!p) return 0;
    size_t n = Gable_Str_Len(p->aName, sizeof p->aName);
    if (n == 0) return 0;
    if (n == sizeof p->aName) n = sizeof p->aName - 1;
    uint64_t nKey = static_cast<uint64_t>(static_cast<int64_t>(p->nIndex) + 1000000);
    if (!Get(nKey) && Append_Key(nKey) != 0) return 0;
    char name[64] = {};
    std::memcpy(name, p->aName, n);
    Cecord_Surname& r = Cur();
    uint32_t a = r.nAddr, l = r.nLen;
    if (!Body_Save(a, l, name, static_cast<uint32_t>(n + 1))) return 0;
    r.nAddr = a;
    r.nLen = l;
    return Save(1, 0) ? 1 : 0;
}

int Gable_Surname::Get_Surname(Cecord_Surname_Item* p) {
    if (!p) return 0;
    bool bName = p->aName[0] != 0;
    if (p->nIndex >= 1 || (p->nIndex < 0 && bName)) {
        Cecord_Surname* r = Get(static_cast<uint64_t>(static_cast<int64_t>(p->nIndex) + 1000000));
        if (!r) return 0;
        uint32_t n = std::min<uint32_t>(r->nLen, sizeof p->aName);
        std::memset(p->aName, 0, sizeof p->aName);
        if (Cell()->Read_Pool(p->aName, r->nAddr, n, 0) != n) return 0;
        p->aName[sizeof p->aName - 1] = 0;
        return 1;
    }
    if (p->nIndex < 0 || !bName) return 0;
    std::string want(p->aName, Gable_Str_Len(p->aName, sizeof p->aName));
    Cecord_Surname* r = Find_If(0, [&](const Cecord_Surname& s) {
        char buf[65] = {};
        uint32_t n = std::min<uint32_t>(s.nLen, 64);
        if (Cell()->Read_Pool(buf, s.nAddr, n, 0) != n) return false;
        return want == buf;
    });
    if (!r) return 0;
    p->nIndex = static_cast<int32_t>(static_cast<int64_t>(r->nKey) - 1000000);
    return 1;
}

int Gable_Knowledge::Insert_Knowledge(const uint8_t* pItem) {
    if (!pItem) return 0;
    const char* text = reinterpret_cast<const char*>(pItem + 2);
    if (!text[0]) return 0;
    uint64_t nKey = pItem[0];
    if (!Find_If(nKey, [&](const Record_Public_Surname& r) { return r.nSecond == pItem[1]; })) {
        if (Append_Key(nKey) != 0) return 0;
        Cur().nSecond = pItem[1];
    }
    Read_Extend();
    Gable_Copy_Str(Cur().aText, sizeof Cur().aText, text);
    Mark_Extend_Changed();
    return Save(1, 0) ? 1 : 0;
}

int Gable_Knowledge::Select_Knowledge(
    const std::function<int(const Record_Public_Surname*)>& callback) {
    if (!callback) return 0;
    Walk(0, [&](Record_Public_Surname& r) { return callback(&r) ? kWalk_Next : kWalk_Stop; });
    return 1;
}

template <uint32_t kData, bool kTail>
int Gable_Brief_T<kData, kTail>::Find_Brief(int nMode, uint64_t nCode, uint8_t* pOut) {
    Page_Of(nCode);
    Rec* r = this->Get(nCode);
    if (!r) return 0;
    r->nAccess = Drive_Now_Sec();
    this->Save(1, 0);
    if (!pOut) return 1;
    if (nMode == 0) {
        std::memcpy(pOut, r, sizeof(Rec));
        return 1;
    }
    if (nMode == 1 && r->aData[12] != 0) {
        std::memcpy(pOut, r, 104);
        return 1;
    }
    return 0;
}

template <uint32_t kData, bool kTail>
int Gable_Brief_T<kData, kTail>::Insert_Brief(const Rec* p) {
    if (!p) return 0;
    bool bFound = Find_Brief(0, p->nCode, nullptr) != 0;
    if (bFound) {
        this->Read_Extend();
    } else if (this->Append_Key(p->nCode) != 0) {
        return 0;
    }
    Rec& r = this->Cur();
    std::memcpy(r.aData, p->aData, kData);
    if (kTail && reinterpret_cast<const uint8_t*>(p)[96] != 0) r.nTail = p->nTail;
    this->Mark_Extend_Changed();
    return this->Save(1, 0) ? 1 : 0;
}

template <uint32_t kData, bool kTail>
uint32_t Gable_Brief_T<kData, kTail>::Select_Brief(uint32_t nType,
                                                   const std::function<int(const Rec*)>& callback) {
    this->Set_Cache_Index(static_cast<int32_t>(nType & 0x1F));
    uint32_t n = 0;
    uint32_t now = Drive_Now_Sec();
    for (uint8_t* p = this->Seek_First(0); p; p = this->Seek_Next()) {
        Rec& r = this->Cur();
        if (((r.nCode >> 34) & 0x1F) != nType) continue;
        ++n;
        if (!callback) continue;
        this->Read_Extend();
        r.nAccess = now;
        this->Save(1, 0);
        callback(&r);
    }
    return n;
}

template <uint32_t kData, bool kTail>
int Gable_Brief_T<kData, kTail>::Update_Brief(uint64_t nCode,
                                              const std::function<void(Rec*)>& callback) {
    if (!callback) return 0;
    Page_Of(nCode);
    Rec* r = this->Get(nCode);
    if (!r) return 0;
    callback(r);
    this->Mark_Extend_Changed();
    return this->Save(1, 0) ? 1 : 0;
}

template <uint32_t kData, bool kTail>
uint32_t Gable_Brief_T<kData, kTail>::Delete_Brief(uint64_t nCode, uint32_t nType) {
    if (nCode == 0) {
        this->Set_Cache_Index(static_cast<int32_t>(nType & 0x1F));
        return this->Delete_If(0, [](const Rec&) { return true; });
    }
    Page_Of(nCode);
    return this->Delete_Key(nCode);
}

template class Gable_Brief_T<64, true>;
template class Gable_Brief_T<64, false>;
template class Gable_Brief_T<144, false>;

int Gable_FishNum_Map::Set_FishNum(uint64_t nNumber, const uint64_t* pValue) {
    if (!pValue) return 0;
    Cecord_FishNum r{nNumber + 1000, *pValue};
    return Put(r);
}

const uint64_t* Gable_FishNum_Map::Get_FishNum(uint64_t nNumber) {
    Cecord_FishNum* r = Get(nNumber + 1000);
    return r ? &r->nValue : nullptr;
}

int Gable_GpsAddrInfo::Insert_Addr(const Cecord_GpsAddrInfo* p) {
    if (!p) return 0;
    bool bFound = Find_If(static_cast<uint64_t>(p->nLatitude), [&](const Cecord_GpsAddrInfo& r) {
                      return r.nLongitude == p->nLongitude;
                  }) != nullptr;
    if (!Put_At(*p, bFound)) return 0;
    return 1;
}

int Gable_GpsAddrInfo::Select_Addr(
    const std::function<int(uint8_t, Cecord_GpsAddrInfo*, uint32_t)>& callback) {
    if (!callback) {
        DRIVE_LOG("错误：没有传回调函数");
        return 0;
    }
    if (Get_Count() == 0) {
        DRIVE_LOG("数据库没有数据=====>");
        return 0;
    }
    for (uint8_t* p = Seek_First(0); p; p = Seek_Next()) {
        uint64_t nKey = Key();
        if (!callback(0, &Cur(), sizeof(Cecord_GpsAddrInfo))) continue;
        if (Key() != nKey) continue;  // the callback deleted it
        Read_Extend();
        if (callback(1, &Cur(), sizeof(Cecord_GpsAddrInfo))) {
            DRIVE_LOG("Select_Addr while循环退出");
            break;
        }
    }
    return 1;
}

int Gable_CommonFishs::Insert_CommonFishs(const Cecord_CommonFishs* p) {
    if (!p) return 0;
    Cecord_CommonFishs r{p->nCode, p->nValue, 0};
    return Put(r);
}

int Gable_CommonFishs::Select_CommonFishs(
    const std::function<int(const Cecord_CommonFishs*)>& callback) {
    if (!callback) return 0;
    Walk(0, [&](Cecord_CommonFishs& r) { return callback(&r) ? kWalk_Next : kWalk_Stop; });
    return 1;
}
