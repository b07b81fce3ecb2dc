// What the transport takes from the engine around it: the log switch and log
// lines, the engine clock, and the settings it reads (hosts, ports, keys).
#pragma once

#include <cstdint>
#include <string>

// Log line at level 2 when the engine's log switch is on; no secret ever goes in.
void Trans_Log(const char* file, int line, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
bool Trans_Log_On();
#define TRANS_LOG(...)                                              \
    do {                                                            \
        if (Trans_Log_On()) Trans_Log(__FILE__, __LINE__, __VA_ARGS__); \
    } while (0)

// Engine time (tests may run it faster than the wall clock).
uint32_t Trans_Now_Sec();
uint64_t Trans_Now_Ms();
// Real milliseconds to block in a system call for `engineMs` of engine time (at least 1).
int Trans_Real_Ms(int engineMs);
void Trans_Sleep_Ms(int engineMs);
