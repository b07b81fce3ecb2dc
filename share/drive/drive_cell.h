// A storage cell: the fixed-size records of up to 64 types, sorted by a 32-bit key, in a
// table file of 40-byte entries and a signed storage pool of data and index blocks, with a
// commit log in the pool that makes each commit whole after a killed process or a power cut.
#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CDriveFile;
class Drive_Commit_Log;
class Drive_Pool;
struct Log_Record;

constexpr int _Cell_Type_Count = 64;
constexpr uint32_t _Cell_Page_Count = 4096;
constexpr uint32_t _Cell_Block_Max = 32768;

// Table-file entry of one type and page (40 bytes on disk).
struct Cell_Fat {
    uint64_t nFlag;
    uint32_t nHandle;
    uint32_t nTime;
    uint8_t aIndex[16];
    uint32_t nMinKey;
    uint32_t nMaxKey;
};
static_assert(sizeof(Cell_Fat) == 40);

// One index entry per data block.
struct Fat_Index {
    uint32_t nAddr;
    uint32_t nLen;
    uint32_t nFree;
    uint32_t nMaxKey;
};
static_assert(sizeof(Fat_Index) == 16);

struct Cell_Type {
    uint32_t nIndex;       // absolute index of the current record
    uint32_t nGrow;        // block growth step
    int32_t nPos;          // position in the current block
    int32_t nBlock;        // current block number
    uint32_t nBlockCount;  // records in the current block
    uint8_t nSize;         // record size
    uint8_t nKeyMode;
    uint8_t nFlags;  // bit 0 reverse, bit 1 walking
};

// Flag-word bits of an entry.
namespace Cell_Flag {
constexpr uint64_t kCountMask = 0xFFFFFFull;
constexpr uint64_t kChanged = 1ull << 24;
constexpr uint64_t kIndexChanged = 1ull << 25;
constexpr int kTypeShift = 26;
constexpr int kPageShift = 32;
constexpr uint64_t kOpened = 1ull << 45;
constexpr uint64_t kIndexBit = 1ull << 46;
constexpr int kVersionShift = 47;
}  // namespace Cell_Flag

// Comparison for lookups: non-zero when the record key matches the searched key.
using Cell_Compare = int (*)(uint64_t nRecordKey, uint64_t nKey);

// When a cell's commits reach the disk.
enum class Drive_Sync : uint8_t {
    // Every commit is on the disk before the change returns (one data sync per commit;
    // a batch is one commit).
    kEach,
    // Commits reach the disk together, every kSync_Commits commits or kSync_Bytes of data,
    // and at close: a power cut may take the last of them, never part of one.
    kCheckpoint,
    // Changes wait for the owner's Sync_Commits, which commits them and makes them durable
    // with one sync (a group commit; the owner holds every acknowledgement of them until
    // then); an owner slow to ask still gets a commit every kGroup_Changes changes and a sync
    // as with kCheckpoint.
    kGroup,
};

class Drive_Cell {
public:
    static constexpr uint8_t kReverse = 1;
    static constexpr uint8_t kWalking = 2;

    Drive_Cell();
    virtual ~Drive_Cell();
    Drive_Cell(const Drive_Cell&) = delete;
    Drive_Cell& operator=(const Drive_Cell&) = delete;

    static constexpr uint32_t kSync_Commits = 1000;
    static constexpr uint32_t kGroup_Changes = 64;
    static constexpr uint64_t kSync_Bytes = 64ull << 20;

    // Opening, in this order: Set_Table, Set_Memory(Memory_Size(..)), Open_Pool,
    // Set_Auto_Flush, Check_Version. Check_Version also finishes the commits of a cell that
    // was not closed (replays its log) and rebuilds the pool's free space.
    void Set_Table(const char* path, uint32_t nCacheSize);
    uint32_t Memory_Size(uint32_t nPoolSize, uint32_t nHeadSlots) const;
    void Set_Memory(uint8_t* pArea, uint32_t nSize);
    void Open_Pool(const char* path, int64_t nCapacity, uint32_t nVersion);
    void Set_Auto_Flush() { m_bAutoFlush = true; }
    void Check_Version();

    void Set_Cache_Code(uint64_t nCode);
    void Set_Cache_Page(uint32_t nPage, int nType);
    uint64_t Get_Cache_Code() const { return m_nCode; }

    uint32_t Open_Type(int nType);
    Cell_Type* Get_Type(int nType) { return &m_aType[nType]; }
    uint32_t Get_Version(uint32_t nSlot) const;
    void Set_Version(uint32_t nSlot, uint32_t nVersion, int bReset);
    int Get_Opened(uint32_t nSlot) const;
    void Set_Opened(uint32_t nSlot, int bValue, int bWrite);

