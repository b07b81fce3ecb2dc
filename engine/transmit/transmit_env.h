// What the transport takes from the engine around it: log lines and the
// engine clock (which tests run faster than the wall clock).
#pragma once

#include <time.h>

#include <cstdint>

#include "share/drive/drive_clock.h"
#include "share/drive/drive_log.h"

#define TRANS_LOG(...) TD_LOG(__VA_ARGS__)

inline uint32_t Trans_Now_Sec() {
    return Drive_Now_Sec();
}
inline uint64_t Trans_Now_Ms() {
    return Drive_Now_Ms();
}
// Real milliseconds a system call should block for `engineMs` of engine time (at least 1).
inline int Trans_Real_Ms(int engineMs) {
    uint64_t us = Drive_Clock_Real_Us(engineMs < 0 ? 0 : static_cast<uint64_t>(engineMs));
    uint64_t ms = (us + 999) / 1000;
    return ms < 1 ? 1 : static_cast<int>(ms > 0x7FFFFFFF ? 0x7FFFFFFF : ms);
}
// Sleeps at least a real millisecond so that polling loops never spin.
inline void Trans_Sleep_Ms(int engineMs) {
    uint64_t us = Drive_Clock_Real_Us(engineMs < 0 ? 0 : static_cast<uint64_t>(engineMs));
    struct timespec ts {
        static_cast<time_t>(us / 1000000), static_cast<long>((us % 1000000) * 1000)
    };
    if (us < 1000) ts = {0, 1000000};
    nanosleep(&ts, nullptr);
}
