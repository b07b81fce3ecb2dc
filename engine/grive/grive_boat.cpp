#include "engine/grive/grive_boat.h"

#include <cstring>

#include "engine/bridge/TDEngineNames.h"
#include "engine/gable/gable_day.h"
#include "share/drive/drive_store_log.h"

namespace {

template <class R>
std::unique_ptr<Gable_Table<R>> Table(Drive_Cell* c, int nType, uint32_t nRecord, int nVersion,
                                      uint8_t nKeyMode = 0) {
    return std::make_unique<Gable_Table<R>>(c, nType, nRecord, nVersion, 0, nKeyMode);
}
uint64_t Bits(uint64_t v, int from, int n) {
    return (v >> from) & ((1ull << n) - 1);
}
bool Over(uint32_t nStart, uint32_t nNow) {
    return nNow && static_cast<uint32_t>(nStart + kBoat_Race_Seconds) < nNow;
}
bool Other_Day(uint32_t t, uint32_t nNow) {
    return nNow && !Gable_Same_Day(t, nNow);
}
constexpr uint32_t kJoined = 1u << 30;
constexpr uint32_t kOwnBit = 1u << 14;

}  // namespace

GTDBoat::GTDBoat(void* pLooper, uint64_t nUserCode) : GTDBase(pLooper) {
    Open_Cell("boat", 0, nUserCode, kGTD_Cell_Version);
    Drive_Cell* c = Cell(0);
    m_pLandBoat = Table<Cecord_LandBoat>(c, 1, 32, 0);
    m_pLandBoatTime = Table<Cecord_LandBoat_Time>(c, 2, 32, 0);
    m_pBame = Table<Cecord_Entity_Bame>(c, 3, 16, 0);
    m_pEntityBoat = Table<Cecord_EntityBoat>(c, 4, 32, 2);
    m_pMember = Table<Cecord_BoatMember>(c, 5, 32, 1);
    m_pFriendBoat = Table<Cecord_FriendBoat>(c, 6, 48, 3);
    m_pHistory = Table<Cecord_BoatHistory>(c, 7, 16, 0, 3);
}

GTDBoat::~GTDBoat() {
    m_pHistory.reset();
    m_pFriendBoat.reset();
    m_pMember.reset();
    m_pEntityBoat.reset();
    m_pBame.reset();
    m_pLandBoatTime.reset();
    m_pLandBoat.reset();
}

bool GTDBoat::Same_Race_Day(uint32_t a, uint32_t b) {
    return Gable_Same_Day(a + 7200, b + 7200);
}

Cecord_LandBoat GTDBoat::Pack_LandBoat(const Record_LandBoat& in, uint64_t nLand) {
    Cecord_LandBoat r{};
    uint64_t w = in.nWord;
    r.nCode = in.nCode;
    r.nFlag = static_cast<uint32_t>((Bits(w, 53, 5) << 1) | (Bits(w, 1, 4) << 6) |
                                    (Bits(w, 12, 20) << 10));
    r.nBits =
        static_cast<uint32_t>(Bits(w, 5, 4) | (Bits(w, 32, 20) << 4) | (Bits(w, 52, 1) << 24));
    r.nTime = in.nTime;
    r.nLand = nLand;
    r.nV = in.nV;
    std::memcpy(r.aData, in.aData, sizeof r.aData);
    r.nU = in.nU;
    return r;
}

Record_LandBoat GTDBoat::Unpack_LandBoat(const Cecord_LandBoat& r) {
    Record_LandBoat o{};
    uint64_t f = r.nFlag, b = r.nBits;
    o.nCode = r.nCode;
    o.nWord = (Bits(f, 1, 5) << 53) | (Bits(f, 6, 4) << 1) | (Bits(f, 10, 20) << 12) |
              (Bits(b, 0, 4) << 5) | (Bits(b, 4, 20) << 32) | (Bits(b, 24, 1) << 52);
    o.nV = r.nV;
    o.nTime = r.nTime;
    std::memcpy(o.aData, r.aData, sizeof o.aData);
    o.nU = r.nU;
    return o;
}

// Land boats.

