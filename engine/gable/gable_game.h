// The games' record tables: nets and net records, spot pushes and catches, race data,
// word-game lists, pods, tower hands and trail records.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/gable/gable_table.h"

#pragma pack(push, 1)
template <uint32_t kSize>
struct Cecord_Plain {
    uint64_t nKey;
    uint8_t aData[kSize - 8];
};
template <uint32_t kSize>
struct Cecord_Headed {
    uint64_t nKey;
    uint32_t nFlag;
    uint32_t nExtend;
    uint8_t aData[kSize - 16];
};
struct Record_NetRec {
    uint64_t nOwner;
    uint64_t nWords;  // record word (bit 0 not compared) and second word
    uint8_t a16[8];
    uint64_t nNet;
    uint8_t a32[32];
};
struct Cecord_EntityRec {
    uint64_t nKey;
    uint32_t nPush;  // bits 1-4 the push type
    uint32_t n12;
    uint64_t nP;
    uint64_t nQ;
    uint8_t a32[16];
    uint64_t nR;
    uint8_t a56[8];
};
struct Cecord_Game_Indexed {
    uint64_t nKey;
    uint32_t nFlag;
    uint32_t nExtend;
    uint32_t nIndex;
    uint8_t a20[12];
};
struct Record_Player_Task {
    uint64_t nKey;
    uint64_t nWords;  // task word (bit 0 not compared) and second word
    uint32_t n16;     // bit 0 compared
    uint8_t a20[12];
};
struct Record_WordsList {
    uint32_t nBatch;
    uint16_t nWord;
    uint8_t nState;
    uint8_t nValue;
    uint8_t aData[8];
};
struct Record_Words {
    uint64_t nKey;
    uint8_t a8[16];
    uint64_t nSecond;
};
struct Record_StudiedWord {
    uint64_t nKey;
    uint16_t nWord;
    uint8_t aData[6];
};
struct Cecord_Trail {
    uint64_t nCode;
    uint64_t nSecond;
    uint8_t aData[16];
};
#pragma pack(pop)
GABLE_SIZE(Record_NetRec, 64);
GABLE_SIZE(Cecord_EntityRec, 64);
GABLE_AT(Cecord_EntityRec, nR, 48);
GABLE_SIZE(Cecord_Game_Indexed, 32);
GABLE_SIZE(Record_Player_Task, 32);
GABLE_SIZE(Record_WordsList, 16);
GABLE_SIZE(Record_Words, 32);
GABLE_SIZE(Record_StudiedWord, 16);
GABLE_SIZE(Cecord_Trail, 32);

// Nets.
using Cecord_Net = Cecord_Headed<56>;
class Gable_Net : public Gable_Table<Cecord_Net> {
public:
    Gable_Net(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 16, 0, 0) {}
    int Insert_Net(const Cecord_Net* p);
    uint32_t Select_Net(uint64_t nKey, const std::function<void(const Cecord_Net*)>& callback);
    uint32_t Delete_Net(uint64_t nKey) {
        return Delete_If(nKey, [](const Cecord_Net&) { return true; });
    }
};

class Gable_NetRec : public Gable_Table<Record_NetRec> {
public:
    Gable_NetRec(Drive_Cell* pCell, int nType, int nKind)
        : Gable_Table(pCell, nType, 64, 0, 0), m_nKind(nKind) {}
    int Insert_NetRec(const Record_NetRec* p);
    uint32_t Select_NetRec(const Record_NetRec*,
                           const std::function<void(const Record_NetRec*)>& callback);
    uint32_t Delete_NetRec(const Record_NetRec* p);

private:
    bool Same(const Record_NetRec& a, const Record_NetRec& b) const;
    int m_nKind;
};

class Gable_FishFree_Record : public Gable_Table<Cecord_Plain<64>> {
public:
    Gable_FishFree_Record(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 64, 0, 0) {}
};

