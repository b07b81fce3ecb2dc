#include "share/drive/drive_pool.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "share/drive/drive_bytes.h"
#include "share/drive/drive_crc.h"
#include "share/drive/drive_file.h"
#include "share/drive/drive_store_log.h"

// Stored integers are little-endian; they are copied as the host holds them.
static_assert(std::endian::native == std::endian::little);

namespace {

// Head record offsets.
constexpr uint32_t kVersionAt = 0;
constexpr uint32_t kCounterAt = 4;
constexpr uint32_t kCapacityAt = 8;
constexpr uint32_t kTopAt = 16;
constexpr uint32_t kInUseAt = 24;
constexpr uint32_t kLogAt = 28;
constexpr uint32_t kFirstSlot = 4;
// Groups are made of at most 256 units; a larger one read from disk is not a group.
constexpr uint32_t kMaxGroupUnits = 256;

}  // namespace

Drive_Pool::Drive_Pool(int bSigned, uint32_t nVersion)
    : m_bSigned(bSigned ? 1 : 0), m_nVersion(nVersion) {}

Drive_Pool::~Drive_Pool() {
    if (m_pHead && !m_bMemory && m_pFile) {
        if (TD_Get32(m_pHead + kCounterAt) > 0) Save_Head(true);
    }
    if (m_bOwnerHead && m_pHead) {
        TD_Put32(m_pHead + kVersionAt, 0);
        TD_Put64(m_pHead + kCapacityAt, 0);
    } else if (!m_bMemory) {
        delete[] m_pHead;
    }
}

uint32_t Drive_Pool::Version() const {
    return m_pHead ? TD_Get32(m_pHead + kVersionAt) : 0;
}
uint64_t Drive_Pool::Capacity() const {
    return m_pHead ? TD_Get64(m_pHead + kCapacityAt) : 0;
}
uint64_t Drive_Pool::Top() const {
    return m_pHead ? TD_Get64(m_pHead + kTopAt) : 0;
}
uint32_t Drive_Pool::Units_In_Use() const {
    return m_pHead ? TD_Get32(m_pHead + kInUseAt) : 0;
}
uint64_t Drive_Pool::File_Size() const {
    return m_pFile ? m_pFile->Size() : 0;
}

void Drive_Pool::LoadF(const char* path, int64_t nCapacity, uint8_t* pHead, uint32_t nHead) {
    DRIVE_CHECK(nCapacity <= kMaxCapacity, "nCapacity<=0X2000000000LL");
    if (m_pFile || m_pHead) return;
    m_nCapacity = nCapacity == 0 ? kMaxCapacity : nCapacity;
    m_strName = path ? path : "";
    if (m_strName.size() > 511) m_strName.resize(511);
    m_pFile = std::make_unique<CDriveFile>(m_strName.c_str());
    if (pHead) {
        DRIVE_CHECK(nHead > kFirstSlot && nHead <= 1024, "nHead");
        m_nHead = nHead;
        m_bOwnerHead = true;
        m_pHead = pHead;
        m_nThreshold = 100;
        if (TD_Get32(m_pHead + kVersionAt) != m_nVersion) {
            Area_Read(0, m_pHead, m_nHead * 8);
            TD_Put32(m_pHead + kCounterAt, 0);
        }
    } else {
        m_pHead = new uint8_t[m_nHead * 8]();
        Area_Read(0, m_pHead, m_nHead * 8);
        TD_Put32(m_pHead + kCounterAt, 0);
        m_nThreshold = 0;
    }
    Load_Head();
}

void Drive_Pool::LoadM(uint8_t* pBlock, int64_t nCapacity, uint32_t nHead) {
    if (m_pBlock) return;
    m_nHead = nHead == 0 ? 512 : (nHead < 1024 ? nHead : 1024);
    m_nCapacity = nCapacity;
    DRIVE_CHECK(m_nCapacity > static_cast<int64_t>(m_nHead * sizeof(Pool_Free)),
                "m_nCapacity>(S64)(nHead*sizeof(Pool_Free))");
    DRIVE_CHECK(m_nCapacity <= kMaxCapacity, "m_nCapacity<=0X2000000000LL");
    m_bMemory = true;
    m_pBlock = pBlock;
    m_pHead = pBlock;
    Load_Head();
}

