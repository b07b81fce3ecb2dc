#include "engine/gable/gable_friend.h"

#include <algorithm>
#include <cstring>

#include "engine/bridge/TDEngineNames.h"
#include "share/drive/drive_bytes.h"
#include "share/drive/drive_store_log.h"

namespace {
Gable_Friend_Converter& converter() {
    static Gable_Friend_Converter fn;
    return fn;
}
void Convert(int nKind, const uint8_t* p, uint32_t n, CDriveTLV& out) {
    if (converter())
        converter()(nKind, p, out);
    else
        out.AddTLV(_Tag_Data, p, n);
}
}  // namespace

void Gable_Set_Friend_Converter(Gable_Friend_Converter fn) {
    converter() = std::move(fn);
}

uint32_t Gable_Friendship(uint32_t a, uint32_t b) {
    uint32_t n = (a > b ? a - b : b - a) / 100;
    float f = 1.0f;
    uint32_t nSteps = std::min<uint32_t>(n, 101);
    for (uint32_t i = 0; i < nSteps; ++i) f = static_cast<float>(static_cast<double>(f) * 0.999);
    if (n >= 101)
        f = static_cast<float>(static_cast<double>(f) + static_cast<double>(n - 100) * -0.000001);
    float v = static_cast<float>(a + b) * f / 10.0f;
    return v > 0 ? static_cast<uint32_t>(v) : 0;
}

bool Gable_Friend::Index_Ready() {
    uint32_t n = Get_Count();
    if (m_bIndexed && m_mapSort.size() == n) return true;
    m_mapSort.clear();
    for (uint8_t* r = Seek_First(0); r; r = Seek_Next()) m_mapSort[Cur().nCode] = Cur().nSort;
    // Two records of one code leave the index short: lookups then walk as before.
    m_bIndexed = m_mapSort.size() == n;
    return m_bIndexed;
}

bool Gable_Friend::Find_Friend(uint64_t nCode) {
    if (!nCode) return false;
    if (!Index_Ready()) return Get_Record(nCode) != 0;
    auto it = m_mapSort.find(nCode);
    if (it == m_mapSort.end()) return false;
    if (Get_Record_Sorted(nCode, it->second)) return true;
    m_bIndexed = false;
    return Get_Record(nCode) != 0;
}

// After a save of the current record: its sort word may have moved it.
void Gable_Friend::Index_Current(bool bSaved) {
    if (bSaved)
        m_mapSort[Cur().nCode] = Cur().nSort;
    else
        m_bIndexed = false;
}

int Gable_Friend::Delete() {
    // Counted straight from the cell: a delete inside a walk must not reopen the table.
    uint64_t nCode = Key();
    uint32_t nBefore = Cell()->Count_Cell(Type());
    int n = Gable_Table::Delete();
    if (Cell()->Count_Cell(Type()) + 1 == nBefore)
        m_mapSort.erase(nCode);
    else
        m_bIndexed = false;
    return n;
}

void Gable_Friend::Remove_All() {
    Gable_Table::Remove_All();
    m_mapSort.clear();
    m_bIndexed = false;
}

int Gable_Friend::Insert_Friend(uint64_t nCode, const uint8_t* p, uint32_t, int nMode) {
    if (!p && nMode > 0) return 0;
    if (!p || Gable_Code_Type(nCode) != 0) return 0;
    bool bFound = Find_Friend(nCode);
    if (bFound) {
        DRIVE_LOG("nMode ＝%d code = %llu已经重复", nMode, static_cast<unsigned long long>(nCode));
        if (nMode == 1) Cur().nSort = TD_Get32(p + 16);
    } else if (nMode == 1) {
        if (Append(nCode, TD_Get32(p + 16)) != 0) return 0;
        Cur().nSort = TD_Get32(p + 16);
    } else if (nMode == 2) {
        if (TD_Get64(p) != nCode) return 1;
        if (Append(nCode, TD_Get32(p + 20)) != 0) return 0;
        Cur().nSort = TD_Get32(p + 20);
    } else {
        DRIVE_LOG("找不到nCode=%llu ,nMode = %d", static_cast<unsigned long long>(nCode), nMode);
        return 1;
    }
    Cecord_Friend& r = Cur();
    r.nCode = nCode;
    if (nMode == 1) {
        r.nFlag = TD_Get32(p + 8);
        r.n20 = TD_Get32(p + 20);
        r.n24 = TD_Get32(p + 24);
        r.n28 = TD_Get32(p + 28);
        r.nCount1 = TD_Get32(p + 32);
        r.nCount2 = TD_Get32(p + 36);
        r.n44 = TD_Get32(p + 40);
        uint64_t v56 = TD_Get64(p + 56);
        r.n52 = static_cast<uint32_t>(v56);
        r.n48 = static_cast<uint32_t>(v56 >> 32);
        r.nFriendship = Gable_Friendship(r.nCount1, r.nCount2);
    } else if (nMode == 2) {
        uint32_t w8 = TD_Get32(p + 8);
        uint32_t nSeal = (w8 >> 1) & 7;
        r.nNote = ((TD_Get32(p + 24) & 0xFFFFFF) << 8) | (((w8 >> 8) & 1) << 7) |
                  (((w8 >> 4) & 0xF) << 3) | nSeal;
        r.nNoteValue = TD_Get32(p + 16);
        if (nSeal && TD_Get64(p) != nCode)
            DRIVE_LOG("pFriendNote->ncode:%llu,nCode=%llu, nSeal:%d",
                      static_cast<unsigned long long>(TD_Get64(p)),
                      static_cast<unsigned long long>(nCode), static_cast<int>(nSeal));
    } else if (nMode == 4) {
        r.nFlag = TD_Get32(p + 0);
    }
    if (!bFound) r.nFlag &= ~1u;
    int nSaved = Save(1, 0) ? 1 : 0;
    Index_Current(nSaved);
    return nSaved;
}

