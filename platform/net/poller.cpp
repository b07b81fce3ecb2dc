#include "platform/net/poller.h"

#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace pf {

namespace {

// An eventfd in the epoll set, or -1.
int addEventFd(int epfd) {
    int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fd < 0 || epfd < 0) return fd;
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = fd;
    if (epoll_ctl(epfd, EPOLL_CTL_ADD, fd, &ev) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

void drainEventFd(int fd) {
    uint64_t v;
    while (read(fd, &v, sizeof v) == sizeof v) {
    }
}

void signalEventFd(int fd) {
    uint64_t one = 1;
    ssize_t r = write(fd, &one, sizeof one);
    (void)r;
}

// Milliseconds from now to `deadline` for a system call, rounded up.
int msUntil(TimePoint deadline) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now()).count();
    return left <= 0 ? 0 : left > INT_MAX ? INT_MAX : static_cast<int>(left);
}

}  // namespace

int waitReadable(int fd, TimePoint deadline) {
    if (!manualClockInstalled()) {
        for (;;) {
            pollfd p{fd, POLLIN, 0};
            int n = poll(&p, 1, msUntil(deadline));
            if (n > 0) return 1;
            if (n < 0 && errno != EINTR) return -1;
            if (now() >= deadline) return 0;
        }
    }
    int tick = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (tick < 0) return -1;
    int result;
    {
        ClockWatch watch([tick] { signalEventFd(tick); });
        for (;;) {
            if (!manualClockInstalled() || now() >= deadline) {
                result = 0;
                break;
            }
            pollfd p[2] = {{fd, POLLIN, 0}, {tick, POLLIN, 0}};
            int n = poll(p, 2, -1);
            if (n < 0 && errno != EINTR) {
                result = -1;
                break;
            }
            if (p[0].revents) {
                result = 1;
                break;
            }
            drainEventFd(tick);
        }
    }
    close(tick);
    return result;
}

Poller::Poller() {
    epfd_ = epoll_create1(EPOLL_CLOEXEC);
    wakefd_ = addEventFd(epfd_);
    tickfd_ = addEventFd(epfd_);
}

Poller::~Poller() {
    if (tickfd_ >= 0) close(tickfd_);
    if (wakefd_ >= 0) close(wakefd_);
    if (epfd_ >= 0) close(epfd_);
}

bool Poller::apply(int fd, const Interest& before, const Interest& after) {
    bool had = before.read || before.write;
    bool has = after.read || after.write;
    epoll_event ev{};
    ev.events = (after.read ? EPOLLIN : 0u) | (after.write ? EPOLLOUT : 0u);
    ev.data.fd = fd;
    int op = !has ? EPOLL_CTL_DEL : (had ? EPOLL_CTL_MOD : EPOLL_CTL_ADD);
    if (!had && !has) return true;
    return epoll_ctl(epfd_, op, fd, &ev) == 0;
}

bool Poller::add(int fd, PollFilter filter, void* context) {
    if (epfd_ < 0 || fd < 0) return false;
    Interest before = interests_[fd];
    Interest after = before;
    if (filter == PollFilter::Read) {
        after.read = true;
        after.readCtx = context;
    } else {
        after.write = true;
        after.writeCtx = context;
    }
    if (!apply(fd, before, after)) {
        if (!before.read && !before.write) interests_.erase(fd);
        return false;
    }
    interests_[fd] = after;
    return true;
}

bool Poller::del(int fd, PollFilter filter) {
    auto it = interests_.find(fd);
    if (it == interests_.end()) return false;
    Interest before = it->second;
    Interest after = before;
    bool present = filter == PollFilter::Read ? before.read : before.write;
    if (!present) return false;
    if (filter == PollFilter::Read) {
        after.read = false;
        after.readCtx = nullptr;
    } else {
        after.write = false;
        after.writeCtx = nullptr;
    }
    bool ok = apply(fd, before, after);
    // A descriptor closed before its registrations were removed has already
    // left the epoll set; forget it either way.
    if (after.read || after.write)
        it->second = after;
    else
        interests_.erase(it);
    return ok;
}

int Poller::wait(std::vector<PollEvent>& out, int timeoutMs) {
    if (timeoutMs < 0 || !manualClockInstalled()) return collect(out, timeoutMs);
    // Hand-driven time: wait for events or clock moves until the clock reaches the deadline.
    TimePoint deadline = now() + std::chrono::milliseconds(timeoutMs);
    ClockWatch watch([this] { signalEventFd(tickfd_); });
    for (;;) {
        int n = collect(out, -1);
        if (n != 0 || !manualClockInstalled() || now() >= deadline) return n;
    }
}

int Poller::collect(std::vector<PollEvent>& out, int timeoutMs) {
    out.clear();
    if (epfd_ < 0) return -1;
    size_t cap = interests_.size() + 2;
    std::vector<epoll_event> evs(cap);
    int n = epoll_wait(epfd_, evs.data(), static_cast<int>(cap), timeoutMs);
    if (n < 0) return errno == EINTR ? 0 : -1;
    for (int i = 0; i < n; ++i) {
        int fd = evs[i].data.fd;
        uint32_t e = evs[i].events;
        if (fd == tickfd_) {
            drainEventFd(tickfd_);
            continue;
        }
        if (fd == wakefd_) {
            drainEventFd(wakefd_);
            out.push_back(PollEvent{nullptr, PollFilter::Read, true, wakefd_});
            continue;
        }
        auto it = interests_.find(fd);
        if (it == interests_.end()) continue;
        const Interest& in = it->second;
        bool broken = (e & (EPOLLERR | EPOLLHUP)) != 0;
        if (in.write && ((e & EPOLLOUT) || broken))
            out.push_back(PollEvent{in.writeCtx, PollFilter::Write, false, fd});
        if (in.read && ((e & EPOLLIN) || broken))
            out.push_back(PollEvent{in.readCtx, PollFilter::Read, false, fd});
    }
    return static_cast<int>(out.size());
}

bool Poller::registered(int fd, PollFilter filter, void* context) const {
    auto it = interests_.find(fd);
    if (it == interests_.end()) return false;
    const Interest& in = it->second;
    return filter == PollFilter::Read ? (in.read && in.readCtx == context)
                                      : (in.write && in.writeCtx == context);
}

void Poller::wake() {
    if (wakefd_ >= 0) signalEventFd(wakefd_);
}

}  // namespace pf