void Drive_Pool::Load_Head() {
    if (m_bMemory) {
        if (TD_Get32(m_pHead + kVersionAt) != m_nVersion ||
            TD_Get64(m_pHead + kCapacityAt) != static_cast<uint64_t>(m_nCapacity)) {
            TD_Put32(m_pHead + kVersionAt, m_nVersion);
            TD_Put32(m_pHead + kCounterAt, 0);
            TD_Put64(m_pHead + kCapacityAt, m_nCapacity);
            TD_Put64(m_pHead + kTopAt, m_nHead * 8ull);
            TD_Put32(m_pHead + kInUseAt, 0);
        }
        Find_Slot_End();
        return;
    }
    bool bFresh = TD_Get32(m_pHead + kVersionAt) != m_nVersion ||
                  TD_Get64(m_pHead + kCapacityAt) != static_cast<uint64_t>(m_nCapacity);
    uint64_t nTop = TD_Get64(m_pHead + kTopAt);
    if (!bFresh &&
        (nTop < m_nHead * 8ull || nTop > static_cast<uint64_t>(m_nCapacity) || nTop % kUnit != 0)) {
        DRIVE_LOG("PoolCore(%s) Load error : top %llu", m_strName.c_str(),
                  static_cast<unsigned long long>(nTop));
        bFresh = true;
    }
    if (bFresh) {
        m_pFile->Truncate(0);
        std::memset(m_pHead, 0, m_nHead * 8);
        TD_Put32(m_pHead + kVersionAt, m_nVersion);
        TD_Put64(m_pHead + kCapacityAt, m_nCapacity);
        TD_Put64(m_pHead + kTopAt, m_nHead * 8ull);
        TD_Put32(m_pHead + kInUseAt, 0);
        TD_Put32(m_pHead + kCounterAt, 1);
        m_nDirtyLo = 0;
        m_nDirtyHi = m_nHead - 1;
        Find_Slot_End();
        return;
    }
    Check_Head();
    Find_Slot_End();
}

void Drive_Pool::Find_Slot_End() {
    m_nSlotEnd = kFirstSlot;
    for (uint32_t s = m_nHead; s > kFirstSlot; --s) {
        if (TD_Get32(m_pHead + (s - 1) * 8) != 0) {
            m_nSlotEnd = s;
            break;
        }
    }
}

// A head read from disk is untrusted: entries that point outside the handed-out space
// are dropped (their space is lost, no chunk is harmed).
void Drive_Pool::Check_Head() {
    for (uint32_t s = kFirstSlot; s < m_nHead; ++s) {
        Pool_Free e;
        std::memcpy(&e, m_pHead + s * 8, 8);
        if (e.nAddr == 0) continue;
        uint32_t u = e.nUnits & ~kGroupFlag;
        bool bGroup = e.nUnits & kGroupFlag;
        if (!Valid_Range(e.nAddr, u) || (bGroup && (e.nAddr >= (1u << 29) || u > kMaxGroupUnits))) {
            DRIVE_LOG("PoolCore(%s) Load error : entry %u %08X %08X", m_strName.c_str(), s, e.nAddr,
                      e.nUnits);
            Pool_Free z{0, 0};
            std::memcpy(m_pHead + s * 8, &z, 8);
            Mark_Slot(s);
        }
    }
}

bool Drive_Pool::Valid_Range(uint32_t nAddr, uint32_t nUnits) const {
    if (nAddr == 0 || nUnits == 0) return false;
    uint64_t lo = uint64_t{nAddr} * kUnit;
    uint64_t hi = lo + uint64_t{nUnits} * kUnit;
    return lo >= m_nHead * 8ull && hi <= Top();
}

