// The heartbeat of a logged-in user: a 30-second heartbeat request to the ack
// server, and a receiver that turns acknowledgement datagrams and heartbeat
// answers into command 2149 for the user's looper.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/main/engine_store.h"
#include "engine/transmit/drive_udpex.h"
#include "engine/transmit/td_packet.h"
#include "share/drive/drive_crypto.h"
#include "share/drive/drive_lock.h"
#include "share/drive/drive_thread.h"

// What the heartbeat needs of its looper.
struct CEngAckOwner {
    uint64_t nUserCode = 0;
    std::function<void(uint8_t key[16])> keyA;                        // key slot A
    std::function<uint64_t()> heartValue;                             // session block bytes 56-63
    std::function<uint32_t()> nextSerial;                             // the engine's request serial
    std::function<void(uint32_t cmd, const CDriveTLV* tlv)> postCmd;  // to the looper
};

class CEngAck;
class CEngLooper;

class CEngAckSendTask : public Drive_Chread {
public:
    explicit CEngAckSendTask(CEngAck* ack);
    int Start() override;
    int Stop() override;
    void Run() override;
    void Fire();

private:
    CEngAck* m_pAck;
    std::atomic<uint32_t> m_nLastBeat{0};
    CTDEvent m_wake;
};

class CEngAckRecvTask : public Drive_Chread {
public:
    explicit CEngAckRecvTask(CEngAck* ack);
    int Stop() override;
    void Run() override;

private:
    CEngAck* m_pAck;
};

class CEngAck : public CEngAckBase {
public:
    static constexpr int kMaxRecords = 16;

    explicit CEngAck(CEngAckOwner owner);
    ~CEngAck() override;
    CEngAck(const CEngAck&) = delete;
    CEngAck& operator=(const CEngAck&) = delete;

    void Start(const std::string& host, unsigned short port);
    void Stop() override;
    // A heartbeat within 2 seconds.
    void Fire();
    void Send_Heartbeat();
    void Post_Ack(const uint8_t (*records)[16], int count, uint32_t pull, uint64_t heartValue);

    bool Started() const { return m_bStarted; }
    // One datagram that came from the ack server (the receiver checks the sender).
    void On_Datagram(const uint8_t* data, int n);
    // Serial of the last heartbeat sent, which its answer must carry.
    uint32_t Last_Serial() const { return m_nLastSerial.load(); }

private:
    friend class CEngAckSendTask;
    friend class CEngAckRecvTask;

    // Records passed on lately: the server repeats a datagram until it hears of it,
    // and each record must reach the looper once. False for a repeat; REQUIRES: m_lock held.
    bool Fresh_Record(const uint8_t record[16]);
    static constexpr int kRecentRecords = 128;
    uint8_t m_recent[kRecentRecords][16] = {};
    int m_nRecent = 0;
    int m_nRecentNext = 0;
    // The last heartbeat's answer is taken once; a replay of it is dropped.
    bool m_bBeatAnswered = true;

    CTDCrypto m_crypto;
    bool m_bStarted = false;
    std::mutex m_lock;
    std::string m_strHost;
    unsigned short m_nPort = 0;
    CEngAckOwner m_owner;
    CTDAsk m_ask;
    std::atomic<uint32_t> m_nLastSerial{0};
    CDriveUDP m_udp;
    std::unique_ptr<CEngAckSendTask> m_pSend;
    std::unique_ptr<CEngAckRecvTask> m_pRecv;
};

// The heartbeat of a looper: its user, key slot A and heartbeat value, the
// engine's request serial, and command posting to that looper's user.
CEngAck* Eng_Ack_Create(CEngLooper* looper);
