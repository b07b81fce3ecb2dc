#include "engine/gable/gable_home.h"

#include <cstring>
#include <vector>

#include "engine/gable/gable_friend.h"

namespace {

// Reads a record's body into a buffer that lives for the callback only.
template <class T>
bool Read_Body(T& t, uint32_t nAddr, uint32_t nLen, std::vector<uint8_t>& out) {
    if (!nAddr || !nLen) return false;
    return t.Body_Read(nAddr, nLen, out);
}

// Whether a resident's TLV body holds the value in tag 667, 5377, 5378 or 5379.
bool Body_Has(const std::vector<uint8_t>& body, uint32_t n) {
    CDriveTLV t(body.data(), static_cast<int>(body.size()));
    for (uint16_t tag : {667, 5377, 5378, 5379}) {
        uint32_t len = 0;
        const unsigned char* v = t.SeekData(tag, &len);
        if (v && len == 4) {
            uint32_t x;
            std::memcpy(&x, v, 4);
            if (x == n) return true;
        }
    }
    return false;
}

constexpr uint16_t kPlayer_Type = 38;

}  // namespace

// People of a land.

int Gable_Home_Person::Find(uint64_t nLand, uint64_t nPerson, uint32_t bDelete,
                            const Home_Callback<Cecord_Resident_Person>& cb, uint32_t nFilter) {
    int nAny = 0;
    for (uint8_t* p = Seek_First(nLand); p;) {
        Cecord_Resident_Person& r = Cur();
        if (r.nLand != nLand) {
            p = Seek_Next();
            continue;
        }
        Read_Extend();
        if (nPerson && r.nPerson != nPerson) {
            p = Seek_Next();
            continue;
        }
        nAny = 1;
        if (cb) {
            std::vector<uint8_t> body;
            bool bHave = Read_Body(*this, r.nAddr, r.nLen, body);
            if (bHave && (!nFilter || Body_Has(body, nFilter)))
                cb(&r, body.data(), static_cast<int>(body.size()));
        }
        if (bDelete) {
            Erase();
            if (nPerson) break;
            p = Seek_Next();
            continue;
        }
        if (nPerson) break;
        p = Seek_Next();
    }
    return nAny;
}

int Gable_Home_Person::Insert(const Cecord_Resident_Person* p, const uint8_t* data, uint32_t nLen) {
    if (!p || !data) return 0;
    if (!Find(p->nLand, p->nPerson, 0, nullptr)) {
        if (Append_Key(p->nLand) != 0) return 0;
        Read_Extend();
        Cur().nAddr = Cur().nLen = 0;
    }
    Cecord_Resident_Person& r = Cur();
    if (nLen && !Body_Save(r.nAddr, r.nLen, data, nLen)) return 0;
    r.nLand = p->nLand;
    r.nPerson = p->nPerson;
    r.n24 = p->n24;
    r.n32 = p->n32;
    r.nFlag |= 1u;
    Mark_Extend_Changed();
    Save(1, 0);
    return 1;
}

// Branches.

int Gable_Home_Branch::Find_Branch(uint64_t nLand, uint64_t nBranch, uint32_t bDelete,
                                   const Home_Callback<Cecord_Resident_Branch>& cb) {
    int nAny = 0;
    for (uint8_t* p = Seek_First(nLand); p;) {
        Cecord_Resident_Branch& r = Cur();
        if (r.nLand != nLand || (nBranch && r.nBranch != nBranch)) {
            p = Seek_Next();
            continue;
        }
        Read_Extend();
        nAny = 1;
        if (cb) {
            std::vector<uint8_t> body;
            if (Read_Body(*this, r.nAddr, r.nLen, body))
                cb(&r, body.data(), static_cast<int>(body.size()));
        }
        if (bDelete) Erase();
        if (nBranch) break;
        p = Seek_Next();
    }
    return nAny;
}

int Gable_Home_Branch::Insert_Branch(const Cecord_Resident_Branch* p, const uint8_t* data,
                                     uint32_t nLen) {
    if (!p || !data) return 0;
    if (!Find_Branch(p->nLand, p->nBranch, 0, nullptr)) {
        if (Append_Key(p->nLand) != 0) return 0;
        Read_Extend();
        Cur().nAddr = Cur().nLen = 0;
        Cur().nBranch = p->nBranch;
    }
    Cecord_Resident_Branch& r = Cur();
    if (nLen && !Body_Save(r.nAddr, r.nLen, data, nLen)) return 0;
    r.nLand = p->nLand;
    r.nKind = p->nKind;
    r.n40 = p->n40;
    r.nFlag |= 1u;
    Mark_Extend_Changed();
    Save(1, 0);
    return 1;
}