bool Drive_Pool::Area_Read(uint64_t off, void* dest, uint32_t len) {
    if (m_bMemory) {
        if (off + len > static_cast<uint64_t>(m_nCapacity)) {
            std::memset(dest, 0, len);
            return false;
        }
        std::memcpy(dest, m_pBlock + off, len);
        return true;
    }
    return m_pFile->Read(off, dest, len) == len;
}

bool Drive_Pool::Area_Write(uint64_t off, const void* data, uint32_t len) {
    if (m_bMemory) {
        if (off + len > static_cast<uint64_t>(m_nCapacity)) return false;
        std::memcpy(m_pBlock + off, data, len);
        return true;
    }
    return m_pFile->Write(off, data, len) == len;
}

bool Drive_Pool::Entry_In_Area(uint64_t nEntry) const {
    return nEntry < m_nHead;
}

void Drive_Pool::Mark_Slot(uint32_t nSlot) {
    if (nSlot < m_nDirtyLo) m_nDirtyLo = nSlot;
    if (nSlot > m_nDirtyHi) m_nDirtyHi = nSlot;
}

Pool_Free Drive_Pool::Get_Entry(uint64_t nEntry) {
    Pool_Free e{0, 0};
    if (nEntry < m_nHead) {
        std::memcpy(&e, m_pHead + nEntry * 8, 8);
    } else if (!Area_Read(nEntry * 8, &e, 8)) {
        e = {0, 0};
    }
    return e;
}

void Drive_Pool::Set_Entry(uint64_t nEntry, Pool_Free v) {
    if (nEntry < m_nHead) {
        std::memcpy(m_pHead + nEntry * 8, &v, 8);
        Mark_Slot(static_cast<uint32_t>(nEntry));
        if (v.nAddr && nEntry >= m_nSlotEnd) m_nSlotEnd = static_cast<uint32_t>(nEntry) + 1;
        return;
    }
    // Head changes made so far (entries cleared first) reach the file before a group entry
    // grows, so a kill in between loses space instead of handing it out twice.
    if (!m_bMemory && m_bHeadOnChange && m_nDirtyLo <= m_nDirtyHi) Save_Head(true);
    Area_Write(nEntry * 8, &v, 8);
}

void Drive_Pool::Save_Head(bool bForce) {
    if (m_bMemory || !m_pHead || !m_pFile) return;
    uint32_t nCounter = TD_Get32(m_pHead + kCounterAt);
    if (!bForce && (nCounter <= m_nThreshold || !m_bHeadOnChange)) return;
    uint32_t hi = m_nDirtyLo <= m_nDirtyHi ? m_nDirtyHi : 3;
    if (hi < 3) hi = 3;
    // One write from offset 0 covers the head record and every changed slot.
    m_pFile->Write(0, m_pHead, (hi + 1) * 8);
    TD_Put32(m_pHead + kCounterAt, 0);
    m_nDirtyLo = UINT32_MAX;
    m_nDirtyHi = 0;
}

void Drive_Pool::Change() {
    TD_Put32(m_pHead + kCounterAt, TD_Get32(m_pHead + kCounterAt) + 1);
    Mark_Slot(0);
}

