#include "engine/gable/gable_work.h"

#include <cstring>

#include "engine/bridge/TDEngineNames.h"
#include "engine/gable/gable_day.h"
#include "share/drive/drive_store_log.h"

namespace {
uint32_t Cls(const Cecord_Work_Gamer& r) {
    return r.nWord40 >> 29;
}
}  // namespace

// Employees.

uint32_t Gable_Work_Employee::Select_Work_Employee(
    uint64_t nCompany, uint64_t nPerson,
    const std::function<void(const Cecord_Work_Employee*)>& cb) {
    if (!cb) {
        if (!nPerson) return 0;
        return Find_If(nCompany,
                       [&](const Cecord_Work_Employee& r) {
                           return r.nCompany == nCompany && r.nPerson == nPerson;
                       })
                   ? 1
                   : 0;
    }
    uint32_t n = 0;
    Walk(nCompany, [&](Cecord_Work_Employee& r) {
        if (r.nCompany != nCompany || (nPerson && r.nPerson != nPerson)) return kWalk_Next;
        cb(&r);
        ++n;
        return nPerson ? kWalk_Stop : kWalk_Next;
    });
    return n;
}

int Gable_Work_Employee::Insert_Work_Employee(const Cecord_Work_Employee* p) {
    if (!p) return -1;
    if (!p->nPerson) return -2;
    if (!p->nCompany) return -3;
    bool bFound = Select_Work_Employee(p->nCompany, p->nPerson, nullptr) != 0;
    if (!bFound && Append_Key(p->nCompany) != 0) return 0;
    Cecord_Work_Employee& r = Cur();
    uint32_t nKeep = bFound ? r.nKeep : 0;
    std::memcpy(reinterpret_cast<uint8_t*>(&r) + 32, reinterpret_cast<const uint8_t*>(p) + 32, 96);
    r.nCompany = p->nCompany;
    r.nFlag = (r.nFlag & ~0xEu) | (p->nFlag & 0xEu) | 1u;
    r.nBranch = p->nBranch;
    r.nPerson = p->nPerson;
    r.nKeep = nKeep;
    Mark_Extend_Changed();
    Save(1, 0);
    return 0;
}

uint32_t Gable_Work_Employee::Select_Work_Employee_ByKey(
    uint64_t nCompany, uint32_t nBranch, uint64_t nPerson,
    const std::function<void(const Cecord_Work_Employee*)>& cb) {
    uint32_t n = 0;
    Walk(nCompany, [&](Cecord_Work_Employee& r) {
        if (r.nCompany != nCompany || (nBranch && (r.nBranch & 0xFFFF) != nBranch) ||
            (nPerson && r.nPerson != nPerson))
            return kWalk_Next;
        if (cb) cb(&r);
        ++n;
        return kWalk_Next;
    });
    return n;
}

uint32_t Gable_Work_Employee::Select_Work_Employee_ByBranch(
    uint64_t nCompany, uint32_t nBranch,
    const std::function<void(const Cecord_Work_Employee*)>& cb) {
    uint32_t n = 0;
    Walk(nCompany, [&](Cecord_Work_Employee& r) {
        if (r.nCompany != nCompany || (r.nBranch & 0xFFFF) != nBranch) return kWalk_Next;
        if (cb) cb(&r);
        ++n;
        return kWalk_Next;
    });
    return n;
}

uint32_t Gable_Work_Employee::Delete_Work_Employee(uint64_t nCompany, uint64_t nPerson) {
    return Delete_If(nCompany, [&](const Cecord_Work_Employee& r) {
        return r.nCompany == nCompany && (!nPerson || r.nPerson == nPerson);
    });
}

int Gable_Work_Employee::Update_Work_Employee_State(uint64_t nCompany, uint64_t nPerson,
                                                    uint32_t nState, uint32_t nFlag, int nMode) {
    if (!Select_Work_Employee(nCompany, nPerson, nullptr)) return 0;
    Read_Extend();
    Cecord_Work_Employee& r = Cur();
    if (nMode == 1) {
        r.nFlag = (r.nFlag & ~0xEu) | ((nState & 7) << 1);
        r.nWord40 = (r.nWord40 & ~(7u << 9)) | ((nState & 7) << 9);
    } else if (nMode == 2) {
        r.nWord40 = (r.nWord40 & ~(1u << 26)) | ((nFlag & 1) << 26);
    }
    Mark_Extend_Changed();
    Save(1, 0);
    return 1;
}

