#include "share/drive/drive_cell.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "share/drive/drive_bytes.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_commit.h"
#include "share/drive/drive_crc.h"
#include "share/drive/drive_file.h"
#include "share/drive/drive_pool.h"
#include "share/drive/drive_store_log.h"

// Write order. A commit (one change, or a batch) never overwrites what an earlier commit
// saved: changed blocks, new indexes, extensions and bodies go to chunks taken in this
// commit, and records are only ever appended in place behind the saved ones. The commit then
// appends one record to the log (a chunk of the pool): the table entries and the index
// patches it wrote, and the CRC of every stretch of pool it wrote. One data sync of the pool
// makes the data and the record durable together; a record whose data did not reach the disk
// fails its CRCs and is dropped with every later one. Only then are the entries and patches
// written in place (a torn write is replayed from the log) and the chunks of the old state
// given back. When the log is full, a checkpoint syncs the table file and starts the log anew.
//
// Each commit syncs (kEach: send box, wallet, sessions) or a sync point comes every
// kSync_Commits commits (kCheckpoint: caches of server data); the sync point is the same
// durable point, later. A chunk that the synced state uses is given back once the record that
// gave it up is durable; one taken since the last sync at once, as that record names it and a
// recovery then no longer checks what earlier records wrote there.
//
// The pool's head is saved at sync points only. The log header says whether the cell was
// closed cleanly; if not, the next opening replays the log and rebuilds the free space from
// the chunk headers (Drive_Pool::Rebuild), which an unsynced head cannot be trusted for.

// Stored integers are little-endian; they are copied as the host holds them.
static_assert(std::endian::native == std::endian::little);

namespace {

constexpr uint32_t kNoPage = 0xFFFFFFFFu;
// Far above any real index (16 bytes per block of up to 100000 records).
constexpr uint32_t kMaxIndexSize = 0x400000;

}  // namespace

Drive_Cell::Drive_Cell() {
    for (auto& p : m_aPage) p = kNoPage;
}

Drive_Cell::~Drive_Cell() {
    Close();
}

void Drive_Cell::Set_Table(const char* path, uint32_t nCacheSize) {
    DRIVE_CHECK(nCacheSize > _Cell_Type_Count, "nCacheSize>_Cell_Type_Count");
    m_strName = path ? path : "";
    if (m_strName.size() > 255) m_strName.resize(255);
    m_nCacheSize = nCacheSize;
    m_aCache.assign(nCacheSize, Slot{});
    m_pTable = std::make_unique<CDriveFile>(m_strName);
}

uint32_t Drive_Cell::Memory_Size(uint32_t nPoolSize, uint32_t nHeadSlots) const {
    return static_cast<uint32_t>(sizeof(m_aType) + m_nCacheSize * sizeof(Cell_Fat) + sizeof(Block) +
                                 _Cell_Block_Max + nPoolSize + nHeadSlots * 8);
}

void Drive_Cell::Set_Memory(uint8_t*, uint32_t) {
    m_aBlock.assign(_Cell_Block_Max, 0);
}

void Drive_Cell::Open_Pool(const char* path, int64_t nCapacity, uint32_t nVersion) {
    if (m_aBlock.empty()) m_aBlock.assign(_Cell_Block_Max, 0);
    m_pPool = std::make_unique<Drive_Pool>(1, nVersion);
    m_pPool->LoadF(path, nCapacity, nullptr, 0);
    m_pPool->Set_Head_On_Change(false);
    m_pLog = std::make_unique<Drive_Commit_Log>(m_pPool.get());
}

void Drive_Cell::Check_Version() {
    if (m_pPool->File_Size() == 0) {
        DRIVE_LOG("CELL版本变化(%08X):%s", m_pPool->Version(), m_strName.c_str());
        m_pTable->Truncate(0);
        // A new pool starts with its log, so that its first change needs no allocation.
        m_pLog->Create(m_nLogBytes);
        return;
    }
    Recover();
}

uint32_t Drive_Cell::Header_Size() const {
    return m_pPool ? m_pPool->Header_Size() : 8;
}

void Drive_Cell::Set_Cache_Code(uint64_t nCode) {
    m_nCode = nCode;
    uint32_t nPage = static_cast<uint32_t>((nCode >> 6) & 0xfff);
    for (int t = 0; t < _Cell_Type_Count; ++t) Set_Cache_Page(nPage, t);
}

void Drive_Cell::Set_Cache_Page(uint32_t nPage, int nType) {
    if (nType < 0 || nType >= _Cell_Type_Count || nPage >= _Cell_Page_Count) return;
    if (m_aPage[nType] != nPage) {
        m_aPage[nType] = nPage;
        m_aSlot[nType] = 0;
    }
}

uint32_t Drive_Cell::Slot_Of(int nType) const {
    if (nType < 0 || nType >= _Cell_Type_Count) return 0;
    return m_aSlot[nType];
}

void Drive_Cell::Set_Count(Slot& s, uint32_t n) {
    s.fat.nFlag = (s.fat.nFlag & ~Cell_Flag::kCountMask) | (n & Cell_Flag::kCountMask);
}

uint32_t Drive_Cell::Block_Records(const Fat_Index& f, int nType) const {
    uint32_t rs = m_aType[nType].nSize;
    return rs ? (f.nLen - f.nFree) / rs : 0;
}

uint32_t Drive_Cell::Sort_Of(const uint8_t* rec, int nType) const {
    return TD_Get32(rec + 4 * m_aType[nType].nKeyMode);
}

// An entry read from the table file is untrusted: every block it names must be a plausible
// chunk of whole records before the type is used.
bool Drive_Cell::Check_Index(Slot& s, int nType) {
    uint32_t rs = m_aType[nType].nSize;
    uint64_t nTotal = 0;
    for (const Fat_Index& f : s.idx) {
        if (f.nAddr == 0 || f.nLen == 0 || f.nLen % 4096 != 0 || f.nLen > _Cell_Block_Max ||
            f.nFree > f.nLen || (f.nLen - f.nFree) % rs != 0) {
            DRIVE_LOG("Load Fat Error(%s) : block %u %u %u", m_strName.c_str(), f.nAddr, f.nLen,
                      f.nFree);
            return false;
        }
        nTotal += (f.nLen - f.nFree) / rs;
    }
    if (nTotal != Record_Count(s)) {
        // The index is written before the entry; after an interrupted write it is the truth.
        DRIVE_LOG("Load Fat(%s) : count %u -> %llu", m_strName.c_str(), Record_Count(s),
                  static_cast<unsigned long long>(nTotal));
        if (nTotal > Cell_Flag::kCountMask) return false;
        Set_Count(s, static_cast<uint32_t>(nTotal));
        s.fat.nFlag |= Cell_Flag::kChanged;
    }
    return true;
}

bool Drive_Cell::Load_Entry(uint32_t nSlot, uint32_t nPage, int nType) {
    Slot s;
    uint64_t nEntry = uint64_t{nPage} * _Cell_Type_Count + nType;
    // A committed entry waiting for the sync point is newer than the file's.
    if (auto it = m_mapUnwrittenFat.find(static_cast<uint32_t>(nEntry));
        it != m_mapUnwrittenFat.end())
        s.fat = it->second;
    else
        m_pTable->Read(nEntry * sizeof(Cell_Fat), &s.fat, sizeof(Cell_Fat));
    s.fat.nFlag &= ~((0x3Full << Cell_Flag::kTypeShift) | (0x1FFFull << Cell_Flag::kPageShift) |
                     Cell_Flag::kChanged | Cell_Flag::kIndexChanged);
    s.fat.nFlag |=
        (uint64_t(nType) << Cell_Flag::kTypeShift) | (uint64_t(nPage) << Cell_Flag::kPageShift);
    s.fat.nHandle = 0;
    s.fat.nTime = Drive_Now_Sec();
    Fat_Index inl;
    std::memcpy(&inl, s.fat.aIndex, sizeof inl);
    if (s.fat.nFlag & Cell_Flag::kIndexBit) {
        if (inl.nAddr == 0 || inl.nLen == 0 || inl.nLen % 16 != 0 || inl.nLen >= kMaxIndexSize) {
            DRIVE_LOG("Load Fat Error(%s) : Fat Size = %d", m_strName.c_str(),
                      static_cast<int>(inl.nLen));
            return false;
        }
        s.idx.resize(inl.nLen / 16);
        if (m_pPool->Read(s.idx.data(), inl.nAddr, inl.nLen) != inl.nLen) {
            DRIVE_LOG("Load Fat Error(%s) : Fat Size = %d", m_strName.c_str(),
                      static_cast<int>(inl.nLen));
            return false;
        }
        uint64_t nFrom = uint64_t{inl.nAddr} << 32;
        for (auto it = m_mapUnwrittenPatch.lower_bound(nFrom);
             it != m_mapUnwrittenPatch.end() && it->first < (nFrom | inl.nLen); ++it)
            std::memcpy(reinterpret_cast<uint8_t*>(s.idx.data()) + static_cast<uint32_t>(it->first),
                        it->second.data(), 16);
        s.nIdxAddr = inl.nAddr;
        s.nIdxSize = inl.nLen;
        // Patches of this log generation may come for it.
        s.bIdxPatched = true;
    } else if (inl.nAddr != 0) {
        s.idx.push_back(inl);
    } else if (Record_Count(s) != 0) {
        Set_Count(s, 0);
        s.fat.nFlag |= Cell_Flag::kChanged;
    }
    if (!Check_Index(s, nType)) return false;
    m_aCache[nSlot] = std::move(s);
    return true;
}

