#include "tests/peer/test_peer.h"

#include <arpa/inet.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "engine/bridge/TDEngineNames.h"
#include "engine/main/engine_ins.h"
#include "engine/transmit/td_packet.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_crypto.h"

namespace {

constexpr uint32_t kInsMask = ~(7u << 21);

int bindLoopback(int type, uint16_t port, uint16_t& bound) {
    int fd = socket(AF_INET, type | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // Only the TCP listener may reuse its address (a restarted peer meets TIME_WAIT). On UDP the
    // option lets the kernel hand one port to two sockets, and peers of tests running side by side
    // would then take each other's datagrams.
    if (type == SOCK_STREAM) {
        int one = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    }
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sa.sin_port = htons(port);
    socklen_t len = sizeof sa;
    if (bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len) != 0) {
        close(fd);
        return -1;
    }
    bound = ntohs(sa.sin_port);
    return fd;
}

bool sendAll(int fd, const uint8_t* p, size_t n) {
    while (n) {
        ssize_t w = send(fd, p, n, MSG_NOSIGNAL);
        if (w <= 0) return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

}  // namespace

CTestPeer::CTestPeer() = default;

CTestPeer::~CTestPeer() {
    Stop();
}

bool CTestPeer::Start(uint16_t udpPort, uint16_t tcpPort) {
    uint16_t other = 0;
    // The client moves a request to TCP on the same port: find a number free for both.
    for (int attempt = 0; attempt < 20; ++attempt) {
        m_nUdp = bindLoopback(SOCK_DGRAM, udpPort, m_nUdpPort);
        if (m_nUdp < 0) break;
        m_nTcp = bindLoopback(SOCK_STREAM, tcpPort ? tcpPort : m_nUdpPort, m_nTcpPort);
        if (m_nTcp >= 0 || udpPort || tcpPort) break;
        close(m_nUdp);
        m_nUdp = -1;
    }
    m_nUdpOther = bindLoopback(SOCK_DGRAM, 0, other);
    if (m_nUdp < 0 || m_nUdpOther < 0 || m_nTcp < 0 || listen(m_nTcp, 64) != 0) {
        Stop();
        return false;
    }
    m_bStop = false;
    m_udpThread = std::thread([this] { UdpLoop(); });
    m_tcpThread = std::thread([this] { TcpLoop(); });
    return true;
}

void CTestPeer::Stop() {
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_bStop = true;
        for (int fd : m_connFds) shutdown(fd, SHUT_RDWR);
    }
    m_cv.notify_all();
    if (m_udpThread.joinable()) m_udpThread.join();
    if (m_tcpThread.joinable()) m_tcpThread.join();
    for (auto& t : m_connThreads)
        if (t.joinable()) t.join();
    m_connThreads.clear();
    for (int* fd : {&m_nUdp, &m_nUdpOther, &m_nTcp})
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
}

void CTestPeer::SetKeyLookup(KeyLookup lookup) {
    std::lock_guard<std::mutex> g(m_lock);
    m_keyLookup = std::move(lookup);
}

void CTestPeer::SetKeys(const uint8_t keyA[16], const uint8_t keyB[16]) {
    std::lock_guard<std::mutex> g(m_lock);
    std::memcpy(m_keyA.data(), keyA, 16);
    std::memcpy(m_keyB.data(), keyB, 16);
}

void CTestPeer::On(uint32_t ins, Handler handler) {
    std::lock_guard<std::mutex> g(m_lock);
    m_handlers[ins & kInsMask] = std::move(handler);
}

CTestPeer::Handler CTestPeer::HandlerOf(uint32_t ins) {
    std::lock_guard<std::mutex> g(m_lock);
    auto it = m_handlers.find(ins & kInsMask);
    return it == m_handlers.end() ? Handler{} : it->second;
}

void CTestPeer::OnAny(Handler handler) {
    std::lock_guard<std::mutex> g(m_lock);
    m_any = std::move(handler);
}

void CTestPeer::AddServer(uint32_t serverValue, const std::string& host, uint16_t port,
                          const std::string& host2, uint16_t port2) {
    std::array<uint8_t, 136> rec{};
    TD_Put32(rec.data(), serverValue >> 7);
    TD_Put16(rec.data() + 4, port);
    TD_Put16(rec.data() + 6, port2);
    std::memcpy(rec.data() + 8, host.c_str(), std::min<size_t>(host.size(), 63));
    std::memcpy(rec.data() + 72, host2.c_str(), std::min<size_t>(host2.size(), 63));
    std::lock_guard<std::mutex> g(m_lock);
    m_servers[serverValue >> 7] = rec;
}

std::vector<uint8_t> CTestPeer::Ack_Datagram(uint64_t userCode, const uint8_t record[16]) {
    std::vector<uint8_t> d(24, 0);
    // The server, gate and code fields of the user code sit in bits 16-57 of the first word.
    uint64_t server = (userCode >> 39) & 0xFFFFFF;
    uint64_t gate = userCode & 0x3F;
    uint64_t code = (userCode >> 6) & 0xFFF;
    uint64_t w = 0x66AB | server << 16 | gate << 40 | code << 46;
    TD_Put64(d.data(), w);
    std::memcpy(d.data() + 8, record, 16);
    return d;
}

std::vector<uint8_t> CTestPeer::Answer_Bytes(uint16_t status, uint32_t serial,
                                             const CDriveTLV* body) {
    CTDRet ret;
    ret.Set_Status(status);
    ret.Set_Serial(serial);
    if (body && body->GetLen()) ret.SetData(body->GetBuf(), body->GetLen());
    return std::vector<uint8_t>(ret.Get_Packet(), ret.Get_Packet() + ret.Get_Packet_Len());
}

bool CTestPeer::Parse(const uint8_t* data, size_t len, bool tcp, PeerRequest& out) {
    if (len < TD_ASK_HEAD || TD_Get16(data) != TD_ASK_MAGIC) return false;
    uint32_t lw = TD_Get32(data + 24);
    uint64_t body = lw >> 4, pad = lw & 15;
    if (TD_ASK_HEAD + body + pad != len) return false;
    std::vector<uint8_t> copy(data, data + len);
    out.nIns = TD_Get32(data + 16);
    out.nSerial = TD_Get32(data + 20);
    out.nFlags = TD_Get32(data + 12);
    out.nParam = TD_Get32(data + 32);
    out.nFrom = TD_Get64(data + 40);
    out.nCode = TD_Get64(data + 48);
    out.nSessionByte = data[31];
    out.bTcp = tcp;
    out.nWireLen = static_cast<uint32_t>(len);
    out.nRecvMs = Drive_Now_Ms();
    std::memcpy(out.check.data(), data + 4, 8);
    uint32_t cls = TD_Ins_Class(out.nIns);
    const uint8_t* key = nullptr;
    {
        static thread_local std::array<uint8_t, 16> k;
        KeyLookup lookup;
        std::array<uint8_t, 16> a, b;
        {
            std::lock_guard<std::mutex> g(m_lock);
            lookup = m_keyLookup;
            a = m_keyA;
            b = m_keyB;
        }
        // The lookup may take another lock of its own: it runs outside the peer's.
        if (lookup && (cls == 1 || cls == 3 || cls == 4)) lookup(out.nFrom, a, b);
        if (cls == 3 || cls == 4) k = a, key = k.data();
        if (cls == 1) k = b, key = k.data();
    }
    CTDCrypto crypto;
    if (key && (out.nIns & TD_INS_ASK_ENCRYPTED)) {
        if ((body + pad) % 16) return false;
        crypto.Decrypt(copy.data() + TD_ASK_HEAD, copy.data() + TD_ASK_HEAD,
                       static_cast<unsigned>(body + pad), key);
        TD_Put32(copy.data() + 24, static_cast<uint32_t>(body << 4));
    }
    if (key) {
        uint8_t check[8];
        crypto.Make_Check(copy.data() + 12, static_cast<unsigned>(TD_ASK_HEAD + body - 12), key,
                          check);
        out.bCheckOk = std::memcmp(check, data + 4, 8) == 0;
    } else {
        out.bCheckOk = true;
    }
    out.body = CDriveTLV(copy.data() + TD_ASK_HEAD, static_cast<int>(body));
    return true;
}

PeerReply CTestPeer::Dispatch(const PeerRequest& req) {
    Handler h;
    {
        std::lock_guard<std::mutex> g(m_lock);
        auto it = m_handlers.find(req.nIns & kInsMask);
        if (it != m_handlers.end())
            h = it->second;
        else if ((req.nIns & kInsMask) == _Ins_Server_Data_Public) {
            CDriveTLV body(req.body);
            uint32_t server = body.SeekInt(_Tag_Addr_Server);
            auto s = m_servers.find(server >> 7);
            PeerReply r;
            if (s == m_servers.end()) return PeerReply::Status(1);
            r.body.AddTLV(_Tag_Addr, s->second.data(), 136);
            return r;
        } else {
            h = m_any;
        }
    }
    return h ? h(req) : PeerReply::Silent();
}

std::vector<uint8_t> CTestPeer::Build(const PeerRequest& req, PeerReply& reply) {
    if (!reply.raw.empty()) return reply.raw;
    CTDRet ret;
    ret.Set_Status(reply.nStatus);
    ret.Set_Serial(reply.bWrongSerial ? req.nSerial + 1 : req.nSerial);
    if (reply.body.GetLen()) ret.SetData(reply.body.GetBuf(), reply.body.GetLen());
    uint32_t cls = TD_Ins_Class(req.nIns);
    if ((req.nIns & TD_INS_RET_ENCRYPTED) && (cls == 1 || cls == 3 || cls == 4)) {
        std::array<uint8_t, 16> a, b;
        KeyLookup lookup;
        {
            std::lock_guard<std::mutex> g(m_lock);
            a = m_keyA;
            b = m_keyB;
            lookup = m_keyLookup;
        }
        if (lookup) lookup(req.nFrom, a, b);
        std::array<uint8_t, 16> key = cls == 1 ? b : a;
        CTDCrypto crypto;
        ret.Encrypt_Body(key.data(), &crypto);
    }
    return std::vector<uint8_t>(ret.Get_Packet(), ret.Get_Packet() + ret.Get_Packet_Len());
}

void CTestPeer::SendUdp(const std::vector<uint8_t>& bytes, const sockaddr_in& to, bool other) {
    sendto(other ? m_nUdpOther : m_nUdp, bytes.data(), bytes.size(), 0,
           reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

void CTestPeer::UdpLoop() {
    struct Delayed {
        pf::TimePoint due;
        std::vector<uint8_t> bytes;
        sockaddr_in to;
        bool other;
    };
    std::vector<Delayed> delayed;
    std::vector<uint8_t> buf(65536);
    for (;;) {
        {
            std::lock_guard<std::mutex> g(m_lock);
            if (m_bStop) return;
        }
        // Delays run on the one clock; the short polls below notice a hand-driven move.
        auto now = pf::now();
        for (size_t i = 0; i < delayed.size();) {
            if (delayed[i].due <= now) {
                SendUdp(delayed[i].bytes, delayed[i].to, delayed[i].other);
                delayed.erase(delayed.begin() + static_cast<long>(i));
            } else {
                ++i;
            }
        }
        pollfd p{m_nUdp, POLLIN, 0};
        if (poll(&p, 1, 2) <= 0) continue;
        sockaddr_in from{};
        socklen_t flen = sizeof from;
        ssize_t n =
            recvfrom(m_nUdp, buf.data(), buf.size(), 0, reinterpret_cast<sockaddr*>(&from), &flen);
        if (n <= 0) continue;
        PeerRequest req;
        if (!Parse(buf.data(), static_cast<size_t>(n), false, req)) continue;
        req.nSrcPort = ntohs(from.sin_port);
        Answered cached;
        int receipt = 0;
        bool duplicate = false;
        {
            std::lock_guard<std::mutex> g(m_lock);
            receipt = ++m_received[{req.nSerial, false}];
            m_lastSender[req.nIns & kInsMask] = from;
            auto it = m_answered.find({req.nSerial, false});
            // Serials are per client: another account's request with the same serial is new.
            if (it != m_answered.end() && it->second.sender == req.nFrom) {
                duplicate = true;
                cached = it->second;
            } else {
                m_requests.push_back(req);
            }
        }
        m_cv.notify_all();
        if (duplicate) {
            if (!cached.bytes.empty() && receipt >= cached.from)
                SendUdp(cached.bytes, from, cached.other);
            continue;
        }
        PeerReply reply = Dispatch(req);
        std::vector<uint8_t> out = reply.bSilent ? std::vector<uint8_t>() : Build(req, reply);
        {
            std::lock_guard<std::mutex> g(m_lock);
            m_answered[{req.nSerial, false}] =
                Answered{out, reply.bFromOtherPort, reply.nAnswerFrom, req.nFrom};
        }
        if (out.empty() || reply.nAnswerFrom > 1) continue;
        if (reply.nDelayMs > 0)
            delayed.push_back({Drive_Deadline(static_cast<uint64_t>(reply.nDelayMs)), out, from,
                               reply.bFromOtherPort});
        else
            SendUdp(out, from, reply.bFromOtherPort);
    }
}

void CTestPeer::TcpLoop() {
    for (;;) {
        {
            std::lock_guard<std::mutex> g(m_lock);
            if (m_bStop) return;
        }
        pollfd p{m_nTcp, POLLIN, 0};
        if (poll(&p, 1, 5) <= 0) continue;
        int fd = accept4(m_nTcp, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        std::lock_guard<std::mutex> g(m_lock);
        ++m_nAccepts;
        m_connFds.push_back(fd);
        m_connThreads.emplace_back([this, fd] { TcpConn(fd); });
    }
}

void CTestPeer::TcpConn(int fd) {
    std::vector<uint8_t> held;
    uint8_t chunk[4096];
    bool open = true;
    while (open) {
        ssize_t n = recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) break;
        held.insert(held.end(), chunk, chunk + n);
        while (held.size() >= TD_ASK_HEAD) {
            uint32_t lw = TD_Get32(held.data() + 24);
            size_t total = TD_ASK_HEAD + (lw >> 4) + (lw & 15);
            if (TD_Get16(held.data()) != TD_ASK_MAGIC || total > TD_PACKET_MAX) {
                open = false;
                break;
            }
            if (held.size() < total) break;
            PeerRequest req;
            bool ok = Parse(held.data(), total, true, req);
            held.erase(held.begin(), held.begin() + static_cast<long>(total));
            if (!ok) continue;
            {
                std::lock_guard<std::mutex> g(m_lock);
                if (m_received[{req.nSerial, true}]++ == 0) m_requests.push_back(req);
            }
            m_cv.notify_all();
            PeerReply reply = Dispatch(req);
            if (reply.bSilent) continue;
            std::vector<uint8_t> out = Build(req, reply);
            if (reply.nDelayMs > 0) {
                std::unique_lock<std::mutex> g(m_lock);
                pf::waitUntil(m_cv, g, Drive_Deadline(static_cast<uint64_t>(reply.nDelayMs)),
                              [this] { return m_bStop; });
            }
            if (reply.nTcpCutAfter >= 0) {
                sendAll(fd, out.data(),
                        std::min<size_t>(out.size(), static_cast<size_t>(reply.nTcpCutAfter)));
                open = false;
                break;
            }
            out.insert(out.end(), reply.tcpTrailer.begin(), reply.tcpTrailer.end());
            // Split in two writes so that the client has to assemble the answer.
            size_t half = out.size() / 2;
            if (!sendAll(fd, out.data(), half)) open = false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (open && !sendAll(fd, out.data() + half, out.size() - half)) open = false;
        }
    }
    std::lock_guard<std::mutex> g(m_lock);
    for (auto& c : m_connFds)
        if (c == fd) c = -1;
    shutdown(fd, SHUT_RDWR);
    close(fd);
}

bool CTestPeer::PushTo(uint32_t ins, const std::vector<uint8_t>& bytes) {
    sockaddr_in to;
    {
        std::lock_guard<std::mutex> g(m_lock);
        auto it = m_lastSender.find(ins & kInsMask);
        if (it == m_lastSender.end()) return false;
        to = it->second;
    }
    SendUdp(bytes, to, false);
    return true;
}

bool CTestPeer::PushToPort(uint16_t port, const std::vector<uint8_t>& bytes, bool fromOtherPort) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(port);
    SendUdp(bytes, to, fromOtherPort);
    return true;
}

int CTestPeer::Received(uint32_t serial, bool tcp) {
    std::lock_guard<std::mutex> g(m_lock);
    auto it = m_received.find({serial, tcp});
    return it == m_received.end() ? 0 : it->second;
}

std::vector<PeerRequest> CTestPeer::Requests() {
    std::lock_guard<std::mutex> g(m_lock);
    return m_requests;
}

int CTestPeer::Count_Ins(uint32_t ins) {
    std::lock_guard<std::mutex> g(m_lock);
    int n = 0;
    for (auto& r : m_requests)
        if ((r.nIns & kInsMask) == (ins & kInsMask)) ++n;
    return n;
}

int CTestPeer::Tcp_Accepts() {
    std::lock_guard<std::mutex> g(m_lock);
    return m_nAccepts;
}

bool CTestPeer::Wait_For(const std::function<bool()>& pred, int realMs) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
    while (std::chrono::steady_clock::now() < until) {
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pred();
}