// Branches.

int Gable_Work_Branch::Insert_Work_Branch(const Cecord_Work_Branch* p) {
    if (!p) return -1;
    if (!p->nBranch) return -2;
    bool bFound = Select_Work_Branch(p->nCompany, p->nBranch, 0, nullptr) != 0;
    if (!bFound && Append_Key(p->nCompany) != 0) return 0;
    Cecord_Work_Branch& r = Cur();
    std::memcpy(r.aData, p->aData, sizeof r.aData);
    r.nCompany = p->nCompany;
    r.nFlag = (r.nFlag & ~(0xFFFFu << 1)) | (p->nFlag & (0xFFFFu << 1)) | 1u;
    if (p->nTime)
        r.nTime = p->nTime;
    else if (!bFound)
        r.nTime = 0;
    r.nBranch = p->nBranch;
    Mark_Extend_Changed();
    Save(1, 0);
    return 0;
}

uint32_t Gable_Work_Branch::Select_Work_Branch(
    uint64_t nCompany, uint64_t nBranch, uint32_t nMinTime,
    const std::function<void(const Cecord_Work_Branch*)>& cb) {
    if (!cb)
        return Find_If(nCompany,
                       [&](const Cecord_Work_Branch& r) {
                           return r.nCompany == nCompany && r.nBranch == nBranch;
                       })
                   ? 1
                   : 0;
    uint32_t n = 0;
    Walk(nCompany, [&](Cecord_Work_Branch& r) {
        if (r.nCompany != nCompany) return kWalk_Next;
        if (nBranch ? r.nBranch != nBranch : r.nTime < nMinTime) return kWalk_Next;
        cb(&r);
        ++n;
        return nBranch ? kWalk_Stop : kWalk_Next;
    });
    return n;
}

int Gable_Work_Branch::Select_Work_Branch_ByNumber(
    uint64_t nCompany, uint32_t nNumber, const std::function<void(const Cecord_Work_Branch*)>& cb) {
    int nAny = 0;
    Walk(nCompany, [&](Cecord_Work_Branch& r) {
        if (r.nCompany != nCompany || ((r.nFlag >> 1) & 0xFFFF) != nNumber) return kWalk_Next;
        if (cb) cb(&r);
        nAny = 1;
        return kWalk_Next;
    });
    return nAny;
}

uint32_t Gable_Work_Branch::Delete_Work_Branch(uint64_t nCompany) {
    return Delete_If(nCompany, [&](const Cecord_Work_Branch& r) { return r.nCompany == nCompany; });
}

// Score rankings and lucky fish.

int Gable_Work_ScoreRank::Insert_Work_ScoreRank(const Cecord_Work_ScoreRank* p) {
    if (!p) return 0;
    if (Get(p->nEntityCode))
        Cur().nFlag |= 1u;
    else if (Append_Key(p->nEntityCode) != 0)
        return 0;
    Cur().nEntityCode = p->nEntityCode;
    std::memcpy(Cur().aDayRank, p->aDayRank, sizeof p->aDayRank);
    DRIVE_LOG("\n\n** 数据插入时 nEntityCode = %lld\n", static_cast<long long>(p->nEntityCode));
    for (const auto& e : p->aDayRank)
        DRIVE_LOG("\n\n** aDayRank  nCode = %lld, nScore = %lld, nType = %d\n",
                  static_cast<long long>(e.nCode),
                  static_cast<long long>(e.nScore & ((1ull << 61) - 1)),
                  static_cast<int>(e.nScore >> 61));
    Mark_Extend_Changed();
    Save(1, 0);
    return 1;
}

int Gable_Work_ScoreRank::Get_Work_ScoreRank(
    uint64_t nCode, const std::function<void(const Cecord_Work_ScoreRank*)>& cb) {
    Cecord_Work_ScoreRank* r = Get(nCode);
    if (!r) return 0;
    if (cb) cb(r);
    return 1;
}

