// Command data (mAsk), answer data (mRsp) and a plain byte holder. Their
// buffers are reused from command to command and given back when large.
#pragma once

#include <cstdint>
#include <vector>

#include "share/drive/drive_tlv.h"

class CEngAskData : public CDriveTLV {
public:
    static constexpr uint32_t kKeepLimit = 0x40000;

    CEngAskData() = default;
    CEngAskData(const CEngAskData& o);
    CEngAskData& operator=(const CEngAskData& o);

    void Clear() override;
    // Frees an owned buffer above 256 KiB, then clears.
    void Reset();

    uint32_t m_nCmd = 0;
    uint32_t m_nSerial = 0;
};

class CEngRspData : public CDriveTLV {
public:
    static constexpr uint32_t kKeepLimit = 0x40000;

    CEngRspData() = default;
    CEngRspData(const CEngRspData& o);
    CEngRspData& operator=(const CEngRspData& o);

    void Clear() override;
    void Reset();

    uint32_t m_nStatus = 0;
    uint8_t m_bPost = 1;
};

class TDData {
public:
    // A negative length is a programming error and aborts. Null bytes with a
    // positive length give that many zeros.
    TDData(const void* bytes, int length);
    virtual ~TDData() = default;
    // True when this holder is empty, or `other` starts with these bytes.
    virtual bool Equals(const TDData* other) const;
    virtual TDData* Clone() const;

    const std::vector<uint8_t>& Bytes() const { return m_data; }

private:
    std::vector<uint8_t> m_data;
};