int GTDBoat::Insert_LandBoat(const Record_LandBoat* p, uint64_t nLand) {
    if (!p) return 0;
    auto& t = *m_pLandBoat;
    Cecord_LandBoat r = Pack_LandBoat(*p, nLand);
    uint32_t nJoined = 0;
    if (t.Get(p->nCode)) {
        if ((t.Cur().nFlag & kJoined) && Same_Race_Day(t.Cur().nTime, p->nTime)) nJoined = kJoined;
    } else if (t.Append_Key(p->nCode) != 0) {
        return 0;
    }
    t.Copy_Keeping_Head(r);
    t.Cur().nFlag = (t.Cur().nFlag & ~kJoined) | nJoined;
    t.Save(1, 0);
    return 1;
}

int GTDBoat::Mark_LandBoat(uint64_t nCode, uint32_t nTime) {
    auto& t = *m_pLandBoat;
    if (!t.Get(nCode)) {
        if (t.Append_Key(nCode) != 0) return 0;
        t.Cur().nTime = nTime;
    }
    t.Cur().nFlag |= kJoined;
    t.Save(1, 0);
    return 1;
}

uint32_t GTDBoat::Select_LandBoat_List(uint64_t nLand, uint32_t nTime, CDriveTLV& out) {
    uint32_t n = 0;
    m_pLandBoat->Walk(0, [&](Cecord_LandBoat& r) {
        if (nTime && !Same_Race_Day(r.nTime, nTime)) return kWalk_Delete;
        if (r.nLand != nLand || (r.nFlag & kJoined)) return kWalk_Next;
        Record_LandBoat o = Unpack_LandBoat(r);
        if (out.AddTLV(_Tag_Data, &o, sizeof o)) ++n;
        return kWalk_Next;
    });
    return n;
}

void GTDBoat::Set_LandBoat_Time(uint64_t nLand, uint32_t nTime) {
    auto& t = *m_pLandBoatTime;
    if (!t.Get_Record(nLand) && t.Append_Key(nLand) != 0) return;
    t.Cur() = Cecord_LandBoat_Time{nLand, 0, 0, nTime, {}};
    t.Save(1, 0);
}

uint32_t GTDBoat::Get_LandBoat_Time(uint64_t nLand) {
    return m_pLandBoatTime->Get_Record(nLand) ? m_pLandBoatTime->Cur().nTime : 0;
}

// Merchant boat names.

int GTDBoat::Insert_EntityBame(uint64_t nMerchant, const uint8_t* pName) {
    if (!pName) return 0;
    auto& t = *m_pBame;
    if (!t.Get(nMerchant) && t.Append_Key(nMerchant) != 0) return 0;
    t.Cur().nMerchant = nMerchant;
    std::memcpy(t.Cur().aName, pName, 104);
    t.Mark_Extend_Changed();
    t.Save(1, 0);
    return 1;
}

uint32_t GTDBoat::Get_EntityBame(uint64_t nMerchant, CDriveTLV* pOut) {
    Cecord_Entity_Bame* r = m_pBame->Get(nMerchant);
    if (!r) return 0;
    if (pOut) return pOut->AddTLV(_Tag_Data, r->aName, 104) ? 1 : 0;
    uint32_t t;
    std::memcpy(&t, r->aName + 4, 4);
    return t;
}

// Merchant boats.

int GTDBoat::Insert_EntityBoat(uint64_t nMerchant, uint32_t nNow, const Record_EntityBoat* p) {
    if (!p) return 0;
    Cecord_EntityBoat r{};
    uint64_t b = p->nWord;
    r.nCode = p->nCode;
    r.nFlag = static_cast<uint32_t>((Bits(b, 1, 14) << 1) | (Bits(b, 27, 5) << 15) |
                                    (Bits(b, 19, 7) << 20));
    r.nMerchant = nMerchant;
    r.nStart = p->nStart;
    r.nStamp = p->nStamp;
    r.nE = p->nE;
    r.nG = static_cast<uint16_t>((p->nG & 0xFF) | (Bits(b, 26, 1) << 8));
    r.nF = p->nF;
    r.nH = p->nH;
    std::memcpy(r.aData, p->aData, sizeof r.aData);
    auto& t = *m_pEntityBoat;
    t.Set_Cache_Code(nMerchant);
    bool bFound = false;
    for (uint8_t* q = t.Seek_First(p->nCode); q;) {
        if (Over(t.Cur().nStart, nNow)) {
            t.Erase();
            q = t.Seek_Next();
            continue;
        }
        if (t.Cur().nMerchant == nMerchant) {
            bFound = true;
            t.Read_Extend();
            break;
        }
        q = t.Seek_Next();
    }
    if (!bFound && t.Append_Key(p->nCode) != 0) return 0;
    t.Copy_Keeping_Head(r);
    t.Save(1, 0);
    return 1;
}