bool Drive_Pool::Search(uint32_t u, Pool_Free& found) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        uint64_t nBest = 0;
        uint32_t nBestUnits = 0;
        for (uint32_t s = kFirstSlot; s < m_nSlotEnd; ++s) {
            Pool_Free e = Get_Entry(s);
            if (e.nAddr == 0) continue;
            if (e.nUnits & kGroupFlag) {
                uint32_t gu = e.nUnits & ~kGroupFlag;
                if (!Valid_Range(e.nAddr, gu) || gu > kMaxGroupUnits) continue;
                bool bUsed = false;
                uint64_t first = uint64_t{e.nAddr} * 4, last = first + uint64_t{gu} * 4;
                std::vector<Pool_Free> group(gu * 4);
                if (!Area_Read(first * 8, group.data(), gu * kUnit)) continue;
                for (uint64_t i = first; i < last; ++i) {
                    Pool_Free g = group[i - first];
                    if (g.nAddr == 0 || (g.nUnits & kGroupFlag) || !Valid_Range(g.nAddr, g.nUnits))
                        continue;
                    bUsed = true;
                    if (g.nUnits == u) {
                        Set_Entry(i, {0, 0});
                        found = g;
                        return true;
                    }
                    if (g.nUnits > u && (nBest == 0 || g.nUnits < nBestUnits)) {
                        nBest = i;
                        nBestUnits = g.nUnits;
                    }
                }
                if (!bUsed) {
                    Set_Entry(s, {0, 0});
                    Give_Back(e.nAddr, gu);
                }
                continue;
            }
            if (e.nUnits == u) {
                Set_Entry(s, {0, 0});
                found = e;
                return true;
            }
            if (e.nUnits > u && (nBest == 0 || e.nUnits < nBestUnits)) {
                nBest = s;
                nBestUnits = e.nUnits;
            }
        }
        if (nBest == 0) return false;
        // A dissolved group given back may have merged into the candidate: read it again.
        Pool_Free b = Get_Entry(nBest);
        if (b.nAddr != 0 && !(b.nUnits & kGroupFlag) && b.nUnits >= u) {
            Set_Entry(nBest, {0, 0});
            found = b;
            return true;
        }
    }
    return false;
}

void Drive_Pool::Give_Back(uint32_t a, uint32_t k) {
    uint64_t nLeft = 0, nRight = 0, nEmpty = 0;
    int nFound = 0;
    auto visit = [&](uint64_t no, Pool_Free e) {
        if (e.nAddr == 0) {
            if (!nEmpty) {
                nEmpty = no;
                ++nFound;
            }
            return;
        }
        if (e.nUnits & kGroupFlag) return;
        if (!nLeft && uint64_t{e.nAddr} + e.nUnits == a) {
            nLeft = no;
            ++nFound;
        }
        if (!nRight && e.nAddr == uint64_t{a} + k) {
            nRight = no;
            ++nFound;
        }
    };
    // Slots from m_nSlotEnd on are empty: the first of them is as good as any.
    for (uint32_t s = kFirstSlot; s < std::min(m_nHead, m_nSlotEnd + 1) && nFound < 3; ++s) {
        Pool_Free e = Get_Entry(s);
        if (e.nAddr != 0 && (e.nUnits & kGroupFlag)) {
            uint32_t gu = e.nUnits & ~kGroupFlag;
            if (!Valid_Range(e.nAddr, gu) || gu > kMaxGroupUnits) continue;
            uint64_t first = uint64_t{e.nAddr} * 4, last = first + uint64_t{gu} * 4;
            std::vector<Pool_Free> group(gu * 4);
            if (!Area_Read(first * 8, group.data(), gu * kUnit)) continue;
            for (uint64_t i = first; i < last && nFound < 3; ++i) visit(i, group[i - first]);
            continue;
        }
        visit(s, e);
    }
    if (nLeft) {
        Pool_Free l = Get_Entry(nLeft);
        uint64_t nu = uint64_t{l.nUnits} + k + (nRight ? Get_Entry(nRight).nUnits : 0);
        if (nu >= kGroupFlag) return;
        if (nRight) Set_Entry(nRight, {0, 0});
        Set_Entry(nLeft, {l.nAddr, static_cast<uint32_t>(nu)});
    } else if (nRight) {
        Pool_Free r = Get_Entry(nRight);
        uint64_t nu = uint64_t{r.nUnits} + k;
        if (nu >= kGroupFlag) return;
        Set_Entry(nRight, {a, static_cast<uint32_t>(nu)});
    } else if (nEmpty) {
        Set_Entry(nEmpty, {a, k});
    } else {
        Make_Group(a, k);
    }
}

