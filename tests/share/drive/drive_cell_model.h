// A cell with two record tables for crash tests, and a model of what it should hold. Type 1
// keeps 32-byte records with a 64-byte extension and a pooled body, type 2 plain 64-byte
// records; every stored byte follows from the record's key and version, so a reader tells a
// whole version from a torn or mixed one.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "share/drive/drive_cell.h"
#include "share/drive/drive_table.h"

namespace cell_model {

// (type, key) -> version; absent keys are not stored.
using State = std::map<std::pair<int, uint64_t>, uint32_t>;

struct Op {
    int nType;
    uint64_t nKey;
    uint32_t nVer;  // 0 deletes
};

inline uint64_t Mix(uint64_t a, uint64_t b, uint64_t c) {
    uint64_t h = a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
    h ^= c * 0x165667B19E3779F9ull;
    h ^= h >> 31;
    h *= 0xD6E8FEB86659FD93ull;
    return h ^ (h >> 29);
}

// Sizes around the pool's unit boundaries (24 and 25 bytes are one and two units).
inline uint32_t Body_Len(uint64_t key, uint32_t ver) {
    static const uint32_t kSizes[] = {0, 20, 24, 25, 56, 300, 2000};
    return kSizes[Mix(key, ver, 99) % 7];
}

inline std::vector<uint8_t> Body(uint64_t key, uint32_t ver) {
    std::vector<uint8_t> b(Body_Len(key, ver));
    for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(Mix(key, ver, 1000 + i));
    return b;
}

inline void Apply(State& s, const Op& op) {
    if (op.nVer)
        s[{op.nType, op.nKey}] = op.nVer;
    else
        s.erase({op.nType, op.nKey});
}

// Operations that fit the state they run on: deletes and updates only of stored keys.
inline std::vector<Op> Make_Ops(uint64_t seed, int n, int nKeys1, int nKeys2, uint32_t nFirstVer) {
    std::mt19937_64 rng(seed);
    std::vector<Op> ops;
    State s;
    uint32_t ver = nFirstVer;
    for (int i = 0; i < n; ++i) {
        int type = nKeys2 && (!nKeys1 || rng() % 2) ? 2 : 1;
        uint64_t k = 1 + rng() % (type == 1 ? nKeys1 : nKeys2);
        // Type 2 keys are spread so that blocks split and fill from both ends.
        if (type == 2) k = k * 7919 % 1000003 + 1;
        Op op{type, k, ++ver};
        if (s.count({type, k}) && rng() % 3 == 0) op.nVer = 0;
        Apply(s, op);
        ops.push_back(op);
    }
    return ops;
}

struct Layout1 {
    uint64_t nKey;
    uint32_t nFlags;  // bit 0 and the extension address belong to the table
    uint32_t nExt;
    uint32_t nVer;
    uint32_t nBodyAddr;
    uint32_t nBodyLen;
    uint32_t nCheck;
    uint64_t aExt[8];
};
static_assert(sizeof(Layout1) == 96);

struct Layout2 {
    uint64_t nKey;
    uint32_t nVer;
    uint32_t nCheck;
    uint64_t aData[6];
};
static_assert(sizeof(Layout2) == 64);

// A test cell with a small log, so that its files stay small.
inline std::unique_ptr<Drive_Cell> Open_Cell(const std::string& dir, Drive_Sync policy,
                                             uint32_t nCache = 128) {
    auto c = std::make_unique<Drive_Cell>();
    c->Set_Table((dir + "/cell_table.dat").c_str(), nCache);
    c->Set_Memory(nullptr, c->Memory_Size(16384, 0));
    c->Set_Log_Bytes(64u << 10);
    c->Open_Pool((dir + "/cell_storage.dat").c_str(), 0, 0x01234567);
    c->Set_Auto_Flush();
    c->Check_Version();
    c->Set_Sync(policy);
    return c;
}

class Tables {
public:
    Tables(Drive_Cell* c, uint32_t nPages) : m_pCell(c), m_nPages(nPages) {
        m_t1 = std::make_unique<Drive_Table>(c, 1, 64, 32, 0);
        m_t2 = std::make_unique<Drive_Table>(c, 2, 0, 64, 0);
    }

