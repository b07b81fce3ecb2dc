// Name resolution with the process-wide cache and network-down flag, and the
// datagram socket the UDP transport, the heartbeat and the exchange share.
#pragma once

#include <sys/socket.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

struct Trans_Addr {
    uint32_t nAddrLen = 16;
    sockaddr_storage addr{};
    int32_t nLastError = 0;
    void Reset();
};

// 1 with `out` filled (port in network order), 0 when the host is empty, the
// network is down, or the resolver fails.
int Transmit_Resolve(Trans_Addr& out, const std::string& host, unsigned short port);

void Transmit_Set_Net_Down(bool down);
bool Transmit_Is_Net_Down();
void Transmit_Clear_Cache();
// Number of platform resolver calls made so far (the cache is meant to spare them).
uint64_t Transmit_Resolver_Calls();
// Index of the cache entry holding `host`, or -1.
int Transmit_Cache_Slot(const std::string& host);

class CDriveUDP {
public:
    CDriveUDP() = default;
    virtual ~CDriveUDP();
    CDriveUDP(const CDriveUDP&) = delete;
    CDriveUDP& operator=(const CDriveUDP&) = delete;

    int SetDstAddr(const std::string& host, unsigned short port);
    // Bytes sent; 0 without a socket or on would-block; -1 on another error.
    int Send(const void* data, unsigned len);
    // Size of one datagram from any sender; 0 for nothing (time-out, error, closed).
    int Recv(void* buffer, unsigned capacity, int timeout_ms);
    // Safe while another thread is blocked in Recv: it is woken, and the
    // descriptor is released only after that receive has let go of it.
    void Close();

    // Address of the last datagram received (who sent it).
    sockaddr_storage SrcAddr() const;
    Trans_Addr DstAddr() const;
    // Binds the socket (created for IPv4 when none is open) to a local port; 0 picks one.
    int Bind(unsigned short port);
    unsigned short LocalPort() const;

private:
    struct Sock;
    std::shared_ptr<Sock> Current() const;

    mutable std::mutex m_lock;
    std::shared_ptr<Sock> m_sock;
    Trans_Addr m_dst;
    uint32_t m_nSrcAddrLen = 0;
    sockaddr_storage m_srcAddr{};
    uint32_t m_nFamily = 0;
};

// Whether two socket addresses name the same host and port.
bool Trans_Same_Addr(const sockaddr_storage& a, const sockaddr_storage& b);
