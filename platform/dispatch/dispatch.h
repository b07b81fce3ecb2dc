// Queues, the main run loop, timers, locks and the one clock.
//
//   auto io = pf::makeSerialQueue("io");
//   io->async([] { /* off the main thread, in posting order */ });
//   auto caller = pf::currentQueue();            // null on a plain thread
//   io->async([caller] { caller->async([] { /* back on the caller's queue */ }); });
//   pf::mainQueue()->after(pf::fromSeconds(0.25), [] { /* on the main queue */ });
//   pf::Timer::scheduled(1s, true, [](pf::Timer& t) { /* every second */ });
//
// In tests:
//   pf::ManualClock clock;                       // nothing runs on its own now
//   clock.advance(30s);                          // timers and delayed calls, in order
//   clock.runUntilIdle();                        // posted work, on this thread
//   pf::RunLoop::main().runUntil(done, 5s);      // jumps the clock, at most 5 s
#pragma once

#include "platform/dispatch/clock.h"
#include "platform/dispatch/lock.h"
#include "platform/dispatch/queue.h"
#include "platform/dispatch/run_loop.h"
#include "platform/dispatch/timer.h"
