// A one-thread HTTP/1.0 server on 127.0.0.1 for tests of the HTTP clients.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace testing_http {

// Answers each request with what
// `handler` returns for the raw request text (an empty answer means silence).
class LoopbackServer {
public:
    explicit LoopbackServer(std::function<std::string(const std::string&)> handler)
        : handler_(std::move(handler)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
            ::listen(fd_, 8) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
            return;
        }
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~LoopbackServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) ::close(fd_);
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    bool readable(int fd) {
        pollfd p{fd, POLLIN, 0};
        for (int i = 0; i < 50 && !stop_; ++i) {
            if (::poll(&p, 1, 100) > 0) return true;
        }
        return false;
    }

    void serve() {
        while (!stop_) {
            if (!readable(fd_)) continue;
            int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) continue;
            std::string req;
            char buf[4096];
            size_t need = std::string::npos;
            while (req.size() < (1u << 20) && readable(c)) {
                ssize_t n = ::read(c, buf, sizeof buf);
                if (n <= 0) break;
                req.append(buf, static_cast<size_t>(n));
                size_t end = req.find("\r\n\r\n");
                if (end != std::string::npos && need == std::string::npos) {
                    size_t cl = req.find("Content-Length: ");
                    need =
                        end + 4 +
                        (cl != std::string::npos && cl < end ? std::stoul(req.substr(cl + 16)) : 0);
                }
                if (req.size() >= need) break;
            }
            std::string answer = handler_(req);
            if (answer.empty()) {
                while (readable(c) && ::read(c, buf, sizeof buf) > 0) {
                }
            } else {
                (void)!::write(c, answer.data(), answer.size());
            }
            ::close(c);
        }
    }

    std::function<std::string(const std::string&)> handler_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

inline std::string answer(const std::string& status, const std::string& body,
                          const std::string& type = "text/html; charset=utf-8") {
    return "HTTP/1.0 " + status + "\r\nContent-Type: " + type +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

}  // namespace testing_http