void Drive_Cell::Index_Changed(Slot& s, uint32_t b) {
    s.fat.nFlag |= Cell_Flag::kChanged | Cell_Flag::kIndexChanged;
    s.aIdxDirty.push_back(b);
    m_nBaseSlot = 0;
}

void Drive_Cell::Index_Reshaped(Slot& s) {
    s.fat.nFlag |= Cell_Flag::kChanged | Cell_Flag::kIndexChanged;
    s.bIdxReshaped = true;
    s.aIdxDirty.clear();
    m_nBaseSlot = 0;
}

// The index chunk leaves the slot: one taken in this commit goes back at once, one the log
// patches only after the next reset of the log, any other after the commit.
void Drive_Cell::Drop_Index(Slot& s) {
    if (!s.nIdxAddr) return;
    if (s.bIdxFresh)
        Free_Now(s.nIdxAddr);
    else if (s.bIdxPatched)
        m_aFreeAfterReset.push_back(s.nIdxAddr);
    else
        m_aPendingFree.emplace_back(s.nIdxAddr, 0);
    s.nIdxAddr = 0;
    s.nIdxSize = 0;
    s.bIdxFresh = false;
    s.bIdxPatched = false;
}

uint32_t Drive_Cell::Block_Base(uint32_t nSlot, int nType, uint32_t b) {
    if (m_nBaseSlot == nSlot && m_nBaseType == nType && m_nBaseBlock == b) return m_nBaseValue;
    const Slot& s = m_aCache[nSlot];
    uint32_t n = 0;
    uint32_t i = 0;
    if (m_nBaseSlot == nSlot && m_nBaseType == nType && m_nBaseBlock <= b) {
        n = m_nBaseValue;
        i = m_nBaseBlock;
    }
    for (; i < b; ++i) n += Block_Records(s.idx[i], nType);
    m_nBaseSlot = nSlot;
    m_nBaseType = nType;
    m_nBaseBlock = b;
    m_nBaseValue = n;
    return n;
}

// Prepares the slot's part of the open commit: its index (a new chunk when the blocks came or
// went, else patches of the changed entries) and its table entry.
void Drive_Cell::Save_Entry(uint32_t nSlot) {
    Slot& s = m_aCache[nSlot];
    if (!(s.fat.nFlag & (Cell_Flag::kChanged | Cell_Flag::kIndexChanged))) return;
    Cell_Fat out = s.fat;
    if (m_blk.bValid && m_blk.nSlot == nSlot) Flush_Block();
    if (s.idx.size() > 1) {
        uint32_t nSize = static_cast<uint32_t>(s.idx.size() * sizeof(Fat_Index));
        if (s.bIdxReshaped || !s.nIdxAddr || s.nIdxSize != nSize || s.bIdxFresh) {
            if (!(s.bIdxFresh && s.nIdxSize == nSize)) {
                uint32_t a = m_pPool->Malloc(nSize);
                if (!a) {
                    DRIVE_LOG("Load Fat Error(%s) : Fat Size = %d", m_strName.c_str(),
                              static_cast<int>(nSize));
                    return;
                }
                Drop_Index(s);
                s.nIdxAddr = a;
                s.nIdxSize = nSize;
                s.bIdxFresh = true;
            }
            m_pPool->Write(s.nIdxAddr, s.idx.data(), nSize);
        } else if (!s.aIdxDirty.empty()) {
            std::sort(s.aIdxDirty.begin(), s.aIdxDirty.end());
            for (size_t i = 0; i < s.aIdxDirty.size();) {
                uint32_t b = s.aIdxDirty[i], e = b + 1;
                while (++i < s.aIdxDirty.size() && s.aIdxDirty[i] <= e) e = s.aIdxDirty[i] + 1;
                if (b >= s.idx.size()) break;
                e = std::min<uint32_t>(e, static_cast<uint32_t>(s.idx.size()));
                auto* p = reinterpret_cast<const uint8_t*>(s.idx.data() + b);
                m_mapCommitPatch[(uint64_t{s.nIdxAddr} << 32) | (b * 16)].assign(p,
                                                                                 p + (e - b) * 16);
            }
            s.bIdxPatched = true;
        }
        out.nFlag |= Cell_Flag::kIndexBit;
        Fat_Index ref{s.nIdxAddr, s.nIdxSize, 0, 0};
        std::memcpy(out.aIndex, &ref, 16);
        out.aIndex[8] = out.aIndex[9] = 0;
    } else {
        Drop_Index(s);
        out.nFlag &= ~Cell_Flag::kIndexBit;
        if (s.idx.empty())
            std::memset(out.aIndex, 0, 16);
        else
            std::memcpy(out.aIndex, &s.idx[0], 16);
    }
    s.aIdxDirty.clear();
    s.bIdxReshaped = false;
    out.nFlag &= ~(Cell_Flag::kChanged | Cell_Flag::kIndexChanged);
    s.fat.nFlag = out.nFlag;
    out.nHandle = 0;
    uint32_t nType = static_cast<uint32_t>((out.nFlag >> Cell_Flag::kTypeShift) & 0x3F);
    uint32_t nPage = static_cast<uint32_t>((out.nFlag >> Cell_Flag::kPageShift) & 0x1FFF);
    m_mapCommitFat[nPage * _Cell_Type_Count + nType] = out;
}

void Drive_Cell::Evict(uint32_t nSlot) {
    Commit();
    for (auto& t : m_aSlot)
        if (t == nSlot) t = 0;
    if (m_blk.nSlot == nSlot) m_blk = Block{};
    m_aCache[nSlot] = Slot{};
}

uint32_t Drive_Cell::Open_Type(int nType) {
    if (nType < 0 || nType >= _Cell_Type_Count || !m_pTable || !m_pPool) return 0;
    uint32_t nPage = m_aPage[nType];
    Cell_Type& t = m_aType[nType];
    if (nPage >= _Cell_Page_Count || t.nSize == 0 || 4u * t.nKeyMode >= t.nSize) return 0;
    uint32_t now = Drive_Now_Sec();
    if (m_aSlot[nType] > 0) {
        m_aCache[m_aSlot[nType]].fat.nTime = now;
        return m_aSlot[nType];
    }
    uint64_t nWant =
        (uint64_t(nType) << Cell_Flag::kTypeShift) | (uint64_t(nPage) << Cell_Flag::kPageShift);
    uint64_t nMask = (0x3Full << Cell_Flag::kTypeShift) | (0x1FFFull << Cell_Flag::kPageShift);
    uint32_t nEmpty = 0, nOld = 0;
    for (uint32_t i = 1; i < m_nCacheSize; ++i) {
        Slot& s = m_aCache[i];
        if (s.fat.nTime != 0 && (s.fat.nFlag & nMask) == nWant) {
            s.fat.nTime = now;
            m_aSlot[nType] = i;
            return i;
        }
        if (s.fat.nTime == 0) {
            if (!nEmpty) nEmpty = i;
        } else if (!nOld || s.fat.nTime < m_aCache[nOld].fat.nTime) {
            nOld = i;
        }
    }
    uint32_t nSlot = nEmpty;
    if (!nSlot) {
        nSlot = nOld;
        Evict(nSlot);
    }
    if (!Load_Entry(nSlot, nPage, nType)) {
        m_aCache[nSlot] = Slot{};
        return 0;
    }
    m_aSlot[nType] = nSlot;
    Size_Block_Cache();
    return nSlot;
}