int Gable_Home_Branch::Select_Branch_Kind(uint64_t nLand, uint32_t nKind,
                                          const Home_Callback<Cecord_Resident_Branch>& cb) {
    int nAny = 0;
    Walk(nLand, [&](Cecord_Resident_Branch& r) {
        if (r.nLand != nLand || r.nKind != nKind) return kWalk_Next;
        nAny = 1;
        std::vector<uint8_t> body;
        if (cb && Read_Body(*this, r.nAddr, r.nLen, body))
            cb(&r, body.data(), static_cast<int>(body.size()));
        return kWalk_Next;
    });
    return nAny;
}

// Activities.

int Gable_Home_Message::Insert_Message(const Cecord_Resident_Message* p, const uint8_t* data,
                                       uint32_t nLen) {
    if (!p || !data) return 0;
    if (!Find_If(0, [&](const Cecord_Resident_Message& r) { return r.nCode == p->nCode; })) {
        if (Append_Key(p->nLand) != 0) return 0;
        Cur().nAddr = Cur().nLen = 0;
        Cur().nLand = p->nLand;
    }
    Cecord_Resident_Message& r = Cur();
    uint32_t nAddr = r.nAddr, nOld = r.nLen;
    if (nLen && !Body_Save(nAddr, nOld, data, nLen)) return 0;
    r.n16 = p->n16;
    r.n24 = p->n24;
    std::memcpy(&r.nCode, &p->nCode, 24);
    r.nAddr = nAddr;
    r.nLen = nOld;
    Save(1, 0);
    return 1;
}

int Gable_Home_Message::Get_Message(const Cecord_Resident_Message* p,
                                    const Home_Callback<Cecord_Resident_Message>& cb) {
    if (!p) return 0;
    Cecord_Resident_Message* r =
        Find_If(0, [&](const Cecord_Resident_Message& x) { return x.nCode == p->nCode; });
    if (!r) return 0;
    if (cb) {
        std::vector<uint8_t> body;
        Read_Body(*this, r->nAddr, r->nLen, body);
        cb(r, body.data(), static_cast<int>(body.size()));
    }
    return 1;
}

int Gable_Home_Message::Select_Message(const std::set<uint64_t>& codes,
                                       const Resident_Message_Filter* f,
                                       const Home_Callback<Cecord_Resident_Message>& cb) {
    if (!f) return 0;
    uint32_t fk = (f->nBits >> 1) & 0x7F, fs = (f->nBits >> 8) & 3, fc = (f->nBits >> 13) & 7;
    std::map<uint32_t, Cecord_Resident_Message> ordered;
    int nAny = 0;
    Walk(
        0,
        [&](Cecord_Resident_Message& r) {
            uint32_t k = (r.nBits >> 1) & 0x7F, s = (r.nBits >> 8) & 3, c = (r.nBits >> 13) & 7;
            if ((fk && fk != k) || (fc && fc != c) || (fs && s != 1) ||
                (f->nPlayer && f->nPlayer != r.nPlayer) || !codes.count(r.nCode))
                return kWalk_Next;
            nAny = 1;
            if (cb) ordered.emplace(r.nOrder, r);
            return kWalk_Next;
        },
        false);
    for (auto it = ordered.rbegin(); it != ordered.rend(); ++it) {
        std::vector<uint8_t> body;
        Read_Body(*this, it->second.nAddr, it->second.nLen, body);
        cb(&it->second, body.data(), static_cast<int>(body.size()));
    }
    return nAny;
}

int Gable_Home_Message::Update_Message(const Cecord_Resident_Message* p, uint32_t nKind) {
    if (!p || !p->nCode) return 0;
    if (!Find_If(0, [&](const Cecord_Resident_Message& r) { return r.nCode == p->nCode; }))
        return 0;
    uint16_t& b = Cur().nBits;
    uint16_t mask = nKind == 4 ? 0x300 : nKind == 3 ? 0x1000 : nKind == 1 ? 0x400 : 0;
    b = static_cast<uint16_t>((b & ~mask) | (p->nBits & mask));
    Save(1, 0);
    return 1;
}

