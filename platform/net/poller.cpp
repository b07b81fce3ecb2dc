#include "platform/net/poller.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pf {

Poller::Poller() {
    epfd_ = epoll_create1(EPOLL_CLOEXEC);
    wakefd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (epfd_ >= 0 && wakefd_ >= 0) {
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.fd = wakefd_;
        if (epoll_ctl(epfd_, EPOLL_CTL_ADD, wakefd_, &ev) != 0) {
            close(wakefd_);
            wakefd_ = -1;
        }
    }
}

Poller::~Poller() {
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
    out.clear();
    if (epfd_ < 0) return -1;
    size_t cap = interests_.size() + 1;
    std::vector<epoll_event> evs(cap);
    int n = epoll_wait(epfd_, evs.data(), static_cast<int>(cap), timeoutMs);
    if (n < 0) return errno == EINTR ? 0 : -1;
    for (int i = 0; i < n; ++i) {
        int fd = evs[i].data.fd;
        uint32_t e = evs[i].events;
        if (fd == wakefd_) {
            uint64_t v;
            while (read(wakefd_, &v, sizeof v) == sizeof v) {
            }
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
    if (wakefd_ < 0) return;
    uint64_t one = 1;
    ssize_t r = write(wakefd_, &one, sizeof one);
    (void)r;
}

}  // namespace pf
