#include "engine/transmit/drive_udpex.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "engine/transmit/transmit_env.h"
#include "platform/net/poller.h"

namespace {

constexpr int kCacheSize = 256;
constexpr size_t kMaxCachedName = 127;

struct CacheEntry {
    char host[kMaxCachedName + 1];
    Trans_Addr addr;
};

struct Cache {
    std::mutex lock;
    CacheEntry entries[kCacheSize]{};
    uint32_t victim = 0;
};

Cache& cache() {
    static Cache c;
    return c;
}

std::atomic<bool> g_netDown{false};
std::atomic<uint64_t> g_resolverCalls{0};

// Answers to many requests in flight arrive in bursts; the default receive
// buffer drops them, and a dropped answer costs a 10-second resend.
void Enlarge_Buffers(int fd) {
    int size = 2 * 1024 * 1024;
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
}

void setPort(sockaddr_storage& sa, unsigned short port) {
    if (sa.ss_family == AF_INET6)
        reinterpret_cast<sockaddr_in6&>(sa).sin6_port = htons(port);
    else
        reinterpret_cast<sockaddr_in&>(sa).sin_port = htons(port);
}

}  // namespace

void Trans_Addr::Reset() {
    nAddrLen = 16;
    std::memset(&addr, 0, sizeof addr);
    addr.ss_family = AF_INET;
    nLastError = 0;
}

void Transmit_Set_Net_Down(bool down) {
    g_netDown.store(down);
}
bool Transmit_Is_Net_Down() {
    return g_netDown.load();
}
uint64_t Transmit_Resolver_Calls() {
    return g_resolverCalls.load();
}

void Transmit_Clear_Cache() {
    Cache& c = cache();
    std::lock_guard<std::mutex> g(c.lock);
    for (auto& e : c.entries) e.host[0] = 0;
}

int Transmit_Cache_Slot(const std::string& host) {
    Cache& c = cache();
    std::lock_guard<std::mutex> g(c.lock);
    for (int i = 0; i < kCacheSize; ++i)
        if (c.entries[i].host[0] && host == c.entries[i].host) return i;
    return -1;
}

int Transmit_Resolve(Trans_Addr& out, const std::string& host, unsigned short port) {
    if (host.empty() || g_netDown.load()) return 0;
    Cache& c = cache();
    {
        std::lock_guard<std::mutex> g(c.lock);
        for (auto& e : c.entries) {
            if (e.host[0] && host.size() <= kMaxCachedName && host == e.host) {
                out = e.addr;
                setPort(out.addr, port);
                return 1;
            }
        }
    }
    out.Reset();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_CANONNAME;
    std::string service = port ? std::to_string(port) : std::string();
    addrinfo* res = nullptr;
    time_t started = time(nullptr);
    g_resolverCalls.fetch_add(1);
    int rc = getaddrinfo(host.c_str(), port ? service.c_str() : nullptr, &hints, &res);
    out.nLastError = rc;
    if (rc != 0 || !res) {
        TRANS_LOG("getaddrinfo(%s:%d) error(%d) : %s.cost time=%ld", host.c_str(), port, rc,
                  gai_strerror(rc), static_cast<long>(time(nullptr) - started));
        if (res) freeaddrinfo(res);
        return 0;
    }
    size_t len = res->ai_addrlen;
    if (len > sizeof out.addr) len = sizeof out.addr;
    out.nAddrLen = static_cast<uint32_t>(len);
    std::memcpy(&out.addr, res->ai_addr, len);
    freeaddrinfo(res);
    if (host.size() > kMaxCachedName) return 1;
    std::lock_guard<std::mutex> g(c.lock);
    int slot = -1;
    for (int i = 0; i < kCacheSize; ++i)
        if (!c.entries[i].host[0]) {
            slot = i;
            break;
        }
    if (slot < 0) {
        slot = static_cast<int>((c.victim + 1) % kCacheSize);
        ++c.victim;
    }
    std::memcpy(c.entries[slot].host, host.c_str(), host.size() + 1);
    c.entries[slot].addr = out;
    return 1;
}

bool Trans_Same_Addr(const sockaddr_storage& a, const sockaddr_storage& b) {
    if (a.ss_family != b.ss_family) return false;
    if (a.ss_family == AF_INET) {
        auto& x = reinterpret_cast<const sockaddr_in&>(a);
        auto& y = reinterpret_cast<const sockaddr_in&>(b);
        return x.sin_port == y.sin_port && x.sin_addr.s_addr == y.sin_addr.s_addr;
    }
    if (a.ss_family == AF_INET6) {
        auto& x = reinterpret_cast<const sockaddr_in6&>(a);
        auto& y = reinterpret_cast<const sockaddr_in6&>(b);
        return x.sin6_port == y.sin6_port &&
               std::memcmp(&x.sin6_addr, &y.sin6_addr, sizeof x.sin6_addr) == 0;
    }
    return false;
}

// One open descriptor. It is closed only when the last user lets go, so a
// receive blocked on it never finds its number reused by another socket.
struct CDriveUDP::Sock {
    int fd = -1;
    std::atomic<int> timeoutMs{-1};
    explicit Sock(int f) : fd(f) {}
    ~Sock() {
        if (fd >= 0) close(fd);
    }
};

CDriveUDP::~CDriveUDP() {
    Close();
}

sockaddr_storage CDriveUDP::SrcAddr() const {
    std::lock_guard<std::mutex> g(m_lock);
    return m_srcAddr;
}

