#include "share/drive/drive_tlv.h"

#include <cstring>

#include "share/drive/drive_bytes.h"
#include "share/drive/drive_mem.h"

namespace {

const char kEmpty[1] = {0};

}  // namespace

CDriveTLV::CDriveTLV() = default;

CDriveTLV::CDriveTLV(const unsigned char* data, int len) {
    if (!data || len <= 0) return;
    m_pTLVBuf = static_cast<unsigned char*>(Drive_Malloc(static_cast<size_t>(len)));
    if (!m_pTLVBuf) return;
    std::memcpy(m_pTLVBuf, data, static_cast<size_t>(len));
    m_nTLVBufLen = m_nTLVLen = static_cast<uint32_t>(len);
}

CDriveTLV::CDriveTLV(const CDriveTLV& other) {
    *this = other;
}

CDriveTLV& CDriveTLV::operator=(const CDriveTLV& other) {
    if (this == &other) return *this;
    m_nTLVLen = 0;
    if (other.m_nTLVLen && Reserve(other.m_nTLVLen)) {
        std::memcpy(m_pTLVBuf, other.m_pTLVBuf, other.m_nTLVLen);
        m_nTLVLen = other.m_nTLVLen;
    }
    return *this;
}

CDriveTLV::~CDriveTLV() {
    if (m_bOwn) Drive_Free(m_pTLVBuf);
    Drive_Free(m_pSide);
}

uint64_t CDriveTLV::Get_TLV_Size(uint64_t n) {
    if (n < 0x80) return n + 3;
    if (n < 0x100) return n + 4;
    if (n < 0x10000) return n + 5;
    if (n < 0x1000000) return n + 6;
    return n + 7;
}

void CDriveTLV::Release() {
    if (m_bOwn) Drive_Free(m_pTLVBuf);
    m_pTLVBuf = nullptr;
    m_nTLVBufLen = m_nTLVLen = 0;
    m_bOwn = true;
    ResetCursor();
}

void CDriveTLV::ResetCursor() {
    m_nStart = m_nSize = m_nNext = 0;
    m_nTag = 0;
    m_nTagLen = 0;
    m_pValue = nullptr;
}

void CDriveTLV::Attach(unsigned char* buffer, uint32_t capacity, uint32_t used) {
    if (m_bOwn) Drive_Free(m_pTLVBuf);
    m_bOwn = false;
    m_pTLVBuf = buffer;
    m_nTLVBufLen = buffer ? capacity : 0;
    m_nTLVLen = buffer ? (used <= capacity ? used : capacity) : 0;
    // The cursor may point into the old buffer.
    m_pValue = nullptr;
    m_nTagLen = 0;
    m_nNext = 0;
}

int CDriveTLV::Assign(const CDriveTLV& other) {
    m_nTLVLen = 0;
    if (!other.m_nTLVLen) return 1;
    if (!Reserve(other.m_nTLVLen)) return 0;
    std::memmove(m_pTLVBuf, other.m_pTLVBuf, other.m_nTLVLen);
    m_nTLVLen = other.m_nTLVLen;
    return 1;
}

int CDriveTLV::SetData(const void* data, uint32_t len) {
    m_nTLVLen = 0;
    if (!len) return 1;
    if (!data || !Reserve(len)) return 0;
    std::memmove(m_pTLVBuf, data, len);
    m_nTLVLen = len;
    return 1;
}

void CDriveTLV::Clear() {
    m_nTLVLen = 0;
}

int CDriveTLV::Reserve(uint32_t n) {
    if (!m_bOwn) return 0;
    if (m_nTLVBufLen >= n) return 1;
    if (n > kMaxReserve) return 0;
    auto* nb = static_cast<unsigned char*>(Drive_Malloc(n));
    if (!nb) return 0;
    if (m_pTLVBuf) {
        std::memcpy(nb, m_pTLVBuf, m_nTLVBufLen);
        // The cursor must follow the data into the new buffer.
        if (m_pValue && m_pValue >= m_pTLVBuf && m_pValue < m_pTLVBuf + m_nTLVBufLen)
            m_pValue = nb + (m_pValue - m_pTLVBuf);
        Drive_Free(m_pTLVBuf);
    }
    m_pTLVBuf = nb;
    m_nTLVBufLen = n;
    return 1;
}