int Gable_Work_LuckyFish::Insert_Work_LuckyFish(const Cecord_Work_LuckyFish* p) {
    if (!p) return 0;
    if (!Find_If(p->nCode,
                 [&](const Cecord_Work_LuckyFish& r) {
                     return r.nCode == p->nCode && r.nItem == p->nItem;
                 }) &&
        Append_Key(p->nCode) != 0)
        return 0;
    Cur() = *p;
    Save(1, 0);
    return 1;
}

int Gable_Work_LuckyFish::Get_Work_LuckyFish(uint64_t nCode, CDriveTLV* pOut) {
    if (!pOut) return 0;
    int nAny = 0;
    Walk(
        nCode,
        [&](Cecord_Work_LuckyFish& r) {
            if (r.nCode == nCode && pOut->AddLargeInt(_Tag_Code, r.nItem)) nAny = 1;
            return kWalk_Next;
        },
        false);
    return nAny;
}

// Branch submissions, one per key, number or code and local day.

int Gable_Work_BranchSubmit::Get_Work_BranchSubmit(
    uint64_t nKey, uint16_t nNumber, uint64_t nCode, uint32_t nTime,
    const std::function<void(const uint8_t*, uint32_t)>& cb) {
    uint32_t nDay = Gable_Local_Day(nTime);
    int nAny = 0;
    for (uint8_t* p = Seek_First(nKey); p; p = Seek_Next()) {
        Cecord_Work_BranchSubmit& r = Cur();
        if (r.nKey != nKey) continue;
        if (nCode ? r.nCode != nCode : (!nNumber || r.nNumber != nNumber)) continue;
        if (Gable_Local_Day(r.nTime) != nDay) continue;
        if (cb) {
            std::vector<uint8_t> body;
            if (!Body_Read(r.nAddr, r.nLen, body) && r.nLen) continue;
            cb(body.data(), static_cast<uint32_t>(body.size()));
        }
        nAny = 1;
        if (nCode) break;
    }
    return nAny;
}

int Gable_Work_BranchSubmit::Update_Work_BranchSubmit(const Cecord_Work_BranchSubmit* p,
                                                      const void* pBody, uint32_t nLen) {
    if (!p || !p->nKey) return 0;
    if (Get_Work_BranchSubmit(p->nKey, p->nNumber, p->nCode, p->nTime, nullptr)) {
        Cecord_Work_BranchSubmit& r = Cur();
        if (p->nNumber > r.nNumber) r.nNumber = p->nNumber;
        if (pBody && nLen) Body_Save(r.nAddr, r.nLen, pBody, nLen);
    } else {
        if (Append_Key(p->nKey) != 0) return 0;
        Cecord_Work_BranchSubmit& r = Cur();
        r = Cecord_Work_BranchSubmit{p->nKey, p->nNumber, 0, p->nTime, p->nCode, 0, 0};
        if (pBody && nLen) Body_Save(r.nAddr, r.nLen, pBody, nLen);
    }
    Save(1, 0);
    return 1;
}

int Gable_Work_BranchSubmit::Delete_Work_BranchSubmit(const Cecord_Work_BranchSubmit* p) {
    if (!p) return 0;
    return Delete_If(p->nKey, [&](const Cecord_Work_BranchSubmit& r) { return r.nKey == p->nKey; })
               ? 1
               : 0;
}

// Lessons.

int Gable_Work_Lesson::Insert_Work_Lesson(const Cecord_Work_Lesson* p) {
    if (!p) return 0;
    if (!Find_If(p->nCompany,
                 [&](const Cecord_Work_Lesson& r) {
                     return r.nCompany == p->nCompany && r.nLesson == p->nLesson;
                 }) &&
        Append_Key(p->nCompany) != 0)
        return 0;
    Read_Extend();
    Cecord_Work_Lesson& r = Cur();
    const uint32_t kMask = 0x7FFFEu;  // bits 1-18
    r.nCompany = p->nCompany;
    r.nFlag = (r.nFlag & ~kMask) | (p->nFlag & kMask) | 1u;
    r.n16 = p->n16;
    r.nLesson = p->nLesson;
    std::memcpy(r.aData, p->aData, sizeof r.aData);
    Mark_Extend_Changed();
    Save(1, 0);
    return 1;
}

