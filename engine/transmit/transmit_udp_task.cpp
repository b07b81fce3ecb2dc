// UDP transport: a send thread that sends and resends from its queue, and a
// receive thread that matches answers by serial and, at least once a second,
// queues resends for requests that have waited 10 seconds.
#include <cstring>
#include <memory>
#include <mutex>

#include "engine/bridge/TDEngineNames.h"
#include "engine/transmit/td_packet.h"
#include "engine/transmit/transmit_env.h"
#include "engine/transmit/transmit_portal.h"
#include "share/drive/drive_list.h"
#include "share/drive/drive_mem.h"
#include "share/drive/drive_thread.h"

namespace {

constexpr uint32_t kResendAfterSec = 10;
constexpr uint32_t kMaxSends = 3;
constexpr int kRecvWaitMs = 1000;
constexpr uint32_t kRecvBuf = 65536;

// Pending requests by serial; keys and records both start with the serial.
class CTransmitList : public CTDListEx {
public:
    CTransmitList() : CTDListEx(65536) {}
    uint32_t hash(void* data) override { return *static_cast<uint32_t*>(data) & 0xFFFF; }
    int equal(void* key, void* data) override {
        return *static_cast<uint32_t*>(key) == static_cast<Transmit_Record*>(data)->nSerial;
    }
    Transmit_Record* Remove_Serial(uint32_t serial) {
        return static_cast<Transmit_Record*>(remove(&serial));
    }
};

struct UdpState;

class CTransUdpSendTask : public Drive_Chread {
public:
    explicit CTransUdpSendTask(UdpState* s) : Drive_Chread("TidemarUdpSendask"), m_s(s) {}
    void Run() override;
    int Stop() override;

private:
    UdpState* m_s;
};

class CTransUdpRecvTask : public Drive_Chread {
public:
    explicit CTransUdpRecvTask(UdpState* s) : Drive_Chread("TidemarUdpRecvTask"), m_s(s) {}
    void Run() override;
    int Stop() override;

private:
    void Resend_Scan();
    UdpState* m_s;
};

struct UdpState {
    // Setting the destination and sending are one step: the looper threads and
    // the send thread share the socket and its destination.
    std::mutex sending;
    std::mutex control;
    bool started = false;
    CTransmitPortal* portal = nullptr;
    std::unique_ptr<CTransmitList> list;
    std::unique_ptr<CTDListEx> queue;
    std::unique_ptr<CDriveUDP> udp;
    std::unique_ptr<CTransUdpSendTask> send;
    std::unique_ptr<CTransUdpRecvTask> recv;
};

UdpState& state() {
    static UdpState s;
    return s;
}

// Sends one record: a first send goes into the list of pending requests,
// a resend copy is released after its datagram left.
void SendOne(UdpState* s, Transmit_Record* rec) {
    std::unique_lock<std::mutex> g(s->sending);
    if (!s->udp->SetDstAddr(rec->szHost, static_cast<unsigned short>(rec->nPort))) {
        g.unlock();
        // A resend copy that can no longer be sent ends its pending request
        // here, so that the request still has exactly one outcome.
        Transmit_Record* owner = rec->nSendCount == 0 ? rec : s->list->Remove_Serial(rec->nSerial);
        if (owner) s->portal->PostRet(owner, kStatusNotSent, nullptr, 0);
        if (owner && owner != rec) Transmit_Record_Free(owner);
        Transmit_Record_Free(rec);
        return;
    }
    if (rec->nSendCount == 0) {
        rec->nSendTime = Trans_Now_Sec();
        rec->dst = s->udp->DstAddr();
        // Copy out first: once listed, the record may be answered and released at any moment.
        uint32_t len = rec->nPacketLen;
        unsigned char stackBuf[2048];
        std::unique_ptr<unsigned char, decltype(&Drive_Free)> heap(nullptr, &Drive_Free);
        unsigned char* buf = stackBuf;
        if (len > sizeof stackBuf) {
            heap.reset(static_cast<unsigned char*>(Drive_Malloc(len)));
            if (!heap) {
                s->list->push(rec);  // pending unsent: the resend scan sends it
                return;
            }
            buf = heap.get();
        }
        std::memcpy(buf, rec->Packet(), len);
        s->list->push(rec);
        s->udp->Send(buf, len);
        return;
    }
    s->udp->Send(rec->Packet(), rec->nPacketLen);
    g.unlock();
    Transmit_Record_Free(rec);
}

void CTransUdpSendTask::Run() {
    while (!Stopping()) {
        if (!m_s->queue->Wait(-1) || Stopping()) return;
        auto* rec = static_cast<Transmit_Record*>(m_s->queue->pop());
        if (!rec) continue;
        if (rec->nSendCount >= kMaxSends) {
            // The third resend came due: the request fails unless its answer won the race.
            if (Transmit_Record* pending = m_s->list->Remove_Serial(rec->nSerial)) {
                m_s->portal->PostRet(pending, kStatusNotSent, nullptr, 0);
                Transmit_Record_Free(pending);
            }
            Transmit_Record_Free(rec);
            continue;
        }
        SendOne(m_s, rec);
    }
}

int CTransUdpSendTask::Stop() {
    m_bStop.store(true, std::memory_order_release);
    m_s->queue->Signal();
    return Drive_Chread::Stop();
}

void CTransUdpRecvTask::Resend_Scan() {
    uint32_t now = Trans_Now_Sec();
    m_s->list->Lock();
    for (void* p = m_s->list->CTDList::begin(0); p; p = m_s->list->CTDList::next()) {
        auto* rec = static_cast<Transmit_Record*>(p);
        if (now - rec->nSendTime < kResendAfterSec) continue;
        rec->nSendTime = now;
        rec->nSendCount += 1;
        if (Transmit_Record* copy = Transmit_Record_Copy(rec)) m_s->queue->push(copy);
    }
    m_s->list->Unlock();
}

void CTransUdpRecvTask::Run() {
    std::unique_ptr<unsigned char, decltype(&Drive_Free)> buf(
        static_cast<unsigned char*>(Drive_Malloc(kRecvBuf)), &Drive_Free);
    if (!buf) return;
    uint64_t lastScan = Trans_Now_Ms();
    while (!Stopping()) {
        int n = m_s->udp->Recv(buf.get(), kRecvBuf, kRecvWaitMs);
        if (Stopping()) return;
        // Resends follow the clock, not a quiet socket: steady traffic must not hold them back.
        uint64_t now = Trans_Now_Ms();
        if (now - lastScan >= 1000) {
            lastScan = now;
            Resend_Scan();
        }
        if (n <= 0 || !CTDRet::Is_Answer(buf.get(), static_cast<uint64_t>(n))) continue;
        uint32_t serial = TD_Get32(buf.get() + 16);
        sockaddr_storage src = m_s->udp->SrcAddr();
        m_s->list->Lock();
        auto* rec = static_cast<Transmit_Record*>(m_s->list->CTDList::find(&serial));
        // Only the server the request went to may answer it.
        if (rec && Trans_Same_Addr(rec->dst.addr, src))
            m_s->list->CTDList::remove(&serial);
        else
            rec = nullptr;
        m_s->list->Unlock();
        if (!rec) continue;
        uint16_t status = TD_Get16(buf.get() + 12);
        if (status == TRANS_STATUS_TO_TCP) {
            TRANS_LOG("被服务端转成TCP通道:%d", serial);
            Trans_Tcp_Post(rec);
            continue;
        }
        m_s->portal->PostRet(rec, status, buf.get(), static_cast<uint32_t>(n));
        Transmit_Record_Free(rec);
    }
}

int CTransUdpRecvTask::Stop() {
    m_bStop.store(true, std::memory_order_release);
    m_s->udp->Close();
    return Drive_Chread::Stop();
}

// Ends what the transport still holds: every request gets its outcome, resend copies just go.
void EndQueued(CTDListEx* q, CTransmitPortal* portal) {
    while (void* p = q->pop()) {
        auto* rec = static_cast<Transmit_Record*>(p);
        if (rec->nSendCount == 0 && portal) portal->PostRet(rec, kStatusNotSent, nullptr, 0);
        Transmit_Record_Free(rec);
    }
}

}  // namespace

