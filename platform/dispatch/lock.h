// Recursive locks and run-once.
#pragma once

#include <mutex>

namespace pf {

// A lock the holding thread may take again; usable with std::lock_guard.
class RecursiveLock {
public:
    void lock() { m_.lock(); }
    void unlock() { m_.unlock(); }
    bool tryLock() { return m_.try_lock(); }
    bool try_lock() { return m_.try_lock(); }

private:
    std::recursive_mutex m_;
};

using OnceFlag = std::once_flag;

// Runs `fn` exactly once per flag, whatever thread gets there first; others
// wait until it has run. Calling it again for the same flag from inside `fn`
// deadlocks.
template <class F>
void once(OnceFlag& flag, F&& fn) {
    std::call_once(flag, std::forward<F>(fn));
}

}  // namespace pf