class Gable_NetBis : public Gable_Table<Cecord_EntityRec> {
public:
    Gable_NetBis(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 64, 2, 0) {}
    int Insert_NetBis(const Cecord_EntityRec* p);
    uint32_t Select_NetBis(const Cecord_EntityRec* q,
                           const std::function<void(const Cecord_EntityRec*)>& callback);
};

class Gable_EntityFished : public Gable_Table<Cecord_EntityRec> {
public:
    Gable_EntityFished(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 64, 2, 0) {}
    int Insert_EntityFished(const Cecord_EntityRec* p);
    uint32_t Select_EntityFished(uint64_t nKey, uint64_t nR, uint64_t nP,
                                 const std::function<void(const Cecord_EntityRec*)>& callback);
};

// Races: records set by code, or by code and index (descending by index).
template <class R, uint32_t kRecord, bool kIndexed>
class Gable_Race_T : public Gable_Table<R> {
public:
    Gable_Race_T(Drive_Cell* pCell, int nType)
        : Gable_Table<R>(pCell, nType, kRecord, 0, 0, kIndexed ? 4 : 0) {
        if (kIndexed) this->Set_Reverse(1);
    }
    int Insert(const R* p) {
        if (!p) return 0;
        uint32_t nIndex = 0;
        if (kIndexed) std::memcpy(&nIndex, reinterpret_cast<const uint8_t*>(p) + 16, 4);
        // Tables sorted by the index are searched whole.
        bool bFound = this->Find_If(kIndexed ? 0 : p->nKey, [&](const R& r) {
            uint32_t i = 0;
            if (kIndexed) std::memcpy(&i, reinterpret_cast<const uint8_t*>(&r) + 16, 4);
            return r.nKey == p->nKey && i == nIndex;
        }) != nullptr;
        if (!bFound && (kIndexed ? this->Append(p->nKey, nIndex) : this->Append_Key(p->nKey)) != 0)
            return 0;
        this->Copy_Keeping_Head(*p);
        this->Save(1, 0);
        return 1;
    }
    uint32_t Select(const std::function<void(const R*)>& callback) {
        return this->Walk(0, [&](R& r) {
            if (callback) callback(&r);
            return kWalk_Next;
        });
    }
};
#define GABLE_RACE_TABLE(Name, Size, Record, Indexed)                                       \
    class Gable_##Name : public Gable_Race_T<Cecord_Headed<Size>, Record, Indexed> {        \
    public:                                                                                 \
        using Gable_Race_T::Gable_Race_T;                                                   \
        int Insert_##Name(const Cecord_Headed<Size>* p) { return Insert(p); }               \
        uint32_t Select_##Name(const std::function<void(const Cecord_Headed<Size>*)>& cb) { \
            return Select(cb);                                                              \
        }                                                                                   \
    };
GABLE_RACE_TABLE(Moto, 80, 16, false)
GABLE_RACE_TABLE(Barrier, 64, 32, true)
GABLE_RACE_TABLE(Store, 64, 32, true)
GABLE_RACE_TABLE(Event, 96, 32, true)
GABLE_RACE_TABLE(Racer, 144, 16, false)
#undef GABLE_RACE_TABLE

class Gable_Race : public Gable_Table<Cecord_Headed<80>> {
public:
    Gable_Race(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 16, 0, 0) {}
    int Get_Race(uint64_t nCode, uint8_t* pOut);
};

class Gable_Player_Task : public Gable_Table<Record_Player_Task> {
public:
    Gable_Player_Task(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 32, 0, 0) {}
    int Insert_Player_Task(const Record_Player_Task* p);
    uint32_t Select_Player_Task(const std::function<void(const Record_Player_Task*)>& callback);
};