uint32_t Drive_Cell::Get_Version(uint32_t nSlot) const {
    if (nSlot == 0 || nSlot >= m_nCacheSize) return 0;
    return static_cast<uint32_t>(m_aCache[nSlot].fat.nFlag >> Cell_Flag::kVersionShift);
}

void Drive_Cell::Set_Version(uint32_t nSlot, uint32_t nVersion, int bReset) {
    if (nSlot == 0 || nSlot >= m_nCacheSize) return;
    Slot& s = m_aCache[nSlot];
    uint64_t v = uint64_t(nVersion & 0x1FFFF) << Cell_Flag::kVersionShift;
    s.fat.nFlag = (s.fat.nFlag & ~(0x1FFFFull << Cell_Flag::kVersionShift)) | v;
    if (!bReset) return;
    if (m_blk.nSlot == nSlot) m_blk = Block{};
    s.fat.nFlag &= ~(Cell_Flag::kCountMask | Cell_Flag::kIndexBit | Cell_Flag::kOpened);
    s.fat.nHandle = 0;
    s.idx.clear();
    Drop_Index(s);
    Index_Reshaped(s);
    Auto_Flush();
}

int Drive_Cell::Get_Opened(uint32_t nSlot) const {
    if (nSlot == 0 || nSlot >= m_nCacheSize) return 0;
    return (m_aCache[nSlot].fat.nFlag & Cell_Flag::kOpened) ? 1 : 0;
}

void Drive_Cell::Set_Opened(uint32_t nSlot, int bValue, int bWrite) {
    if (nSlot == 0 || nSlot >= m_nCacheSize) return;
    Slot& s = m_aCache[nSlot];
    if (bValue)
        s.fat.nFlag |= Cell_Flag::kOpened;
    else
        s.fat.nFlag &= ~Cell_Flag::kOpened;
    if (bWrite) {
        s.fat.nFlag |= Cell_Flag::kChanged;
        Auto_Flush();
    }
}

void Drive_Cell::Mark_Dirty(uint32_t lo, uint32_t hi) {
    m_blk.nDirtyLo = std::min(m_blk.nDirtyLo, lo);
    m_blk.nDirtyHi = std::max(m_blk.nDirtyHi, hi);
}

// Records that committed records hold are never written over: a block whose saved part
// changed is copied to a new chunk; appends behind the saved part go in place.
void Drive_Cell::Flush_Block() {
    if (!m_blk.bValid) return;
    Slot& s = m_aCache[m_blk.nSlot];
    uint32_t b = 0;
    while (b < s.idx.size() && s.idx[b].nAddr != m_blk.nAddr) ++b;
    if (b == s.idx.size()) {
        m_blk.bRelocate = false;
        m_blk.nDirtyLo = UINT32_MAX;
        m_blk.nDirtyHi = 0;
        return;
    }
    Fat_Index& f = s.idx[b];
    uint32_t nUsed = f.nLen - f.nFree;
    bool bDirty = m_blk.nDirtyLo <= m_blk.nDirtyHi;
    if (!m_blk.bFresh && (m_blk.bRelocate || (bDirty && m_blk.nDirtyLo < m_blk.nSaved))) {
        uint32_t a = m_pPool->Malloc(m_blk.nLen);
        if (a) {
            m_pPool->Write(a, m_aBlock.data(), nUsed);
            m_aPendingFree.emplace_back(f.nAddr, 0);
            f.nAddr = a;
            Index_Changed(s, b);
            m_blk.nAddr = a;
            m_blk.bFresh = true;
        } else {
            // No space for a copy: write in place rather than lose the change.
            DRIVE_LOG("Flush Block in place(%s) : %u", m_strName.c_str(), m_blk.nAddr);
            m_pPool->Write(m_blk.nAddr, m_aBlock.data(), nUsed);
        }
    } else if (m_blk.bRelocate) {
        m_pPool->Write(m_blk.nAddr, m_aBlock.data(), nUsed);
    } else if (bDirty) {
        m_pPool->Write(m_blk.nAddr, m_blk.nDirtyLo, m_aBlock.data() + m_blk.nDirtyLo,
                       m_blk.nDirtyHi - m_blk.nDirtyLo);
    }
    m_blk.bRelocate = false;
    m_blk.nDirtyLo = UINT32_MAX;
    m_blk.nDirtyHi = 0;
}

void Drive_Cell::Flush() {
    if (m_nBatch == 0) Commit();
}

// A group-commit cell leaves its changes open for the owner's Sync_Commits, which commits and
// syncs them in one go; a slow owner still gets a commit every kGroup_Changes changes.
void Drive_Cell::Auto_Flush() {
    if (!m_bAutoFlush || m_nBatch != 0) return;
    if (m_nPolicy == Drive_Sync::kGroup && ++m_nGroupOpen < kGroup_Changes) return;
    m_nGroupOpen = 0;
    Commit();
}

void Drive_Cell::End_Batch() {
    if (m_nBatch > 0 && --m_nBatch == 0) Commit();
}

// ---- Commits ----

// An unclean end. Records of the last epoch may have been written without their sync
// completing: they count only while the data they vouch for is on the disk; a record of a
// later epoch proves those before it. The surviving records are replayed in order, then the
// pool's free space is rebuilt from its chunk headers and the log starts anew.
void Drive_Cell::Recover() {
    std::vector<Log_Record> recs;
    Drive_Commit_Log::State st = m_pLog->Load(recs);
    if (st == Drive_Commit_Log::kNone || st == Drive_Commit_Log::kClean) return;
    size_t nKeep = Check_Last_Epoch(recs);
    for (size_t i = 0; i < nKeep; ++i) {
        for (const Log_Entry& e : recs[i].aEntries)
            if (e.nEntry < _Cell_Page_Count * _Cell_Type_Count)
                m_pTable->Write(uint64_t{e.nEntry} * sizeof(Cell_Fat), e.aFat.data(), 40);
        for (const Log_Patch& x : recs[i].aPatches)
            m_pPool->Write_Quiet(x.nAddr, x.nOffset, x.aData.data(),
                                 static_cast<uint32_t>(x.aData.size()));
    }
    DRIVE_LOG("Cell recover(%s) : %zu of %zu records", m_strName.c_str(), nKeep, recs.size());
    m_pTable->Sync();
    m_pPool->Sync();
    m_pPool->Rebuild();
    // A log chunk that cannot be read again is replaced; the old one leaks.
    if (!m_pLog->Open(m_nSyncs, m_nLogBytes))
        DRIVE_LOG("Cell log(%s) : no space, commits are not protected", m_strName.c_str());
    m_pPool->Save_Head(true);
    m_pPool->Sync();
    ++m_nSyncs;
    m_bChanging = true;
    m_pPool->Track_Writes(true);
}

// How many records stand. Within the last epoch a stretch counts as written by the latest
// record that wrote it, unless a later record gave its chunk up; the records stand up to the
// first one whose stretches are not on the disk (which changes what later records give up).
size_t Drive_Cell::Check_Last_Epoch(const std::vector<Log_Record>& recs) {
    size_t nKeep = recs.size(), nFirst = recs.size();
    while (nFirst > 0 && recs[nFirst - 1].nEpoch == recs.back().nEpoch) --nFirst;
    std::vector<uint8_t> buf;
    for (;;) {
        struct Vouched {
            uint32_t nLen, nCrc;
            size_t nRecord;
        };
        std::map<uint64_t, Vouched> live;
        for (size_t i = nFirst; i < nKeep; ++i) {
            for (const Pool_Extent& e : recs[i].aRanges) live[e.nOffset] = {e.nLen, e.nCrc, i};
            for (auto [a, n] : recs[i].aReleased) {
                uint64_t lo = uint64_t{a} * Drive_Pool::kUnit;
                live.erase(live.lower_bound(lo), live.lower_bound(lo + n));
            }
        }
        size_t nBad = nKeep;
        for (auto& [off, v] : live) {
            if (v.nRecord >= nBad) continue;
            buf.resize(std::min<uint32_t>(v.nLen, Drive_Pool::kMaxMalloc + 64));
            if (v.nLen != buf.size() || m_pPool->File_Read(off, buf.data(), v.nLen) != v.nLen ||
                Drive_Crc32c(0, buf.data(), v.nLen) != v.nCrc)
                nBad = v.nRecord;
        }
        if (nBad == nKeep) return nKeep;
        nKeep = nBad;
    }
}