uint32_t GTDBoat::Select_EntityBoat_Base(uint64_t nMerchant, uint32_t nType, uint64_t nBoat,
                                         uint32_t nNow, uint16_t nTag, CDriveTLV* pOut) {
    auto& t = *m_pEntityBoat;
    t.Set_Cache_Code(nMerchant);
    uint32_t nCount = 0, nStamp = 0;
    t.Walk(0, [&](Cecord_EntityBoat& r) {
        if (Over(r.nStart, nNow)) return kWalk_Delete;
        if (r.nMerchant != nMerchant) return kWalk_Next;
        if (nType != kBoat_Any_Type && ((r.nFlag >> 1) & 0x3FF) != nType) return kWalk_Next;
        if (nBoat && r.nCode != nBoat) return kWalk_Next;
        if (pOut) {
            Record_EntityBoat o{};
            uint32_t f = r.nFlag;
            o.nCode = r.nCode;
            o.nWord = (Bits(f, 1, 14) << 1) | (Bits(f, 15, 5) << 27) | (Bits(f, 20, 7) << 19) |
                      (static_cast<uint64_t>((r.nG >> 8) & 1) << 26);
            o.nE = r.nE;
            o.nStart = r.nStart;
            o.nStamp = r.nStamp;
            o.nF = r.nF;
            o.nG = r.nG & 0xFF;
            o.nH = r.nH;
            std::memcpy(o.aData, r.aData, sizeof o.aData);
            pOut->AddTLV(nTag, &o, sizeof o);
        } else if (r.nStamp > nStamp) {
            nStamp = r.nStamp;
        }
        ++nCount;
        if (nBoat) return kWalk_Stop;
        if (nType != kBoat_Any_Type && nCount >= 8) return kWalk_Stop;
        return kWalk_Next;
    });
    return pOut ? nCount : nStamp;
}

// Boat members.

int GTDBoat::Insert_EntityBoatMember(uint64_t nBoat, const uint8_t* pMember, uint32_t nNow) {
    if (!pMember) return 0;
    Cecord_BoatMember m;
    std::memcpy(&m, pMember, 24);
    m.nBoat = nBoat;
    auto& t = *m_pMember;
    t.Set_Cache_Code(nBoat);
    bool bFound = false;
    for (uint8_t* q = t.Seek_First(m.nMember); q;) {
        Cecord_BoatMember& r = t.Cur();
        if (Other_Day(r.nTime, nNow)) {
            t.Erase();
            q = t.Seek_Next();
            continue;
        }
        if (r.nBoat == nBoat && r.nGroup == m.nGroup) {
            bFound = true;
            break;
        }
        q = t.Seek_Next();
    }
    if (!bFound && t.Append_Key(m.nMember) != 0) return 0;
    t.Cur() = m;
    t.Save(1, 0);
    return 1;
}

uint32_t GTDBoat::Select_EntityBoatMember_List(uint64_t nBoat, uint64_t nGroup, uint32_t nNow,
                                               CDriveTLV* pOut) {
    auto& t = *m_pMember;
    t.Set_Cache_Code(nBoat);
    uint32_t nCount = 0, nLatest = 0;
    t.Walk(
        0,
        [&](Cecord_BoatMember& r) {
            if (Other_Day(r.nTime, nNow)) return kWalk_Delete;
            if (r.nBoat != nBoat || r.nGroup != nGroup) return kWalk_Next;
            if (pOut) {
                Cecord_BoatMember o = r;
                o.nBoat = 0;
                pOut->AddTLV(_Tag_P2, &o, sizeof o);
            } else if (r.nTime > nLatest) {
                nLatest = r.nTime;
            }
            ++nCount;
            return kWalk_Next;
        },
        false);
    return pOut ? nCount : nLatest;
}

// Friends' race entries.

