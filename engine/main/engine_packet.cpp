#include "engine/main/engine_packet.h"

#include <cstddef>

namespace {

void putLe(std::vector<unsigned char>& w, size_t at, uint64_t v, int n) {
    for (int i = 0; i < n; ++i) w[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

uint32_t getLe(const unsigned char* p, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
    return v;
}

}  // namespace

CEngPlainAsk::CEngPlainAsk() = default;

void CEngPlainAsk::Clear() {
    CDriveTLV::Clear();
    m_nIns = m_nParam = m_nFlags = m_nSerial = 0;
    m_nCode = m_nFrom = 0;
    m_nSession = 0;
}

const unsigned char* CEngPlainAsk::Get_Packet() {
    m_wire.assign(kHeadSize + GetLen(), 0);
    putLe(m_wire, 0, 0xAA56, 2);
    putLe(m_wire, 12, m_nFlags, 4);
    putLe(m_wire, 16, m_nIns, 4);
    putLe(m_wire, 20, m_nSerial, 4);
    putLe(m_wire, 24, static_cast<uint64_t>(GetLen()) << 4, 4);
    m_wire[31] = m_nSession;
    putLe(m_wire, 32, m_nParam, 4);
    putLe(m_wire, 40, m_nFrom, 8);
    putLe(m_wire, 48, m_nCode, 8);
    for (uint32_t i = 0; i < GetLen(); ++i) m_wire[kHeadSize + i] = GetBuf()[i];
    return m_wire.data();
}

int CEngPlainRet::Set_Packet(const unsigned char* bytes, uint32_t len) {
    CDriveTLV::Clear();
    m_nStatus = 0;
    m_nSerial = 0;
    if (!bytes || len < kHeadSize || getLe(bytes, 2) != 0x55AB) return 0;
    uint64_t body = getLe(bytes + 20, 4) >> 4;
    uint64_t pad = getLe(bytes + 20, 4) & 15;
    if (kHeadSize + body + pad != len) return 0;
    m_nStatus = static_cast<uint16_t>(getLe(bytes + 12, 2));
    m_nSerial = getLe(bytes + 16, 4);
    return SetData(bytes + kHeadSize, static_cast<uint32_t>(body));
}