    // Runs one operation as the record tables do; false when the cell refused it.
    bool Run(const Op& op) {
        Drive_Table& t = Pick(op);
        bool bFound = t.Get_Record(op.nKey) == 1;
        if (!op.nVer) {
            if (!bFound) return false;
            if (op.nType == 1) m_pCell->Free_Pool(L1(t).nBodyAddr, 0);
            t.Delete();
            return true;
        }
        if (!bFound && t.Append_Key(op.nKey) != 0) return false;
        if (op.nType == 2) {
            Layout2& r = *reinterpret_cast<Layout2*>(t.Record());
            r.nVer = op.nVer;
            r.nCheck = static_cast<uint32_t>(Mix(op.nKey, op.nVer, 0));
            for (int i = 0; i < 6; ++i) r.aData[i] = Mix(op.nKey, op.nVer, 10 + i);
            return t.Save(1, 0) == 1;
        }
        t.Read_Extend();
        Layout1& r = L1(t);
        std::vector<uint8_t> body = Body(op.nKey, op.nVer);
        uint32_t a = r.nBodyAddr, n = r.nBodyLen;
        m_pCell->Save_Pool(&a, &n, body.data(), static_cast<uint32_t>(body.size()));
        if (!m_pCell->Pool_Saved()) return false;
        r.nBodyAddr = a;
        r.nBodyLen = n;
        r.nVer = op.nVer;
        r.nCheck = static_cast<uint32_t>(Mix(op.nKey, op.nVer, 0));
        for (int i = 0; i < 8; ++i) r.aExt[i] = Mix(op.nKey, op.nVer, 1 + i);
        t.Mark_Extend_Changed();
        return t.Save(1, 0) == 1;
    }

    // Every stored record as (type, key) -> version; false with `why` when a record is not
    // one whole version or a table does not walk cleanly.
    bool Read(State& out, std::string& why) {
        out.clear();
        for (int type : {1, 2}) {
            Drive_Table& t = type == 1 ? *m_t1 : *m_t2;
            for (uint32_t p = 0; p < m_nPages; ++p) {
                t.Set_Cache_Index(static_cast<int32_t>(p));
                uint32_t n = 0;
                for (uint8_t* r = t.Seek_First(0); r; r = t.Seek_Next(), ++n) {
                    uint64_t k = t.Key();
                    uint32_t ver = type == 1 ? L1(t).nVer : reinterpret_cast<Layout2*>(r)->nVer;
                    if (!Whole(t, type, k, ver)) {
                        why = "type " + std::to_string(type) + " key " + std::to_string(k) +
                              " version " + std::to_string(ver) + " is not whole";
                        return false;
                    }
                    if (!out.emplace(std::make_pair(type, k), ver).second) {
                        why = "key " + std::to_string(k) + " stored twice";
                        return false;
                    }
                }
                if (n != t.Get_Count()) {
                    why = "count " + std::to_string(t.Get_Count()) + " walked " + std::to_string(n);
                    return false;
                }
            }
        }
        return true;
    }

    Drive_Table& Pick(const Op& op) {
        Drive_Table& t = op.nType == 1 ? *m_t1 : *m_t2;
        t.Set_Cache_Index(static_cast<int32_t>(op.nKey % m_nPages));
        return t;
    }

private:
    static Layout1& L1(Drive_Table& t) { return *reinterpret_cast<Layout1*>(t.Record()); }

    bool Whole(Drive_Table& t, int type, uint64_t k, uint32_t ver) {
        if (type == 2) {
            auto* r = reinterpret_cast<Layout2*>(t.Record());
            if (r->nCheck != static_cast<uint32_t>(Mix(k, ver, 0))) return false;
            for (int i = 0; i < 6; ++i)
                if (r->aData[i] != Mix(k, ver, 10 + i)) return false;
            return true;
        }
        t.Read_Extend();
        Layout1& r = L1(t);
        if (r.nCheck != static_cast<uint32_t>(Mix(k, ver, 0))) return false;
        for (int i = 0; i < 8; ++i)
            if (r.aExt[i] != Mix(k, ver, 1 + i)) return false;
        std::vector<uint8_t> want = Body(k, ver), got(r.nBodyLen);
        if (got.size() != want.size()) return false;
        if (!got.empty() &&
            m_pCell->Read_Pool(got.data(), r.nBodyAddr, r.nBodyLen, 0) != r.nBodyLen)
            return false;
        return got == want;
    }

    Drive_Cell* m_pCell;
    uint32_t m_nPages;
    std::unique_ptr<Drive_Table> m_t1, m_t2;
};

}  // namespace cell_model
