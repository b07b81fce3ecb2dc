// Logging and invariant checks of the storage layer (pools, cells, tables, stores).
// DRIVE_LOG formats only when the engine's log switch is on and writes at the info level.
#pragma once

#include <cstdarg>
#include <functional>
#include <string>

void Drive_Store_Log(const char* file, int line, const char* fmt, ...)
    __attribute__((format(printf, 3, 4)));
bool Drive_Store_Log_On();
// Tests watch the storage layer's lines through this hook (null to remove it).
void Drive_Store_Log_Hook(std::function<void(const std::string&)> hook);
[[noreturn]] void Drive_Store_Fail(const char* what, const char* file, int line);

#define DRIVE_LOG(...)                                                              \
    do {                                                                            \
        if (Drive_Store_Log_On()) Drive_Store_Log(__FILE__, __LINE__, __VA_ARGS__); \
    } while (0)

// Guards programming errors only (sizes, types, limits); never untrusted data.
#define DRIVE_CHECK(cond, text)                                  \
    do {                                                         \
        if (!(cond)) Drive_Store_Fail(text, __FILE__, __LINE__); \
    } while (0)
