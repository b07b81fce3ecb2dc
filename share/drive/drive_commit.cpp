#include "share/drive/drive_commit.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <random>

#include "share/drive/drive_bytes.h"
#include "share/drive/drive_crc.h"

// Log chunk (little-endian), data bytes of a pool chunk:
//   header (32): u32 magic, u32 state (1 open, 0 closed cleanly), u64 generation,
//                u64 epoch at the reset, u32 0, u32 CRC-32C of the 28 bytes before.
//   records from byte 32, each: u32 magic, u32 length (all of it, CRC included),
//                u64 generation, u64 sequence (1, 2, ...), u64 epoch, u32 released,
//                u32 entries, u32 patches, u32 ranges, then the entries
//                (u32 number, 40 bytes), the patches (u32 chunk, u32 offset, u32 length,
//                the bytes padded to 4), the ranges (u64 file offset, u32 length, u32 CRC),
//                the released chunks (u32 address, u32 bytes), and a CRC-32C of everything
//                before it.
// A record belongs to the log only when its generation is the header's and its sequence
// follows the one before: bytes of older generations are never mistaken for records.

static_assert(std::endian::native == std::endian::little);

namespace {

constexpr uint32_t kHeadMagic = 0x484C4454;    // "TDLH"
constexpr uint32_t kRecordMagic = 0x52434454;  // "TDCR"
constexpr uint32_t kRecordHead = 48;
constexpr uint32_t kEntrySize = 44;
constexpr uint32_t kRangeSize = 16;

void Put32(std::vector<uint8_t>& b, uint32_t v) {
    b.resize(b.size() + 4);
    TD_Put32(b.data() + b.size() - 4, v);
}
void Put64(std::vector<uint8_t>& b, uint64_t v) {
    b.resize(b.size() + 8);
    TD_Put64(b.data() + b.size() - 8, v);
}

uint32_t Pad4(uint32_t n) {
    return (n + 3) & ~3u;
}

// Reads a record's fields after its checks passed; false when the counts do not fit.
bool Decode(const uint8_t* p, uint32_t n, Log_Record& r) {
    r.nEpoch = TD_Get64(p + 24);
    uint32_t nReleased = TD_Get32(p + 32);
    uint32_t nEntries = TD_Get32(p + 36), nPatches = TD_Get32(p + 40), nRanges = TD_Get32(p + 44);
    uint32_t at = kRecordHead, end = n - 4;
    if (nEntries > (end - at) / kEntrySize) return false;
    for (uint32_t i = 0; i < nEntries; ++i, at += kEntrySize) {
        Log_Entry e;
        e.nEntry = TD_Get32(p + at);
        std::memcpy(e.aFat.data(), p + at + 4, 40);
        r.aEntries.push_back(e);
    }
    for (uint32_t i = 0; i < nPatches; ++i) {
        if (end - at < 12) return false;
        Log_Patch x;
        x.nAddr = TD_Get32(p + at);
        x.nOffset = TD_Get32(p + at + 4);
        uint32_t len = TD_Get32(p + at + 8);
        at += 12;
        if (len > end - at || Pad4(len) > end - at) return false;
        x.aData.assign(p + at, p + at + len);
        at += Pad4(len);
        r.aPatches.push_back(std::move(x));
    }
    if (nRanges > (end - at) / kRangeSize) return false;
    for (uint32_t i = 0; i < nRanges; ++i, at += kRangeSize)
        r.aRanges.push_back({TD_Get64(p + at), TD_Get32(p + at + 8), TD_Get32(p + at + 12)});
    if (nReleased > (end - at) / 8) return false;
    for (uint32_t i = 0; i < nReleased; ++i, at += 8)
        r.aReleased.emplace_back(TD_Get32(p + at), TD_Get32(p + at + 4));
    return at == end;
}

}  // namespace

size_t Drive_Commit_Log::Size_Of(const Log_Record& r) {
    size_t n = kRecordHead + r.aEntries.size() * kEntrySize + r.aRanges.size() * kRangeSize +
               r.aReleased.size() * 8 + 4;
    for (const Log_Patch& x : r.aPatches) n += 12 + Pad4(static_cast<uint32_t>(x.aData.size()));
    return n;
}

void Drive_Commit_Log::Write_Header(uint64_t nEpoch, bool bOpen) {
    std::vector<uint8_t> h;
    Put32(h, kHeadMagic);
    Put32(h, bOpen ? 1 : 0);
    Put64(h, m_nGen);
    Put64(h, nEpoch);
    Put32(h, 0);
    Put32(h, Drive_Crc32c(0, h.data(), h.size()));
    m_pPool->Write_Quiet(m_nAddr, 0, h.data(), kHeader);
}

uint32_t Drive_Commit_Log::Chunk_Bytes(uint32_t a) {
    uint8_t c[8];
    if (!a || m_pPool->File_Read(uint64_t{a} * Drive_Pool::kUnit, c, 8) != 8 ||
        TD_Get32(c) != Drive_Pool::kSign || TD_Get32(c + 4) < kMin_Bytes + 8)
        return 0;
    return TD_Get32(c + 4) - 8;
}