int Gable_Friend::Get_Friend_TLV(uint64_t nCode, CDriveTLV* pOut) {
    if (!Find_Friend(nCode)) return 0;
    if (!pOut) return 1;
    CDriveTLV t;
    Convert(0, Record(), Full_Size(), t);
    pOut->AddTLV(_Tag_Friend, t.GetBuf(), t.GetLen());
    return 1;
}

int Gable_Friend::Select_Friend(const std::function<int(const Cecord_Friend*)>& callback) {
    if (!callback) return 0;
    Walk(0, [&](Cecord_Friend& r) {
        if (!r.nCode) return kWalk_Next;
        return callback(&r) == 0 ? kWalk_Stop : kWalk_Next;
    });
    DRIVE_LOG("nSealWeek AllCount = %d", 0);
    return 1;
}

uint32_t Gable_Friend::Get_Friend_Codes(CDriveTLV* pTlv) {
    if (!pTlv) return 0;
    uint32_t n = 0;
    Walk(0, [&](Cecord_Friend& r) {
        if (r.nCode && pTlv->AddLargeInt(_Tag_FriendCode, r.nCode)) ++n;
        return kWalk_Next;
    });
    return n;
}

int Gable_Friend::Update_Friend(uint64_t nCode,
                                const std::function<void(Cecord_Friend*)>& callback) {
    if (!callback || !Find_Friend(nCode)) return 0;
    callback(&Cur());
    int nSaved = Save(1, 0) ? 1 : 0;
    Index_Current(nSaved);
    return nSaved;
}

// Teams.

void Gable_Team::Release(Record_Friend_Team& r) {
    if (r.nList) Cell()->Free_Pool(r.nList, 0);
    r.nList = 0;
}

bool Gable_Team::Read_Members(const Record_Friend_Team& r, std::vector<uint64_t>& out) {
    out.assign(Capacity(r), 0);
    if (!r.nList || out.empty()) return Count(r) == 0;
    uint32_t n = static_cast<uint32_t>(out.size() * 8);
    if (Cell()->Read_Pool(out.data(), r.nList, n, 0) != n) {
        out.assign(Capacity(r), 0);
        return false;
    }
    return true;
}

Record_Friend_Team* Gable_Team::Get_Team(uint64_t nCode) {
    if (!nCode) return nullptr;
    Record_Friend_Team* r = Get(nCode);
    return r && r->nCode ? r : nullptr;
}

int Gable_Team::Insert_Team(const Record_Friend_Team* p, int nMode) {
    if (!p) return 0;
    bool bFound = Get_Team(p->nCode) != nullptr;
    if (!bFound && Append_Key(p->nCode) != 0) return 0;
    Record_Friend_Team& r = Cur();
    if (nMode != 0) {
        std::memcpy(r.aData, p->aData, sizeof r.aData);
    } else {
        // The member list is replaced by an empty one: its old block goes back to the pool.
        uint32_t nOld = bFound ? r.nList : 0;
        r = *p;
        r.nWord &= 3u;
        r.nList = 0;
        if (nOld) Cell()->Free_Pool(nOld, 0);
    }
    Save(1, 0);
    return 1;
}

int Gable_Team::Get_Team_TLV(uint64_t nCode, CDriveTLV* pOut) {
    Record_Friend_Team* r = Get_Team(nCode);
    if (!r) return 0;
    if (!pOut) return 1;
    CDriveTLV t;
    Convert(1, Record(), Full_Size(), t);
    std::vector<uint64_t> m;
    Read_Members(*r, m);
    for (uint32_t i = 0; i < Count(*r) && i < m.size(); ++i) t.AddLargeInt(_Tag_Member, m[i]);
    pOut->AddTLV(_Tag_Friend_Team, t.GetBuf(), t.GetLen());
    return 1;
}

int Gable_Team::Select_Team(
    const std::function<int(const Record_Friend_Team*, const uint64_t*, uint32_t)>& callback) {
    if (!callback) return 0;
    int nResult = 0;
    std::vector<uint64_t> m;
    Walk(0, [&](Record_Friend_Team& r) {
        if (!r.nCode) return kWalk_Next;
        uint32_t n = Count(r);
        if (n) Read_Members(r, m);
        int a = callback(&r, n ? m.data() : nullptr, n);
        if (a == 2) return kWalk_Stop;
        nResult = 1;
        return kWalk_Next;
    });
    return nResult;
}

