#include "engine/main/engine_packet.h"

#include <cstddef>

#include "share/drive/drive_bytes.h"

CEngPlainAsk::CEngPlainAsk() = default;

void CEngPlainAsk::Clear() {
    CDriveTLV::Clear();
    m_nIns = m_nParam = m_nFlags = m_nSerial = 0;
    m_nCode = m_nFrom = 0;
    m_nSession = 0;
}

const unsigned char* CEngPlainAsk::Get_Packet() {
    m_wire.assign(kHeadSize + GetLen(), 0);
    unsigned char* w = m_wire.data();
    TD_Put16(w, 0xAA56);
    TD_Put32(w + 12, m_nFlags);
    TD_Put32(w + 16, m_nIns);
    TD_Put32(w + 20, m_nSerial);
    TD_Put32(w + 24, static_cast<uint32_t>(static_cast<uint64_t>(GetLen()) << 4));
    w[31] = m_nSession;
    TD_Put32(w + 32, m_nParam);
    TD_Put64(w + 40, m_nFrom);
    TD_Put64(w + 48, m_nCode);
    for (uint32_t i = 0; i < GetLen(); ++i) m_wire[kHeadSize + i] = GetBuf()[i];
    return m_wire.data();
}

int CEngPlainRet::Set_Packet(const unsigned char* bytes, uint32_t len) {
    CDriveTLV::Clear();
    m_nStatus = 0;
    m_nSerial = 0;
    if (!bytes || len < kHeadSize || TD_Get16(bytes) != 0x55AB) return 0;
    uint64_t body = TD_Get32(bytes + 20) >> 4;
    uint64_t pad = TD_Get32(bytes + 20) & 15;
    if (kHeadSize + body + pad != len) return 0;
    m_nStatus = TD_Get16(bytes + 12);
    m_nSerial = TD_Get32(bytes + 16);
    return SetData(bytes + kHeadSize, static_cast<uint32_t>(body));
}