Drive_Commit_Log::State Drive_Commit_Log::Load(std::vector<Log_Record>& out) {
    out.clear();
    uint32_t a = m_pPool->Log_Addr();
    if (!a) return kNone;
    uint32_t nBytes = Chunk_Bytes(a);
    uint8_t h[kHeader];
    if (!nBytes || m_pPool->Read(h, a, 0, kHeader) != kHeader || TD_Get32(h) != kHeadMagic ||
        TD_Get32(h + 28) != Drive_Crc32c(0, h, 28))
        return kTorn;
    uint64_t nGen = TD_Get64(h + 8);
    if (TD_Get32(h + 4) == 0) return kClean;
    std::vector<uint8_t> buf;
    uint64_t nSeq = 1;
    for (uint32_t at = kHeader; at + kRecordHead + 4 <= nBytes; ++nSeq) {
        uint8_t head[kRecordHead];
        if (m_pPool->Read(head, a, at, kRecordHead) != kRecordHead) break;
        uint32_t n = TD_Get32(head + 4);
        if (TD_Get32(head) != kRecordMagic || TD_Get64(head + 8) != nGen ||
            TD_Get64(head + 16) != nSeq || n < kRecordHead + 4 || n > nBytes - at || n % 4 != 0)
            break;
        buf.resize(n);
        if (m_pPool->Read(buf.data(), a, at, n) != n ||
            TD_Get32(buf.data() + n - 4) != Drive_Crc32c(0, buf.data(), n - 4))
            break;
        Log_Record r;
        if (!Decode(buf.data(), n, r)) break;
        out.push_back(std::move(r));
        at += n;
    }
    return kOpen;
}

bool Drive_Commit_Log::Open(uint64_t nEpoch, uint32_t nBytes) {
    uint32_t a = m_pPool->Log_Addr();
    uint8_t h[kHeader];
    std::random_device rd;
    m_nGen = (uint64_t{rd()} << 32) ^ rd();
    if (uint32_t n = Chunk_Bytes(a)) {
        m_nBytes = n;
        if (m_pPool->Read(h, a, 0, kHeader) == kHeader && TD_Get32(h) == kHeadMagic &&
            TD_Get32(h + 28) == Drive_Crc32c(0, h, 28))
            m_nGen = TD_Get64(h + 8);
    } else {
        // A word that names no log chunk is dropped for a new chunk.
        nBytes = std::max(nBytes, kMin_Bytes);
        a = m_pPool->Malloc(nBytes);
        if (!a) return false;
        m_pPool->Set_Log_Addr(a);
        m_nBytes = nBytes;
    }
    m_nAddr = a;
    Reset(nEpoch, true);
    return true;
}

void Drive_Commit_Log::Create(uint32_t nBytes) {
    nBytes = std::max(nBytes, kMin_Bytes);
    uint32_t a = m_pPool->Malloc(nBytes);
    if (!a) return;
    m_pPool->Set_Log_Addr(a);
    std::random_device rd;
    m_nGen = (uint64_t{rd()} << 32) ^ rd();
    m_nAddr = a;
    m_nBytes = nBytes;
    Write_Header(0, false);
    m_pPool->Save_Head(true);
}

void Drive_Commit_Log::Reset(uint64_t nEpoch, bool bOpen) {
    if (!m_nAddr) return;
    ++m_nGen;
    m_nSeq = 0;
    m_nUsed = kHeader;
    Write_Header(nEpoch, bOpen);
}

bool Drive_Commit_Log::Append(const Log_Record& r) {
    size_t n = Size_Of(r);
    if (!m_nAddr || n > m_nBytes - m_nUsed) return false;
    std::vector<uint8_t> b;
    b.reserve(n);
    Put32(b, kRecordMagic);
    Put32(b, static_cast<uint32_t>(n));
    Put64(b, m_nGen);
    Put64(b, m_nSeq + 1);
    Put64(b, r.nEpoch);
    Put32(b, static_cast<uint32_t>(r.aReleased.size()));
    Put32(b, static_cast<uint32_t>(r.aEntries.size()));
    Put32(b, static_cast<uint32_t>(r.aPatches.size()));
    Put32(b, static_cast<uint32_t>(r.aRanges.size()));
    for (const Log_Entry& e : r.aEntries) {
        Put32(b, e.nEntry);
        b.insert(b.end(), e.aFat.begin(), e.aFat.end());
    }
    for (const Log_Patch& x : r.aPatches) {
        Put32(b, x.nAddr);
        Put32(b, x.nOffset);
        Put32(b, static_cast<uint32_t>(x.aData.size()));
        b.insert(b.end(), x.aData.begin(), x.aData.end());
        b.resize(Pad4(static_cast<uint32_t>(b.size())), 0);
    }
    for (const Pool_Extent& e : r.aRanges) {
        Put64(b, e.nOffset);
        Put32(b, e.nLen);
        Put32(b, e.nCrc);
    }
    for (auto [a, n] : r.aReleased) {
        Put32(b, a);
        Put32(b, n);
    }
    Put32(b, Drive_Crc32c(0, b.data(), b.size()));
    if (m_pPool->Write_Quiet(m_nAddr, m_nUsed, b.data(), static_cast<uint32_t>(n)) != n)
        return false;
    m_nUsed += static_cast<uint32_t>(n);
    ++m_nSeq;
    return true;
}