    // Lookups and walks return the record buffer: u32 absolute index, u32 pad, the record.
    uint8_t* Locate(uint64_t nKey, uint32_t nSort, int nType, Cell_Compare compare);
    uint8_t* Find(uint64_t nKey, int nType, Cell_Compare compare);
    uint8_t* First_Cell(int nType);
    uint8_t* Next_Cell(int nType);
    // bCommit false leaves the new (zeroed) record to the next commit, which a record table
    // makes once the record is filled: nobody sees it empty.
    uint8_t* Insert_Cell(uint64_t nKey, uint32_t nSort, int nType, bool bCommit = true);
    int Update_Cell(const uint8_t* pBuffer, int nType);
    int Delete_Cell(int nType);
    uint32_t Count_Cell(int nType);
    void Remove_Type(int nType);
    int Set_Reverse(int bFlag, int nType);
    // Commits what changed (unless a batch is open): the changed block and entries go to
    // new chunks, the log gets their record, and the policy decides whether to sync now.
    void Flush();

    void Set_Sync(Drive_Sync policy) { m_nPolicy = policy; }
    Drive_Sync Sync_Policy() const { return m_nPolicy; }
    // Changes between Begin_Batch and the matching End_Batch are committed (and with kEach
    // synced) at End_Batch, or earlier where the entry cache must give a slot up.
    void Begin_Batch() { ++m_nBatch; }
    void End_Batch();
    // Commits and syncs now, whatever the policy.
    void Checkpoint();
    // Commits and, when a commit is not yet on the disk, syncs once for all of them.
    void Sync_Commits();
    // Pool syncs made so far (benchmarks and tests).
    uint64_t Sync_Count() const { return m_nSyncs; }
    // Size of the commit log when the cell makes one (tests keep their files small).
    void Set_Log_Bytes(uint32_t nBytes) { m_nLogBytes = nBytes; }

    uint32_t Malloc_Pool(uint32_t bytes);
    // The chunk is given back once the records no longer pointing at it are on disk.
    void Free_Pool(uint32_t nAddr, uint32_t bytes);
    // REQUIRES: the chunk was taken by Malloc_Pool since the last commit; saved chunks are
    // never written again (Save_Pool replaces them).
    uint32_t Write_Pool(uint32_t nAddr, const void* data, uint32_t len, uint32_t nOffset);
    uint32_t Read_Pool(void* dest, uint32_t nAddr, uint32_t len, uint32_t nOffset);
    // Stores a body of n bytes into a new chunk and names it in the two words; the old chunk
    // is given back after the commit. On failure the words stay as they were.
    int Save_Pool(uint32_t* pAddr, uint32_t* pLen, const void* data, uint32_t n);
    // Whether the last Save_Pool stored its body.
    bool Pool_Saved() const { return m_bPoolSaved; }

    const std::string& Name() const { return m_strName; }
    Drive_Pool* Pool() { return m_pPool.get(); }
    // Memory for clean data blocks kept after use. By default it follows the blocks of the
    // types in the entry cache, from 2 MiB up to kBlock_Cache_Max, so that lookups in a table
    // of that size read no file; a size set here stays (0 keeps only the buffer).
    static constexpr uint32_t kBlock_Cache_Max = 64u << 20;
    void Set_Block_Cache(uint32_t nBytes);
    uint32_t Header_Size() const;

private:
    struct Slot {
        Cell_Fat fat;
        std::vector<Fat_Index> idx;  // the index of the entry's blocks
        uint32_t nIdxAddr = 0;       // pool chunk of the index (index bit set)
        uint32_t nIdxSize = 0;
        bool bIdxFresh = false;           // the index chunk was written in the open commit
        bool bIdxPatched = false;         // the log patches the index chunk in place
        bool bIdxReshaped = false;        // blocks came or went: the index goes to a new chunk
        std::vector<uint32_t> aIdxDirty;  // index entries changed in the open commit
    };
    struct Block {
        uint32_t nAddr = 0;
        uint32_t nLen = 0;
        uint32_t nSlot = 0;
        bool bValid = false;
        bool bFresh = false;     // chunk taken in the open commit
        bool bRelocate = false;  // records moved inside the chunk
        uint32_t nSaved = 0;     // bytes at its start that committed records hold
        uint32_t nDirtyLo = UINT32_MAX;
        uint32_t nDirtyHi = 0;
    };
    // A chunk to give back once the disk can no longer need it.
    struct Pending_Free {
        uint32_t nAddr;
        uint32_t nBytes;
        uint64_t nNeed;  // a record of this epoch must be known durable first
    };

