// Space allocation in 32-byte units inside one storage area (a file or a memory block),
// with signed chunk headers on file pools. Addresses are unit numbers; 0 means no chunk.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CDriveFile;

// One free-space entry of the pool head or of a group: address in units (0 = empty),
// units in bits 0-30 and the group flag in bit 31.
struct Pool_Free {
    uint32_t nAddr;
    uint32_t nUnits;
};
static_assert(sizeof(Pool_Free) == 8);

// A stretch of the file written since the writes were last taken, with its CRC-32C.
struct Pool_Extent {
    uint64_t nOffset;
    uint32_t nLen;
    uint32_t nCrc;
};

class Drive_Pool {
public:
    static constexpr uint32_t kUnit = 32;
    static constexpr uint32_t kSign = 0x66AABB89;
    static constexpr int64_t kMaxCapacity = 0x2000000000LL;
    static constexpr uint32_t kMaxMalloc = 0x2000000;
    static constexpr uint32_t kGroupFlag = 0x80000000u;

    Drive_Pool(int bSigned, uint32_t nVersion);
    virtual ~Drive_Pool();
    Drive_Pool(const Drive_Pool&) = delete;
    Drive_Pool& operator=(const Drive_Pool&) = delete;

    // Opens the pool over the file `path` under the engine root. `pHead` (with nHead slots)
    // lets the owner keep the head in its own memory; null keeps a private 1024-slot head.
    void LoadF(const char* path, int64_t nCapacity, uint8_t* pHead, uint32_t nHead);
    // Opens the pool over a zero-filled memory block of nCapacity bytes.
    void LoadM(uint8_t* pBlock, int64_t nCapacity, uint32_t nHead);

    // Returns the address of a chunk holding `bytes` data bytes, or 0.
    uint32_t Malloc(uint32_t bytes);
    // bytes may be 0 on a signed pool: the length is then taken from the chunk header.
    void Free(uint32_t nAddr, uint32_t bytes);
    // Return the bytes transferred, or 0; a failed read zero-fills `dest`.
    uint32_t Write(uint32_t nAddr, uint32_t nOffset, const void* data, uint32_t len);
    uint32_t Write(uint32_t nAddr, const void* data, uint32_t len) {
        return Write(nAddr, 0, data, len);
    }
    // A Write that write tracking does not see (the owner's log).
    uint32_t Write_Quiet(uint32_t nAddr, uint32_t nOffset, const void* data, uint32_t len);
    uint32_t Read(void* dest, uint32_t nAddr, uint32_t nOffset, uint32_t len);
    uint32_t Read(void* dest, uint32_t nAddr, uint32_t len) { return Read(dest, nAddr, 0, len); }

    uint32_t Header_Size() const { return m_bSigned ? 8 : 0; }
    // Memory address of a chunk of a memory pool; null for a file pool.
    uint8_t* Pointer(uint32_t nAddr);
    // Units a chunk of `bytes` data bytes takes in this pool.
    uint32_t Units(uint64_t bytes) const {
        return static_cast<uint32_t>((bytes + Header_Size() + kUnit - 1) / kUnit);
    }

    // Inspection for the owner and tests.
    uint32_t Version() const;
    uint64_t Capacity() const;
    uint64_t Top() const;
    uint32_t Units_In_Use() const;
    uint32_t Head_Slots() const { return m_nHead; }
    const std::string& Name() const { return m_strName; }
    bool Is_Loaded() const { return m_pHead != nullptr; }
    // Size of the backing file in bytes (0 for a memory pool).
    uint64_t File_Size() const;
    // Writes the head when changes are pending (the destructor does it too).
    void Save_Head(bool bForce);

