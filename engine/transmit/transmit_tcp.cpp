#include "engine/transmit/transmit_tcp.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "engine/bridge/TDEngineNames.h"
#include "engine/transmit/drive_udpex.h"
#include "engine/transmit/td_packet.h"
#include "engine/transmit/transmit_env.h"
#include "share/drive/drive_mem.h"

namespace {

constexpr uint32_t kInitialRecv = 1024;
constexpr uint32_t kStallSec = 31;
constexpr uint64_t kIdleCloseMs = 1001;

}  // namespace

CTDRetAssembler::CTDRetAssembler() {
    m_pRecv = static_cast<unsigned char*>(Drive_Malloc(kInitialRecv));
    m_nRecvCap = m_pRecv ? kInitialRecv : 0;
}

CTDRetAssembler::~CTDRetAssembler() {
    Drive_Free(m_pRecv);
}

unsigned char* CTDRetAssembler::Space(uint32_t* room) {
    *room = m_nRecvCap - m_nRecvd;
    return m_pRecv ? m_pRecv + m_nRecvd : nullptr;
}

CTDRetAssembler::State CTDRetAssembler::Took(uint32_t n) {
    uint32_t before = m_nRecvd;
    m_nRecvd += n;
    if (m_nRecvd < TD_RET_HEAD) return More;
    uint64_t total = CTDRet::Get_Packet_Len(m_pRecv);
    if (before < TD_RET_HEAD) {
        if (TD_Get16(m_pRecv) != TD_RET_MAGIC || total > TD_PACKET_MAX) return Bad;
        if (total > m_nRecvCap) {
            auto* grown = static_cast<unsigned char*>(Drive_Realloc(m_pRecv, m_nRecvCap, total));
            if (!grown) return Bad;
            m_pRecv = grown;
            m_nRecvCap = static_cast<uint32_t>(total);
        }
    }
    return m_nRecvd >= total ? Whole : More;
}

CTransmitTCP::CTransmitTCP(CTransTcpTask* task) : m_pTask(task) {}

CTransmitTCP::~CTransmitTCP() {
    Close();
    // The transport stops: what this connection still holds ends as not delivered.
    CTransmitPortal* portal = m_pTask->Portal();
    if (m_pRecord) portal->PostRet(m_pRecord, kStatusNotSent, nullptr, 0);
    Transmit_Record_Free(m_pRecord);
    while (auto* rec = static_cast<Transmit_Record*>(m_waiting.pop())) {
        portal->PostRet(rec, kStatusNotSent, nullptr, 0);
        Transmit_Record_Free(rec);
    }
}

void CTransmitTCP::Post(Transmit_Record* rec) {
    if (Is_Idle())
        Take_Record(rec);
    else
        m_waiting.push(rec);
}

void CTransmitTCP::Take_Record(Transmit_Record* rec) {
    Transmit_Record_Free(m_pRecord);
    m_pRecord = rec;
    m_nSent = 0;
    m_answer.Reset();
    m_nAttempts = 0;
    m_nToSend = rec->nPacketLen;
    Connect_Record();
}

void CTransmitTCP::Connect_Record() {
    m_nState = _TransmitTcp_Status_Connecting;
    m_nLastActive = Trans_Now_Sec();
    m_nAttempts += 1;
    if (!Connect(m_pRecord->szHost, m_pRecord->nPort)) {
        Finish(false);
        return;
    }
    if (m_bConnected) Start_Send();
}

int CTransmitTCP::Connect(const std::string& host, uint32_t port) {
    if (m_nSocket >= 0 && m_bConnected && host == m_strHost && port == m_nPort) return 1;
    Close();
    Trans_Addr addr;
    if (!Transmit_Resolve(addr, host, static_cast<unsigned short>(port))) {
        TRANS_LOG("Connect(%s:%d) error = %d", host.c_str(), port, addr.nLastError);
        return 0;
    }
    int fd = socket(addr.addr.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        TRANS_LOG("tcp socket create with errno: %d", errno);
        return 0;
    }
    m_nSocket = fd;
    // Each request is written whole and then answered: holding its tail back for an
    // acknowledgement (Nagle) only adds the peer's delayed-ACK time to every exchange.
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    m_pTask->Add(fd, TD_FILTER_WRITE, this);
    int rc = connect(fd, reinterpret_cast<const sockaddr*>(&addr.addr), addr.nAddrLen);
    if (rc == 0 || errno == EINPROGRESS) {
        m_strHost = host;
        m_nPort = port;
        m_nState = _TransmitTcp_Status_Connecting;
        return 1;
    }
    TRANS_LOG("Connect Error : %d", errno);
    Close();
    return 0;
}