bool Drive_Pool::Make_Group(uint32_t a, uint32_t k) {
    for (uint32_t s = kFirstSlot; s < m_nSlotEnd; ++s) {
        Pool_Free e = Get_Entry(s);
        if (e.nAddr == 0 || (e.nUnits & kGroupFlag) || e.nUnits < 8 || e.nAddr >= (1u << 29))
            continue;
        uint32_t gu = e.nUnits > 256 ? 240 : e.nUnits;
        std::vector<Pool_Free> group(gu * 4, Pool_Free{0, 0});
        size_t i = 0;
        if (e.nUnits > gu) group[i++] = {e.nAddr + gu, e.nUnits - gu};
        group[i] = {a, k};
        // The group's stretch is free space until the slot points at it, so it is written first.
        if (!Area_Write(uint64_t{e.nAddr} * kUnit, group.data(), gu * kUnit)) return false;
        Set_Entry(s, {e.nAddr, gu | kGroupFlag});
        return true;
    }
    return false;
}

uint32_t Drive_Pool::Malloc(uint32_t bytes) {
    if (!m_pHead) return 0;
    if (bytes == 0 || bytes > kMaxMalloc) {
        DRIVE_LOG("PoolCore(%s)  Malloc size error : %d", m_strName.c_str(),
                  static_cast<int>(bytes));
        return 0;
    }
    uint32_t u = Units(bytes);
    Pool_Free f{0, 0};
    uint32_t nAddr;
    if (Search(u, f)) {
        nAddr = f.nAddr;
        if (f.nUnits > u) Give_Back(nAddr + u, f.nUnits - u);
    } else {
        uint64_t nTop = Top();
        if (static_cast<uint64_t>(m_nCapacity) - nTop < uint64_t{u} * kUnit) {
            DRIVE_LOG("PoolCore(%s) Malloc Failed : %d", m_strName.c_str(), static_cast<int>(u));
            return 0;
        }
        nAddr = static_cast<uint32_t>(nTop / kUnit);
        TD_Put64(m_pHead + kTopAt, nTop + uint64_t{u} * kUnit);
        Change();
    }
    if (m_bSigned) {
        uint8_t hdr[8];
        TD_Put32(hdr, kSign);
        TD_Put32(hdr + 4, u * kUnit);
        Area_Write(uint64_t{nAddr} * kUnit, hdr, 8);
        if (m_bTrack) {
            Note_Write(nAddr, uint64_t{nAddr} * kUnit, hdr, 8);
            m_setSinceSync.insert(nAddr);
        }
        Know_Chunk(nAddr, u * kUnit);
    }
    TD_Put32(m_pHead + kInUseAt, Units_In_Use() + u);
    Change();
    Save_Head(false);
    return nAddr;
}

void Drive_Pool::Free(uint32_t nAddr, uint32_t bytes) {
    if (!m_pHead || nAddr == 0) return;
    if (bytes == 0 && !m_bSigned) return;
    uint32_t u = bytes ? Units(bytes) : 0;
    uint64_t off = uint64_t{nAddr} * kUnit;
    if (off < m_nHead * 8ull) {
        DRIVE_LOG("PoolCore(%s) Free address error : %lld", m_strName.c_str(),
                  static_cast<long long>(off));
        return;
    }
    if (off + uint64_t{u} * kUnit > static_cast<uint64_t>(m_nCapacity)) {
        DRIVE_LOG("PoolCore(%s) Free error : %lld - %d", m_strName.c_str(),
                  static_cast<long long>(off), static_cast<int>(u * kUnit));
        return;
    }
    if (m_bSigned) {
        uint8_t hdr[8];
        uint32_t nLen = Signed_Length(nAddr), nSign = nLen ? kSign : 0;
        if (!nLen) {
            Area_Read(off, hdr, 8);
            nSign = TD_Get32(hdr);
            nLen = TD_Get32(hdr + 4);
        }
        bool bOk =
            nSign == kSign && nLen % kUnit == 0 && nLen > 0 && (bytes == 0 || nLen / kUnit == u);
        if (bOk && bytes == 0) u = nLen / kUnit;
        if (bOk && !Valid_Range(nAddr, u)) bOk = false;
        if (!bOk) {
            DRIVE_LOG("PoolCore(%s) Free error : %lld %08X %08X %08X", m_strName.c_str(),
                      static_cast<long long>(off), u, nSign, nLen);
            return;
        }
        std::memset(hdr, 0, 8);
        Area_Write(off, hdr, 8);
        Forget_Range(off, off + uint64_t{u} * kUnit);
        m_mapSigned.erase(nAddr);
        m_setSinceSync.erase(nAddr);
    } else if (!Valid_Range(nAddr, u)) {
        DRIVE_LOG("PoolCore(%s) Free error : %lld - %d", m_strName.c_str(),
                  static_cast<long long>(off), static_cast<int>(u * kUnit));
        return;
    }
    Give_Back(nAddr, u);
    uint32_t nUse = Units_In_Use();
    TD_Put32(m_pHead + kInUseAt, nUse >= u ? nUse - u : 0);
    Change();
    Save_Head(false);
}

