#include "engine/gable/gable_paper.h"

#include <cstring>
#include <map>

#include "engine/bridge/TDEngineNames.h"
#include "engine/gable/gable_day.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_store_log.h"

// Tower hands.

int Gable_Tower::Insert_Tower(const Cecord_Tower* p) {
    if (!p) return 0;
    Set_Cache_Code(0);
    if (!Find_If(
            0, [&](const Cecord_Tower& r) { return r.nMsgCode == p->nMsgCode; }, true)) {
        // At most twenty hands: the lowest sort key gives way.
        if (Get_Count() >= kMax && Seek_First(0)) Erase();
        if (Append_Key(p->nMsgCode) != 0) return 0;
    }
    Copy_Keeping_Head(*p);
    Save(1, 0);
    return 1;
}

uint32_t Gable_Tower::Select_Tower(CDriveTLV* pOut) {
    Set_Cache_Code(0);
    uint32_t n = 0;
    Walk(0, [&](Cecord_Tower& r) {
        if (!r.nMsgCode) return kWalk_Next;
        ++n;
        DRIVE_LOG("*************MsgCode************ : %lld", static_cast<long long>(r.nMsgCode));
        if (!pOut) return kWalk_Next;
        CDriveTLV t;
        t.AddLargeInt(_Tag_FriendCode, r.nMsgCode);
        for (uint64_t id : r.aPlayer) t.AddLargeInt(_Tag_Players, id);
        t.AddInt(_Tag_Level, r.nResult);
        t.AddInt(_Tag_P1, r.nPull);
        t.AddInt(_Tag_P2, r.nFloor);
        t.AddLargeInt(_Tag_Code, r.nPuller);
        pOut->AddTLV(_Tag_Data, t.GetBuf(), t.GetLen());
        return kWalk_Next;
    });
    return n;
}

// Paper titles.

int Gable_Paper_Title::Insert_Paper_Title(const Cecord_Paper_Title_New* p, const void* pBody,
                                          uint32_t nLen) {
    if (!p) return -1;
    if (!p->nCode) return -2;
    Set_Cache_Index(0);
    uint32_t nUnread = 1;
    if (Select_Paper_Title(p->nCode, p->nGroup, nullptr)) {
        Read_Extend();
        nUnread = (Cur().nFlag >> 1) & 1;
        if (pBody && nLen && !Body_Save(Cur().nAddr, Cur().nLen, pBody, nLen)) return 0;
    } else {
        if (Append_Key(p->nCode) != 0) return 0;
        std::memset(Record() + 16, 0, sizeof(Cecord_Paper_Title_New) - 16);
        if (pBody && nLen && !Body_Save(Cur().nAddr, Cur().nLen, pBody, nLen)) {
            Delete();
            return 0;
        }
    }
    Cecord_Paper_Title_New& r = Cur();
    uint32_t nAddr = r.nAddr, nBody = r.nLen, nRead = r.nRead, n16 = r.n16;
    r.nCode = p->nCode;
    r.nGroup = p->nGroup;
    std::memcpy(reinterpret_cast<uint8_t*>(&r) + 32, reinterpret_cast<const uint8_t*>(p) + 32, 96);
    r.nAddr = nAddr;
    r.nLen = nBody;
    r.nRead = nRead;
    r.n16 = n16;
    r.nFlag = (r.nFlag & ~2u) | (nUnread << 1) | 1u;
    Mark_Extend_Changed();
    Save(1, 0);
    if (nUnread) return 1;
    return Gable_Same_Day(nRead, Drive_Now_Sec()) ? 2 : 0;
}

uint32_t Gable_Paper_Title::Select_Paper_Title(
    uint64_t nCode, uint64_t nGroup,
    const std::function<void(const Cecord_Paper_Title_New*, const uint8_t*, uint32_t)>& callback) {
    Set_Cache_Index(0);
    if (!callback) {
        if (!nCode) return 0;
        return Find_If(0,
                       [&](const Cecord_Paper_Title_New& r) {
                           return r.nCode == nCode && r.nGroup == nGroup;
                       })
                   ? 1
                   : 0;
    }
    auto hand = [&](const Cecord_Paper_Title_New& r) {
        std::vector<uint8_t> body;
        Body_Read(r.nAddr, r.nLen, body);
        callback(&r, body.data(), static_cast<uint32_t>(body.size()));
    };
    if (nCode) {
        Cecord_Paper_Title_New* r = Find_If(0, [&](const Cecord_Paper_Title_New& x) {
            return x.nCode == nCode && x.nGroup == nGroup;
        });
        if (!r) return 0;
        Cecord_Paper_Title_New c = *r;
        hand(c);
        return 1;
    }
    std::map<uint32_t, Cecord_Paper_Title_New> ordered;
    uint32_t n = 0;
    Walk(0, [&](Cecord_Paper_Title_New& r) {
        if (r.nGroup != nGroup) return kWalk_Next;
        ++n;
        ordered[r.nOrder1 ? r.nOrder1 : r.nOrder2] = r;
        return kWalk_Next;
    });
    for (auto& kv : ordered) hand(kv.second);
    return n;
}

int Gable_Paper_Title::Touch_Paper_Title(uint64_t nCode) {
    Set_Cache_Index(0);
    if (!Find_If(nCode, [&](const Cecord_Paper_Title_New& r) { return r.nCode == nCode; }))
        return 0;
    Cur().nFlag &= ~2u;
    Cur().nRead = Drive_Now_Sec();
    Save(1, 0);
    return 1;
}

