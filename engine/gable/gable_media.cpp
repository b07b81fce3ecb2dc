#include "engine/gable/gable_media.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

#include "share/drive/drive_clock.h"
#include "share/drive/drive_file.h"
#include "share/drive/drive_store_log.h"

namespace {

std::atomic<uint32_t> g_nEngineMode{4};

uint32_t State_Of(const Media_Part& p) {
    return p.nState & 3u;
}
uint32_t Length_Of(const Media_Part& p) {
    return p.nState >> 2;
}

}  // namespace

void Gable_Media::Set_Engine_Mode(uint32_t nMode) {
    g_nEngineMode = nMode;
}

Gable_Media::Gable_Media(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 32, 32, -1) {
    m_bBodies = true;
}

Media_Part* Gable_Media::Part(Cecord_Media& r, int nPart) {
    switch (nPart) {
        case 0:
            return &r.aPart0;
        case 1:
            return &r.aPart1;
        case 2:
            return &r.aPart2;
        default:
            return nullptr;
    }
}

int Gable_Media::Find_Tag(const uint8_t* pTag) {
    if (!pTag) return 0;
    uint16_t nHead;
    std::memcpy(&nHead, pTag, 2);
    return Find_If(0,
                   [&](const Cecord_Media& r) {
                       if (std::memcmp(r.aMd5Mid, pTag + 2, 6) != 0 ||
                           ((r.nCode >> 18) & 0xFFFF) != nHead)
                           return false;
                       Read_Extend();
                       return std::memcmp(Cur().aMd5Tail, pTag + 8, 8) == 0;
                   })
               ? 1
               : 0;
}

int Gable_Media::Find_Code(const Media_Key* pKey) {
    if (!pKey) return 0;
    return Find_If(0,
                   [&](const Cecord_Media& r) {
                       if (r.nCode != pKey->nCode || std::memcmp(r.aMd5Mid, pKey->aMd5Mid, 6) != 0)
                           return false;
                       Read_Extend();
                       return std::memcmp(Cur().aMd5Tail, pKey->aMd5Tail, 8) == 0;
                   })
               ? 1
               : 0;
}

int Gable_Media::Insert_Media(uint64_t nCode, const uint8_t* pTag) {
    if (!pTag || Append_Key(nCode) != 0) return 0;
    Cecord_Media& r = Cur();
    r.nCreate = r.nAccess = Drive_Now_Sec();
    std::memcpy(r.aMd5Mid, pTag + 2, 6);
    std::memcpy(r.aMd5Tail, pTag + 8, 8);
    Mark_Extend_Changed();
    return Save(1, 0) ? 1 : 0;
}

int Gable_Media::Set_Data(const void* data, uint32_t nLen, int nPart) {
    if (Key() == 0) return 0;
    Read_Extend();
    Media_Part* p = Part(Cur(), nPart);
    if (!p || nLen == 0 || !data || nLen >= (1u << 30)) {
        // An empty body or an unknown part removes the record with all it owns.
        Delete_Media();
        return 0;
    }
    // The new chunk is written before the old one goes: a failure keeps the old record.
    uint32_t a = Cell()->Malloc_Pool(nLen);
    if (!a) return 0;
    if (Cell()->Write_Pool(a, data, nLen, 0) != nLen) {
        Cell()->Free_Pool(a, 0);
        return 0;
    }
    Media_Part old = *p;
    p->nState = (nLen << 2) | 1u;
    p->nAddr = a;
    Mark_Extend_Changed();
    if (!Save(1, 0)) {
        *p = old;
        Cell()->Free_Pool(a, 0);
        return 0;
    }
    if (old.nAddr) Cell()->Free_Pool(old.nAddr, 0);
    Cell()->Flush();
    return 1;
}

int Gable_Media::Append_Data(const void* data, uint32_t nLen, int nPart, uint32_t nTotal) {
    if (Key() == 0 || !data || nLen == 0) return 0;
    Read_Extend();
    Media_Part* p = Part(Cur(), nPart);
    if (!p) return 0;
    uint32_t L = Length_Of(*p);
    uint64_t N = uint64_t{L} + nLen;
    if (N >= (1u << 30)) return 0;
    uint32_t a = Cell()->Malloc_Pool(static_cast<uint32_t>(N));
    if (!a) return 0;
    if (m_aBuffer.size() < N) m_aBuffer.resize(N);
    if (L > 0 && Cell()->Read_Pool(m_aBuffer.data(), p->nAddr, L, 0) != L) {
        Cell()->Free_Pool(a, 0);
        return 0;
    }
    std::memcpy(m_aBuffer.data() + L, data, nLen);
    if (Cell()->Write_Pool(a, m_aBuffer.data(), static_cast<uint32_t>(N), 0) != N) {
        Cell()->Free_Pool(a, 0);
        return 0;
    }
    Media_Part old = *p;
    p->nState = (static_cast<uint32_t>(N) << 2) | (N >= nTotal ? 1u : 2u);
    p->nAddr = a;
    Mark_Extend_Changed();
    if (!Save(1, 0)) {
        *p = old;
        Cell()->Free_Pool(a, 0);
        return 0;
    }
    if (old.nAddr) Cell()->Free_Pool(old.nAddr, 0);
    Cell()->Flush();
    return 1;
}