    bool Load_Entry(uint32_t nSlot, uint32_t nPage, int nType);
    // Commits, logs and syncs (drive_cell.cpp, "Commits").
    void Commit();
    bool Begin_Change();
    void Sync_Point();
    void Checkpoint_Log();
    void Commit_Unlogged();
    void Keep_Unwritten();
    void Write_Back();
    void Free_Due();
    void Recover();
    size_t Check_Last_Epoch(const std::vector<Log_Record>& recs);
    void Close();
    void Drop_Index(Slot& s);
    void Index_Reshaped(Slot& s);
    bool Check_Index(Slot& s, int nType);
    void Save_Entry(uint32_t nSlot);
    void Evict(uint32_t nSlot);
    uint32_t Slot_Of(int nType) const;
    uint32_t Record_Count(const Slot& s) const {
        return static_cast<uint32_t>(s.fat.nFlag & Cell_Flag::kCountMask);
    }
    void Set_Count(Slot& s, uint32_t n);
    uint32_t Block_Records(const Fat_Index& f, int nType) const;
    bool Load_Block(uint32_t nSlot, uint32_t b);
    void Flush_Block();
    void Mark_Dirty(uint32_t lo, uint32_t hi);
    bool Locate_Block(uint32_t nSlot, int nType, uint32_t nAbs, uint32_t& b, uint32_t& pos);
    uint8_t* Read_Record(uint32_t nSlot, int nType, uint32_t b, uint32_t pos);
    uint8_t* Step(int nType, uint32_t nSlot);
    bool Next_Fat(int nType, uint32_t nSlot);
    uint32_t Sort_Of(const uint8_t* rec, int nType) const;
    bool Split_Block(uint32_t nSlot, int nType, uint32_t b);
    bool Grow_Block(uint32_t nSlot, int nType, uint32_t b);
    void Remove_Block(uint32_t nSlot, int nType, uint32_t b);
    void Index_Changed(Slot& s, uint32_t b);
    void Auto_Flush();
    uint32_t Block_Base(uint32_t nSlot, int nType, uint32_t b);
    int Move_Record(int nType, uint32_t nSlot, uint32_t nAbs, uint32_t nNew, const uint8_t* copy);
    int Probe(uint32_t nSlot, int nType, uint32_t b, uint64_t nKey, uint32_t nSort, bool bLast);
    uint8_t* Scan_Run(uint32_t nSlot, int nType, uint32_t b, uint32_t pos, uint64_t nKey,
                      uint32_t nSort, bool bReverse);
    uint8_t* Take_Position(uint32_t nSlot, int nType, uint32_t b, uint32_t pos, uint32_t nCount);
    void Park_Block();
    void Size_Block_Cache();
    bool Unpark_Block(uint32_t nAddr);
    void Forget_Block(uint32_t nAddr);
    void Free_Now(uint32_t nAddr);

    std::vector<Slot> m_aCache;
    Block m_blk;
    Cell_Type m_aType[_Cell_Type_Count]{};
    std::vector<uint8_t> m_aBlock;
    std::unique_ptr<CDriveFile> m_pTable;
    std::unique_ptr<Drive_Pool> m_pPool;
    uint32_t m_aPage[_Cell_Type_Count];
    uint32_t m_aSlot[_Cell_Type_Count]{};
    uint32_t m_nCacheSize = 0;
    bool m_bAutoFlush = false;
    bool m_bPoolSaved = false;
    alignas(8) uint8_t m_aRecord[8 + 64]{};
    uint64_t m_nCode = 0;
    std::string m_strName;
    // The open commit: its frees and the entries and index patches it wrote.
    std::vector<std::pair<uint32_t, uint32_t>> m_aPendingFree;
    std::map<uint32_t, Cell_Fat> m_mapCommitFat;
    std::map<uint64_t, std::vector<uint8_t>> m_mapCommitPatch;  // (chunk << 32 | offset)
    // Committed but not yet written in place: the next sync point writes them.
    std::map<uint32_t, Cell_Fat> m_mapUnwrittenFat;
    std::map<uint64_t, std::array<uint8_t, 16>> m_mapUnwrittenPatch;  // per index entry
    std::vector<Pending_Free> m_aFreeLater;
    // Index chunks patched in the log's generation: kept until a reset is on disk.
    std::vector<uint32_t> m_aFreeAfterReset;
    std::vector<uint32_t> m_aFreeAtSync;
    uint64_t m_nResetSync = 0;
    std::unique_ptr<Drive_Commit_Log> m_pLog;
    Drive_Sync m_nPolicy = Drive_Sync::kEach;
    int m_nBatch = 0;
    uint32_t m_nLogBytes = 1u << 20;
    bool m_bChanging = false;  // the session has changed the files (the log is open)
    bool m_bTableWritten = false;
    uint64_t m_nSyncs = 0;                 // pool syncs: the epoch of what is written now
    uint64_t m_nProven = 0;                // a record of each epoch below this is known durable
    uint64_t m_nRecordEpoch = UINT64_MAX;  // epoch of the last record written
    uint32_t m_nSinceSync = 0;
    uint32_t m_nGroupOpen = 0;  // changes of a group-commit cell since its last commit
    uint64_t m_nBytesSinceSync = 0;
    // Clean blocks by pool address, most recently used first.
    struct Parked {
        std::vector<uint8_t> aData;
        std::list<uint32_t>::iterator itLru;
    };
    std::unordered_map<uint32_t, Parked> m_mapParked;
    std::list<uint32_t> m_lstParked;
    std::vector<uint8_t> m_aSpare;
    uint32_t m_nParkBudget = 2u << 20;
    bool m_bParkFixed = false;
    // Records before a block, remembered for sequential walks.
    uint32_t m_nBaseSlot = 0;
    int m_nBaseType = -1;
    uint32_t m_nBaseBlock = 0;
    uint32_t m_nBaseValue = 0;  // (address, 0 = by header)
};
