// The engine clock: every "now" and every timed wait of the engine goes
// through the platform's one clock, so a test that installs the manual clock
// moves engine time by hand, together with everything else that reads it.
#pragma once

#include <cstdint>

#include "platform/dispatch/clock.h"

// Engine time in microseconds / milliseconds / seconds since the Unix epoch.
// It keeps step with the monotonic clock, so setting the system's calendar
// moves none of the engine's intervals; under the manual clock it is the
// clock's wall time.
uint64_t Drive_Now_Us();
uint64_t Drive_Now_Ms();
uint32_t Drive_Now_Sec();

// The point `ms` engine milliseconds from now, for timed waits.
pf::TimePoint Drive_Deadline(uint64_t ms);