// Before the first change of a session the log is opened and marked open on the disk, so
// that an unclean end is always noticed.
bool Drive_Cell::Begin_Change() {
    if (m_bChanging || !m_pPool || !m_pTable) return m_bChanging;
    m_bChanging = true;
    if (!m_pLog->Open(m_nSyncs, m_nLogBytes)) {
        DRIVE_LOG("Cell log(%s) : no space, commits are not protected", m_strName.c_str());
        return true;
    }
    m_pPool->Track_Writes(true);
    m_pPool->Save_Head(true);
    m_pPool->Sync();
    ++m_nSyncs;
    return true;
}

void Drive_Cell::Commit() {
    if (!m_pTable || !m_pPool) return;
    Flush_Block();
    for (uint32_t i = 1; i < m_nCacheSize; ++i) Save_Entry(i);
    if (m_mapCommitFat.empty() && m_mapCommitPatch.empty() && m_aPendingFree.empty() &&
        !m_bChanging)
        return;
    Begin_Change();
    Log_Record r;
    r.nEpoch = m_nSyncs;
    for (auto& [n, fat] : m_mapCommitFat) {
        Log_Entry e{n, {}};
        std::memcpy(e.aFat.data(), &fat, 40);
        r.aEntries.push_back(e);
    }
    for (auto& [k, bytes] : m_mapCommitPatch)
        r.aPatches.push_back({static_cast<uint32_t>(k >> 32), static_cast<uint32_t>(k), bytes});
    // Chunks this commit gives back are no part of its state: their bytes are not vouched for,
    // and the record says that earlier records' stretches in them no longer count.
    for (auto& [a, n] : m_aPendingFree) {
        r.aReleased.emplace_back(a, m_pPool->Signed_Length(a));
        m_pPool->Forget_Writes(a);
    }
    r.aRanges = m_pPool->Take_Writes();
    if (r.aEntries.empty() && r.aPatches.empty() && r.aRanges.empty() && m_aPendingFree.empty())
        return;
    for (const Pool_Extent& e : r.aRanges) m_nBytesSinceSync += e.nLen;
    bool bLogged = m_pLog->Is_Open() && m_pLog->Fits_Empty(r);
    if (bLogged && !m_pLog->Append(r)) {
        Checkpoint_Log();
        r.nEpoch = m_nSyncs;
        bLogged = m_pLog->Append(r);
    }
    if (!bLogged) {
        // Older records must not be replayed over what this commit writes in place.
        if (m_pLog->Is_Open()) {
            Checkpoint_Log();
            m_pPool->Sync();
            ++m_nSyncs;
        }
        Commit_Unlogged();
    } else {
        m_nRecordEpoch = r.nEpoch;
        Keep_Unwritten();
        // A chunk taken since the last sync holds nothing a sync made durable: the record that
        // releases it is all a recovery needs. Any other waits until the record is durable.
        for (auto& [a, n] : m_aPendingFree) {
            if (m_pPool->Taken_Since_Sync(a)) {
                Forget_Block(a);
                m_pPool->Free(a, n);
            } else {
                m_aFreeLater.push_back({a, n, r.nEpoch});
            }
        }
    }
    m_mapCommitFat.clear();
    m_mapCommitPatch.clear();
    m_aPendingFree.clear();
    for (uint32_t i = 1; i < m_nCacheSize; ++i) m_aCache[i].bIdxFresh = false;
    if (m_blk.bValid) {
        m_blk.bFresh = false;
        for (const Fat_Index& f : m_aCache[m_blk.nSlot].idx)
            if (f.nAddr == m_blk.nAddr) m_blk.nSaved = f.nLen - f.nFree;
    }
    ++m_nSinceSync;
    if (bLogged && (m_nPolicy == Drive_Sync::kEach || m_nSinceSync >= kSync_Commits ||
                    m_nBytesSinceSync >= kSync_Bytes))
        Sync_Point();
}

// The open commit's entries and patches wait for the sync point; the newest value of each
// index entry wins.
void Drive_Cell::Keep_Unwritten() {
    for (auto& [n, fat] : m_mapCommitFat) m_mapUnwrittenFat[n] = fat;
    for (auto& [k, bytes] : m_mapCommitPatch)
        for (size_t at = 0; at + 16 <= bytes.size(); at += 16)
            std::memcpy(m_mapUnwrittenPatch[k + at].data(), bytes.data() + at, 16);
}

// Without room in the log the commit falls back to syncs in order: the data, then the
// entries and patches in place, then the table file.
void Drive_Cell::Commit_Unlogged() {
    DRIVE_LOG("Cell commit(%s) : without the log", m_strName.c_str());
    m_pPool->Sync();
    ++m_nSyncs;
    Keep_Unwritten();
    Write_Back();
    m_pTable->Sync();
    m_pPool->Sync();
    ++m_nSyncs;
    m_bTableWritten = false;
    for (auto& [a, n] : m_aPendingFree) {
        Forget_Block(a);
        m_pPool->Free(a, n);
    }
}

// Entries and patches of durable records go in place.
void Drive_Cell::Write_Back() {
    for (auto& [n, fat] : m_mapUnwrittenFat) {
        m_pTable->Write(uint64_t{n} * sizeof(Cell_Fat), &fat, sizeof fat);
        m_bTableWritten = true;
    }
    // Neighbouring index entries of one chunk go in one write.
    std::vector<uint8_t> run;
    for (auto it = m_mapUnwrittenPatch.begin(); it != m_mapUnwrittenPatch.end();) {
        uint64_t k = it->first;
        run.clear();
        for (; it != m_mapUnwrittenPatch.end() && it->first == k + run.size(); ++it)
            run.insert(run.end(), it->second.begin(), it->second.end());
        m_pPool->Write_Quiet(static_cast<uint32_t>(k >> 32), static_cast<uint32_t>(k), run.data(),
                             static_cast<uint32_t>(run.size()));
    }
    m_mapUnwrittenFat.clear();
    m_mapUnwrittenPatch.clear();
}

void Drive_Cell::Free_Due() {
    size_t j = 0;
    for (size_t i = 0; i < m_aFreeLater.size(); ++i) {
        const Pending_Free& f = m_aFreeLater[i];
        if (f.nNeed < m_nProven) {
            Forget_Block(f.nAddr);
            m_pPool->Free(f.nAddr, f.nBytes);
        } else {
            m_aFreeLater[j++] = f;
        }
    }
    m_aFreeLater.resize(j);
    if (!m_aFreeAtSync.empty() && m_nSyncs > m_nResetSync) {
        for (uint32_t a : m_aFreeAtSync) {
            Forget_Block(a);
            m_pPool->Free(a, 0);
        }
        m_aFreeAtSync.clear();
    }
}

// The records written so far reach the disk with their data; then their entries and patches
// go in place and the chunks they left are given back.
void Drive_Cell::Sync_Point() {
    m_pPool->Sync();
    ++m_nSyncs;
    if (m_nRecordEpoch != UINT64_MAX) m_nProven = std::max(m_nProven, m_nRecordEpoch + 1);
    Write_Back();
    Free_Due();
    m_nSinceSync = 0;
    m_nBytesSinceSync = 0;
}

// The log is full: everything it holds is made durable in place, and it starts anew.
void Drive_Cell::Checkpoint_Log() {
    Sync_Point();
    if (m_bTableWritten) m_pTable->Sync();
    m_bTableWritten = false;
    m_pPool->Sync();
    ++m_nSyncs;
    m_pLog->Reset(m_nSyncs, true);
    // Index chunks the old records patch are safe to give back once the reset is durable.
    m_aFreeAtSync.insert(m_aFreeAtSync.end(), m_aFreeAfterReset.begin(), m_aFreeAfterReset.end());
    m_aFreeAfterReset.clear();
    m_nResetSync = m_nSyncs;
    for (uint32_t i = 1; i < m_nCacheSize; ++i)
        if (!m_aCache[i].bIdxFresh) m_aCache[i].bIdxPatched = false;
}

void Drive_Cell::Checkpoint() {
    if (!m_pTable || !m_pPool) return;
    Commit();
    if (!m_bChanging) return;
    if (m_nSinceSync > 0) Sync_Point();
    // Chunks still wait for a record of a later epoch: an empty one, synced, is that proof.
    if (!m_aFreeLater.empty() && m_pLog->Is_Open()) {
        Log_Record r;
        r.nEpoch = m_nSyncs;
        if (!m_pLog->Append(r)) {
            Checkpoint_Log();
            r.nEpoch = m_nSyncs;
            if (!m_pLog->Append(r)) return;
        }
        m_nRecordEpoch = r.nEpoch;
        Sync_Point();
    }
}

void Drive_Cell::Sync_Commits() {
    if (!m_pTable || !m_pPool) return;
    m_nGroupOpen = 0;
    Commit();
    if (m_bChanging && m_nSinceSync > 0) Sync_Point();
}

