#include "engine/transmit/transmit_env.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <thread>

bool Trans_Log_On() { return false; }

void Trans_Log(const char* file, int line, const char* fmt, ...) {
    (void)file;
    (void)line;
    (void)fmt;
}

uint32_t Trans_Now_Sec() {
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
}

uint64_t Trans_Now_Ms() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count());
}

int Trans_Real_Ms(int engineMs) { return engineMs < 1 ? 1 : engineMs; }

void Trans_Sleep_Ms(int engineMs) { std::this_thread::sleep_for(std::chrono::milliseconds(Trans_Real_Ms(engineMs))); }
