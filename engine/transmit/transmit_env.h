// What the transport takes from the engine around it: log lines and the
// engine clock (which tests drive by hand).
#pragma once

#include <chrono>
#include <cstdint>
#include <thread>

#include "share/drive/drive_clock.h"
#include "share/drive/drive_log.h"

#define TRANS_LOG(...) TD_LOG(__VA_ARGS__)

inline uint32_t Trans_Now_Sec() {
    return Drive_Now_Sec();
}
inline uint64_t Trans_Now_Ms() {
    return Drive_Now_Ms();
}
// Milliseconds a system call may block for (at least 1).
inline int Trans_Block_Ms(int ms) {
    return ms < 1 ? 1 : ms;
}
// A back-off while a socket is missing, in real time whatever the clock: the
// socket can appear at any moment. At least a millisecond, so polling loops never spin.
inline void Trans_Sleep_Ms(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms < 1 ? 1 : ms));
}
