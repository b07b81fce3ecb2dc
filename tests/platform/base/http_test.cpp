#include "platform/base/http.h"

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

#include "tests/support/loopback_http_server.h"

namespace {

using testing_http::LoopbackServer;

std::string answer(const std::string& status, const std::string& body) {
    return "HTTP/1.0 " + status +
           "\r\nX-Test: yes\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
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