int Gable_Work_Lesson::Get_Work_Lesson(uint64_t nCompany, uint64_t nLesson,
                                       const std::function<void(const Cecord_Work_Lesson*)>& cb) {
    int nAny = 0;
    Walk(nCompany, [&](Cecord_Work_Lesson& r) {
        if (r.nCompany != nCompany || (nLesson && r.nLesson != nLesson)) return kWalk_Next;
        if (cb) cb(&r);
        nAny = 1;
        return nLesson ? kWalk_Stop : kWalk_Next;
    });
    return nAny;
}

// Task participants.

uint32_t Gable_Work_Gamer::Select_Work_Gamer(
    const Cecord_Work_Gamer* q, const std::function<void(const Cecord_Work_Gamer*)>& cb) {
    if (!q) return 0;
    if (!cb) {
        if (!q->nC) return 0;
        return Find_If(q->nCompany,
                       [&](const Cecord_Work_Gamer& r) {
                           if (r.nCompany != q->nCompany || Cls(r) != Cls(*q)) return false;
                           if (Cls(*q)) return true;
                           switch (q->nKind) {
                               case 512:
                                   return r.nKind != 512 || r.nC == q->nC || r.nD == q->nD;
                               case 256:
                                   return r.nKind != 256 || r.nC == q->nC;
                               case 2:
                                   return r.nKind != 2 || r.nD == q->nD;
                               default:
                                   return true;
                           }
                       })
                   ? 1
                   : 0;
    }
    if (Cls(*q)) return 0;
    uint32_t n = 0;
    Walk(
        q->nCompany,
        [&](Cecord_Work_Gamer& r) {
            if (r.nCompany != q->nCompany) return kWalk_Next;
            bool bPass = true, bStop = false;
            if (q->nKind == 512) {
                bPass = !(r.nKind == 512 && r.nA != q->nA) || r.nB == q->nB;
            } else if (q->nKind == 256) {
                if (r.nKind == 256) {
                    if (r.nA == q->nC) {
                        bStop = q->nA != 0;
                        bPass = q->nA != 0 || r.nB == q->nB;
                    } else {
                        bPass = q->nA == 0 && r.nB == q->nB;
                    }
                }
            } else if (q->nKind == 2) {
                bPass = r.nKind != 2 || r.nA == q->nA;
            }
            if (!bPass) return kWalk_Next;
            cb(&r);
            ++n;
            return bStop ? kWalk_Stop : kWalk_Next;
        },
        false);
    return n;
}

int Gable_Work_Gamer::Insert_Work_Gamer(const Cecord_Work_Gamer* p) {
    if (!p) return -1;
    if (!p->nC) return -2;
    if (!Select_Work_Gamer(p, nullptr) && Append_Key(p->nCompany) != 0) return 0;
    Cur() = *p;
    Save(1, 0);
    return 0;
}

uint32_t Gable_Work_Study::Select_Work_Study(
    const Cecord_Work_Gamer* q, const std::function<void(const Cecord_Work_Gamer*)>& cb) {
    if (!q) return 0;
    uint32_t n = 0;
    Walk(
        q->nCompany,
        [&](Cecord_Work_Gamer& r) {
            if (r.nCompany != q->nCompany) return kWalk_Next;
            if ((r.nWord40 ^ q->nWord40) >= 0x20000000u) return kWalk_Next;
            if (q->nD && q->nD != r.nD) return kWalk_Next;
            if (Cls(*q) == 1) {
                if (q->nC && q->nC != r.nC) return kWalk_Next;
                if (!q->nC && q->nKind != r.nKind) return kWalk_Next;
            }
            if (cb) cb(&r);
            ++n;
            return q->nC ? kWalk_Stop : kWalk_Next;
        },
        false);
    return n;
}

int Gable_Work_Study::Insert_Work_Study(const Cecord_Work_Gamer* p) {
    if (!p) return -1;
    if (!p->nC) return -2;
    if (!Select_Work_Study(p, nullptr) && Append_Key(p->nCompany) != 0) return 0;
    Cur() = *p;
    Save(1, 0);
    return 0;
}
