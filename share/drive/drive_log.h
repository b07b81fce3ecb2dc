// The engine log: one writer for every engine thread. A line goes to the
// standard output and, once file logging is on, to
// tidemar2.0/data/log/engine/engine.log under the root (restarted at 10 MiB).
#pragma once

#include <cstdint>
#include <string>

#include "share/drive/drive_lock.h"

class CDriveFile;

// 0 = no log lines. Callers test it before formatting (use the macros below).
extern volatile uint32_t g_nLogSwitch;

class CDrive_Log {
public:
    static constexpr uint64_t kMaxSize = 0xA00000;
    static constexpr const char* kPath = "tidemar2.0/data/log/engine/engine.log";

    static CDrive_Log* Instance();
    static void Destroy();
    // Lets Instance() open the log file (set by the engine start after its data check).
    static void Set_File_Logging(bool on);
    static void Set_Console(bool on);

    virtual ~CDrive_Log();
    // level 0..6; `file` may be null.
    virtual void Write(int level, const char* text, const char* file, int line);
    void Write_Bytes(const void* data, int len);

    // The file form of a line (without its CRLF) at engine time `us`.
    static std::string Format_Line(int level, const char* text, const char* file, int line,
                                   uint64_t us);
    static const char* Level_Name(int level);
    // Part of a source path after its last '/' or '\'.
    static const char* File_Name(const char* path);

    // Formats (2048-byte buffer) and writes; used by the macros.
    static void Printf(int level, const char* file, int line, const char* fmt, ...)
        __attribute__((format(printf, 4, 5)));

private:
    CDrive_Log() = default;
    void OpenFile();

    CDriveFile* m_pFile = nullptr;
    CTDMutex m_mutex;
};

#define TD_LOG_AT(level, ...)                                                           \
    do {                                                                                \
        if (g_nLogSwitch) CDrive_Log::Printf((level), __FILE__, __LINE__, __VA_ARGS__); \
    } while (0)
#define TD_LOG(...) TD_LOG_AT(2, __VA_ARGS__)
#define TD_WARN(...) TD_LOG_AT(3, __VA_ARGS__)
#define TD_ERROR(...) TD_LOG_AT(4, __VA_ARGS__)