// Sends what the socket takes; false when the connection failed (already handled).
bool CTransmitTCP::Send_More() {
    while (m_nSent < m_nToSend) {
        ssize_t n =
            send(m_nSocket, m_pRecord->Packet() + m_nSent, m_nToSend - m_nSent, MSG_NOSIGNAL);
        if (n > 0) {
            m_nSent += static_cast<uint32_t>(n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return true;
        Fail();
        return false;
    }
    m_nState = _TransmitTcp_Status_Recving;
    m_pTask->Del(m_nSocket, TD_FILTER_WRITE);
    m_pTask->Add(m_nSocket, TD_FILTER_READ, this);
    return true;
}

void CTransmitTCP::Start_Send() {
    m_pTask->Del(m_nSocket, TD_FILTER_READ);
    m_pTask->Del(m_nSocket, TD_FILTER_WRITE);
    m_pTask->Add(m_nSocket, TD_FILTER_WRITE, this);
    m_nState = _TransmitTcp_Status_Sending;
    m_nSent = 0;
    m_answer.Reset();
    m_nLastActive = Trans_Now_Sec();
    Send_More();
}

void CTransmitTCP::Close() {
    if (m_nSocket >= 0) {
        m_pTask->Del(m_nSocket, TD_FILTER_READ);
        m_pTask->Del(m_nSocket, TD_FILTER_WRITE);
        close(m_nSocket);
        m_nSocket = -1;
    }
    m_strHost.clear();
    m_nPort = 0;
    m_bConnected = false;
}

void CTransmitTCP::Fail() {
    Close();
    if (Is_Idle() || !m_pRecord) return;
    if (m_nAttempts > 1)
        Finish(false);
    else
        Connect_Record();
}

void CTransmitTCP::Finish(bool ok) {
    CTransmitPortal* portal = m_pTask->Portal();
    if (!ok) {
        Close();
        portal->PostRet(m_pRecord, kStatusNotSent, nullptr, 0);
    } else if (CTDRet::Is_Answer(m_answer.Bytes(), m_answer.Size())) {
        portal->PostRet(m_pRecord, TD_Get16(m_answer.Bytes() + 12), m_answer.Bytes(),
                        m_answer.Size());
    } else {
        portal->PostRet(m_pRecord, kStatusNotSent, nullptr, 0);
    }
    Transmit_Record_Free(m_pRecord);
    m_pRecord = nullptr;
    m_answer.Reset();
    if (auto* next = static_cast<Transmit_Record*>(m_waiting.pop())) {
        m_nState = _TransmitTcp_Status_Idle;
        Take_Record(next);
        return;
    }
    m_nState = _TransmitTcp_Status_Idle;
    m_nLastActive = 0;
    m_nIdleSince = Trans_Now_Ms();
}

void CTransmitTCP::OnEvent(short filter) {
    if (m_nSocket < 0) return;
    int error = 0;
    socklen_t len = sizeof error;
    if (getsockopt(m_nSocket, SOL_SOCKET, SO_ERROR, &error, &len) != 0) error = errno;
    if (filter == TD_FILTER_WRITE) {
        if (m_nState == _TransmitTcp_Status_Connecting)
            On_Connected(error);
        else
            On_Write(error);
    } else if (filter == TD_FILTER_READ) {
        On_Read(error);
    }
}

void CTransmitTCP::On_Connected(int error) {
    if (error != 0) {
        Fail();
        return;
    }
    sockaddr_storage peer{};
    socklen_t len = sizeof peer;
    if (getpeername(m_nSocket, reinterpret_cast<sockaddr*>(&peer), &len) != 0) return;  // not yet
    m_bConnected = true;
    Start_Send();
}

void CTransmitTCP::On_Write(int error) {
    if (error != 0) {
        Fail();
        return;
    }
    if (m_nState != _TransmitTcp_Status_Sending) {
        TRANS_LOG("TCP怎么在非_TransmitTcp_Status_Sending状态字接收数据！");
        return;
    }
    m_nLastActive = Trans_Now_Sec();
    Send_More();
}

void CTransmitTCP::On_Read(int error) {
    if (Is_Idle() || error != 0) {
        Fail();
        return;
    }
    if (m_nState != _TransmitTcp_Status_Recving) {
        TRANS_LOG("TCP怎么在非_TransmitTcp_Status_Recving状态字接收数据！");
        return;
    }
    m_nLastActive = Trans_Now_Sec();
    uint32_t room = 0;
    unsigned char* space = m_answer.Space(&room);
    ssize_t n = recv(m_nSocket, space, room, 0);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    if (n <= 0) {
        Fail();
        return;
    }
    CTDRetAssembler::State state = m_answer.Took(static_cast<uint32_t>(n));
    if (state == CTDRetAssembler::More) return;
    if (state == CTDRetAssembler::Bad) {
        Fail();
        return;
    }
    // Only the answer to the request this connection carries is taken; any other
    // serial is forged or stale, and the connection is not trusted any further.
    uint32_t serial = TD_Get32(m_answer.Bytes() + 16);
    if (serial != m_pRecord->nSerial) {
        TRANS_LOG("tcp answer with serial %u for request %u refused", serial, m_pRecord->nSerial);
        Fail();
        return;
    }
    Finish(true);
}

void CTransmitTCP::Check() {
    if (!Is_Idle()) {
        if (m_nLastActive != 0 && Trans_Now_Sec() - m_nLastActive >= kStallSec) Fail();
    } else if (m_bConnected && Trans_Now_Ms() - m_nIdleSince >= kIdleCloseMs) {
        Close();
    }
}

CCommandContex::CCommandContex(CTransTcpTask* task) : m_pTask(task) {
    if (pipe2(m_nPipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        TRANS_LOG("创建Pipe失败!");
        m_nPipe[0] = m_nPipe[1] = -1;
    }
}

CCommandContex::~CCommandContex() {
    for (int fd : m_nPipe)
        if (fd >= 0) close(fd);
}

void CCommandContex::Notify() {
    uint32_t word = 1;
    if (m_nPipe[1] >= 0) {
        ssize_t r = write(m_nPipe[1], &word, sizeof word);
        (void)r;
    }
}

void CCommandContex::OnEvent(short filter) {
    unsigned char drain[256];
    while (read(m_nPipe[0], drain, sizeof drain) > 0) {
    }
    while (auto* rec = static_cast<Transmit_Record*>(m_pTask->Queue().pop()))
        m_pTask->Select_Conn(rec->szHost, rec->nPort)->Post(rec);
}

CTransTcpTask::CTransTcpTask(CTransmitPortal* portal)
    : Drive_Chread(""), Drive_KQueue(kConnections + 1), m_queue(0), m_pPortal(portal) {
    for (auto& c : m_conns) c = std::make_unique<CTransmitTCP>(this);
    m_pCommand = std::make_unique<CCommandContex>(this);
    if (m_pCommand->Read_Fd() >= 0) Add(m_pCommand->Read_Fd(), TD_FILTER_READ, m_pCommand.get());
}

CTransTcpTask::~CTransTcpTask() {
    for (auto& c : m_conns) c.reset();
    if (m_pCommand->Read_Fd() >= 0) Del(m_pCommand->Read_Fd(), TD_FILTER_READ);
    while (auto* rec = static_cast<Transmit_Record*>(m_queue.pop())) {
        m_pPortal->PostRet(rec, kStatusNotSent, nullptr, 0);
        Transmit_Record_Free(rec);
    }
}

void CTransTcpTask::Run() {
    Wait(10);
}

int CTransTcpTask::Stop() {
    m_bStop.store(true, std::memory_order_release);
    Wake();
    return Drive_Chread::Stop();
}

void CTransTcpTask::Check_Conns() {
    for (auto& c : m_conns) c->Check();
}

void CTransTcpTask::Post(Transmit_Record* rec) {
    m_queue.push(rec);
    m_pCommand->Notify();
}

CTransmitTCP* CTransTcpTask::Select_Conn(const std::string& host, uint32_t port) {
    int freeIdx = -1, foreignIdx = -1, bestIdx = -1, same = 0;
    uint64_t bestQ = 0;
    for (int i = 0; i < kConnections; ++i) {
        CTransmitTCP& c = *m_conns[i];
        if (!c.Is_Connected() && !c.Is_Connecting()) {
            if (freeIdx < 0) freeIdx = i;
            continue;
        }
        if (c.Host() != host || c.Port() != port) {
            if (foreignIdx < 0) foreignIdx = i;
            continue;
        }
        ++same;
        uint64_t q = c.Waiting();
        if (q == 0 && c.Is_Idle()) return &c;
        if (bestIdx < 0 || q < bestQ) {
            bestIdx = i;
            bestQ = q;
        }
    }
    if (bestIdx >= 0 && !(same <= 2 && bestQ >= 2)) return m_conns[bestIdx].get();
    if (freeIdx >= 0) return m_conns[freeIdx].get();
    if (bestIdx >= 0) return m_conns[bestIdx].get();
    if (foreignIdx >= 0) {
        TRANS_LOG("选择最差连接");
        return m_conns[foreignIdx].get();
    }
    return m_conns[0].get();
}

namespace {

std::mutex g_tcpLock;
CTransTcpTask* g_tcp = nullptr;
CTransmitPortal* g_tcpPortal = nullptr;

}  // namespace

void Trans_Tcp_Start(CTransmitPortal* portal) {
    std::lock_guard<std::mutex> g(g_tcpLock);
    if (g_tcp) return;
    g_tcpPortal = portal;
    g_tcp = new CTransTcpTask(portal);
    g_tcp->Start();
}

void Trans_Tcp_Stop() {
    CTransTcpTask* task;
    {
        std::lock_guard<std::mutex> g(g_tcpLock);
        task = g_tcp;
        g_tcp = nullptr;
    }
    if (!task) return;
    task->Stop();
    delete task;
}

void Trans_Tcp_Post(Transmit_Record* rec) {
    std::lock_guard<std::mutex> g(g_tcpLock);
    if (g_tcp) {
        g_tcp->Post(rec);
        return;
    }
    // No TCP transport (stopping): the request still gets its one outcome.
    if (g_tcpPortal) g_tcpPortal->PostRet(rec, kStatusNotSent, nullptr, 0);
    Transmit_Record_Free(rec);
}