int CDriveTLV::AddTLV(uint16_t tag, const void* value, uint32_t len) {
    if (tag == 0 || len == 0 || !value) return 0;
    uint64_t size = Get_TLV_Size(len);
    uint64_t need = static_cast<uint64_t>(m_nTLVLen) + size;
    if (need > m_nTLVBufLen) {
        if (!m_bOwn || need > kMaxReserve) return 0;
        // Grow geometrically so building a long list stays linear.
        uint64_t grow = static_cast<uint64_t>(m_nTLVBufLen) * 2;
        if (grow < need) grow = need;
        if (grow > kMaxReserve) grow = kMaxReserve;
        if (!Reserve(static_cast<uint32_t>(grow))) return 0;
    }
    unsigned char* p = m_pTLVBuf + m_nTLVLen;
    TD_Put16(p, tag);
    p += 2;
    if (len < 0x80) {
        *p++ = static_cast<unsigned char>(len);
    } else {
        uint32_t n = len < 0x100 ? 1 : len < 0x10000 ? 2 : len < 0x1000000 ? 3 : 4;
        *p++ = static_cast<unsigned char>(0x80 + n);
        TD_PutN(p, len, n);
        p += n;
    }
    std::memcpy(p, value, len);
    m_nTLVLen = static_cast<uint32_t>(need);
    return 1;
}

int CDriveTLV::DeleteTag(uint16_t tag) {
    while (SeekTLV(tag, 0)) {
        uint32_t start = m_nStart, end = m_nNext;
        std::memmove(m_pTLVBuf + start, m_pTLVBuf + end, m_nTLVLen - end);
        m_nTLVLen -= end - start;
    }
    ResetCursor();
    return 0;
}

int CDriveTLV::DeleteValue(const unsigned char* value, uint32_t len) {
    if (!value || !m_pTLVBuf) return 0;
    uint64_t head = Get_TLV_Size(len) - len;
    uintptr_t base = reinterpret_cast<uintptr_t>(m_pTLVBuf),
              at = reinterpret_cast<uintptr_t>(value);
    if (at < base + head || at > base + m_nTLVLen) return 0;
    uint64_t start = static_cast<uint64_t>(at - base) - head;
    uint64_t end = static_cast<uint64_t>(at - base) + len;
    if (end > m_nTLVLen) return 0;
    std::memmove(m_pTLVBuf + start, m_pTLVBuf + end, m_nTLVLen - end);
    m_nTLVLen -= static_cast<uint32_t>(end - start);
    ResetCursor();
    return 1;
}

int CDriveTLV::AddString(uint16_t tag, const char* s) {
    if (!s) s = kEmpty;
    size_t n = std::strlen(s) + 1;
    if (n > 0xFFFFFFFFu) return 0;
    return AddTLV(tag, s, static_cast<uint32_t>(n));
}

int CDriveTLV::AddChar(uint16_t tag, uint8_t v) {
    return AddTLV(tag, &v, 1);
}

int CDriveTLV::AddShort(uint16_t tag, uint16_t v) {
    unsigned char b[2];
    TD_Put16(b, v);
    return AddTLV(tag, b, 2);
}

int CDriveTLV::AddInt(uint16_t tag, uint32_t v) {
    unsigned char b[4];
    TD_Put32(b, v);
    return AddTLV(tag, b, 4);
}

int CDriveTLV::AddLargeInt(uint16_t tag, uint64_t v) {
    unsigned char b[8];
    TD_Put64(b, v);
    return AddTLV(tag, b, 8);
}

int CDriveTLV::SetInt(uint16_t tag, uint32_t v) {
    if (SeekTLV(tag, 0)) {
        if (m_nTagLen != 4) return 0;
        TD_Put32(const_cast<unsigned char*>(m_pValue), v);
        return 1;
    }
    AddInt(tag, v);
    return 1;
}

int CDriveTLV::SeekTLV(uint16_t tag, uint32_t from) {
    m_pValue = nullptr;
    m_nTagLen = 0;
    if (!m_pTLVBuf) {
        m_nNext = 0;
        return 0;
    }
    const uint64_t used = m_nTLVLen;
    uint64_t o = from;
    for (;;) {
        if (used < o + 3) break;
        m_nStart = static_cast<uint32_t>(o);
        const unsigned char* b = m_pTLVBuf;
        uint16_t t = TD_Get16(b + o);
        if (t == 0) break;
        uint64_t p = o + 2;
        uint64_t length;
        uint64_t lenBytes;
        unsigned char l = b[p];
        if (l < 0x80) {
            length = l;
            lenBytes = 1;
        } else {
            uint32_t n = l & 0x0F;
            if (n < 1 || n > 4 || p + 1 + n >= used) break;
            length = TD_GetN(b + p + 1, n);
            lenBytes = 1 + n;
        }
        uint64_t v = p + lenBytes;
        uint64_t e = v + length;
        if (e > used) break;
        if (t == tag) {
            m_nTag = t;
            m_pValue = b + v;
            m_nTagLen = static_cast<uint32_t>(length);
            m_nSize = static_cast<uint32_t>(e - o);
            m_nNext = static_cast<uint32_t>(e);
            return 1;
        }
        o = e;
    }
    m_nNext = 0;
    m_pValue = nullptr;
    return 0;
}