Cecord_FriendBoat* GTDBoat::Get_FriendBoat(uint64_t nMerchant, uint64_t nFriend, uint32_t nStart,
                                           uint32_t nNow) {
    auto& t = *m_pFriendBoat;
    for (uint8_t* q = t.Seek_First(nFriend); q;) {
        Cecord_FriendBoat& r = t.Cur();
        if (Other_Day(r.nStart, nNow)) {
            t.Erase();
            q = t.Seek_Next();
            continue;
        }
        if (r.nMerchant == nMerchant && r.nStart == nStart) return &r;
        q = t.Seek_Next();
    }
    return nullptr;
}

int GTDBoat::Insert_FriendBoat(const Cecord_FriendBoat* p, uint32_t nNow) {
    if (!p) return 0;
    if (Over(p->nStart, nNow)) {
        DRIVE_LOG("提示：Insert_FriendBoat，超过比赛时间不插入数据");
        return 0;
    }
    if (Get_FriendBoat(p->nMerchant, kBoat_Own_Entry, p->nStart, nNow)) {
        DRIVE_LOG("提示：Insert_FriendBoat，已经有参加这个商家的比赛，nEntity=%llu",
                  static_cast<unsigned long long>(p->nMerchant));
        return 0;
    }
    if (Get_FriendBoat(p->nMerchant, p->nFriend, p->nStart, nNow)) return 0;
    auto& t = *m_pFriendBoat;
    if (t.Append_Key(p->nFriend) != 0) return 0;
    t.Cur() = *p;
    t.Save(1, 0);
    return 1;
}

void GTDBoat::Insert_FriendBoat_Joined(uint64_t nMerchant, uint32_t nStart, uint32_t nNow) {
    Cecord_FriendBoat own{kBoat_Own_Entry, kOwnBit, nStart, nMerchant, {}};
    if (!Insert_FriendBoat(&own, nNow)) return;
    m_pFriendBoat->Walk(
        0,
        [&](Cecord_FriendBoat& r) {
            if (Other_Day(r.nStart, nNow)) return kWalk_Delete;
            if (r.nMerchant == nMerchant && r.nStart == nStart && r.nFriend != kBoat_Own_Entry)
                return kWalk_Delete;
            return kWalk_Next;
        },
        false);
}

uint32_t GTDBoat::Select_FriendBoat_List(uint32_t nNow, CDriveTLV& out) {
    uint32_t n = 0;
    m_pFriendBoat->Walk(
        0,
        [&](Cecord_FriendBoat& r) {
            if (Other_Day(r.nStart, nNow)) return kWalk_Delete;
            if (r.nWord & kOwnBit) return kWalk_Next;
            if (out.AddTLV(_Tag_Data, &r, sizeof r)) ++n;
            return kWalk_Next;
        },
        false);
    return n;
}

// Race history, latest end first.

int GTDBoat::Insert_GameBoatHistory(uint64_t nCode, uint32_t a, uint32_t b, uint32_t c, uint32_t d,
                                    uint32_t nStart) {
    auto& t = *m_pHistory;
    uint32_t nEnd = nStart + kBoat_Race_Seconds;
    if (t.Append(nCode, nEnd) != 0) return 0;
    t.Cur() = Cecord_BoatHistory{
        nCode, ((a & 0xF) << 1) | ((b & 0xF) << 5) | ((c & 0xF) << 9) | ((d & 1) << 13), nEnd};
    t.Save(1, 0);
    return 1;
}

uint32_t GTDBoat::Select_GameBoatHistory_List(CDriveTLV& out) {
    m_pHistory->Set_Reverse(1);
    uint32_t n = 0;
    m_pHistory->Walk(
        0,
        [&](Cecord_BoatHistory& r) {
            if (out.AddTLV(_Tag_Data, &r, sizeof r)) ++n;
            return kWalk_Next;
        },
        false);
    return n;
}

uint32_t GTDBoat::Delete_GameBoatHistory_List() {
    uint32_t n = m_pHistory->Get_Count();
    m_pHistory->Clear();
    return n;
}

GTDBoat* GTDBoat_Open(void* pLooper, uint64_t nUserCode) {
    return new GTDBoat(pLooper, nUserCode);
}
void GTDBoat_Close(GTDBoat* pBoat) {
    delete pBoat;
}
