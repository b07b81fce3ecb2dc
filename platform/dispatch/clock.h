// The one clock every timer, delayed call, animation and timed wait reads:
// real steady time by default, or a hand-driven ManualClock that tests install.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace pf {

using Duration = std::chrono::steady_clock::duration;
using TimePoint = std::chrono::steady_clock::time_point;
using WallTime = std::chrono::system_clock::time_point;

// Monotonic "now" for intervals, time-outs and animations.
TimePoint now();
// Calendar "now" for dates; the manual clock moves it along with now().
WallTime wallNow();
bool manualClockInstalled();

// Seconds as a double (the form intervals often arrive in, from settings
// and peers too): NaN gives zero, and values are held within +-100 years.
Duration fromSeconds(double s);
inline double toSeconds(Duration d) {
    return std::chrono::duration<double>(d).count();
}

// Installs a hand-driven clock for its lifetime (one at a time, made on the
// test's own thread). While it is installed nothing runs on other threads:
// work posted to the main queue, serial queues and the global pool waits in
// one list in posting order and runs on the installing thread when the test
// calls runUntilIdle() or advance(), or runs the main loop. The installing
// thread counts as the main thread. Installing and removing the clock
// discards work still pending (posted calls, delayed calls, timers).
class ManualClock {
public:
    // Starts at the real times of the moment unless a wall time is given.
    ManualClock();
    explicit ManualClock(WallTime wallStart);
    ~ManualClock();
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    // The clock installed now, or null: for test drivers that do not own it.
    static ManualClock* installed();

    // Moves time forward by `d`, running everything that falls due on the
    // way in due order; while each runs, now() shows its due time.
    void advance(Duration d);
    // Runs posted work and whatever is already due until nothing is left.
    void runUntilIdle();

    TimePoint now() const;
    WallTime wallNow() const;
    // Pins the calendar time without moving the monotonic clock.
    void setWallNow(WallTime t);
    // How long the main loop's run-until may wait in real time for another
    // thread (the engine's, say) to post work once everything here is idle.
    // Zero by default: an idle wait jumps the clock to the time-out at once.
    void setOtherThreadWait(Duration limit);

private:
    static ManualClock* installed_;
};

// Timed waits of threads that run outside the queues (the engine's own
// workers, a test server) read the one clock too. With real time they are
// plain timed waits. Under the manual clock such threads keep running on
// their own, but a deadline passes only when the test moves the clock past
// it; every move wakes them so they look again.

// Waits on `cv`, whose mutex `lock` holds, until `ready()` or until the clock
// reaches `deadline`; returns ready(). Whoever makes `ready` true does so under
// the mutex and notifies `cv`, as with any condition variable. A change of
// clocks (the manual one installed or removed) ends the wait.
bool waitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, TimePoint deadline,
               const std::function<bool()>& ready);

// Calls `wake` after each move of the manual clock and when the clock goes,
// on the thread that moves it, for as long as the watch lives: for waits no
// condition variable can end, such as a socket's. `wake` must be quick and
// must not take a lock that its owner holds while it makes or drops the watch.
class ClockWatch {
public:
    explicit ClockWatch(std::function<void()> wake);
    // Once it returns, `wake` is not running and never runs again.
    ~ClockWatch();
    ClockWatch(const ClockWatch&) = delete;
    ClockWatch& operator=(const ClockWatch&) = delete;

private:
    std::function<void()> wake_;
};

}  // namespace pf