uint32_t Drive_Pool::Write(uint32_t nAddr, uint32_t nOffset, const void* data, uint32_t len) {
    return Write_Chunk(nAddr, nOffset, data, len, m_bTrack);
}

uint32_t Drive_Pool::Write_Quiet(uint32_t nAddr, uint32_t nOffset, const void* data, uint32_t len) {
    return Write_Chunk(nAddr, nOffset, data, len, false);
}

uint32_t Drive_Pool::Write_Chunk(uint32_t nAddr, uint32_t nOffset, const void* data, uint32_t len,
                                 bool bTrack) {
    if (!m_pHead) return 0;
    uint64_t off = uint64_t{nAddr} * kUnit;
    if (off < m_nHead * 8ull) {
        DRIVE_LOG("PoolCore Write address error (%s): %lld", m_strName.c_str(),
                  static_cast<long long>(off));
        return 0;
    }
    if (off + nOffset + len > static_cast<uint64_t>(m_nCapacity)) {
        DRIVE_LOG("PoolCore Write error(%s) : %lld %08X", m_strName.c_str(),
                  static_cast<long long>(off), len);
        return 0;
    }
    if (m_bSigned) {
        uint32_t nLen = Signed_Length(nAddr);
        if (!nLen) {
            DRIVE_LOG("PoolCore(%s) Write error : Chunk Sign!", m_strName.c_str());
            return 0;
        }
        if (uint64_t{nOffset} + len + 8 > nLen) {
            DRIVE_LOG("PoolCore(%s) Write error : %lld %08X %08X %08X", m_strName.c_str(),
                      static_cast<long long>(off), nOffset, len, nLen);
            return 0;
        }
    }
    if (len == 0) return 0;
    if (!Area_Write(off + Header_Size() + nOffset, data, len)) return 0;
    if (bTrack) Note_Write(nAddr, off + Header_Size() + nOffset, data, len);
    return len;
}

uint32_t Drive_Pool::Read(void* dest, uint32_t nAddr, uint32_t nOffset, uint32_t len) {
    auto fail = [&] {
        if (dest && len) std::memset(dest, 0, len);
        return 0u;
    };
    if (!m_pHead) return fail();
    uint64_t off = uint64_t{nAddr} * kUnit;
    if (off < m_nHead * 8ull) {
        if (nAddr)
            DRIVE_LOG("PoolCore Read address error(%s) : %lld", m_strName.c_str(),
                      static_cast<long long>(off));
        return fail();
    }
    if (off + nOffset + len > static_cast<uint64_t>(m_nCapacity)) {
        DRIVE_LOG("PoolCore Read error(%s) : %lld %08X", m_strName.c_str(),
                  static_cast<long long>(off), len);
        return fail();
    }
    if (m_bSigned) {
        uint32_t nLen = Signed_Length(nAddr);
        if (!nLen) {
            DRIVE_LOG("PoolCore(%s) Read error : Chunk Sign!", m_strName.c_str());
            return fail();
        }
        if (uint64_t{nOffset} + len + 8 > nLen) {
            DRIVE_LOG("PoolCore(%s) Read error : %lld %08X %08X %08X", m_strName.c_str(),
                      static_cast<long long>(off), nOffset, len, nLen);
            return fail();
        }
    }
    if (len == 0) return 0;
    if (m_bMemory) return Area_Read(off + nOffset, dest, len) ? len : fail();
    uint32_t n = static_cast<uint32_t>(m_pFile->Read(off + Header_Size() + nOffset, dest, len));
    return n;
}