// Word game.
class Gable_GetWordsList : public Gable_Table<Record_WordsList> {
public:
    Gable_GetWordsList(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 16, 0, 0) {}
    int Insert_GetWordsList(const Record_WordsList* p);
    void Update_GetWordsList(const Record_WordsList* p);
    uint32_t Select_GetWordsList(const std::function<void(uint16_t)>& callback);
};
class Gable_Words : public Gable_Table<Record_Words> {
public:
    Gable_Words(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 32, 0, 0) {}
    int Insert_Words(const Record_Words* p);
};
class Gable_StudiedWords : public Gable_Table<Record_StudiedWord> {
public:
    static constexpr uint32_t kMax = 20;
    Gable_StudiedWords(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 16, 0, 0) {}
    int Insert_StudiedWords(const Record_StudiedWord* p);
    uint32_t Select_StudiedWords(const std::function<void(uint16_t)>& callback);
};
class Gable_Words_SetData : public Gable_Table<Cecord_Plain<64>> {
public:
    Gable_Words_SetData(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 64, 0, 0) {}
    int Set_Words_SetData(const Cecord_Plain<64>* p);
    int Get_Words_SetData(const std::function<void(const Cecord_Plain<64>*)>& callback);
};

// Pods of the pond game.
class Gable_Pod : public Gable_Table<Cecord_Plain<64>> {
public:
    Gable_Pod(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 64, 0, 0) {}
    int Insert_Pod(const Cecord_Plain<64>* p);
    int Select_Pod(const std::function<int(const Cecord_Plain<64>*)>& callback);
    int Delete_Pod(uint64_t nCode) { return nCode ? static_cast<int>(Delete_Key(nCode)) : 0; }
    int Update_Pod(uint64_t nCode, const std::function<void(Cecord_Plain<64>*)>& callback);
};

// Trails: appended without lookup.
class Gable_Trail : public Gable_Table<Cecord_Trail> {
public:
    Gable_Trail(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 32, 0, 0) {}
    int Insert_Trail(const Cecord_Trail* p);
    // Hands the matching records over, or deletes them without a callback.
    template <class P>
    uint32_t Take(uint64_t nCode, P pred,
                  const std::function<void(const Cecord_Trail*)>& callback) {
        if (!callback)
            return Delete_If(nCode,
                             [&](const Cecord_Trail& r) { return r.nCode == nCode && pred(r); });
        uint32_t n = 0;
        Walk(
            nCode,
            [&](Cecord_Trail& r) {
                if (nCode && r.nCode != nCode) return kWalk_Next;
                if (!pred(r)) return kWalk_Next;
                callback(&r);
                ++n;
                return kWalk_Next;
            },
            false);
        return n;
    }
};
class Gable_Game_Tecord : public Gable_Trail {
public:
    using Gable_Trail::Gable_Trail;
    int Insert_Game_Tecord(const Cecord_Trail* p) { return Insert_Trail(p); }
    uint32_t Select_Game_Tecord(uint64_t nCode, uint64_t nSecond,
                                const std::function<void(const Cecord_Trail*)>& cb) {
        return Take(
            nCode, [&](const Cecord_Trail& r) { return r.nCode == nCode && r.nSecond == nSecond; },
            cb);
    }
};
class Gable_Game_Ftecord : public Gable_Trail {
public:
    using Gable_Trail::Gable_Trail;
    int Insert_Game_Ftecord(const Cecord_Trail* p) { return Insert_Trail(p); }
    uint32_t Select_Game_Ftecord(uint64_t nCode,
                                 const std::function<void(const Cecord_Trail*)>& cb) {
        return Take(
            nCode, [](const Cecord_Trail&) { return true; }, cb);
    }
};
class Gable_Game_Atecord : public Gable_Trail {
public:
    using Gable_Trail::Gable_Trail;
    int Insert_Game_Atecord(const Cecord_Trail* p) { return Insert_Trail(p); }
    uint32_t Select_Game_Atecord(uint64_t nCode,
                                 const std::function<void(const Cecord_Trail*)>& cb) {
        return Take(
            nCode, [&](const Cecord_Trail& r) { return r.nCode == nCode; }, cb);
    }
};
