// TCP transport: one thread drives a pool of non-blocking connections, each
// carrying one request at a time and queueing the rest; a failed request is
// tried once more on a new connection.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/transmit/drive_kqueue.h"
#include "engine/transmit/transmit_portal.h"
#include "share/drive/drive_list.h"
#include "share/drive/drive_thread.h"

class CTransTcpTask;

// One answer put together from the bytes a stream delivers in pieces: the header is
// checked as soon as it is whole, and the buffer grows to the size it announces.
class CTDRetAssembler {
public:
    enum State { More, Whole, Bad };

    CTDRetAssembler();
    ~CTDRetAssembler();
    CTDRetAssembler(const CTDRetAssembler&) = delete;
    CTDRetAssembler& operator=(const CTDRetAssembler&) = delete;

    // Where the next received bytes go, and how many fit there (0 without a buffer).
    unsigned char* Space(uint32_t* room);
    // `n` bytes were put at Space(). Whole once the announced size is reached (a
    // stream that carried more than that ends as Bad when the answer is taken);
    // Bad for a header of something else or of an oversized answer.
    State Took(uint32_t n);
    void Reset() { m_nRecvd = 0; }

    const unsigned char* Bytes() const { return m_pRecv; }
    uint32_t Size() const { return m_nRecvd; }
    uint32_t Capacity() const { return m_nRecvCap; }

private:
    unsigned char* m_pRecv = nullptr;
    uint32_t m_nRecvCap = 0;
    uint32_t m_nRecvd = 0;
};

enum : uint32_t {
    _TransmitTcp_Status_Idle = 0,
    _TransmitTcp_Status_Connecting = 1,
    _TransmitTcp_Status_Sending = 2,
    _TransmitTcp_Status_Recving = 3,
};

class CTransmitTCP : public CEngineContex {
public:
    explicit CTransmitTCP(CTransTcpTask* task);
    ~CTransmitTCP() override;

    void OnEvent(short filter) override;
    void Post(Transmit_Record* rec);
    void Check();

    bool Is_Idle() const { return m_nState == _TransmitTcp_Status_Idle; }
    bool Is_Connected() const { return m_bConnected; }
    bool Is_Connecting() const { return m_nState == _TransmitTcp_Status_Connecting; }
    bool Is_Open() const { return m_nSocket >= 0; }
    const std::string& Host() const { return m_strHost; }
    uint32_t Port() const { return m_nPort; }
    uint64_t Waiting() { return m_waiting.count(); }
    uint32_t Recv_Capacity() const { return m_answer.Capacity(); }

private:
    void Take_Record(Transmit_Record* rec);
    void Connect_Record();
    int Connect(const std::string& host, uint32_t port);
    void Start_Send();
    bool Send_More();
    void Close();
    void Fail();
    void Finish(bool ok);
    void On_Connected(int error);
    void On_Write(int error);
    void On_Read(int error);

    uint32_t m_nSent = 0;
    uint32_t m_nToSend = 0;
    CTDRetAssembler m_answer;
    Transmit_Record* m_pRecord = nullptr;
    CTransTcpTask* m_pTask;
    int m_nSocket = -1;
    std::string m_strHost;
    uint32_t m_nPort = 0;
    bool m_bConnected = false;
    uint32_t m_nState = _TransmitTcp_Status_Idle;
    uint32_t m_nAttempts = 0;
    uint32_t m_nLastActive = 0;
    uint64_t m_nIdleSince = 0;
    CTDList m_waiting;
};

// Wakes the TCP thread through a pipe when records arrive in its queue.
class CCommandContex : public CEngineContex {
public:
    explicit CCommandContex(CTransTcpTask* task);
    ~CCommandContex() override;
    void OnEvent(short filter) override;
    void Notify();
    int Read_Fd() const { return m_nPipe[0]; }

private:
    CTransTcpTask* m_pTask;
    int m_nPipe[2] = {-1, -1};
};

class CTransTcpTask : public Drive_Chread, public Drive_KQueue {
public:
    static constexpr int kConnections = 200;

    explicit CTransTcpTask(CTransmitPortal* portal);
    ~CTransTcpTask() override;

    void Run() override;
    int Stop() override;
    void Check() override { Check_Conns(); }
    void Check_Conns();
    CTransmitTCP* Select_Conn(const std::string& host, uint32_t port);
    void Post(Transmit_Record* rec);

    CTransmitPortal* Portal() { return m_pPortal; }
    CTDListEx& Queue() { return m_queue; }
    CTransmitTCP& Conn(int i) { return *m_conns[i]; }

private:
    CTDListEx m_queue;
    CTransmitPortal* m_pPortal;
    std::unique_ptr<CTransmitTCP> m_conns[kConnections];
    std::unique_ptr<CCommandContex> m_pCommand;
};
