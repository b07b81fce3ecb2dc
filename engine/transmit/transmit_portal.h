// The engine's one door to the network: transmit records in, exactly one
// outcome per record out (an answer or a failure status), over UDP with
// resends or over the TCP pool, plus the network check.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/transmit/drive_udpex.h"

class CNetCheckTask;

enum : uint32_t {
    TRANS_STATUS_TO_TCP = 33,
};

// A request on its way: routing head plus the packet exactly as it goes on the
// wire. One block from Drive_Calloc; made and released only by the functions below.
struct Transmit_Record {
    uint32_t nSerial;
    uint32_t nSenderFlags;
    char szHost[64];
    uint32_t nPort;
    uint32_t nSendTime;
    uint32_t nSendCount;
    uint32_t nPostFlag;
    uint32_t nUISerial;
    // The module's answer handler, opaque to the transport and handed back with the outcome.
    std::shared_ptr<void> pHandler;
    uint64_t nUserCode;
    // Where the datagrams went: an answer is accepted only from there.
    Trans_Addr dst;
    uint32_t nPacketLen;
    unsigned char* Packet() { return reinterpret_cast<unsigned char*>(this + 1); }
    const unsigned char* Packet() const { return reinterpret_cast<const unsigned char*>(this + 1); }
    uint32_t Flags() const;
    uint32_t Ins() const;
    uint64_t Code() const;
};

// REQUIRES: len >= 56 for a request. Returns null when the allocation fails.
Transmit_Record* Transmit_Record_New(const void* packet, uint32_t len);
Transmit_Record* Transmit_Record_Copy(const Transmit_Record* rec);
void Transmit_Record_Free(Transmit_Record* rec);

// One outcome as the looper receives it. The answer bytes are valid only during the call.
struct Transmit_Outcome {
    uint32_t nPostFlag;
    uint32_t nIns;
    uint32_t nUISerial;
    std::shared_ptr<void> pHandler;
    uint64_t nUserCode;
    uint32_t nStatus;
    const unsigned char* pAnswer;
    uint32_t nAnswerLen;
};
using Transmit_Sink = std::function<void(const Transmit_Outcome&)>;

class CTransmitPortal {
public:
    // `sink` receives every outcome (the engine queues it to the looper of the user code).
    explicit CTransmitPortal(Transmit_Sink sink);
    ~CTransmitPortal();
    CTransmitPortal(const CTransmitPortal&) = delete;
    CTransmitPortal& operator=(const CTransmitPortal&) = delete;

    void Start();
    void Stop();
    void Check_Net();
    // Takes ownership of the record.
    void Transmit(Transmit_Record* rec);
    void PostRet(uint32_t postFlag, uint32_t ins, uint32_t uiSerial,
                 const std::shared_ptr<void>& handler, uint64_t userCode, uint32_t status,
                 const unsigned char* answer, uint32_t answerLen);
    // The same for a record's outcome; the caller keeps the record.
    void PostRet(const Transmit_Record* rec, uint32_t status, const unsigned char* answer,
                 uint32_t answerLen);

    CNetCheckTask* NetCheck() { return m_pNetCheck.get(); }

private:
    Transmit_Sink m_sink;
    std::unique_ptr<CNetCheckTask> m_pNetCheck;
};

void Trans_Udp_Start(CTransmitPortal* portal);
void Trans_Udp_Stop();
void Trans_Udp_Pause();
void Trans_Udp_Resume();
void Trans_Udp_Send(Transmit_Record* rec);
// Requests waiting for a UDP answer (for tests and the engine's shutdown log).
uint64_t Trans_Udp_Pending();
// Port the UDP transport's socket sends from (0 when it has none).
unsigned short Trans_Udp_Local_Port();

void Trans_Tcp_Start(CTransmitPortal* portal);
void Trans_Tcp_Stop();
void Trans_Tcp_Post(Transmit_Record* rec);