uint8_t* Drive_Pool::Pointer(uint32_t nAddr) {
    if (!m_bMemory || nAddr == 0) return nullptr;
    uint64_t off = uint64_t{nAddr} * kUnit;
    if (off >= static_cast<uint64_t>(m_nCapacity)) return nullptr;
    return m_pBlock + off;
}

void Drive_Pool::Know_Chunk(uint32_t nAddr, uint32_t nLen) {
    if (m_mapSigned.size() >= kKnown_Chunks) m_mapSigned.clear();
    m_mapSigned[nAddr] = nLen;
}

uint32_t Drive_Pool::Signed_Length(uint32_t nAddr) {
    if (auto it = m_mapSigned.find(nAddr); it != m_mapSigned.end()) return it->second;
    uint8_t hdr[8];
    Area_Read(uint64_t{nAddr} * kUnit, hdr, 8);
    if (TD_Get32(hdr) != kSign) return 0;
    Know_Chunk(nAddr, TD_Get32(hdr + 4));
    return TD_Get32(hdr + 4);
}

void Drive_Pool::Set_Head_On_Change(bool bOn) {
    m_bHeadOnChange = bOn;
}

int Drive_Pool::Sync() {
    if (m_bMemory || !m_pFile) return 1;
    m_setSinceSync.clear();
    return m_pFile->Sync();
}

uint32_t Drive_Pool::Log_Addr() const {
    return m_pHead ? TD_Get32(m_pHead + kLogAt) : 0;
}

void Drive_Pool::Set_Log_Addr(uint32_t nAddr) {
    if (!m_pHead) return;
    TD_Put32(m_pHead + kLogAt, nAddr);
    Mark_Slot(3);
}

uint32_t Drive_Pool::File_Read(uint64_t nOffset, void* dest, uint32_t len) {
    if (!m_pFile) {
        std::memset(dest, 0, len);
        return 0;
    }
    return m_pFile->Read(nOffset, dest, len);
}

void Drive_Pool::Rebuild() {
    if (m_bMemory || !m_pFile || !m_pHead) return;
    uint64_t nSize = m_pFile->Size();
    uint64_t nCap = static_cast<uint64_t>(m_nCapacity);
    std::memset(m_pHead + kFirstSlot * 8, 0, (m_nHead - kFirstSlot) * 8);
    m_nSlotEnd = kFirstSlot;
    m_mapSigned.clear();
    const uint64_t nBase = m_nHead * 8ull;
    uint64_t nPos = nBase, nTop = nBase, nUnits = 0, nFree = UINT64_MAX;
    std::vector<std::pair<uint64_t, uint64_t>> runs;
    const uint32_t nBuf = static_cast<uint32_t>(std::min<uint64_t>(1u << 20, nSize));
    std::unique_ptr<uint8_t[]> buf(new uint8_t[nBuf]);
    uint64_t nBufAt = 0, nBufEnd = 0;
    while (nPos + 8 <= nSize && nPos < nCap) {
        if (nPos < nBufAt || nPos + 8 > nBufEnd) {
            uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(nBuf, nSize - nPos));
            n = m_pFile->Read(nPos, buf.get(), n);
            if (n < 8) break;
            nBufAt = nPos;
            nBufEnd = nPos + n;
        }
        const uint8_t* h = buf.get() + (nPos - nBufAt);
        uint32_t nLen = TD_Get32(h + 4);
        if (TD_Get32(h) == kSign && nLen > 0 && nLen % kUnit == 0 &&
            nLen <= Units(kMaxMalloc) * kUnit && nPos + nLen <= nCap) {
            if (nFree != UINT64_MAX) runs.emplace_back(nFree, nPos);
            nFree = UINT64_MAX;
            nUnits += nLen / kUnit;
            nPos += nLen;
            nTop = nPos;
        } else {
            if (nFree == UINT64_MAX) nFree = nPos;
            nPos += kUnit;
        }
    }
    TD_Put64(m_pHead + kTopAt, nTop);
    TD_Put32(m_pHead + kInUseAt, static_cast<uint32_t>(std::min<uint64_t>(nUnits, UINT32_MAX)));
    for (auto [lo, hi] : runs) {
        for (uint64_t a = lo / kUnit, e = hi / kUnit; a < e;) {
            uint64_t k = std::min<uint64_t>(e - a, kGroupFlag - 1);
            Give_Back(static_cast<uint32_t>(a), static_cast<uint32_t>(k));
            a += k;
        }
    }
    m_nDirtyLo = 0;
    m_nDirtyHi = m_nHead - 1;
    Change();
    Save_Head(true);
}