// Land topics.

int Gable_Land_Topic::Update_Land_Topic(const uint64_t* pCodes, const void* pBody, uint32_t nLen) {
    if (!pCodes) return 0;
    uint64_t nLand = pCodes[0], nTopic = pCodes[1];
    if (!Find_If(nLand, [&](const Cecord_Land_Topic& r) {
            return r.nLand == nLand && r.nTopic == nTopic;
        })) {
        if (Append_Key(nLand) != 0) return 0;
        Cur() = Cecord_Land_Topic{nLand, nTopic, 0, 0, {}};
    }
    if (pBody && nLen && !Body_Save(Cur().nAddr, Cur().nLen, pBody, nLen)) return 0;
    Save(1, 0);
    return 1;
}

int Gable_Land_Topic::Get_Land_Topic(
    uint64_t nLand, uint64_t nTopic,
    const std::function<void(const uint8_t*, uint32_t)>& callback) {
    Cecord_Land_Topic* r = Find_If(nLand, [&](const Cecord_Land_Topic& x) {
        return x.nLand == nLand && (!nTopic || x.nTopic == nTopic);
    });
    if (!r) return 0;
    if (callback) {
        std::vector<uint8_t> body;
        Body_Read(r->nAddr, r->nLen, body);
        callback(body.data(), static_cast<uint32_t>(body.size()));
    }
    return 1;
}

// Phone book.

uint64_t Gable_Phone_Number(const char* s) {
    if (!s || !*s) return 0;
    std::string digits;
    if (*s == '+')
        ++s;
    else
        digits = "86";
    for (; *s; ++s) {
        if (*s < '0' || *s > '9') return 0;
        digits += *s;
    }
    if (digits.size() > 19) return 0;
    return std::strtoull(digits.c_str(), nullptr, 10);
}

Record_Phonebook* Gable_Phone::Get_Phone(const char* pText) {
    uint64_t n = Gable_Phone_Number(pText);
    return n ? Get(n) : nullptr;
}

int Gable_Phone::Insert_Phone(const Record_Phonebook* p) {
    if (!p || !p->nNumber) return 0;
    bool bFound = Get_Record(p->nNumber) != 0;
    uint32_t nKeep = bFound ? Cur().nKeep : p->nKeep;
    if (!bFound && Append_Key(p->nNumber) != 0) return 0;
    Cur() = *p;
    Cur().nKeep = nKeep;
    Cur().nState |= 1u;
    Save(1, 0);
    return 1;
}

int Gable_Phone::Select_Phone(int nMode, uint64_t nExcluded,
                              const std::function<void(const Record_Phonebook*)>& callback) {
    if (!callback) return 0;
    Walk(
        0,
        [&](Record_Phonebook& r) {
            if (!r.nNumber || r.nAccount == nExcluded) return kWalk_Next;
            bool b1 = r.nState & 2, b8 = r.nState & 0x100;
            bool bPass = nMode == 1   ? r.nAccount != 0
                         : nMode == 2 ? r.nAccount != 0 && !b1 && !b8
                         : nMode == 3 ? r.nAccount == 0 && !b1
                                      : true;
            if (bPass) callback(&r);
            return kWalk_Next;
        },
        false);
    return 1;
}

// Product lists, one page per group.

int Gable_ProductList::Insert_ProductList(uint32_t nGroup, const Cecord_ProductList* p) {
    if (!p || nGroup >= 4096) return 0;
    Set_Cache_Index(static_cast<int32_t>(nGroup));
    if (Get_Record(p->nCode)) return 0;
    if (Append_Key(p->nCode) != 0) return 0;
    Copy_Keeping_Head(*p);
    Save(1, 0);
    return 1;
}

int Gable_ProductList::Select_ProductList_ByCode(uint32_t nGroup, uint64_t nKind, CDriveTLV* pOut) {
    if (nGroup >= 4096) return 0;
    Set_Cache_Index(static_cast<int32_t>(nGroup));
    return Select_Tlv(pOut, 0, [&](const Cecord_ProductList& r) { return r.nKind == nKind; }) ? 1
                                                                                              : 0;
}

int Gable_ProductList::Select_ProductList(uint32_t nGroup, CDriveTLV* pOut) {
    if (nGroup >= 4096) return 0;
    Set_Cache_Index(static_cast<int32_t>(nGroup));
    return Select_Tlv(pOut) ? 1 : 0;
}

// Logistics.

int Gable_ProductLogistics::Insert_ProductLogistics(const Cecord_Logistics* p) {
    if (!p) return 0;
    Set_Cache_Code(0);
    bool bFound = Get_Record(p->nCode) != 0;
    if (!bFound && Append_Key(p->nCode) != 0) return 0;
    Cur() = *p;
    if (!bFound) Cur().nValue &= ~1ull;
    Save(1, 0);
    Flush();
    return 1;
}

int Gable_ProductLogistics::Select_ProductLogistics(CDriveTLV* pOut, uint64_t nCode) {
    Set_Cache_Code(0);
    if (!nCode) return Select_Tlv(pOut) ? 1 : 0;
    if (!pOut || !Get_Record(nCode)) return 0;
    return pOut->AddTLV(_Tag_Data, Record(), 16) ? 1 : 0;
}