    // Off: the head is written only by Save_Head(true), and after an unclean end the owner
    // rebuilds it from the chunk headers (Rebuild). On (the default): after every change.
    void Set_Head_On_Change(bool bOn);
    // Makes everything written so far durable. 1 on success.
    int Sync();
    // The u32 at head offset 28: the owner's log chunk (0 = none).
    uint32_t Log_Addr() const;
    void Set_Log_Addr(uint32_t nAddr);
    // Rebuilds top, units in use and the free entries from the chunk headers in the file: a
    // signed header starts a live chunk, everything else is free. Used after an unclean end,
    // when the head on disk may be older than the chunks or torn. The head is then saved.
    void Rebuild();
    // Raw bytes of the file (log and checks); 0 when past its end.
    uint32_t File_Read(uint64_t nOffset, void* dest, uint32_t len);

    // While on, every chunk header written by Malloc and every Write is remembered as an
    // extent of the file. Take_Writes hands them over with their CRCs and forgets them;
    // freeing a chunk forgets its extents.
    void Track_Writes(bool bOn);
    std::vector<Pool_Extent> Take_Writes();
    void Forget_Writes(uint32_t nAddr);
    // The length a signed chunk's header gives, 0 when it is not signed; remembered until the
    // chunk is freed, so that reads of known chunks cost no header read.
    uint32_t Signed_Length(uint32_t nAddr);
    // Whether Malloc handed the chunk out since the writes were last taken.
    bool Taken_Since_Take(uint32_t nAddr) const;
    // Whether Malloc handed the chunk out since the last Sync.
    bool Taken_Since_Sync(uint32_t nAddr) const { return m_setSinceSync.count(nAddr) != 0; }

private:
    Pool_Free Get_Entry(uint64_t nEntry);
    void Set_Entry(uint64_t nEntry, Pool_Free v);
    bool Entry_In_Area(uint64_t nEntry) const;
    bool Valid_Range(uint32_t nAddr, uint32_t nUnits) const;
    bool Search(uint32_t nUnits, Pool_Free& found);
    void Give_Back(uint32_t nAddr, uint32_t nUnits);
    bool Make_Group(uint32_t nAddr, uint32_t nUnits);
    void Load_Head();
    void Check_Head();
    void Change();
    bool Area_Read(uint64_t off, void* dest, uint32_t len);
    bool Area_Write(uint64_t off, const void* data, uint32_t len);
    void Mark_Slot(uint32_t nSlot);
    void Find_Slot_End();
    void Know_Chunk(uint32_t nAddr, uint32_t nLen);
    uint32_t Write_Chunk(uint32_t nAddr, uint32_t nOffset, const void* data, uint32_t len,
                         bool bTrack);
    void Note_Write(uint32_t nAddr, uint64_t nOffset, const void* data, uint32_t len);
    void Forget_Range(uint64_t lo, uint64_t hi);

    std::string m_strName;
    uint8_t* m_pHead = nullptr;
    uint8_t* m_pBlock = nullptr;
    int64_t m_nCapacity = 0;
    uint32_t m_nThreshold = 0;
    int m_bSigned;
    uint32_t m_nHead = 1024;
    bool m_bOwnerHead = false;
    bool m_bMemory = false;
    uint32_t m_nVersion;
    std::unique_ptr<CDriveFile> m_pFile;
    // Head slots changed since the last head write; written back as one range.
    uint32_t m_nDirtyLo = UINT32_MAX;
    uint32_t m_nDirtyHi = 0;
    bool m_bHeadOnChange = true;
    // Head slots from here on are empty; scans of the free entries stop here.
    uint32_t m_nSlotEnd = 4;
    // Tracked extents by file offset; an extent never crosses its chunk. A CRC that later
    // writes made stale is taken again from the file.
    struct Written {
        uint64_t nEnd;
        uint32_t nChunk;
        uint32_t nCrc;
        bool bCrc;
    };
    bool m_bTrack = false;
    std::map<uint64_t, Written> m_mapWritten;
    static constexpr size_t kKnown_Chunks = 1u << 16;
    std::unordered_map<uint32_t, uint32_t> m_mapSigned;
    std::unordered_set<uint32_t> m_setSinceSync;
};
