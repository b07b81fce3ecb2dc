#include "engine/transmit/eng_exchange.h"

#include <vector>

#include "engine/transmit/td_packet.h"
#include "engine/transmit/transmit_env.h"

namespace {

constexpr int kRounds = 3;
constexpr int kRoundMs = 5000;
constexpr unsigned kExchangeRecvBuf = 8192;

}  // namespace

CEngExchange::CEngExchange(CTDAsk* request, CTDRet* answer)
    : m_pUdp(std::make_unique<CDriveUDP>()), m_pAsk(request), m_pRet(answer) {}

CEngExchange::~CEngExchange() = default;

void CEngExchange::Set_Addr(const std::string& host, unsigned short port) {
    m_strHost = host;
    m_nPort = port;
}

int CEngExchange::Exchange() {
    m_pRet->Clear();
    uint32_t len = m_pAsk->Get_Packet_Len();
    if (!m_pUdp->SetDstAddr(m_strHost, m_nPort)) return 0;
    std::vector<unsigned char> buf(kExchangeRecvBuf);
    for (int round = 0; round < kRounds; ++round) {
        m_pUdp->Send(m_pAsk->Get_Packet(), len);
        // A stray datagram does not end the round: the real answer may still be on its way.
        uint64_t deadline = Trans_Now_Ms() + kRoundMs;
        for (uint64_t now = Trans_Now_Ms(); now < deadline; now = Trans_Now_Ms()) {
            int n = m_pUdp->Recv(buf.data(), kExchangeRecvBuf, static_cast<int>(deadline - now));
            if (n <= 0 || !CTDRet::Is_Answer(buf.data(), static_cast<uint64_t>(n))) continue;
            if (TD_Get32(buf.data() + 16) != m_pAsk->Get_Serial()) continue;
            // Only the server asked may answer.
            if (!Trans_Same_Addr(m_pUdp->SrcAddr(), m_pUdp->DstAddr().addr)) continue;
            if (m_pRet->Set_Packet(buf.data(), static_cast<uint32_t>(n))) return 1;
        }
    }
    return 0;
}

int CEngExchange::Send_Udp() {
    if (!m_pUdp->SetDstAddr(m_strHost, m_nPort)) return 0;
    m_pUdp->Send(m_pAsk->Get_Packet(), m_pAsk->Get_Packet_Len());
    return 1;
}
