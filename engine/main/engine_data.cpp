#include "engine/main/engine_data.h"

#include <cstdlib>
#include <cstring>

CEngAskData::CEngAskData(const CEngAskData& o) : CDriveTLV() {
    *this = o;
}

CEngAskData& CEngAskData::operator=(const CEngAskData& o) {
    if (this == &o) return *this;
    CDriveTLV::operator=(o);
    m_nCmd = o.m_nCmd;
    m_nSerial = o.m_nSerial;
    return *this;
}

void CEngAskData::Clear() {
    m_nCmd = 0;
    m_nSerial = 0;
    CDriveTLV::Clear();
}

void CEngAskData::Reset() {
    if (!m_bOwn) return;
    if (m_nTLVBufLen > kKeepLimit) Release();
    Clear();
    ResetCursor();
}

CEngRspData::CEngRspData(const CEngRspData& o) : CDriveTLV() {
    *this = o;
}

CEngRspData& CEngRspData::operator=(const CEngRspData& o) {
    if (this == &o) return *this;
    CDriveTLV::operator=(o);
    m_nStatus = o.m_nStatus;
    m_bPost = o.m_bPost;
    return *this;
}

void CEngRspData::Clear() {
    m_nStatus = 0;
    m_bPost = 1;
    CDriveTLV::Clear();
}

void CEngRspData::Reset() {
    if (!m_bOwn) return;
    if (m_nTLVBufLen > kKeepLimit) Release();
    Clear();
    ResetCursor();
}

TDData::TDData(const void* bytes, int length) {
    if (length < 0) std::abort();
    if (length == 0) return;
    m_data.assign(static_cast<size_t>(length), 0);
    if (bytes) std::memcpy(m_data.data(), bytes, static_cast<size_t>(length));
}

bool TDData::Equals(const TDData* other) const {
    if (!other) return false;
    if (m_data.empty()) return true;
    if (other->m_data.size() < m_data.size()) return false;
    return std::memcmp(other->m_data.data(), m_data.data(), m_data.size()) == 0;
}

TDData* TDData::Clone() const {
    return new TDData(m_data.data(), static_cast<int>(m_data.size()));
}
