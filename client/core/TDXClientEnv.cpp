#include "client/core/TDXClientEnv.h"

#include <atomic>
#include <chrono>
#include <mutex>

#include "platform/base/notification.h"
#include "platform/dispatch/clock.h"
#include "platform/dispatch/queue.h"

namespace {

struct Env {
    std::mutex lock;
    std::atomic<bool> offline{true};
    std::atomic<int> network{0};
    std::atomic<int64_t> span{0};
    std::optional<TDXLoginAccount> account;
    std::string localIP;
    uint32_t localPort = 0;
    std::function<int64_t()> clock;
    TDXQueue mainQueue;
    TDXQueue globalQueue;
    std::function<void(const std::string&)> poster;
    std::string pathException;
};

Env& env() {
    static Env e;
    return e;
}

}  // namespace

namespace TDXClientEnv {

bool isOffline() {
    return env().offline.load();
}
void setOffline(bool offline) {
    env().offline.store(offline);
}

std::optional<TDXLoginAccount> loginAccount() {
    std::lock_guard g(env().lock);
    return env().account;
}

void setLoginAccount(std::optional<TDXLoginAccount> account) {
    std::lock_guard g(env().lock);
    env().account = std::move(account);
}

uint64_t loginAccountCode() {
    std::lock_guard g(env().lock);
    return env().account ? env().account->accountCode : 0;
}

int networkStatus() {
    return env().network.load();
}
void setNetworkStatus(int status) {
    env().network.store(status);
}
bool isNetworkWell() {
    int s = networkStatus();
    return s == 1 || s == 5;
}

std::string localIP() {
    std::lock_guard g(env().lock);
    return env().localIP;
}

uint32_t localPort() {
    std::lock_guard g(env().lock);
    return env().localPort;
}

void setLocalAddress(const std::string& ip, uint32_t port) {
    std::lock_guard g(env().lock);
    env().localIP = ip;
    env().localPort = port;
}

int64_t deviceTimeMicro() {
    std::function<int64_t()> clock;
    {
        std::lock_guard g(env().lock);
        clock = env().clock;
    }
    if (clock) return clock();
    using namespace std::chrono;
    // The platform's wall clock, which a test's manual clock moves.
    return duration_cast<microseconds>(pf::wallNow().time_since_epoch()).count();
}

void setDeviceClock(std::function<int64_t()> clock) {
    std::lock_guard g(env().lock);
    env().clock = std::move(clock);
}

int64_t timeServerSpan() {
    return env().span.load();
}
void setTimeServerSpan(int64_t span) {
    env().span.store(span);
}

int64_t timeMicro() {
    int64_t now = deviceTimeMicro();
    return loginAccount() ? now + timeServerSpan() : now;
}

TDXQueue mainQueue() {
    std::lock_guard g(env().lock);
    if (env().mainQueue) return env().mainQueue;
    return [](std::function<void()> task) { pf::mainQueue()->async(std::move(task)); };
}

void setMainQueue(TDXQueue queue) {
    std::lock_guard g(env().lock);
    env().mainQueue = std::move(queue);
}

TDXQueue globalQueue() {
    std::lock_guard g(env().lock);
    if (env().globalQueue) return env().globalQueue;
    return [](std::function<void()> task) { pf::globalQueue()->async(std::move(task)); };
}

void setGlobalQueue(TDXQueue queue) {
    std::lock_guard g(env().lock);
    env().globalQueue = std::move(queue);
}

void postNotification(const std::string& name) {
    std::function<void(const std::string&)> poster;
    {
        std::lock_guard g(env().lock);
        poster = env().poster;
    }
    if (poster)
        poster(name);
    else
        pf::NotificationCenter::defaultCenter().post(name);
}

void setNotificationPoster(std::function<void(const std::string&)> poster) {
    std::lock_guard g(env().lock);
    env().poster = std::move(poster);
}

std::string pathException() {
    std::lock_guard g(env().lock);
    return env().pathException;
}

void setPathException(const std::string& path) {
    std::lock_guard g(env().lock);
    env().pathException = path;
}

void reset() {
    std::lock_guard g(env().lock);
    Env& e = env();
    e.offline.store(true);
    e.network.store(0);
    e.span.store(0);
    e.account.reset();
    e.localIP.clear();
    e.localPort = 0;
    e.clock = nullptr;
    e.mainQueue = nullptr;
    e.globalQueue = nullptr;
    e.poster = nullptr;
    e.pathException.clear();
}

}  // namespace TDXClientEnv
