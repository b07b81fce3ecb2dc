#include "engine/gable/gable_gift.h"

#include <cstring>
#include <vector>

#include "engine/bridge/TDEngineNames.h"
#include "share/drive/drive_store_log.h"

namespace {
// SET keeping the stored head words of a record with an extension.
template <class T, class R>
int Set_Keep(T& t, const R* p) {
    if (!p) return 0;
    bool bFound = t.Get_Record(p->nCode) != 0;
    if (!bFound && t.Append_Key(p->nCode) != 0) return 0;
    t.Copy_Keeping_Head(*p);
    if (!bFound) t.Cur().nFlag &= ~1u;
    t.Save(1, 0);
    return 1;
}
template <class T>
int Delete_First(T& t, uint64_t nCode) {
    if (!t.Get_Record(nCode)) return 0;
    t.Erase();
    return 1;
}
}  // namespace

// Feeding records.

int Gable_Feeder::Insert_Feeder(const Record_Feeder* p) {
    if (!p) return 0;
    Set_Cache_Code(p->nCub);
    if (!Find_Feeder(p->nCub, p->nFeeder) && Append_Key(p->nCub) != 0) return 0;
    Cur() = *p;
    Save(1, 0);
    return 1;
}

int Gable_Feeder::Find_Feeder(uint64_t nCub, uint64_t nFeeder) {
    Set_Cache_Code(nCub);
    return Find_If(nCub,
                   [&](const Record_Feeder& r) { return r.nCub == nCub && r.nFeeder == nFeeder; })
               ? 1
               : 0;
}

int Gable_Feeder::Delete_Feeder(uint64_t nCub) {
    Set_Cache_Code(nCub);
    return Delete_First(*this, nCub);
}

int Gable_Feeder::Select_Feeder(uint64_t nCub, uint32_t nTime, CDriveTLV* pOut) {
    Set_Cache_Code(nCub);
    uint32_t n = 0;
    Select_Tlv(pOut, nCub, [&](const Record_Feeder& r) {
        if (r.nCub != nCub || r.nTime <= nTime) return false;
        ++n;
        DRIVE_LOG("1110返回到UI得第%d条被喂养的Pombi的code是：%llu 一共被喂养了%d克",
                  static_cast<int>(n), static_cast<unsigned long long>(nCub),
                  static_cast<int>(r.nGrams >> 1));
        return true;
    });
    return n ? 1 : 0;
}

// Gifts: page index 1 for the owner queries, page 0 for the code and time queries.

int Gable_Gift::Set_On(int32_t nPage, const Record_Gift* p) {
    Set_Cache_Index(nPage);
    return Set_Keep(*this, p);
}

int Gable_Gift::Delete_On(int32_t nPage, uint64_t nCode) {
    Set_Cache_Index(nPage);
    return Delete_First(*this, nCode);
}

int Gable_Gift::Select_Gift_ByCode(uint64_t nCode, CDriveTLV* pOut) {
    Set_Cache_Index(0);
    return Select_Tlv(pOut, nCode, [&](const Record_Gift& r) { return r.nCode == nCode; }) ? 1 : 0;
}

int Gable_Gift::Select_Gift_ByTime(uint32_t nTime, CDriveTLV* pOut) {
    Set_Cache_Index(0);
    return Select_Tlv(pOut, 0,
                      [&](const Record_Gift& r) { return r.nTime > nTime && State(r) <= 4; })
               ? 1
               : 0;
}

int Gable_Gift::Select_Gift_ByOwner(uint64_t nOwner, uint64_t nCode, CDriveTLV* pOut) {
    Set_Cache_Index(1);
    return Select_Tlv(pOut, 0,
                      [&](const Record_Gift& r) { return r.nOwner == nOwner && r.nCode == nCode; })
               ? 1
               : 0;
}

