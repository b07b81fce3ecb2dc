#include "engine/gable/gable_game.h"

#include <cstring>

// Nets.

int Gable_Net::Insert_Net(const Cecord_Net* p) {
    if (!p) return -1;
    if (!p->nKey) return -2;
    if (!Select_Net(p->nKey, nullptr) && Append_Key(p->nKey) != 0) return 0;
    Copy_Keeping_Head(*p);
    Save(1, 0);
    return 0;
}

uint32_t Gable_Net::Select_Net(uint64_t nKey,
                               const std::function<void(const Cecord_Net*)>& callback) {
    if (!callback) {
        if (!nKey) return 0;
        return Find_If(0, [&](const Cecord_Net& r) { return r.nKey == nKey; }) ? 1 : 0;
    }
    uint32_t n = 0;
    Walk(0, [&](Cecord_Net& r) {
        if (nKey && r.nKey != nKey) return kWalk_Next;
        callback(&r);
        ++n;
        return nKey ? kWalk_Stop : kWalk_Next;
    });
    return n;
}

bool Gable_NetRec::Same(const Record_NetRec& a, const Record_NetRec& b) const {
    if (m_nKind == 3) return std::memcmp(&a, &b, sizeof a) == 0;
    return a.nNet == b.nNet && (a.nWords & ~1ull) == (b.nWords & ~1ull);
}

int Gable_NetRec::Insert_NetRec(const Record_NetRec* p) {
    if (!p) return -1;
    if (!p->nOwner) return -2;
    bool bFound = Find_If(0, [&](const Record_NetRec& r) { return Same(r, *p); }) != nullptr;
    if (bFound && m_nKind == 3) return 0;
    if (!bFound && Append_Key(p->nOwner) != 0) return 0;
    Cur() = *p;
    Save(1, 0);
    return 0;
}

uint32_t Gable_NetRec::Select_NetRec(const Record_NetRec*,
                                     const std::function<void(const Record_NetRec*)>& callback) {
    return Walk(
        0,
        [&](Record_NetRec& r) {
            if (callback) callback(&r);
            return kWalk_Next;
        },
        false);
}

uint32_t Gable_NetRec::Delete_NetRec(const Record_NetRec* p) {
    if (!p) return Delete_If(0, [](const Record_NetRec&) { return true; });
    if (m_nKind == 2)
        return Delete_If(0, [&](const Record_NetRec& r) { return r.nOwner == p->nOwner; });
    return Delete_If(0, [&](const Record_NetRec& r) { return std::memcmp(&r, p, sizeof r) == 0; });
}

int Gable_NetBis::Insert_NetBis(const Cecord_EntityRec* p) {
    if (!p) return -1;
    if (!p->nKey) return -2;
    if (!Select_NetBis(p, nullptr) && Append_Key(p->nKey) != 0) return 0;
    Cur() = *p;
    Save(1, 0);
    return 0;
}

uint32_t Gable_NetBis::Select_NetBis(const Cecord_EntityRec* q,
                                     const std::function<void(const Cecord_EntityRec*)>& callback) {
    if (!q) return 0;
    if (callback) {
        return Walk(
            q->nKey,
            [&](Cecord_EntityRec& r) {
                callback(&r);
                return kWalk_Next;
            },
            false);
    }
    if (!q->nR) return 0;
    return Find_If(q->nKey,
                   [&](const Cecord_EntityRec& r) {
                       uint32_t t = (r.nPush >> 1) & 0xF;
                       if (t == 2) return r.nR == q->nR && r.nP == q->nP;
                       if (t == 0) return r.nR == q->nR && r.nQ == q->nQ && r.nP == q->nP;
                       return true;
                   })
               ? 1
               : 0;
}

int Gable_EntityFished::Insert_EntityFished(const Cecord_EntityRec* p) {
    if (!p) return -1;
    if (!p->nKey) return -2;
    if (!Select_EntityFished(p->nKey, p->nR, p->nP, nullptr) && Append_Key(p->nKey) != 0) return 0;
    Cur() = *p;
    Save(1, 0);
    return 0;
}

uint32_t Gable_EntityFished::Select_EntityFished(
    uint64_t nKey, uint64_t nR, uint64_t nP,
    const std::function<void(const Cecord_EntityRec*)>& callback) {
    if (callback) {
        return Walk(
            nKey,
            [&](Cecord_EntityRec& r) {
                callback(&r);
                return kWalk_Next;
            },
            false);
    }
    if (!nR) return 0;
    return Find_If(nKey,
                   [&](const Cecord_EntityRec& r) {
                       return r.nKey == nKey && r.nR == nR && r.nP == nP && r.nQ == 0;
                   })
               ? 1
               : 0;
}

// Races.

int Gable_Race::Get_Race(uint64_t nCode, uint8_t* pOut) {
    if (!pOut) return 0;
    Cecord_Headed<80>* r = Get(nCode);
    if (!r) return 0;
    std::memcpy(pOut, r, sizeof *r);
    return 1;
}