int CDriveTLV::SeekTLV8(uint16_t tag, uint32_t from) {
    if (!SeekTLV(tag, from)) return 0;
    if ((reinterpret_cast<uintptr_t>(m_pValue) & 7) == 0 || m_nTagLen == 0) return 1;
    if (m_nSideLen < m_nTagLen) {
        auto* nb = static_cast<unsigned char*>(Drive_Malloc(m_nTagLen));
        if (!nb) return 0;
        Drive_Free(m_pSide);
        m_pSide = nb;
        m_nSideLen = m_nTagLen;
    }
    std::memcpy(m_pSide, m_pValue, m_nTagLen);
    m_pValue = m_pSide;
    return 1;
}

int CDriveTLV::NextTLV() {
    if (!m_pValue) return 0;
    return SeekTLV(m_nTag, m_nNext);
}

int CDriveTLV::NextTLV8() {
    if (!m_pValue) return 0;
    return SeekTLV8(m_nTag, m_nNext);
}

uint32_t CDriveTLV::CountTag(uint16_t tag) {
    uint32_t n = 0;
    int found = SeekTLV(tag, 0);
    while (found) {
        ++n;
        found = SeekTLV(tag, m_nNext);
    }
    m_pValue = nullptr;
    m_nTagLen = 0;
    return n;
}

uint8_t CDriveTLV::GetChar() const {
    return m_pValue && m_nTagLen == 1 ? m_pValue[0] : 0;
}

uint16_t CDriveTLV::GetShort() const {
    if (!m_pValue) return 0;
    if (m_nTagLen == 2) return TD_Get16(m_pValue);
    if (m_nTagLen == 1) return m_pValue[0];
    return 0;
}

uint32_t CDriveTLV::GetInt() const {
    if (!m_pValue) return 0;
    if (m_nTagLen == 4 || m_nTagLen == 2 || m_nTagLen == 1)
        return static_cast<uint32_t>(TD_GetN(m_pValue, m_nTagLen));
    return 0;
}

uint64_t CDriveTLV::GetLargeInt() const {
    if (!m_pValue) return 0;
    if (m_nTagLen >= 8) return TD_Get64(m_pValue);
    // Shorter odd widths are read as far as they go; nothing past the value.
    return TD_GetN(m_pValue, m_nTagLen);
}

const char* CDriveTLV::GetString() const {
    if (!m_pValue || m_nTagLen == 0 || m_pValue[m_nTagLen - 1] != 0) return kEmpty;
    return reinterpret_cast<const char*>(m_pValue);
}

const unsigned char* CDriveTLV::GetData(uint32_t* len) const {
    if (!m_pValue || m_nTagLen == 0) {
        if (len) *len = 0;
        return nullptr;
    }
    if (len) *len = m_nTagLen;
    return m_pValue;
}

uint8_t CDriveTLV::SeekChar(uint16_t tag) {
    return SeekTLV(tag) ? GetChar() : 0;
}
uint16_t CDriveTLV::SeekShort(uint16_t tag) {
    return SeekTLV(tag) ? GetShort() : 0;
}
uint32_t CDriveTLV::SeekInt(uint16_t tag) {
    return SeekTLV(tag) ? GetInt() : 0;
}
uint64_t CDriveTLV::SeekLargeInt(uint16_t tag) {
    return SeekTLV(tag) ? GetLargeInt() : 0;
}
const char* CDriveTLV::SeekString(uint16_t tag) {
    return SeekTLV(tag) ? GetString() : kEmpty;
}

const unsigned char* CDriveTLV::SeekData(uint16_t tag, uint32_t* len) {
    if (!SeekTLV(tag)) return nullptr;
    return GetData(len);
}

const unsigned char* CDriveTLV::SeekCharArray(uint16_t tag) {
    if (!SeekTLV(tag) || m_nTagLen == 0) return nullptr;
    return m_pValue;
}