int Gable_Gift::Select_Gift_ByOwnerTime(uint64_t nOwner, uint32_t nTime, CDriveTLV* pOut) {
    Set_Cache_Index(1);
    return Select_Tlv(pOut, 0,
                      [&](const Record_Gift& r) {
                          return r.nOwner == nOwner && r.nTime > nTime && State(r) < 5;
                      })
               ? 1
               : 0;
}

int Gable_Gift::Select_Gift_ByOwnerState(uint64_t nOwner, uint32_t nTime, int32_t nState,
                                         CDriveTLV* pOut) {
    Set_Cache_Index(1);
    int n = 0;
    Select_Tlv(pOut, 0, [&](const Record_Gift& r) {
        if (r.nOwner != nOwner || r.nTime <= nTime || static_cast<int32_t>(State(r)) != nState)
            return false;
        DRIVE_LOG("1110返回到UI得第%d条Pombi的code是：%llu", ++n,
                  static_cast<unsigned long long>(r.nCode));
        return true;
    });
    return n ? 1 : 0;
}

// Orders.

int Gable_Order::Insert_Order(const Record_Order* p, const void* data, uint32_t nLen) {
    if (!p) return 0;
    Set_Cache_Index(0);
    bool bFound = Get(p->nCode) != nullptr;
    if (!bFound && Append_Key(p->nCode) != 0) return 0;
    uint32_t nAddr = bFound ? Cur().nAddr : 0, nOld = bFound ? Cur().nLen : 0;
    Copy_Keeping_Head(*p);
    Record_Order& r = Cur();
    if (!bFound) r.nFlag &= ~1u;
    r.nAddr = nAddr;
    r.nLen = nOld;
    if (data && nLen) Body_Save(r.nAddr, r.nLen, data, nLen);
    Mark_Extend_Changed();
    Save(1, 0);
    return 1;
}

int Gable_Order::Delete_Order(uint64_t nCode) {
    Set_Cache_Index(0);
    return Delete_First(*this, nCode);
}

bool Gable_Order::Add_Element(CDriveTLV* pOut) {
    Read_Extend();
    Record_Order& r = Cur();
    CDriveTLV e;
    std::vector<uint8_t> body;
    if (r.nAddr && Body_Read(r.nAddr, r.nLen, body))
        e.SetData(body.data(), static_cast<uint32_t>(body.size()));
    e.AddTLV(_Tag_Data, &r, sizeof r);
    return pOut->AddTLV(_Tag_Data, e.GetBuf(), e.GetLen()) != 0;
}

int Gable_Order::Select_Order_ByCode(uint64_t nCode, CDriveTLV* pOut) {
    if (!pOut) return 0;
    Set_Cache_Index(0);
    int nAny = 0;
    for (uint8_t* p = Seek_First(nCode); p; p = Seek_Next())
        if (Cur().nCode == nCode && Add_Element(pOut)) nAny = 1;
    return nAny;
}

int Gable_Order::Select_Order(uint32_t nValue, CDriveTLV* pOut) {
    if (!pOut) return 0;
    Set_Cache_Index(0);
    int n = 0;
    for (uint8_t* p = Seek_First(0); p; p = Seek_Next()) {
        Read_Extend();
        if (Cur().nOrder < nValue) continue;
        if (!Add_Element(pOut)) continue;
        ++n;
        DRIVE_LOG("1214订单表：我取到了第%d条订单，订单编号是：%llu", n,
                  static_cast<unsigned long long>(Cur().nCode));
    }
    return n ? 1 : 0;
}

// Wishes.

int Gable_Hope::Insert_Hope(uint64_t nPage, const Record_Hope* p) {
    Set_Cache_Code(nPage);
    return Set_Keep(*this, p);
}

int Gable_Hope::Delete_Hope(uint64_t nPage, uint64_t nCode) {
    Set_Cache_Code(nPage);
    return Delete_First(*this, nCode);
}

