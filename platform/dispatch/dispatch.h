// Queues, the main run loop, timers, locks and the one clock.
#pragma once

#include "platform/dispatch/clock.h"
#include "platform/dispatch/lock.h"
#include "platform/dispatch/queue.h"
#include "platform/dispatch/run_loop.h"
#include "platform/dispatch/timer.h"
