#include "engine/transmit/transmit_engine.h"

#include <cstring>

#include "engine/bridge/TDEngineNames.h"
#include "engine/main/engine_store.h"
#include "engine/transmit/drive_addr.h"
#include "engine/transmit/net_check.h"
#include "engine/transmit/td_packet.h"
#include "engine/transmit/transmit_config.h"
#include "engine/transmit/transmit_portal.h"

namespace {

constexpr uint32_t kNetEventKind = 107;

// The outcome goes back with the request it belongs to; the request rides in
// the record as its opaque handler and is handed over exactly once.
void Deliver(const Transmit_Outcome& o) {
    auto shared = std::static_pointer_cast<CEngTransmitAsk>(o.pHandler);
    if (!shared) return;
    auto ask = std::make_unique<CEngTransmitAsk>(std::move(*shared));
    Engine_Transmit_Done(std::move(ask), o.nStatus, o.pAnswer, o.nAnswerLen);
}

}  // namespace

CTransmitEngine::CTransmitEngine(uint8_t kind, std::string localHost)
    : m_nKind(kind), m_strLocalHost(std::move(localHost)) {}

CTransmitEngine::~CTransmitEngine() {
    Stop();
}

int CTransmitEngine::Start() {
    if (m_pPortal) return 0;
    Transmit_Set_Config(Transmit_Config::From_Engine());
    m_pAddr = std::make_unique<Drive_Addr>(Drive_Addr::kPath, m_nKind, m_strLocalHost);
    Drive_Addr_Set(m_pAddr.get());
    CNetCheckTask::Set_Reporter([](const CDriveTLV& tlv) {
        CDriveTLV copy(tlv);
        Engine_Msg_Notify(0, kNetEventKind, &copy);
    });
    m_pPortal = std::make_unique<CTransmitPortal>(Deliver);
    m_pPortal->Start();
    return 0;
}

void CTransmitEngine::Stop() {
    if (!m_pPortal) return;
    m_pPortal->Stop();
    m_pPortal.reset();
    CNetCheckTask::Set_Reporter(nullptr);
    Drive_Addr_Set(nullptr);
    m_pAddr.reset();
}

void CTransmitEngine::Pause_Udp() {
    Trans_Udp_Pause();
}
void CTransmitEngine::Resume_Udp() {
    Trans_Udp_Resume();
}

void CTransmitEngine::Check_Net() {
    if (m_pPortal) m_pPortal->Check_Net();
}

CEngAskPacket* CTransmitEngine::New_Ask_Packet() {
    return new CTDAsk;
}
CEngRetPacket* CTransmitEngine::New_Ret_Packet() {
    return new CTDRet;
}

void CTransmitEngine::Transmit(std::unique_ptr<CEngTransmitAsk> ask) {
    if (!ask) return;
    if (!m_pPortal || ask->packet.size() < TD_ASK_HEAD) {
        Engine_Transmit_Done(std::move(ask), kStatusNotSent, nullptr, 0);
        return;
    }
    Transmit_Record* rec =
        Transmit_Record_New(ask->packet.data(), static_cast<uint32_t>(ask->packet.size()));
    if (!rec) {
        Engine_Transmit_Done(std::move(ask), kStatusNotSent, nullptr, 0);
        return;
    }
    rec->nSerial = ask->nSerial;
    rec->nSenderFlags = ask->nSendFlags;
    std::strncpy(rec->szHost, ask->strHost.c_str(), sizeof rec->szHost - 1);
    rec->nPort = ask->nPort;
    rec->nPostFlag = ask->bPost;
    rec->nUISerial = ask->nUISerial;
    rec->nUserCode = ask->nCode;
    ask->packet.clear();
    ask->packet.shrink_to_fit();
    rec->pHandler = std::shared_ptr<CEngTransmitAsk>(ask.release());
    m_pPortal->Transmit(rec);
}

int CTransmitEngine::Get_Center_Addr(std::string& host, uint32_t& port) {
    if (!m_pAddr) return 0;
    unsigned short p = 0;
    m_pAddr->Get_Center_Addr(host, p);
    port = p;
    return host.empty() ? 0 : 1;
}

int CTransmitEngine::Get_Local_Addr(std::string& host, uint32_t ports[3]) {
    if (!m_pAddr) return 0;
    uint16_t a, b, c;
    m_pAddr->Get_Local_Addr(host, a, b, c);
    ports[0] = a;
    ports[1] = b;
    ports[2] = c;
    return host.empty() ? 0 : 1;
}

int CTransmitEngine::Get_Addr(uint32_t server, std::string hosts[2], uint32_t ports[2]) {
    Addr_Entry e{};
    if (!m_pAddr || !m_pAddr->Get_Addr(server, e)) return 0;
    hosts[0] = e.szHost;
    hosts[1] = e.szHost2;
    ports[0] = e.nPort;
    ports[1] = e.nPort2;
    return 1;
}

void CTransmitEngine::Set_Host(const char* host, uint32_t port) {
    if (m_pAddr) m_pAddr->Set_Center_Addr(host, static_cast<unsigned short>(port));
}

void CTransmitEngine::Set_Addr(const char* host, uint32_t port, uint32_t ackPort,
                               uint32_t tidePort) {
    if (m_pAddr)
        m_pAddr->Set_Local_Addr(host ? host : "", static_cast<uint16_t>(port),
                                static_cast<uint16_t>(ackPort), static_cast<uint16_t>(tidePort));
}

void Transmit_Install() {
    Engine_Set_Transport_Factory([] { return std::make_unique<CTransmitEngine>(); });
}
