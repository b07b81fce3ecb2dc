#include "engine/transmit/transmit_portal.h"

#include <cstring>
#include <new>

#include "engine/bridge/TDEngineNames.h"
#include "engine/transmit/net_check.h"
#include "engine/transmit/td_packet.h"
#include "engine/transmit/transmit_env.h"
#include "share/drive/drive_mem.h"

uint32_t Transmit_Record::Flags() const {
    return TD_Get32(Packet() + 12);
}
uint32_t Transmit_Record::Ins() const {
    return TD_Get32(Packet() + 16);
}
uint64_t Transmit_Record::Code() const {
    return TD_Get64(Packet() + 48);
}

Transmit_Record* Transmit_Record_New(const void* packet, uint32_t len) {
    void* block = Drive_Calloc(sizeof(Transmit_Record) + len);
    if (!block) return nullptr;
    auto* rec = new (block) Transmit_Record{};
    rec->dst.Reset();
    rec->nPacketLen = len;
    if (len) std::memcpy(rec->Packet(), packet, len);
    if (len >= TD_ASK_HEAD) rec->nSerial = TD_Get32(rec->Packet() + 20);
    return rec;
}

Transmit_Record* Transmit_Record_Copy(const Transmit_Record* src) {
    Transmit_Record* rec = Transmit_Record_New(src->Packet(), src->nPacketLen);
    if (!rec) return nullptr;
    rec->nSerial = src->nSerial;
    rec->nSenderFlags = src->nSenderFlags;
    std::memcpy(rec->szHost, src->szHost, sizeof rec->szHost);
    rec->nPort = src->nPort;
    rec->nSendTime = src->nSendTime;
    rec->nSendCount = src->nSendCount;
    rec->nPostFlag = src->nPostFlag;
    rec->nUISerial = src->nUISerial;
    rec->pHandler = src->pHandler;
    rec->nUserCode = src->nUserCode;
    rec->dst = src->dst;
    return rec;
}

void Transmit_Record_Free(Transmit_Record* rec) {
    if (!rec) return;
    rec->~Transmit_Record();
    Drive_Free(rec);
}

CTransmitPortal::CTransmitPortal(Transmit_Sink sink)
    : m_sink(std::move(sink)), m_pNetCheck(std::make_unique<CNetCheckTask>()) {}

CTransmitPortal::~CTransmitPortal() {
    Stop();
}

void CTransmitPortal::Start() {
    m_pNetCheck->Start();
    Trans_Udp_Start(this);
    Trans_Tcp_Start(this);
}

void CTransmitPortal::Stop() {
    m_pNetCheck->Stop();
    Trans_Udp_Stop();
    Trans_Tcp_Stop();
}

void CTransmitPortal::Check_Net() {
    m_pNetCheck->Wake();
}

void CTransmitPortal::Transmit(Transmit_Record* rec) {
    if (!rec) return;
    if (rec->szHost[0] == 0 || rec->nPacketLen < TD_ASK_HEAD) {
        PostRet(rec, kStatusNotSent, nullptr, 0);
        Transmit_Record_Free(rec);
        return;
    }
    rec->szHost[sizeof rec->szHost - 1] = 0;
    rec->nSendTime = Trans_Now_Sec();
    bool tcp = (rec->Flags() & TD_FLAG_TCP) != 0;
    TRANS_LOG("%s TO(%d) = %s:%d(Code:%lld -Serial:%d)(%X)", tcp ? "TCP" : "UDP", rec->nUISerial,
              rec->szHost, rec->nPort, static_cast<long long>(rec->Code()), rec->nSerial,
              rec->Ins());
    if (tcp)
        Trans_Tcp_Post(rec);
    else
        Trans_Udp_Send(rec);
}

void CTransmitPortal::PostRet(uint32_t postFlag, uint32_t ins, uint32_t uiSerial,
                              const std::shared_ptr<void>& handler, uint64_t userCode,
                              uint32_t status, const unsigned char* answer, uint32_t answerLen) {
    if (answer && answerLen >= TD_RET_HEAD)
        TRANS_LOG("PostRet(%d) 序列号=%d, 状态字=0x%X", uiSerial, TD_Get32(answer + 16),
                  TD_Get16(answer + 12));
    else
        TRANS_LOG("PostRet(%d) 状态字=0x%X", uiSerial, status);
    if (postFlag != 1 || !m_sink) return;
    Transmit_Outcome o{postFlag, ins, uiSerial, handler, userCode, status, answer, answerLen};
    m_sink(o);
}

void CTransmitPortal::PostRet(const Transmit_Record* rec, uint32_t status,
                              const unsigned char* answer, uint32_t answerLen) {
    PostRet(rec->nPostFlag, rec->nPacketLen >= TD_ASK_HEAD ? rec->Ins() : 0, rec->nUISerial,
            rec->pHandler, rec->nUserCode, status, answer, answerLen);
}