int Gable_Home_Message::Delete_Message(const std::set<uint64_t>& codes) {
    return Delete_If(0, [&](const Cecord_Resident_Message& r) { return codes.count(r.nCode) != 0; })
               ? 1
               : 0;
}

// Join applications.

int Gable_Home_Join::Find_Join(uint32_t nWord, uint64_t nPlayer, uint64_t nLand, uint32_t nState,
                               uint64_t nJoin, uint32_t bDelete,
                               const std::function<void(const Cecord_Resident_Join*)>& cb) {
    int nAny = 0;
    for (uint8_t* p = Seek_First(0); p;) {
        Cecord_Resident_Join& r = Cur();
        bool bPass = !nLand || r.nLand == nLand;
        if (bPass && bDelete) {
            Delete();
            nAny = 1;
            p = Seek_Next();
            continue;
        }
        if (bPass) {
            bPass =
                nJoin ? r.nJoin == nJoin : (((r.nFlag >> 1) & 7) == nState && r.nPlayer == nPlayer);
            if (bPass && nWord) bPass = r.nServerWord == nWord;
        }
        if (bPass) {
            if (cb) {
                cb(&r);
                nAny = 1;
            } else if (r.nPlayer == nPlayer) {
                return 1;
            }
        }
        p = Seek_Next();
    }
    return nAny;
}

int Gable_Home_Join::Insert_Join(const Cecord_Resident_Join* p) {
    if (!p) return 0;
    if (!Find_Join(p->nServerWord, p->nPlayer, p->nLand, (p->nFlag >> 1) & 7, p->nJoin, 0,
                   nullptr)) {
        if (Append(p->nLand, p->nSort) != 0) return 0;
        Cur().nLand = p->nLand;
        Cur().nSort = p->nServerWord;
    }
    Cecord_Resident_Join& r = Cur();
    std::memcpy(&r.nServerJoin, &p->nServerJoin, 32);
    const uint32_t kMask = 0x7FFFFFEu;  // bits 1-26
    r.nFlag = (r.nFlag & ~kMask) | (p->nServerFlag & kMask);
    r.nPlayer = p->nServerPlayer;
    r.nJoin = p->nServerJoin;
    Save(1, 0);
    return 1;
}

int Gable_Home_Join::Delete_Join(const uint64_t* pLand, uint64_t nJoin, uint64_t nPlayer,
                                 uint32_t nState) {
    uint64_t nLand = pLand ? *pLand : 0;
    int nAny = 0;
    Walk(
        0,
        [&](Cecord_Resident_Join& r) {
            if ((nLand && r.nLand != nLand) || (nJoin && r.nJoin != nJoin) ||
                (nPlayer && r.nPlayer != nPlayer) ||
                (nState && ((r.nServerFlag >> 1) & 7) != nState))
                return kWalk_Next;
            nAny = 1;
            if (nPlayer) {
                Delete();
                return kWalk_Stop;
            }
            return kWalk_Delete;
        },
        false);
    return nAny;
}

// Land information.

int Gable_Home_Info::Insert_Info(const Cecord_Resident_Info* p, const uint8_t* data,
                                 uint32_t nLen) {
    if (!p || !data) return 0;
    if (!Get_Record(p->nLand)) {
        if (Append_Key(p->nLand) != 0) return 0;
        Cur().nAddr = Cur().nLen = 0;
    }
    Cecord_Resident_Info& r = Cur();
    if (nLen && !Body_Save(r.nAddr, r.nLen, data, nLen)) return 0;
    std::memcpy(r.a8, p->a8, sizeof r.a8);
    r.n48 = p->n48;
    Save(1, 0);
    return 1;
}

int Gable_Home_Info::Get_Info(const Cecord_Resident_Info* p, uint32_t bDelete,
                              const Home_Callback<Cecord_Resident_Info>& cb) {
    if (!p || !Get_Record(p->nLand)) return 0;
    if (cb) {
        std::vector<uint8_t> body;
        Read_Body(*this, Cur().nAddr, Cur().nLen, body);
        cb(&Cur(), body.data(), static_cast<int>(body.size()));
    }
    if (bDelete) Erase();
    return 1;
}

