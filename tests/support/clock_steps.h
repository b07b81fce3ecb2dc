// Driving the manual clock for an engine that runs on threads of its own. Its threads go on in
// real time while the test moves the clock; one that is between two waits when the clock moves
// takes its next deadline from the new time. So a test moves the clock on in steps until what it
// waits for has happened, giving the threads a moment of real time after each step.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "platform/dispatch/clock.h"

// Waits in real time, up to `limit`, for `done()`: for threads and sockets, not for the clock.
inline bool Real_Wait_For(const std::function<bool()>& done,
                          std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Moves `clock` on by `step` at a time until `done()`, at most by `limit`. True when done.
inline bool Advance_Until(pf::ManualClock& clock, const std::function<bool()>& done,
                          pf::Duration step = std::chrono::seconds(1),
                          pf::Duration limit = std::chrono::minutes(2)) {
    for (pf::Duration moved{}; moved < limit; moved += step) {
        if (Real_Wait_For(done, std::chrono::milliseconds(20))) return true;
        clock.advance(step);
    }
    return Real_Wait_For(done, std::chrono::milliseconds(200));
}
