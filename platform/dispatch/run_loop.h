// The main run loop: the app drives it (from the GLib main loop on the
// desktop, from its own loop headless); it runs the main queue's work, and
// with it main-queue timers and delayed calls (a timer thread posts them
// when due, so the driver needs no time-outs of its own). With GLib:
//   RunLoop::main().bindToCurrentThread();
//   RunLoop::main().setWakeup([] { g_idle_add(pass, nullptr); });
//   // pass: return RunLoop::main().runOnce() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
#pragma once

#include <atomic>
#include <functional>

#include "platform/dispatch/clock.h"

namespace pf {

class RunLoop {
public:
    static RunLoop& main();

    // Makes the calling thread the main thread. The first thread to drive
    // the loop becomes it otherwise.
    void bindToCurrentThread();

    // Runs the work that was waiting when called, without blocking. Returns
    // true when more work is ready (posted meanwhile), so the driver should
    // call again soon. Does nothing off the main thread. With the manual
    // clock it runs everything until idle.
    bool runOnce();

    // Calls runOnce() until no work is ready; does not wait for timers.
    // With the manual clock it runs everything until idle.
    void runUntilIdle();

    // Called from any thread when work arrives while the driver may sleep
    // (e.g. to wake the GLib main context); the driver then calls runOnce().
    // Calls are coalesced until the next runOnce(); the wakeup must not wait
    // for the main thread. Once setWakeup returns, the previous one is no
    // longer called. Not used with the manual clock.
    void setWakeup(std::function<void()> wakeup);

    // Runs the loop until `done` holds or `timeout` passes on the clock;
    // returns whether `done` holds. Re-entrant: work on the main queue may
    // call it. A condition changed by another thread without posting is
    // seen within a few milliseconds. Off the main thread it only waits for
    // `done`. With the manual clock, the clock jumps from due time to due
    // time up to the time-out, running everything (see setOtherThreadWait).
    bool runUntil(const std::function<bool()>& done, Duration timeout);
    bool runUntil(const std::atomic<bool>& flag, Duration timeout);
    // For a flag set by main-queue work.
    bool runUntil(const bool& flag, Duration timeout);

    // Headless driver: runs the loop until stop() (callable from any thread;
    // a stop that comes first makes the next run() return at once).
    void run();
    void stop();

    // Tracking mode is on while the user drags a scroll view: default-mode
    // timers on the main queue then hold their firing until it ends, and
    // fire once (late) when it does; common-mode timers carry on; tracking-mode
    // timers hold their firing while it is off and fire once when it begins.
    void setTracking(bool tracking);
    bool isTracking() const;

private:
    RunLoop() = default;
};

}  // namespace pf
