// The commit log of a storage cell: one chunk of the cell's pool holding, since the last
// checkpoint, one record per commit with the table entries and index patches it wrote and
// the CRC of every stretch of new data they point at. Read back after an unclean end.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "share/drive/drive_pool.h"

// A table-file entry as stored: its number (page * 64 + type) and its 40 bytes.
struct Log_Entry {
    uint32_t nEntry;
    std::array<uint8_t, 40> aFat;
};

// Bytes written in place into a pool chunk (index entries) once the record is durable.
struct Log_Patch {
    uint32_t nAddr;
    uint32_t nOffset;
    std::vector<uint8_t> aData;
};

struct Log_Record {
    // Pool syncs completed when the record was written: a record of a later epoch proves
    // that every record of an earlier one reached the disk.
    uint64_t nEpoch = 0;
    std::vector<Log_Entry> aEntries;
    std::vector<Log_Patch> aPatches;
    std::vector<Pool_Extent> aRanges;
    // Chunks the commit gave up (address, bytes): what a record vouched for in them no longer
    // counts once this record stands.
    std::vector<std::pair<uint32_t, uint32_t>> aReleased;
};

class Drive_Commit_Log {
public:
    // Data bytes of a new log chunk; parts never written stay holes in the file.
    static constexpr uint32_t kBytes = 1u << 20;
    static constexpr uint32_t kMin_Bytes = 4096;

    explicit Drive_Commit_Log(Drive_Pool* pPool) : m_pPool(pPool) {}

    // What the header on disk says. kTorn: no valid header (treated as unclean, no records).
    enum State { kNone, kClean, kOpen, kTorn };
    // Reads the header and the unbroken run of records of its generation. The pool must be
    // loaded; the log chunk is the one the pool head names.
    State Load(std::vector<Log_Record>& out);

    // Makes the log chunk of a new pool, marked closed, and saves the pool head.
    void Create(uint32_t nBytes);
    // Takes the chunk the pool names, or makes one of nBytes (the caller saves the pool
    // head), and starts a new generation marked open. False when no chunk can be had.
    bool Open(uint64_t nEpoch, uint32_t nBytes = kBytes);
    bool Is_Open() const { return m_nAddr != 0; }
    // A new generation without records; bOpen false marks the cell closed cleanly.
    void Reset(uint64_t nEpoch, bool bOpen);
    // Writes the record after the last one; false (nothing written) when it does not fit.
    bool Append(const Log_Record& r);
    // Whether the record fits into the empty log.
    bool Fits_Empty(const Log_Record& r) const { return Size_Of(r) <= m_nBytes - kHeader; }
    uint32_t Records() const { return static_cast<uint32_t>(m_nSeq); }

private:
    static constexpr uint32_t kHeader = 32;
    static size_t Size_Of(const Log_Record& r);
    // The data bytes of the chunk at a when it is a signed chunk big enough for a log, else 0.
    uint32_t Chunk_Bytes(uint32_t a);
    void Write_Header(uint64_t nEpoch, bool bOpen);

    Drive_Pool* m_pPool;
    uint32_t m_nAddr = 0;
    uint64_t m_nGen = 0;
    uint64_t m_nSeq = 0;
    uint32_t m_nUsed = kHeader;
    uint32_t m_nBytes = 0;
};
