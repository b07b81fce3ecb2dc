// Readiness polling for sockets over epoll, in the shape of a BSD event queue:
// one registration per (descriptor, filter), each event reported per filter.
// Time-outs are read off the one clock, so under the manual clock a wait ends
// when the test moves the clock past it.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/dispatch/clock.h"

namespace pf {

// Waits until `fd` is readable (or hung up) or the clock reaches `deadline`.
// 1 readable, 0 deadline, -1 a failed wait.
int waitReadable(int fd, TimePoint deadline);

enum class PollFilter : int16_t { Read = -1, Write = -2 };

struct PollEvent {
    void* context = nullptr;  // as registered; null for the wake-up
    PollFilter filter = PollFilter::Read;
    bool woken = false;  // set on the one event that reports wake()
    int fd = -1;
};

class Poller {
public:
    Poller();
    ~Poller();
    Poller(const Poller&) = delete;
    Poller& operator=(const Poller&) = delete;

    bool valid() const { return epfd_ >= 0 && wakefd_ >= 0 && tickfd_ >= 0; }

    // Each returns true on success. Adding a filter already present replaces its context.
    bool add(int fd, PollFilter filter, void* context);
    bool del(int fd, PollFilter filter);

    // Waits up to timeoutMs of the clock (-1: no limit) and fills `out`. Returns the
    // number of events, 0 on time-out, -1 on a failed wait. A hang-up or error on
    // a descriptor is reported on each of its registered filters.
    int wait(std::vector<PollEvent>& out, int timeoutMs);

    // Whether (fd, filter) is still registered with this context: events of one
    // batch may go stale when an earlier handler closed or replaced the descriptor.
    bool registered(int fd, PollFilter filter, void* context) const;

    // Makes a waiting (or the next) wait() return with a woken event. Thread-safe.
    void wake();

private:
    struct Interest {
        void* readCtx = nullptr;
        void* writeCtx = nullptr;
        bool read = false;
        bool write = false;
    };
    bool apply(int fd, const Interest& before, const Interest& after);
    int collect(std::vector<PollEvent>& out, int timeoutMs);

    int epfd_ = -1;
    int wakefd_ = -1;
    // Written on each move of the manual clock while a wait watches it.
    int tickfd_ = -1;
    std::unordered_map<int, Interest> interests_;
};

}  // namespace pf