int Gable_Team::Delete_Team(uint64_t nCode) {
    if (!Get_Team(nCode)) return 0;
    Erase();
    return 1;
}

int Gable_Team::Set_Members(int nMode, const std::vector<uint64_t>& codes,
                            const std::function<bool(uint64_t)>& isFriend) {
    if (nMode != 1 && nMode != 2) return 1;
    uint64_t nTeam = Cur().nCode;
    Record_Friend_Team* pTeam = Get_Team(nTeam);
    if (!pTeam) return 0;
    Record_Friend_Team r = *pTeam;
    std::vector<uint64_t> list;
    if (!Read_Members(r, list)) return 0;
    uint32_t nCount = std::min<uint32_t>(Count(r), static_cast<uint32_t>(list.size()));
    uint32_t nCap = Capacity(r);
    bool bChanged = false;
    if (nMode == 1) {
        for (uint64_t c : codes) {
            if (isFriend && !isFriend(c)) continue;
            if (std::find(list.begin(), list.begin() + nCount, c) != list.begin() + nCount) {
                DRIVE_LOG("friend 1 %lld  already exist", static_cast<long long>(c));
                continue;
            }
            if (nCount + 1 > nCap) {
                uint32_t nNew = nCap ? nCap * 2 : 4;
                if (nCap >= kTeam_Max_Capacity) {
                    DRIVE_LOG("friend3 team malloc media code = %lld false",
                              static_cast<long long>(c));
                    return 0;
                }
                nCap = nNew;
                list.resize(nCap, 0);
            }
            list[nCount++] = c;
            bChanged = true;
        }
    } else {
        for (uint64_t c : codes) {
            auto it = std::find(list.begin(), list.begin() + nCount, c);
            if (it == list.begin() + nCount) continue;
            std::move(it + 1, list.begin() + nCount, it);
            list[--nCount] = 0;
            bChanged = true;
        }
        if (!bChanged) return 0;
    }
    if (!bChanged) {
        Mark_Changed();
        Save(1, 0);
        Flush();
        return 1;
    }
    // The whole list goes to a new block of its capacity; the old one is freed only after
    // the team record points to the new one.
    uint32_t nBytes = nCap * 8, nOld = r.nList;
    uint32_t nAddr = Cell()->Malloc_Pool(nBytes);
    if (!nAddr) {
        DRIVE_LOG("friend2 team malloc media code = %lld false", static_cast<long long>(nTeam));
        return 0;
    }
    if (Cell()->Write_Pool(nAddr, list.data(), nBytes, 0) != nBytes) {
        Cell()->Free_Pool(nAddr, 0);
        return 0;
    }
    if (!Get_Team(nTeam)) return 0;
    Record_Friend_Team& s = Cur();
    s.nList = nAddr;
    s.nWord = (s.nWord & 3u) | ((nCount & 0x7FFF) << 2) | ((nCap & 0x7FFF) << 17);
    if (!Save(1, 0)) {
        if (nOld) Cell()->Free_Pool(nAddr, 0);
        return 0;
    }
    if (nOld) Cell()->Free_Pool(nOld, 0);
    Flush();
    return 1;
}

// Symbols.

int Gable_Symbol::Insert_Symbol(const Record_Friend_Symbol* p) {
    if (!p) return 0;
    // A friend's records share its code as their key: only they are looked at.
    Record_Friend_Symbol* r = Find_If(p->nCode, [&](const Record_Friend_Symbol& x) {
        return x.nCode == p->nCode && (x.nKind & ~1u) == (p->nKind & ~1u);
    });
    if (!r && Append_Key(p->nCode) != 0) return 0;
    Cur() = *p;
    Save(1, 0);
    return 1;
}

void Gable_Symbol::Select_Symbol(int nMode, uint64_t nCode, uint32_t nKind,
                                 const std::function<void(const Record_Friend_Symbol*)>& callback) {
    if (!callback || nMode < 0 || nMode > 2) return;
    bool bHanded = false;
    Walk(nMode == 1 || nCode == 0 ? 0 : nCode, [&](Record_Friend_Symbol& r) {
        if (nMode == 1) {
            callback(&r);
        } else if (r.nCode == nCode) {
            if (nMode == 0) {
                callback(&r);
            } else if ((r.nKind >> 1) == nKind) {
                callback(&r);
                bHanded = true;
                return kWalk_Stop;
            }
        }
        return kWalk_Next;
    });
    if (nMode == 2 && !bHanded) callback(nullptr);
}

// Unit.

int Gable_Unit::Set_Unit(uint64_t nCode, const uint8_t* p) {
    if (!p || !nCode) return 0;
    Cecord_Unit u;
    std::memcpy(&u, p, sizeof u);
    u.nCode = nCode;
    return Put(u);
}

int Gable_Unit::Get_Unit(uint64_t nCode, uint8_t* pBuffer) {
    if (!pBuffer) return 0;
    Cecord_Unit* r = Get(nCode);
    if (!r) return 0;
    std::memcpy(pBuffer, r, sizeof *r);
    return 1;
}
