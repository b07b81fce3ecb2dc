#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/base/http.h"

namespace {

// A one-thread HTTP/1.0 server on 127.0.0.1 that answers each request with what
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
                    need = end + 4 + (cl != std::string::npos && cl < end
                                          ? std::stoul(req.substr(cl + 16))
                                          : 0);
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

std::string answer(const std::string& status, const std::string& body) {
    return "HTTP/1.0 " + status + "\r\nX-Test: yes\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Stands in for the caller's queue: completions wait here until the test runs them.
struct TestQueue {
    std::mutex mutex;
    std::condition_variable cv;
    std::deque<std::function<void()>> tasks;

    pf::PostToQueue poster() {
        return [this](std::function<void()> task) {
            std::lock_guard<std::mutex> lock(mutex);
            tasks.push_back(std::move(task));
            cv.notify_all();
        };
    }
    // Runs one posted task on this thread; false when none arrives in time.
    bool runOne() {
        std::unique_lock<std::mutex> lock(mutex);
        if (!cv.wait_for(lock, std::chrono::seconds(20), [this] { return !tasks.empty(); })) {
            return false;
        }
        auto task = std::move(tasks.front());
        tasks.pop_front();
        lock.unlock();
        task();
        return true;
    }
};

TEST(Http, GetAndPostCompleteOnTheCallersQueue) {
    LoopbackServer server([](const std::string& req) {
        if (req.starts_with("GET /hello ")) return answer("200 OK", "hello");
        if (req.starts_with("POST /echo ")) {
            bool typed = req.find("Content-Type: application/json") != std::string::npos;
            return answer(typed ? "201 Created" : "400 Bad", req.substr(req.find("\r\n\r\n") + 4));
        }
        return answer("404 Not Found", "");
    });
    TestQueue queue;
    const auto self = std::this_thread::get_id();
    std::vector<pf::HttpResponse> got;
    auto keep = [&](pf::HttpResponse r) {
        EXPECT_EQ(std::this_thread::get_id(), self);
        got.push_back(std::move(r));
    };
    pf::httpGet(server.url("/hello"), queue.poster(), keep);
    ASSERT_TRUE(queue.runOne());
    pf::httpPost(server.url("/echo"), "{\"a\":\"鱼\"}", "application/json", queue.poster(), keep);
    ASSERT_TRUE(queue.runOne());
    pf::httpGet(server.url("/missing"), queue.poster(), keep);
    ASSERT_TRUE(queue.runOne());

    ASSERT_EQ(got.size(), 3u);
    EXPECT_TRUE(got[0].ok()) << got[0].error;
    EXPECT_EQ(got[0].status, 200);
    EXPECT_EQ(got[0].body, "hello");
    EXPECT_EQ(got[0].header("x-test"), "yes");
    EXPECT_EQ(got[1].status, 201);
    EXPECT_EQ(got[1].body, "{\"a\":\"鱼\"}");
    // An error status is still an answer.
    EXPECT_TRUE(got[2].ok());
    EXPECT_EQ(got[2].status, 404);
}

TEST(Http, FailuresReportAnErrorAndNoStatus) {
    LoopbackServer server([](const std::string& req) {
        if (req.starts_with("GET /big ")) return answer("200 OK", std::string(1000, 'x'));
        return std::string();  // silence
    });
    pf::HttpRequest tooBig;
    tooBig.url = server.url("/big");
    tooBig.maxResponseBytes = 100;
    pf::HttpRequest silent;
    silent.url = server.url("/silent");
    silent.timeoutSeconds = 0.2;
    pf::HttpRequest file;
    file.url = "file:///etc/hostname";
    pf::HttpRequest method;
    method.method = "DELETE";
    method.url = server.url("/x");
    for (const auto* r : {&tooBig, &silent, &file, &method}) {
        pf::HttpResponse resp = pf::httpPerform(*r);
        EXPECT_FALSE(resp.ok()) << r->url;
        EXPECT_EQ(resp.status, 0) << r->url;
        EXPECT_TRUE(resp.body.empty()) << r->url;
    }
}

}  // namespace