void Drive_Pool::Track_Writes(bool bOn) {
    m_bTrack = bOn;
    if (!bOn) m_mapWritten.clear();
}

void Drive_Pool::Note_Write(uint32_t nAddr, uint64_t nOffset, const void* data, uint32_t len) {
    if (len == 0) return;
    uint64_t lo = nOffset, hi = nOffset + len;
    auto it = m_mapWritten.upper_bound(lo);
    bool bOverlap = it != m_mapWritten.end() && it->first < hi;
    if (it != m_mapWritten.begin()) {
        auto p = std::prev(it);
        if (p->second.nEnd > lo) {
            bOverlap = true;
        } else if (!bOverlap && p->second.nEnd == lo && p->second.nChunk == nAddr &&
                   p->second.bCrc) {
            // The common case: data right after its chunk header, or an append.
            p->second.nCrc = Drive_Crc32c(p->second.nCrc, data, len);
            p->second.nEnd = hi;
            return;
        }
    }
    if (!bOverlap) {
        m_mapWritten[lo] = Written{hi, nAddr, Drive_Crc32c(0, data, len), true};
        return;
    }
    // Rewritten bytes: one extent over all of them, checked from the file when taken.
    if (it != m_mapWritten.begin() && std::prev(it)->second.nEnd > lo) --it;
    while (it != m_mapWritten.end() && it->first < hi) {
        lo = std::min(lo, it->first);
        hi = std::max(hi, it->second.nEnd);
        it = m_mapWritten.erase(it);
    }
    m_mapWritten[lo] = Written{hi, nAddr, 0, false};
}

void Drive_Pool::Forget_Range(uint64_t lo, uint64_t hi) {
    auto it = m_mapWritten.lower_bound(lo);
    while (it != m_mapWritten.end() && it->first < hi) it = m_mapWritten.erase(it);
}

void Drive_Pool::Forget_Writes(uint32_t nAddr) {
    if (m_mapWritten.empty() || !nAddr) return;
    if (uint32_t nLen = Signed_Length(nAddr)) {
        uint64_t off = uint64_t{nAddr} * kUnit;
        Forget_Range(off, off + nLen);
    }
}

bool Drive_Pool::Taken_Since_Take(uint32_t nAddr) const {
    auto it = m_mapWritten.find(uint64_t{nAddr} * kUnit);
    return it != m_mapWritten.end() && it->second.nChunk == nAddr;
}

std::vector<Pool_Extent> Drive_Pool::Take_Writes() {
    std::vector<Pool_Extent> out;
    out.reserve(m_mapWritten.size());
    std::vector<uint8_t> buf;
    for (auto& [lo, w] : m_mapWritten) {
        uint32_t n = static_cast<uint32_t>(w.nEnd - lo);
        uint32_t crc = w.nCrc;
        if (!w.bCrc) {
            buf.resize(n);
            m_pFile->Read(lo, buf.data(), n);
            crc = Drive_Crc32c(0, buf.data(), n);
        }
        out.push_back({lo, n, crc});
    }
    m_mapWritten.clear();
    return out;
}