int Gable_Player_Task::Insert_Player_Task(const Record_Player_Task* p) {
    if (!p) return -1;
    if (!p->nKey) return -2;
    bool bFound = Find_If(p->nKey, [&](const Record_Player_Task& r) {
                      return r.nKey == p->nKey && (r.nWords & ~1ull) == (p->nWords & ~1ull) &&
                             (r.n16 & 1) == (p->n16 & 1);
                  }) != nullptr;
    if (!bFound && Append_Key(p->nKey) != 0) return 0;
    Cur() = *p;
    Save(1, 0);
    return 0;
}

uint32_t Gable_Player_Task::Select_Player_Task(
    const std::function<void(const Record_Player_Task*)>& callback) {
    return Walk(
        0,
        [&](Record_Player_Task& r) {
            if (callback) callback(&r);
            return kWalk_Next;
        },
        false);
}

// Word game.

int Gable_GetWordsList::Insert_GetWordsList(const Record_WordsList* p) {
    if (!p) return 0;
    // Only the first entry of the walk is examined: an older listed batch gives way.
    if (Seek_First(0)) {
        Record_WordsList& r = Cur();
        if (r.nBatch < p->nBatch && r.nState == 1) Delete();
    }
    // Filed by its batch value (the low half of the key) once the entry's key is copied in.
    if (Append_Key(p->nWord) != 0) return 0;
    Cur() = *p;
    Save(1, 0);
    return 1;
}

void Gable_GetWordsList::Update_GetWordsList(const Record_WordsList* p) {
    if (!p) return;
    Set_Reverse(1);
    if (Find_If(0,
                [&](const Record_WordsList& r) { return r.nWord == p->nWord && r.nState == 1; })) {
        Cur().nValue = p->nValue;
        Save(1, 0);
    }
}

uint32_t Gable_GetWordsList::Select_GetWordsList(const std::function<void(uint16_t)>& callback) {
    Set_Reverse(1);
    bool bHave = false;
    uint32_t nBatch = 0, n = 0;
    Walk(
        0,
        [&](Record_WordsList& r) {
            if (r.nState != 1) return kWalk_Next;
            if (!bHave) {
                bHave = true;
                nBatch = r.nBatch;
            }
            if (r.nBatch == nBatch) {
                ++n;
                if (callback) callback(r.nWord);
            }
            return kWalk_Next;
        },
        false);
    return n;
}

int Gable_Words::Insert_Words(const Record_Words* p) {
    if (!p) return 0;
    if (!Find_If(
            p->nKey,
            [&](const Record_Words& r) { return r.nKey == p->nKey && r.nSecond == p->nSecond; }) &&
        Append_Key(p->nKey) != 0)
        return 0;
    Cur() = *p;
    Save(1, 0);
    return 1;
}

int Gable_StudiedWords::Insert_StudiedWords(const Record_StudiedWord* p) {
    if (!p) return 0;
    if (!Find_If(0, [&](const Record_StudiedWord& r) { return r.nWord == p->nWord; })) {
        if (Get_Count() >= kMax && Seek_First(0)) Delete();
        if (Append_Key(p->nKey) != 0) return 0;
    }
    Cur() = *p;
    Save(1, 0);
    return 1;
}

uint32_t Gable_StudiedWords::Select_StudiedWords(const std::function<void(uint16_t)>& callback) {
    Set_Reverse(1);
    uint32_t n = Walk(
        0,
        [&](Record_StudiedWord& r) {
            if (callback) callback(r.nWord);
            return kWalk_Next;
        },
        false);
    Set_Reverse(0);
    return n;
}

int Gable_Words_SetData::Set_Words_SetData(const Cecord_Plain<64>* p) {
    if (!p) return 0;
    if (Seek_First(0)) Delete();
    if (Append_Key(p->nKey) != 0) return 0;
    Cur() = *p;
    Save(1, 0);
    return 1;
}

int Gable_Words_SetData::Get_Words_SetData(
    const std::function<void(const Cecord_Plain<64>*)>& callback) {
    if (!Seek_First(0)) return 0;
    if (callback) callback(&Cur());
    return 1;
}

// Pods.

int Gable_Pod::Insert_Pod(const Cecord_Plain<64>* p) {
    if (!p) return 0;
    return Put(*p);
}

int Gable_Pod::Select_Pod(const std::function<int(const Cecord_Plain<64>*)>& callback) {
    if (!callback) return 0;
    Walk(
        0,
        [&](Cecord_Plain<64>& r) {
            int a = callback(&r);
            return a == 2 ? kWalk_Delete : a == 0 ? kWalk_Stop : kWalk_Next;
        },
        false);
    return 1;
}

int Gable_Pod::Update_Pod(uint64_t nCode, const std::function<void(Cecord_Plain<64>*)>& callback) {
    if (!callback || !nCode || !Get_Record(nCode)) return 0;
    callback(&Cur());
    Save(1, 0);
    return 1;
}

// Trails.

int Gable_Trail::Insert_Trail(const Cecord_Trail* p) {
    if (!p) return -1;
    if (!p->nCode) return -2;
    if (Append_Key(p->nCode) != 0) return 0;
    Cur() = *p;
    Save(1, 0);
    return 0;
}
