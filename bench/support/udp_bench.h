// A raw UDP ping-pong on loopback, the floor the engine's round trips are held against: an echo
// server that answers each request packet with an empty answer of its serial, and a pinger that
// sends a request-sized datagram and waits for that answer.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/transmit/td_packet.h"
#include "share/drive/drive_bytes.h"

namespace bench {

inline int udpSocket(uint16_t& port) {
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    int size = 2 * 1024 * 1024;
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    socklen_t l = sizeof sa;
    getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &l);
    port = ntohs(sa.sin_port);
    return fd;
}

// Answers every request packet with an empty answer of the same serial.
class EchoServer {
public:
    EchoServer() {
        fd_ = udpSocket(port_);
        thread_ = std::thread([this] {
            std::vector<unsigned char> buf(65536);
            while (!stop_) {
                pollfd p{fd_, POLLIN, 0};
                if (poll(&p, 1, 20) <= 0) continue;
                sockaddr_in from{};
                socklen_t fl = sizeof from;
                ssize_t n = recvfrom(fd_, buf.data(), buf.size(), 0,
                                     reinterpret_cast<sockaddr*>(&from), &fl);
                if (n < 56 || TD_Get16(buf.data()) != TD_ASK_MAGIC) continue;
                unsigned char ans[24] = {};
                TD_Put16(ans, TD_RET_MAGIC);
                std::memcpy(ans + 16, buf.data() + 20, 4);
                sendto(fd_, ans, sizeof ans, 0, reinterpret_cast<sockaddr*>(&from), fl);
            }
        });
    }
    ~EchoServer() {
        stop_ = true;
        thread_.join();
        close(fd_);
    }
    uint16_t port() const { return port_; }

private:
    int fd_;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A request-sized datagram to the echo server and its answer, on one socket.
class RawPinger {
public:
    RawPinger() {
        fd_ = udpSocket(port_);
        to_.sin_family = AF_INET;
        to_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to_.sin_port = htons(echo_.port());
        TD_Put16(req_, TD_ASK_MAGIC);
        TD_Put32(req_ + 24, 7u << 4);
    }
    ~RawPinger() { close(fd_); }
    double once() {
        auto t0 = std::chrono::steady_clock::now();
        TD_Put32(req_ + 20, ++serial_);
        sendto(fd_, req_, sizeof req_, 0, reinterpret_cast<sockaddr*>(&to_), sizeof to_);
        unsigned char buf[256];
        recv(fd_, buf, sizeof buf, 0);
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
            .count();
    }

private:
    EchoServer echo_;
    int fd_ = -1;
    uint16_t port_ = 0;
    sockaddr_in to_{};
    unsigned char req_[63] = {};
    uint32_t serial_ = 0;
};

}  // namespace bench