// A closed cell leaves nothing to replay: its log is reset and marked closed, and the pool
// head matches the chunks.
void Drive_Cell::Close() {
    if (!m_pTable || !m_pPool) return;
    Commit();
    if (!m_bChanging) return;
    if (m_nSinceSync > 0) Sync_Point();
    if (m_pLog->Is_Open()) {
        if (m_bTableWritten) m_pTable->Sync();
        m_pPool->Sync();
        m_pLog->Reset(m_nSyncs, true);
        m_pPool->Sync();
    }
    for (const Pending_Free& f : m_aFreeLater) m_pPool->Free(f.nAddr, f.nBytes);
    for (uint32_t a : m_aFreeAfterReset) m_pPool->Free(a, 0);
    for (uint32_t a : m_aFreeAtSync) m_pPool->Free(a, 0);
    m_aFreeLater.clear();
    m_aFreeAfterReset.clear();
    m_aFreeAtSync.clear();
    m_pPool->Save_Head(true);
    m_pPool->Sync();
    if (m_pLog->Is_Open()) {
        m_pLog->Reset(m_nSyncs, false);
        m_pPool->Sync();
    }
    m_bChanging = false;
}

bool Drive_Cell::Load_Block(uint32_t nSlot, uint32_t b) {
    Slot& s = m_aCache[nSlot];
    if (b >= s.idx.size()) return false;
    const Fat_Index& f = s.idx[b];
    if (m_blk.bValid && m_blk.nSlot == nSlot && m_blk.nAddr == f.nAddr) return true;
    Flush_Block();
    Park_Block();
    m_blk = Block{};
    // A chunk taken in the open commit is still free to change; in any other, whatever the
    // block holds counts as saved (at worst it is copied once more).
    m_blk.bFresh = m_pPool->Taken_Since_Take(f.nAddr);
    if (Unpark_Block(f.nAddr)) {
        m_blk.nAddr = f.nAddr;
        m_blk.nLen = f.nLen;
        m_blk.nSlot = nSlot;
        m_blk.nSaved = f.nLen - f.nFree;
        m_blk.bValid = true;
        return true;
    }
    if (m_pPool->Read(m_aBlock.data(), f.nAddr, f.nLen - f.nFree) != f.nLen - f.nFree) {
        DRIVE_LOG("Load Block Error(%s) : %u %u", m_strName.c_str(), f.nAddr, f.nLen);
        return false;
    }
    m_blk.nAddr = f.nAddr;
    m_blk.nLen = f.nLen;
    m_blk.nSlot = nSlot;
    m_blk.nSaved = f.nLen - f.nFree;
    m_blk.bValid = true;
    return true;
}

void Drive_Cell::Set_Block_Cache(uint32_t nBytes) {
    m_bParkFixed = true;
    m_nParkBudget = nBytes;
    while (!m_lstParked.empty() && m_mapParked.size() * _Cell_Block_Max > m_nParkBudget)
        Forget_Block(m_lstParked.back());
}

void Drive_Cell::Size_Block_Cache() {
    if (m_bParkFixed) return;
    uint64_t nBlocks = 0;
    for (uint32_t i = 1; i < m_nCacheSize; ++i) nBlocks += m_aCache[i].idx.size();
    m_nParkBudget = static_cast<uint32_t>(
        std::clamp<uint64_t>(nBlocks * _Cell_Block_Max, 2u << 20, kBlock_Cache_Max));
}

// The block leaving the buffer is clean (just flushed); it stays in memory for the next use.
void Drive_Cell::Park_Block() {
    if (!m_blk.bValid || m_nParkBudget < _Cell_Block_Max) return;
    while (!m_lstParked.empty() && (m_mapParked.size() + 1) * _Cell_Block_Max > m_nParkBudget) {
        auto it = m_mapParked.find(m_lstParked.back());
        m_aSpare = std::move(it->second.aData);
        m_mapParked.erase(it);
        m_lstParked.pop_back();
    }
    Forget_Block(m_blk.nAddr);
    m_lstParked.push_front(m_blk.nAddr);
    Parked& p = m_mapParked[m_blk.nAddr];
    p.aData = std::move(m_aBlock);
    p.itLru = m_lstParked.begin();
    if (m_aSpare.size() == _Cell_Block_Max)
        m_aBlock = std::move(m_aSpare);
    else
        m_aBlock.assign(_Cell_Block_Max, 0);
    m_aSpare.clear();
}

bool Drive_Cell::Unpark_Block(uint32_t nAddr) {
    auto it = m_mapParked.find(nAddr);
    if (it == m_mapParked.end()) return false;
    m_aSpare = std::move(m_aBlock);
    m_aBlock = std::move(it->second.aData);
    m_lstParked.erase(it->second.itLru);
    m_mapParked.erase(it);
    return true;
}

void Drive_Cell::Forget_Block(uint32_t nAddr) {
    auto it = m_mapParked.find(nAddr);
    if (it == m_mapParked.end()) return;
    m_lstParked.erase(it->second.itLru);
    m_mapParked.erase(it);
}

void Drive_Cell::Free_Now(uint32_t nAddr) {
    Forget_Block(nAddr);
    m_pPool->Free(nAddr, 0);
}

bool Drive_Cell::Locate_Block(uint32_t nSlot, int nType, uint32_t nAbs, uint32_t& b,
                              uint32_t& pos) {
    const Slot& s = m_aCache[nSlot];
    uint32_t nBefore = 0;
    for (uint32_t i = 0; i < s.idx.size(); ++i) {
        uint32_t n = Block_Records(s.idx[i], nType);
        if (nAbs < nBefore + n) {
            b = i;
            pos = nAbs - nBefore;
            return true;
        }
        nBefore += n;
    }
    return false;
}

uint8_t* Drive_Cell::Read_Record(uint32_t nSlot, int nType, uint32_t b, uint32_t pos) {
    if (!Load_Block(nSlot, b)) return nullptr;
    uint32_t nBefore = Block_Base(nSlot, nType, b);
    uint32_t rs = m_aType[nType].nSize;
    std::memcpy(m_aRecord + 8, m_aBlock.data() + pos * rs, rs);
    uint32_t nAbs = nBefore + pos;
    std::memcpy(m_aRecord, &nAbs, 4);
    m_aType[nType].nIndex = nAbs;
    return m_aRecord;
}

bool Drive_Cell::Next_Fat(int nType, uint32_t nSlot) {
    Cell_Type& t = m_aType[nType];
    const Slot& s = m_aCache[nSlot];
    int32_t n = static_cast<int32_t>(s.idx.size());
    if (!(t.nFlags & kReverse)) {
        if (t.nBlock + 1 >= n) return false;
        ++t.nBlock;
        t.nBlockCount = Block_Records(s.idx[t.nBlock], nType);
        t.nPos = -1;
    } else {
        if (t.nBlock < 1) return false;
        --t.nBlock;
        t.nBlockCount = Block_Records(s.idx[t.nBlock], nType);
        t.nPos = static_cast<int32_t>(t.nBlockCount);
    }
    return true;
}

uint8_t* Drive_Cell::Step(int nType, uint32_t nSlot) {
    Cell_Type& t = m_aType[nType];
    int32_t n = static_cast<int32_t>(m_aCache[nSlot].idx.size());
    for (;;) {
        if (t.nBlock >= 0 && t.nBlock < n) {
            if (!(t.nFlags & kReverse)) {
                if (t.nPos + 1 < static_cast<int32_t>(t.nBlockCount)) {
                    ++t.nPos;
                    return Read_Record(nSlot, nType, t.nBlock, t.nPos);
                }
            } else if (t.nPos - 1 >= 0) {
                --t.nPos;
                return Read_Record(nSlot, nType, t.nBlock, t.nPos);
            }
        }
        if (!Next_Fat(nType, nSlot)) return nullptr;
    }
}

uint8_t* Drive_Cell::First_Cell(int nType) {
    if (nType < 0 || nType >= _Cell_Type_Count) return nullptr;
    Cell_Type& t = m_aType[nType];
    t.nFlags |= kWalking;
    uint32_t nSlot = Slot_Of(nType);
    if (!nSlot || Record_Count(m_aCache[nSlot]) == 0) return nullptr;
    t.nBlock = (t.nFlags & kReverse) ? static_cast<int32_t>(m_aCache[nSlot].idx.size()) : -1;
    t.nPos = 0;
    t.nBlockCount = 0;
    return Step(nType, nSlot);
}