void Trans_Udp_Start(CTransmitPortal* portal) {
    UdpState& s = state();
    std::lock_guard<std::mutex> g(s.control);
    if (s.started || s.send) return;
    s.portal = portal;
    s.list = std::make_unique<CTransmitList>();
    s.queue = std::make_unique<CTDListEx>(0);
    s.udp = std::make_unique<CDriveUDP>();
    s.send = std::make_unique<CTransUdpSendTask>(&s);
    s.recv = std::make_unique<CTransUdpRecvTask>(&s);
    s.started = true;
    s.send->Start();
    s.recv->Start();
}

void Trans_Udp_Stop() {
    UdpState& s = state();
    std::lock_guard<std::mutex> g(s.control);
    if (!s.send) return;
    if (s.started) {
        s.send->Stop();
        s.recv->Stop();
    }
    s.started = false;
    s.send.reset();
    s.recv.reset();
    s.udp.reset();
    // Pending records in the list all own their outcome (their count says how often they went out).
    while (void* p = s.list->pop()) {
        auto* rec = static_cast<Transmit_Record*>(p);
        if (s.portal) s.portal->PostRet(rec, kStatusNotSent, nullptr, 0);
        Transmit_Record_Free(rec);
    }
    EndQueued(s.queue.get(), s.portal);
    s.list.reset();
    s.queue.reset();
    s.portal = nullptr;
}

void Trans_Udp_Pause() {
    UdpState& s = state();
    std::lock_guard<std::mutex> g(s.control);
    if (!s.started) return;
    s.started = false;
    s.send->Stop();
    s.recv->Stop();
}

void Trans_Udp_Resume() {
    UdpState& s = state();
    std::lock_guard<std::mutex> g(s.control);
    if (s.started || !s.send) return;
    s.started = true;
    s.send->Start();
    s.recv->Start();
}

void Trans_Udp_Send(Transmit_Record* rec) {
    UdpState& s = state();
    {
        std::lock_guard<std::mutex> g(s.control);
        // A first send leaves from the caller's thread, saving a hand-over to
        // the send thread; a paused transport queues it for the resume.
        if (s.started && rec->nSendCount == 0) {
            SendOne(&s, rec);
            return;
        }
        if (s.queue) {
            s.queue->push(rec);
            return;
        }
    }
    // No transport: the request still gets its one outcome.
    if (s.portal) s.portal->PostRet(rec, kStatusNotSent, nullptr, 0);
    Transmit_Record_Free(rec);
}

uint64_t Trans_Udp_Pending() {
    UdpState& s = state();
    std::lock_guard<std::mutex> g(s.control);
    return s.list ? s.list->count() : 0;
}

unsigned short Trans_Udp_Local_Port() {
    UdpState& s = state();
    std::lock_guard<std::mutex> g(s.control);
    return s.udp ? s.udp->LocalPort() : 0;
}
