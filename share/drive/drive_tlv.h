// CDriveTLV: the engine's tag-length-value container. Element: u16 tag (LE,
// never 0), a length byte L (< 0x80: the length; 0x81..0x84: that many LE
// length bytes follow), then the value. Writers use the shortest form.
// Reading is bounds-checked: the first malformed element ends every scan.
#pragma once

#include <cstdint>

class CDriveTLV {
public:
    static constexpr uint32_t kMaxReserve = 0x2000000;

    CDriveTLV();
    CDriveTLV(const unsigned char* data, int len);
    CDriveTLV(const CDriveTLV& other);
    CDriveTLV& operator=(const CDriveTLV& other);
    virtual ~CDriveTLV();

    // Element size for a value of n bytes.
    static uint64_t Get_TLV_Size(uint64_t n);

    // Uses an outside buffer without owning it; frees an owned one first.
    void Attach(unsigned char* buffer, uint32_t capacity, uint32_t used);
    void Attach(unsigned char* buffer, uint32_t len) { Attach(buffer, len, len); }

    virtual int Assign(const CDriveTLV& other);
    virtual int SetData(const void* data, uint32_t len);
    virtual void Clear();
    // 0 for an attached buffer or n above 32 MiB; grows an owned one to exactly n.
    virtual int Reserve(uint32_t n);
    virtual int AddTLV(uint16_t tag, const void* value, uint32_t len);
    // Removes every element with the tag. Returns 0.
    virtual int DeleteTag(uint16_t tag);
    // Removes the element whose value (in shortest form) starts at `value`.
    virtual int DeleteValue(const unsigned char* value, uint32_t len);

    int AddString(uint16_t tag, const char* s);
    int AddChar(uint16_t tag, uint8_t v);
    int AddShort(uint16_t tag, uint16_t v);
    int AddInt(uint16_t tag, uint32_t v);
    int AddLargeInt(uint16_t tag, uint64_t v);
    int SetInt(uint16_t tag, uint32_t v);

    int SeekTLV(uint16_t tag, uint32_t from = 0);
    // As SeekTLV, with the value copied to an 8-byte aligned side buffer when needed.
    int SeekTLV8(uint16_t tag, uint32_t from = 0);
    int NextTLV();
    int NextTLV8();
    uint32_t CountTag(uint16_t tag);

    uint8_t SeekChar(uint16_t tag);
    uint16_t SeekShort(uint16_t tag);
    uint32_t SeekInt(uint16_t tag);
    uint64_t SeekLargeInt(uint16_t tag);
    // Characters up to the first NUL when the value ends with NUL, else "".
    const char* SeekString(uint16_t tag);
    // Null and *len = 0 for a zero-length value; *len unwritten when absent.
    const unsigned char* SeekData(uint16_t tag, uint32_t* len);
    const unsigned char* SeekCharArray(uint16_t tag);

    uint8_t GetChar() const;
    uint16_t GetShort() const;
    uint32_t GetInt() const;
    uint64_t GetLargeInt() const;
    const char* GetString() const;
    const unsigned char* GetData(uint32_t* len) const;

    const unsigned char* GetBuf() const { return m_pTLVBuf; }
    unsigned char* GetBuf() { return m_pTLVBuf; }
    uint32_t GetLen() const { return m_nTLVLen; }
    uint32_t GetCapacity() const { return m_nTLVBufLen; }
    bool OwnsBuffer() const { return m_bOwn; }
    uint16_t GetTag() const { return m_nTag; }
    uint32_t GetTagLen() const { return m_nTagLen; }
    const unsigned char* GetValue() const { return m_pValue; }
    uint32_t GetElementStart() const { return m_nStart; }
    uint32_t GetElementSize() const { return m_nSize; }
    uint32_t GetNextOffset() const { return m_nNext; }

protected:
    // Frees an owned buffer and returns to the empty state.
    void Release();
    void ResetCursor();

    uint32_t m_nStart = 0;
    uint32_t m_nSize = 0;
    uint32_t m_nNext = 0;
    bool m_bOwn = true;
    unsigned char* m_pTLVBuf = nullptr;
    uint32_t m_nTLVBufLen = 0;
    uint32_t m_nTLVLen = 0;
    uint16_t m_nTag = 0;
    uint32_t m_nTagLen = 0;
    const unsigned char* m_pValue = nullptr;
    unsigned char* m_pSide = nullptr;
    uint32_t m_nSideLen = 0;
};