uint8_t* Drive_Cell::Next_Cell(int nType) {
    uint32_t nSlot = Slot_Of(nType);
    if (!nSlot) return nullptr;
    return Step(nType, nSlot);
}

uint8_t* Drive_Cell::Locate(uint64_t nKey, uint32_t nSort, int nType, Cell_Compare compare) {
    uint32_t nSlot = Slot_Of(nType);
    if (!nSlot) return nullptr;
    Cell_Type& t = m_aType[nType];
    t.nFlags &= ~kWalking;
    Slot& s = m_aCache[nSlot];
    if (Record_Count(s) == 0 || s.idx.empty()) return nullptr;
    bool bReverse = t.nFlags & kReverse;
    // Blocks are in key order, so their largest keys are too. A backward walk starts
    // past the last record of the sort key, which may lie in a later block than the first.
    auto it = bReverse
                  ? std::upper_bound(s.idx.begin(), s.idx.end(), nSort,
                                     [](uint32_t v, const Fat_Index& f) { return v < f.nMaxKey; })
                  : std::lower_bound(s.idx.begin(), s.idx.end(), nSort,
                                     [](const Fat_Index& f, uint32_t v) { return f.nMaxKey < v; });
    if (it == s.idx.end()) {
        if (!bReverse) return nullptr;
        it = s.idx.end() - 1;
    }
    uint32_t b = static_cast<uint32_t>(it - s.idx.begin());
    t.nBlock = static_cast<int32_t>(b);
    t.nBlockCount = Block_Records(*it, nType);
    t.nPos = bReverse ? static_cast<int32_t>(t.nBlockCount) : -1;
    uint32_t rs = t.nSize;
    // The sort key is half of the key itself, so an exact key's records all sit in the
    // run of its sort key. A backward walk asks that the two agree, as only then does the
    // run hold every record the whole walk could find. Where the sort key is a field of its
    // own, the caller names the run the record is in.
    bool bExact =
        !compare && nKey != 0 &&
        (t.nKeyMode > 1 || !bReverse || static_cast<uint32_t>(nKey >> (32 * t.nKeyMode)) == nSort);
    if (bExact) {
        bool bHeld = (m_blk.bValid && m_blk.nSlot == nSlot && m_blk.nAddr == it->nAddr) ||
                     m_mapParked.count(it->nAddr);
        // While the block cache has room, whole blocks are read so that they stay.
        bool bRoom = (m_mapParked.size() + 2) * _Cell_Block_Max <= m_nParkBudget;
        if (!bHeld && !bRoom) {
            int r = Probe(nSlot, nType, b, nKey, nSort, bReverse);
            if (r == 1) return m_aRecord;
            if (r == 0) return nullptr;
        }
        if (!Load_Block(nSlot, b)) return nullptr;
        // Skip straight to the first record of the sort key, or backwards to just past its last.
        uint32_t lo = 0, hi = t.nBlockCount;
        while (lo < hi) {
            uint32_t mid = (lo + hi) / 2;
            uint32_t k = Sort_Of(m_aBlock.data() + mid * rs, nType);
            if (bReverse ? k <= nSort : k < nSort)
                lo = mid + 1;
            else
                hi = mid;
        }
        return Scan_Run(nSlot, nType, b, lo, nKey, nSort, bReverse);
    }
    for (;;) {
        uint8_t* r = Step(nType, nSlot);
        if (!r) return nullptr;
        uint64_t k;
        std::memcpy(&k, r + 8, 8);
        if (nKey == 0) return r;
        if (compare ? compare(k, nKey) != 0 : k == nKey) return r;
        // Records are sorted: past the run of the sort key no exact match can follow.
        if (bExact && (bReverse ? Sort_Of(r + 8, nType) < nSort : Sort_Of(r + 8, nType) > nSort))
            return nullptr;
    }
}

// Walks the run of a sort key for an exact key, reading the keys straight from the blocks
// rather than copying out each record: a run of same-second messages can be thousands long.
// Forwards from `pos` (the run's first record), or backwards from just before `pos` (past its
// last); the table is left on the match as a step would leave it.
uint8_t* Drive_Cell::Scan_Run(uint32_t nSlot, int nType, uint32_t b, uint32_t pos, uint64_t nKey,
                              uint32_t nSort, bool bReverse) {
    Cell_Type& t = m_aType[nType];
    const uint32_t rs = t.nSize;
    const uint32_t nBlocks = static_cast<uint32_t>(m_aCache[nSlot].idx.size());
    for (;;) {
        uint32_t n = Block_Records(m_aCache[nSlot].idx[b], nType);
        const uint8_t* base = m_aBlock.data();
        if (!bReverse) {
            for (uint32_t i = pos; i < n; ++i) {
                const uint8_t* r = base + i * rs;
                if (Sort_Of(r, nType) > nSort) return nullptr;
                if (TD_Get64(r) == nKey) return Take_Position(nSlot, nType, b, i, n);
            }
            if (++b >= nBlocks) return nullptr;
            pos = 0;
        } else {
            for (uint32_t i = pos; i-- > 0;) {
                const uint8_t* r = base + i * rs;
                if (Sort_Of(r, nType) < nSort) return nullptr;
                if (TD_Get64(r) == nKey) return Take_Position(nSlot, nType, b, i, n);
            }
            if (b == 0) return nullptr;
            --b;
            pos = Block_Records(m_aCache[nSlot].idx[b], nType);
        }
        if (!Load_Block(nSlot, b)) return nullptr;
    }
}

uint8_t* Drive_Cell::Take_Position(uint32_t nSlot, int nType, uint32_t b, uint32_t pos,
                                   uint32_t nCount) {
    Cell_Type& t = m_aType[nType];
    t.nBlock = static_cast<int32_t>(b);
    t.nBlockCount = nCount;
    t.nPos = static_cast<int32_t>(pos);
    return Read_Record(nSlot, nType, b, pos);
}

// A block that is not in memory is first read only around the place its key range
// suggests for the sort key; when that window cannot settle the lookup, the whole block is read.
// bLast picks the last matching record, as a backward walk meets it first.
int Drive_Cell::Probe(uint32_t nSlot, int nType, uint32_t b, uint64_t nKey, uint32_t nSort,
                      bool bLast) {
    constexpr uint32_t kWindow = 32;
    const Slot& s = m_aCache[nSlot];
    const Fat_Index& f = s.idx[b];
    uint32_t rs = m_aType[nType].nSize;
    uint32_t n = Block_Records(f, nType);
    if (n < 2 * kWindow) return -1;
    uint32_t lo = b ? s.idx[b - 1].nMaxKey : s.fat.nMinKey;
    uint32_t hi = f.nMaxKey;
    if (nSort < lo || nSort > hi) return -1;
    // The run may begin in the block before.
    if (b > 0 && nSort == lo) return -1;
    double frac = hi > lo ? static_cast<double>(nSort - lo) / static_cast<double>(hi - lo) : 0.0;
    int64_t guess = static_cast<int64_t>(frac * (n - 1));
    int64_t start = std::clamp<int64_t>(guess - kWindow / 2, 0, n - kWindow);
    uint8_t buf[kWindow * 64];
    if (m_pPool->Read(buf, f.nAddr, static_cast<uint32_t>(start) * rs, kWindow * rs) !=
        kWindow * rs)
        return -1;
    uint32_t first = Sort_Of(buf, nType), last = Sort_Of(buf + (kWindow - 1) * rs, nType);
    // The whole run of this sort key must lie inside the window.
    if (start > 0 && first >= nSort) return -1;
    if (last == nSort) return -1;
    if (start + kWindow < n && last < nSort) return -1;
    int found = -1;
    for (uint32_t i = 0; i < kWindow; ++i) {
        const uint8_t* r = buf + i * rs;
        uint32_t k = Sort_Of(r, nType);
        if (k > nSort) break;
        uint64_t key;
        std::memcpy(&key, r, 8);
        if (k != nSort || key != nKey) continue;
        found = static_cast<int>(i);
        if (!bLast) break;
    }
    if (found < 0) return 0;
    Cell_Type& t = m_aType[nType];
    uint32_t pos = static_cast<uint32_t>(start) + static_cast<uint32_t>(found);
    t.nBlock = static_cast<int32_t>(b);
    t.nBlockCount = n;
    t.nPos = static_cast<int32_t>(pos);
    uint32_t nAbs = Block_Base(nSlot, nType, b) + pos;
    t.nIndex = nAbs;
    std::memcpy(m_aRecord, &nAbs, 4);
    std::memcpy(m_aRecord + 8, buf + static_cast<uint32_t>(found) * rs, rs);
    return 1;
}