int Gable_Hope::Select_Hope_ByCode(uint64_t nPage, uint64_t nCode, CDriveTLV* pOut) {
    Set_Cache_Code(nPage);
    return Select_Tlv(pOut, nCode, [&](const Record_Hope& r) { return r.nCode == nCode; }) ? 1 : 0;
}

int Gable_Hope::Select_Hope(uint64_t nPage, uint32_t nTime, CDriveTLV* pOut) {
    Set_Cache_Code(nPage);
    int n = 0;
    Select_Tlv(pOut, 0, [&](const Record_Hope& r) {
        if (r.nTime < nTime) return false;
        DRIVE_LOG("愿望表：我取到了第%d条愿望，愿望编号是：%llu", ++n,
                  static_cast<unsigned long long>(r.nCode));
        return true;
    });
    return n ? 1 : 0;
}

// Collections and addresses.

int Gable_Collect::Insert_Collect(const Record_Collect* p) {
    if (!p) return 0;
    Set_Cache_Code(0);
    return Put(*p);
}

int Gable_Collect::Delete_Collect(uint64_t nCode) {
    Set_Cache_Code(0);
    return Delete_First(*this, nCode);
}

int Gable_Collect::Select_Collect(uint32_t nTime, CDriveTLV* pOut) {
    Set_Cache_Code(0);
    return Select_Tlv(pOut, 0, [&](const Record_Collect& r) { return r.nTime > nTime; }) ? 1 : 0;
}

int Gable_Addr::Insert_Addr(const Record_Addr* p) {
    Set_Cache_Code(0);
    return Set_Keep(*this, p);
}

int Gable_Addr::Delete_Addr(uint64_t nCode) {
    Set_Cache_Code(0);
    return Delete_First(*this, nCode);
}

int Gable_Addr::Select_Addr_ByCode(uint64_t nCode, CDriveTLV* pOut) {
    Set_Cache_Code(0);
    return Select_Tlv(pOut, nCode, [&](const Record_Addr& r) { return r.nCode == nCode; }) ? 1 : 0;
}

int Gable_Addr::Select_Addr(CDriveTLV* pOut) {
    Set_Cache_Code(0);
    return Select_Tlv(pOut) ? 1 : 0;
}

// Base data.

int Gable_BaseData::Insert_BaseData(uint32_t nMask, const Record_BaseData* p) {
    if (!p) return 0;
    Set_Cache_Code(0);
    if (!Get(p->nCode)) {
        if (Append_Key(p->nCode) != 0) return 0;
        std::memset(Record() + 16, 0, sizeof(Record_BaseData) - 16);
    }
    auto* d = reinterpret_cast<uint8_t*>(&Cur());
    auto* s = reinterpret_cast<const uint8_t*>(p);
    struct Span {
        uint32_t nFrom, nTo;
    };
    // Field groups by mask bit (byte ranges of record and extension).
    static const Span kGroups[4][7] = {
        {{16, 33}, {36, 60}, {0, 0}},
        {{192, 222}, {0, 0}},
        {{224, 252}, {0, 0}},
        {{256, 264}, {0, 0}},
    };
    for (int g = 0; g < 4; ++g) {
        if (!(nMask & (1u << g))) continue;
        for (const Span& sp : kGroups[g]) {
            if (sp.nTo == 0) break;
            std::memcpy(d + sp.nFrom, s + sp.nFrom, sp.nTo - sp.nFrom);
        }
    }
    Cur().nCode = p->nCode;
    Cur().nFlag |= 1u;
    Mark_Extend_Changed();
    Save(1, 0);
    return 1;
}

int Gable_BaseData::Select_BaseData(const Record_BaseData* p,
                                    const std::function<void(const Record_BaseData*)>& callback) {
    if (!p) return 0;
    Set_Cache_Code(0);
    Record_BaseData* r = Get(p->nCode);
    if (!r) return 0;
    if (p->nCode && callback) callback(r);
    return 1;
}