Trans_Addr CDriveUDP::DstAddr() const {
    std::lock_guard<std::mutex> g(m_lock);
    return m_dst;
}

std::shared_ptr<CDriveUDP::Sock> CDriveUDP::Current() const {
    std::lock_guard<std::mutex> g(m_lock);
    return m_sock;
}

void CDriveUDP::Close() {
    std::shared_ptr<Sock> old;
    {
        std::lock_guard<std::mutex> g(m_lock);
        old.swap(m_sock);
        m_nFamily = 0;
    }
    if (old) shutdown(old->fd, SHUT_RDWR);
}

int CDriveUDP::SetDstAddr(const std::string& host, unsigned short port) {
    Trans_Addr dst;
    if (!Transmit_Resolve(dst, host, port)) {
        TRANS_LOG("SetDstAddr(%s:%d) error = %d", host.c_str(), port, dst.nLastError);
        std::lock_guard<std::mutex> g(m_lock);
        m_dst = dst;
        return 0;
    }
    std::lock_guard<std::mutex> g(m_lock);
    m_dst = dst;
    if (m_sock && m_nFamily == dst.addr.ss_family) return 1;
    if (m_sock) {
        shutdown(m_sock->fd, SHUT_RDWR);
        m_sock.reset();
        m_nFamily = 0;
    }
    int fd = socket(dst.addr.ss_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        TRANS_LOG("create socket with errno: %d", errno);
        return 0;
    }
    Enlarge_Buffers(fd);
    m_sock = std::make_shared<Sock>(fd);
    m_nFamily = dst.addr.ss_family;
    return 1;
}

int CDriveUDP::Bind(unsigned short port) {
    std::lock_guard<std::mutex> g(m_lock);
    if (!m_sock) {
        int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return 0;
        Enlarge_Buffers(fd);
        m_sock = std::make_shared<Sock>(fd);
        m_nFamily = AF_INET;
    }
    sockaddr_storage sa{};
    sa.ss_family = static_cast<sa_family_t>(m_nFamily);
    socklen_t len = m_nFamily == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
    if (m_nFamily == AF_INET)
        reinterpret_cast<sockaddr_in&>(sa).sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    else
        reinterpret_cast<sockaddr_in6&>(sa).sin6_addr = in6addr_loopback;
    setPort(sa, port);
    return bind(m_sock->fd, reinterpret_cast<sockaddr*>(&sa), len) == 0 ? 1 : 0;
}

unsigned short CDriveUDP::LocalPort() const {
    auto s = Current();
    if (!s) return 0;
    sockaddr_storage sa{};
    socklen_t len = sizeof sa;
    if (getsockname(s->fd, reinterpret_cast<sockaddr*>(&sa), &len) != 0) return 0;
    if (sa.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6&>(sa).sin6_port);
    return ntohs(reinterpret_cast<sockaddr_in&>(sa).sin_port);
}

int CDriveUDP::Send(const void* data, unsigned len) {
    std::shared_ptr<Sock> s;
    Trans_Addr dst;
    {
        std::lock_guard<std::mutex> g(m_lock);
        s = m_sock;
        dst = m_dst;
    }
    if (!s) {
        TRANS_LOG("udp send INVALID_SOCKET");
        return 0;
    }
    ssize_t n = sendto(s->fd, data, len, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&dst.addr),
                       dst.nAddrLen);
    if (n < 0) {
        int err = errno;
        TRANS_LOG("udp sendto with errno: %d", err);
        if (err == ENOTCONN) {
            std::lock_guard<std::mutex> g(m_lock);
            if (m_sock == s) {
                shutdown(s->fd, SHUT_RDWR);
                m_sock.reset();
                m_nFamily = 0;
            }
        }
        return (err == EAGAIN || err == EWOULDBLOCK) ? 0 : -1;
    }
    return static_cast<int>(n);
}

int CDriveUDP::Recv(void* buffer, unsigned capacity, int timeout_ms) {
    std::shared_ptr<Sock> s = Current();
    if (!s) {
        Trans_Sleep_Ms(10);
        return 0;
    }
    int flags = 0;
    if (timeout_ms > 0 && pf::manualClockInstalled()) {
        // Hand-driven time: the wait ends when the test moves the clock past it.
        if (pf::waitReadable(s->fd, Drive_Deadline(static_cast<uint64_t>(timeout_ms))) <= 0)
            return 0;
        flags = MSG_DONTWAIT;
    } else if (timeout_ms != 0 && timeout_ms != s->timeoutMs.load()) {
        int ms = Trans_Block_Ms(timeout_ms);
        timeval tv{ms / 1000, (ms % 1000) * 1000};
        if (setsockopt(s->fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) != 0)
            TRANS_LOG("udp setsockopt(SO_RCVTIMEO) with errno: %d", errno);
        else
            s->timeoutMs.store(timeout_ms);
    }
    sockaddr_storage src{};
    socklen_t srcLen = sizeof src;
    ssize_t n =
        recvfrom(s->fd, buffer, capacity, flags, reinterpret_cast<sockaddr*>(&src), &srcLen);
    if (n < 0) {
        int err = errno;
        if (err == EAGAIN || err == EWOULDBLOCK || err == EINTR) return 0;
        if (err == EBADF) {
            Trans_Sleep_Ms(100);
            return 0;
        }
        TRANS_LOG("udp recvfrom with errno: %d", err);
        return 0;
    }
    std::lock_guard<std::mutex> g(m_lock);
    m_srcAddr = src;
    m_nSrcAddrLen = srcLen;
    return static_cast<int>(n);
}