uint8_t* Drive_Cell::Find(uint64_t nKey, int nType, Cell_Compare compare) {
    uint32_t nSlot = Slot_Of(nType);
    if (!nSlot) return nullptr;
    Cell_Type& t = m_aType[nType];
    t.nFlags &= ~kWalking;
    if (Record_Count(m_aCache[nSlot]) == 0) return nullptr;
    t.nBlock = (t.nFlags & kReverse) ? static_cast<int32_t>(m_aCache[nSlot].idx.size()) : -1;
    t.nPos = 0;
    t.nBlockCount = 0;
    for (;;) {
        uint8_t* r = Step(nType, nSlot);
        if (!r) return nullptr;
        uint64_t k;
        std::memcpy(&k, r + 8, 8);
        if (nKey == 0 || (compare ? compare(k, nKey) != 0 : k == nKey)) return r;
    }
}

bool Drive_Cell::Grow_Block(uint32_t nSlot, int nType, uint32_t b) {
    Slot& s = m_aCache[nSlot];
    Fat_Index& f = s.idx[b];
    uint32_t nGrow = m_aType[nType].nGrow ? m_aType[nType].nGrow : 4096;
    uint32_t nLen = std::min<uint32_t>(f.nLen + nGrow, _Cell_Block_Max);
    uint32_t a = m_pPool->Malloc(nLen);
    if (!a) return false;
    uint32_t nUsed = f.nLen - f.nFree;
    m_pPool->Write(a, m_aBlock.data(), nUsed);
    if (m_blk.bFresh)
        Free_Now(f.nAddr);  // never referenced on disk
    else
        m_aPendingFree.emplace_back(f.nAddr, 0);
    f.nFree += nLen - f.nLen;
    f.nLen = nLen;
    f.nAddr = a;
    m_blk.nAddr = a;
    m_blk.nLen = nLen;
    m_blk.bFresh = true;
    m_blk.bRelocate = false;
    m_blk.nDirtyLo = UINT32_MAX;
    m_blk.nDirtyHi = 0;
    Index_Changed(s, b);
    return true;
}

bool Drive_Cell::Split_Block(uint32_t nSlot, int nType, uint32_t b) {
    Slot& s = m_aCache[nSlot];
    Fat_Index f = s.idx[b];
    uint32_t rs = m_aType[nType].nSize;
    uint32_t n = (f.nLen - f.nFree) / rs;
    uint32_t h = n / 2;
    uint32_t nHalf = f.nLen / 2;
    uint32_t a1 = m_pPool->Malloc(nHalf);
    uint32_t a2 = a1 ? m_pPool->Malloc(nHalf) : 0;
    if (!a2) {
        if (a1) Free_Now(a1);
        return false;
    }
    m_pPool->Write(a1, m_aBlock.data(), h * rs);
    m_pPool->Write(a2, m_aBlock.data() + h * rs, (n - h) * rs);
    Fat_Index f1{a1, nHalf, nHalf - h * rs, Sort_Of(m_aBlock.data() + (h - 1) * rs, nType)};
    Fat_Index f2{a2, nHalf, nHalf - (n - h) * rs, Sort_Of(m_aBlock.data() + (n - 1) * rs, nType)};
    if (m_blk.bFresh)
        Free_Now(f.nAddr);
    else
        m_aPendingFree.emplace_back(f.nAddr, 0);
    s.idx[b] = f1;
    s.idx.insert(s.idx.begin() + b + 1, f2);
    // The second half stays in the buffer as the current block.
    std::memmove(m_aBlock.data(), m_aBlock.data() + h * rs, (n - h) * rs);
    m_blk = Block{};
    m_blk.nAddr = a2;
    m_blk.nLen = nHalf;
    m_blk.nSlot = nSlot;
    m_blk.bValid = true;
    m_blk.bFresh = true;
    Index_Reshaped(s);
    Size_Block_Cache();
    return true;
}

uint8_t* Drive_Cell::Insert_Cell(uint64_t nKey, uint32_t nSort, int nType, bool bCommit) {
    uint32_t nSlot = Slot_Of(nType);
    if (!nSlot) {
        DRIVE_LOG("Insert_Cell(%s) : Not opened!", m_strName.c_str());
        return nullptr;
    }
    Cell_Type& t = m_aType[nType];
    t.nFlags &= ~kWalking;
    uint32_t rs = t.nSize;
    uint8_t rec[64] = {};
    std::memcpy(rec, &nKey, 8);
    if (t.nKeyMode >= 2) {
        std::memcpy(rec + 4 * t.nKeyMode, &nSort, 4);
    } else if (TD_Get32(rec + 4 * t.nKeyMode) != nSort) {
        DRIVE_LOG("Insert_Cell(%s) : Key Error", m_strName.c_str());
        return nullptr;
    }
    Slot& s = m_aCache[nSlot];
    if (Record_Count(s) >= Cell_Flag::kCountMask) return nullptr;
    Begin_Change();
    if (s.idx.empty()) {
        uint32_t nGrow = t.nGrow ? t.nGrow : 4096;
        uint32_t a = m_pPool->Malloc(nGrow);
        if (!a) return nullptr;
        s.idx.push_back({a, nGrow, nGrow, 0});
        s.fat.nMinKey = s.fat.nMaxKey = nSort;
        Index_Reshaped(s);
        Flush_Block();
        m_blk = Block{};
        m_blk.nAddr = a;
        m_blk.nLen = nGrow;
        m_blk.nSlot = nSlot;
        m_blk.bValid = true;
        m_blk.bFresh = true;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto it = std::lower_bound(s.idx.begin(), s.idx.end(), nSort,
                                   [](const Fat_Index& f, uint32_t v) { return f.nMaxKey < v; });
        uint32_t b = it == s.idx.end() ? static_cast<uint32_t>(s.idx.size() - 1)
                                       : static_cast<uint32_t>(it - s.idx.begin());
        if (!Load_Block(nSlot, b)) return nullptr;
        if (s.idx[b].nFree < rs) {
            if (s.idx[b].nLen > 32767) {
                if (attempt || !Split_Block(nSlot, nType, b)) return nullptr;
                continue;
            }
            if (!Grow_Block(nSlot, nType, b)) return nullptr;
        }
        Fat_Index& f = s.idx[b];
        uint32_t n = (f.nLen - f.nFree) / rs;
        uint8_t* base = m_aBlock.data();
        uint32_t lo = 0, hi = n;
        while (lo < hi) {
            uint32_t mid = (lo + hi) / 2;
            if (Sort_Of(base + mid * rs, nType) <= nSort)
                lo = mid + 1;
            else
                hi = mid;
        }
        uint32_t pos = lo;
        if (pos < n) {
            std::memmove(base + (pos + 1) * rs, base + pos * rs, (n - pos) * rs);
            m_blk.bRelocate = true;
        }
        std::memcpy(base + pos * rs, rec, rs);
        Mark_Dirty(pos * rs, (pos + 1) * rs);
        f.nFree -= rs;
        f.nMaxKey = Sort_Of(base + n * rs, nType);
        Set_Count(s, Record_Count(s) + 1);
        if (nSort < s.fat.nMinKey || Record_Count(s) == 1) s.fat.nMinKey = nSort;
        if (nSort > s.fat.nMaxKey || Record_Count(s) == 1) s.fat.nMaxKey = nSort;
        Index_Changed(s, b);
        t.nBlock = static_cast<int32_t>(b);
        t.nPos = static_cast<int32_t>(pos);
        t.nBlockCount = n + 1;
        uint8_t* r = Read_Record(nSlot, nType, b, pos);
        if (bCommit) Auto_Flush();
        return r;
    }
    return nullptr;
}

int Drive_Cell::Update_Cell(const uint8_t* pBuffer, int nType) {
    uint32_t nSlot = Slot_Of(nType);
    if (!nSlot || !pBuffer) return 0;
    Cell_Type& t = m_aType[nType];
    uint32_t rs = t.nSize;
    uint32_t b, pos;
    uint32_t nAbs = t.nIndex;
    if (!Locate_Block(nSlot, nType, nAbs, b, pos) || !Load_Block(nSlot, b)) return 0;
    Begin_Change();
    uint8_t* stored = m_aBlock.data() + pos * rs;
    const uint8_t* rec = pBuffer + 8;
    uint32_t nOld = Sort_Of(stored, nType), nNew = Sort_Of(rec, nType);
    if (nOld == nNew) {
        std::memcpy(stored, rec, rs);
        Mark_Dirty(pos * rs, (pos + 1) * rs);
        std::memcpy(m_aRecord + 8, rec, rs);
        Auto_Flush();
        return 1;
    }
    if (t.nFlags & kWalking) {
        DRIVE_LOG("Error(%s) : try to update key on looping mode!", m_strName.c_str());
        return 0;
    }
    // The record takes its new place before it leaves the old one, so a failed insert
    // keeps it where it was.
    uint8_t copy[64];
    std::memcpy(copy, rec, rs);
    bool bAuto = m_bAutoFlush;
    m_bAutoFlush = false;
    int nDone = Move_Record(nType, nSlot, nAbs, nNew, copy);
    m_bAutoFlush = bAuto;
    Auto_Flush();
    return nDone;
}