// Activity links.

int Gable_Home_ActParentAndSons::Exists_Link(const Cecord_Resident_ActP_Sub* p) {
    return Find_If(p->nParent,
                   [&](const Cecord_Resident_ActP_Sub& r) {
                       return r.nParent == p->nParent && (r.nKind & 0xFF) == (p->nKind & 0xFF) &&
                              r.nChild == p->nChild && r.nSecond == p->nSecond;
                   })
               ? 1
               : 0;
}

int Gable_Home_ActParentAndSons::Insert_Link(const Cecord_Resident_ActP_Sub* p) {
    if (!p || Exists_Link(p)) return 0;
    if (Append_Key(p->nParent) != 0) return 0;
    Cur() = *p;
    Save(1, 0);
    return 1;
}

int Gable_Home_ActParentAndSons::Select_Links(
    const Cecord_Resident_ActP_Sub* p, uint32_t bAll,
    const std::function<void(const Cecord_Resident_ActP_Sub*)>& cb) {
    if (!p) return 0;
    int nAny = 0;
    Walk(
        p->nParent,
        [&](Cecord_Resident_ActP_Sub& r) {
            if (r.nParent != p->nParent || (r.nKind & 0xFF) != (p->nKind & 0xFF)) return kWalk_Next;
            if (bAll) {
                if (cb) cb(&r);
                nAny = 1;
                return kWalk_Next;
            }
            if (r.nChild != r.nSecond) return kWalk_Next;
            if (cb) cb(&r);
            nAny = 1;
            return kWalk_Stop;
        },
        false);
    return nAny;
}

int Gable_Home_ActParentAndSons::Delete_Links(uint64_t nParent, uint64_t nSecond, uint8_t nKind,
                                              std::set<uint64_t>& codes) {
    uint32_t n = Delete_If(0, [&](const Cecord_Resident_ActP_Sub& r) {
        return r.nSecond == nSecond && (!nKind || (r.nKind & 0xFF) == nKind) &&
               (!nParent || r.nParent == nParent);
    });
    if (n == 1) codes.insert(nParent);
    return n ? 1 : 0;
}

// Activity codes of lands.

int Gable_Home_GetActCodes::Find_ActCodes(
    const Cecord_Resident_GetActCodes* p,
    const std::function<void(const Cecord_Resident_GetActCodes*)>& cb) {
    if (!p) return 0;
    int nAny = 0;
    for (uint8_t* q = Seek_First(p->nLand); q; q = Seek_Next()) {
        Cecord_Resident_GetActCodes& r = Cur();
        if (r.nLand != p->nLand || (p->nActivity && r.nActivity != p->nActivity)) continue;
        if (!cb) return 1;
        cb(&r);
        nAny = 1;
    }
    return nAny;
}

int Gable_Home_GetActCodes::Insert_ActCode(const Cecord_Resident_GetActCodes* p) {
    if (!p) return 0;
    if (!Find_ActCodes(p, nullptr) && Append_Key(p->nLand) != 0) return 0;
    Cur() = *p;
    Save(1, 0);
    return 1;
}

int Gable_Home_GetActCodes::Get_Home_GetActCodes(
    uint64_t nLand, uint8_t nSub, uint8_t nKind,
    std::map<uint64_t, Cecord_Resident_GetActCodes>& out) {
    int nAny = 0;
    Walk(
        nLand,
        [&](Cecord_Resident_GetActCodes& r) {
            if (r.nLand != nLand) return kWalk_Next;
            nAny = 1;
            bool b4 = r.nSponsor && Gable_Code_Type(r.nSponsor) == 4;
            bool bTake = true;
            if (nKind == 1)
                bTake = !r.nSponsor || b4;
            else if (nKind == 2)
                bTake = (nSub == 1 || nSub == 2) ? !b4 : nSub == 3 ? b4 : false;
            if (bTake) out.emplace(r.nActivity, r);
            return kWalk_Next;
        },
        false);
    return nAny;
}

int Gable_Home_GetActCodes::Delete_ActCodes(uint64_t nActivity) {
    return Delete_If(0,
                     [&](const Cecord_Resident_GetActCodes& r) {
                         return !nActivity || r.nActivity == nActivity;
                     })
               ? 1
               : 0;
}