uint32_t Gable_Media::Load_Data(int nPart) {
    if (Key() == 0) return 0;
    Read_Extend();
    Media_Part* p = Part(Cur(), nPart);
    if (!p) return 0;
    uint32_t L = Length_Of(*p);
    if (L == 0) return 0;
    if (m_aBuffer.size() < L) m_aBuffer.resize(L);
    if (Cell()->Read_Pool(m_aBuffer.data(), p->nAddr, L, 0) != L) return 0;
    Cur().nAccess = Drive_Now_Sec();
    Save(1, 0);
    return L;
}

void Gable_Media::Release(Cecord_Media&) {
    Read_Extend();
    Cecord_Media& r = Cur();
    if (((r.nFlag >> 7) & 0x1F) == 3) {
        char path[128];
        int n = snprintf(path, sizeof path, "tidemar2.0/data/video/");
        uint8_t md5[16];
        md5[0] = static_cast<uint8_t>(r.nCode >> 18);
        md5[1] = static_cast<uint8_t>(r.nCode >> 26);
        std::memcpy(md5 + 2, r.aMd5Mid, 6);
        std::memcpy(md5 + 8, r.aMd5Tail, 8);
        for (uint8_t b : md5) n += snprintf(path + n, sizeof path - n, "%02x", b);
        if (g_nEngineMode == 4) snprintf(path + n, sizeof path - n, ".mp4");
        CDriveFile::Remove(path);
    }
    for (int i = 0; i < 3; ++i) {
        Media_Part* p = Part(r, i);
        if (State_Of(*p) != 0 && p->nAddr) Cell()->Free_Pool(p->nAddr, 0);
    }
}

void Gable_Media::Delete_Media() {
    if (Key() == 0) return;
    Erase();
}

int Gable_Media::Clear_OverTime(const std::function<int(int, Cecord_Media*, uint32_t)>& callback) {
    if (!callback) return 1;
    for (uint8_t* x = Seek_First(0); x; x = Seek_Next()) {
        int a = callback(1, &Cur(), sizeof(Cecord_Media));
        if (a == 1) break;
        if (a == 2 || a == 3) {
            Read_Extend();
            callback(2, &Cur(), sizeof(Cecord_Media));
            if (a == 3) break;
        }
    }
    return 1;
}

Gable_Photo::Gable_Photo(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 64, 2, 0) {
    m_bBodies = true;
}

int Gable_Photo::Set_Photo(uint64_t nCode, int nSlot, uint32_t nMark, const void* data,
                           int32_t nLen) {
    if (nLen < 1 || !data || nCode == 0) return 0;
    if (!Get(nCode) && Append_Key(nCode) != 0) return 0;
    Cecord_Photo& r = Cur();
    r.nTime = Drive_Now_Sec();
    r.nMark = nMark;
    uint32_t* addr = nSlot == 0   ? &r.nAddr0
                     : nSlot == 1 ? &r.nAddr1
                     : nSlot == 2 ? &r.nAddr2
                                  : nullptr;
    if (addr && !Body_Save(addr[0], addr[1], data, static_cast<uint32_t>(nLen))) return 0;
    return Save(1, 0) ? 1 : 0;
}

uint32_t Gable_Photo::Get_Photo(
    uint64_t nCode, int nSlot,
    const std::function<void(const Cecord_Photo*, const void*, uint32_t)>& callback) {
    DRIVE_LOG("1103我本地有图片");
    Cecord_Photo* r = Find_If(nCode, [&](const Cecord_Photo& x) { return x.nCode == nCode; });
    if (!r) return 0;
    r->nTime = Drive_Now_Sec();
    const uint32_t* addr = nSlot == 0   ? &r->nAddr0
                           : nSlot == 1 ? &r->nAddr1
                           : nSlot == 2 ? &r->nAddr2
                                        : nullptr;
    uint32_t n = 0;
    if (addr && addr[1]) {
        if (m_aBuffer.size() < addr[1]) m_aBuffer.resize(addr[1]);
        n = Cell()->Read_Pool(m_aBuffer.data(), addr[0], addr[1], 0);
    }
    Save(1, 0);
    if (n && callback) callback(&Cur(), m_aBuffer.data(), n);
    return n;
}

void Gable_Photo::Release(Cecord_Photo& r) {
    Body_Free(r.nAddr0, r.nLen0);
    Body_Free(r.nAddr1, r.nLen1);
    Body_Free(r.nAddr2, r.nLen2);
}

int Gable_Photo::Delete_Photo(uint64_t nCode) {
    if (!Find_If(nCode, [&](const Cecord_Photo& x) { return x.nCode == nCode; })) return 0;
    Erase();
    return 1;
}

uint32_t Gable_Photo::Delete_Photo_OverTime(uint32_t nAge) {
    return Delete_Older(&Cecord_Photo::nTime, Drive_Now_Sec(), nAge);
}

uint32_t Gable_Photo::Get_Photo_Mark(uint64_t nCode) {
    Cecord_Photo* r = Find_If(nCode, [&](const Cecord_Photo& x) { return x.nCode == nCode; });
    return r ? r->nMark : 0;
}