int Drive_Cell::Move_Record(int nType, uint32_t nSlot, uint32_t nAbs, uint32_t nNew,
                            const uint8_t* copy) {
    Cell_Type& t = m_aType[nType];
    uint32_t rs = t.nSize;
    uint64_t nKey;
    std::memcpy(&nKey, copy, 8);
    uint8_t* r = Insert_Cell(nKey, nNew, nType);
    if (!r) return 0;
    uint32_t nNewAbs;
    std::memcpy(&nNewAbs, r, 4);
    uint32_t nOldAbs = nNewAbs <= nAbs ? nAbs + 1 : nAbs;
    uint32_t nb, npos;
    if (!Locate_Block(nSlot, nType, nNewAbs, nb, npos) || !Load_Block(nSlot, nb)) return 0;
    std::memcpy(m_aBlock.data() + npos * rs, copy, rs);
    Mark_Dirty(npos * rs, (npos + 1) * rs);
    t.nIndex = nOldAbs;
    if (!Delete_Cell(nType)) return 0;
    uint32_t nFinal = nOldAbs < nNewAbs ? nNewAbs - 1 : nNewAbs;
    t.nIndex = nFinal;
    std::memcpy(m_aRecord, &nFinal, 4);
    std::memcpy(m_aRecord + 8, copy, rs);
    return 1;
}

void Drive_Cell::Remove_Block(uint32_t nSlot, int nType, uint32_t b) {
    Slot& s = m_aCache[nSlot];
    if (m_blk.bValid && m_blk.nSlot == nSlot && m_blk.nAddr == s.idx[b].nAddr) {
        if (m_blk.bFresh) {
            Free_Now(m_blk.nAddr);
        } else {
            m_aPendingFree.emplace_back(s.idx[b].nAddr, 0);
        }
        m_blk = Block{};
    } else {
        m_aPendingFree.emplace_back(s.idx[b].nAddr, 0);
    }
    s.idx.erase(s.idx.begin() + b);
    Index_Reshaped(s);
}

int Drive_Cell::Delete_Cell(int nType) {
    uint32_t nSlot = Slot_Of(nType);
    if (!nSlot) return 0;
    Slot& s = m_aCache[nSlot];
    if (Record_Count(s) == 0) return 0;
    Cell_Type& t = m_aType[nType];
    uint32_t rs = t.nSize;
    uint32_t b, pos;
    if (!Locate_Block(nSlot, nType, t.nIndex, b, pos) || !Load_Block(nSlot, b)) return 0;
    Begin_Change();
    Set_Count(s, Record_Count(s) - 1);
    Fat_Index& f = s.idx[b];
    uint32_t n = (f.nLen - f.nFree) / rs;
    bool bSameBlock = t.nBlock == static_cast<int32_t>(b);
    if (n > 1) {
        uint8_t* base = m_aBlock.data();
        if (pos + 1 < n) std::memmove(base + pos * rs, base + (pos + 1) * rs, (n - pos - 1) * rs);
        // Even the last record's bytes stay as a committed record vouched for them: the
        // block is copied, so that no later append writes over them.
        m_blk.bRelocate = true;
        f.nFree += rs;
        f.nMaxKey = Sort_Of(base + (n - 2) * rs, nType);
        if (b == 0) s.fat.nMinKey = Sort_Of(base, nType);
        s.fat.nMaxKey = s.idx.back().nMaxKey;
        if (bSameBlock) {
            if (!(t.nFlags & kReverse)) t.nPos = static_cast<int32_t>(pos) - 1;
            t.nBlockCount = n - 1;
        }
        Index_Changed(s, b);
    } else {
        if (s.idx.size() == 1) {
            s.fat.nMinKey = s.fat.nMaxKey = 0;
        } else if (b == 0) {
            // The next block's first record becomes the smallest.
            uint32_t nNext = s.idx[1].nAddr;
            uint32_t k = 0;
            if (m_pPool->Read(&k, nNext, 4 * t.nKeyMode, 4) == 4) s.fat.nMinKey = k;
        } else if (b + 1 == s.idx.size()) {
            s.fat.nMaxKey = s.idx[b - 1].nMaxKey;
        }
        Remove_Block(nSlot, nType, b);
        if (bSameBlock) {
            if (!(t.nFlags & kReverse)) {
                t.nBlock = static_cast<int32_t>(b) - 1;
                t.nPos = 0;
                t.nBlockCount = 0;
            } else {
                t.nBlock = static_cast<int32_t>(b);
                t.nPos = 0;
                t.nBlockCount = 0;
            }
        }
    }
    Auto_Flush();
    return 1;
}

uint32_t Drive_Cell::Count_Cell(int nType) {
    uint32_t nSlot = Slot_Of(nType);
    if (!nSlot) return 0xFFFFFFFFu;
    return Record_Count(m_aCache[nSlot]);
}

void Drive_Cell::Remove_Type(int nType) {
    uint32_t nSlot = Slot_Of(nType);
    if (!nSlot) return;
    Begin_Change();
    Slot& s = m_aCache[nSlot];
    if (m_blk.nSlot == nSlot) {
        if (m_blk.bValid && m_blk.bFresh) Free_Now(m_blk.nAddr);
        m_blk = Block{};
    }
    for (const Fat_Index& f : s.idx)
        if (f.nAddr) m_aPendingFree.emplace_back(f.nAddr, 0);
    s.idx.clear();
    Set_Count(s, 0);
    s.fat.nMinKey = s.fat.nMaxKey = 0;
    Index_Reshaped(s);
    Auto_Flush();
}

int Drive_Cell::Set_Reverse(int bFlag, int nType) {
    if (nType < 0 || nType >= _Cell_Type_Count) return bFlag;
    if (bFlag)
        m_aType[nType].nFlags |= kReverse;
    else
        m_aType[nType].nFlags &= ~kReverse;
    return bFlag;
}

uint32_t Drive_Cell::Malloc_Pool(uint32_t bytes) {
    if (!bytes) return 0;
    Begin_Change();
    return m_pPool->Malloc(bytes);
}

void Drive_Cell::Free_Pool(uint32_t nAddr, uint32_t bytes) {
    if (!nAddr) return;
    Begin_Change();
    m_aPendingFree.emplace_back(nAddr, bytes);
}

uint32_t Drive_Cell::Write_Pool(uint32_t nAddr, const void* data, uint32_t len, uint32_t nOffset) {
    Begin_Change();
    if (m_pLog->Is_Open() && !m_pPool->Taken_Since_Take(nAddr)) {
        DRIVE_LOG("Write_Pool(%s) : chunk %u is saved, write a new one", m_strName.c_str(), nAddr);
        return 0;
    }
    return m_pPool->Write(nAddr, nOffset, data, len);
}

uint32_t Drive_Cell::Read_Pool(void* dest, uint32_t nAddr, uint32_t len, uint32_t nOffset) {
    return m_pPool->Read(dest, nAddr, nOffset, len);
}

int Drive_Cell::Save_Pool(uint32_t* pAddr, uint32_t* pLen, const void* data, uint32_t n) {
    uint32_t nOldAddr = *pAddr, nOldLen = *pLen;
    m_bPoolSaved = false;
    Begin_Change();
    if (n == 0) {
        if (nOldAddr) m_aPendingFree.emplace_back(nOldAddr, 0);
        *pAddr = 0;
        *pLen = 0;
        m_bPoolSaved = true;
        return nOldAddr != 0 || nOldLen != 0;
    }
    uint32_t nAddr = m_pPool->Malloc(n);
    if (!nAddr) return 0;
    if (m_pPool->Write(nAddr, data, n) != n) {
        Free_Now(nAddr);
        return 0;
    }
    if (nOldAddr) m_aPendingFree.emplace_back(nOldAddr, 0);
    *pAddr = nAddr;
    *pLen = n;
    m_bPoolSaved = true;
    return nAddr != nOldAddr || n != nOldLen;
}
