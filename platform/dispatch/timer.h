// One-shot and repeating timers on a queue (the main queue by default),
// read off the one clock.
#pragma once

#include <functional>
#include <memory>

#include "platform/dispatch/clock.h"
#include "platform/dispatch/queue.h"

namespace pf {

enum class TimerMode {
    Default,   // held while the main run loop is tracking
    Common,    // fires in tracking mode too
    Tracking,  // fires only while the main run loop is tracking
};

class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Fire = std::function<void(Timer&)>;

    // Schedules a timer that fires `interval` from now, and then every
    // `interval` when repeating (on a fixed grid; missed ticks are skipped,
    // not bunched). The queue keeps the timer alive until it is invalidated
    // or, one-shot, has fired; the returned pointer may be dropped. `fire`
    // should not hold the timer strongly: it gets it as its argument.
    static std::shared_ptr<Timer> scheduled(Duration interval, bool repeats, Fire fire,
                                            TimerMode mode = TimerMode::Default,
                                            QueuePtr queue = nullptr);

    ~Timer();

    // Stops the timer for good and releases `fire` (and what it holds).
    // From any thread; a firing already under way on another thread ends
    // normally.
    void invalidate();
    bool isValid() const;

    Duration interval() const { return interval_; }
    bool repeats() const { return repeats_; }
    TimerMode mode() const { return mode_; }
    // When it is next due.
    TimePoint fireDate() const;
    // Moves the next firing; a repeating timer keeps its interval from there. A date in the
    // past fires as soon as the queue runs; distantFuture() pauses the timer until the date is
    // moved again. Does nothing to an invalidated timer.
    void setFireDate(TimePoint date);
    static TimePoint distantFuture();
    static TimePoint distantPast() { return TimePoint{}; }
    // Fires now, on the calling thread, without moving a repeating timer's schedule; a
    // one-shot timer is invalidated afterwards.
    void fire();

    struct Impl;

private:
    friend struct Impl;
    Timer(Duration interval, bool repeats, TimerMode mode, QueuePtr queue, Fire fire);
    Duration interval_;
    bool repeats_;
    TimerMode mode_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pf
