#include "share/drive/drive_log.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#include <atomic>

#include "share/drive/drive_clock.h"
#include "share/drive/drive_file.h"

volatile uint32_t g_nLogSwitch = 0;

namespace {

std::atomic<CDrive_Log*> g_pLog{nullptr};
std::atomic<bool> g_bFileLogging{false};
std::atomic<bool> g_bConsole{true};
CTDMutex g_instanceLock;

const char* const kLevels[7] = {"LOG_TRACE_APPLE", "LOG_DEBUG_APPLE", "LOG_INFO_APPLE ",
                                "LOG_WARN_APPLE ", "LOG_ERROR_APPLE", "LOG_ALARM_APPLE",
                                "LOG_FATAL_APPLE"};

void splitTime(uint64_t us, tm& t, int& ms) {
    time_t sec = static_cast<time_t>(us / 1000000u);
    localtime_r(&sec, &t);
    ms = static_cast<int>((us % 1000000u) / 1000u);
}

}  // namespace

CDrive_Log* CDrive_Log::Instance() {
    CDrive_Log* log = g_pLog.load(std::memory_order_acquire);
    if (!log) {
        CTDAutoLock g(g_instanceLock);
        log = g_pLog.load();
        if (!log) {
            log = new CDrive_Log;
            g_pLog.store(log, std::memory_order_release);
        }
    }
    if (g_bFileLogging.load(std::memory_order_relaxed)) log->OpenFile();
    return log;
}

void CDrive_Log::Destroy() {
    CTDAutoLock g(g_instanceLock);
    delete g_pLog.exchange(nullptr);
}

void CDrive_Log::Set_File_Logging(bool on) {
    g_bFileLogging = on;
}
void CDrive_Log::Set_Console(bool on) {
    g_bConsole = on;
}

CDrive_Log::~CDrive_Log() {
    delete m_pFile;
}

void CDrive_Log::OpenFile() {
    CTDAutoLock g(m_mutex);
    if (!m_pFile) m_pFile = new CDriveFile(kPath);
}

const char* CDrive_Log::Level_Name(int level) {
    return level >= 0 && level < 7 ? kLevels[level] : kLevels[2];
}

const char* CDrive_Log::File_Name(const char* path) {
    if (!path) return nullptr;
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\') name = p + 1;
    return name;
}

std::string CDrive_Log::Format_Line(int level, const char* text, const char* file, int line,
                                    uint64_t us) {
    tm t;
    int ms;
    splitTime(us, t, ms);
    char head[96];
    snprintf(head, sizeof head, "%d-%d-%d %d:%d:%d.%d %s ", t.tm_year + 1900, t.tm_mon + 1,
             t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, ms, Level_Name(level));
    std::string s = head;
    s += text ? text : "";
    if (file) {
        s += " Class:(";
        s += File_Name(file);
        s += ")-- Line:";
        s += std::to_string(line);
    }
    return s;
}

void CDrive_Log::Write(int level, const char* text, const char* file, int line) {
    uint64_t us = Drive_Now_Us();
    std::string s = Format_Line(level, text, file, line, us);
    if (g_bConsole.load(std::memory_order_relaxed)) {
        tm t;
        int ms;
        splitTime(us, t, ms);
        if (file)
            printf("%d-%02d-%02d %02d:%02d:%02d.%03d %s {%s} Class:(%s)-- Line:%d\r\n",
                   t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, ms,
                   Level_Name(level), text ? text : "", File_Name(file), line);
        else
            printf("%d-%02d-%02d %02d:%02d:%02d.%03d %s {%s} \r\n", t.tm_year + 1900, t.tm_mon + 1,
                   t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, ms, Level_Name(level),
                   text ? text : "");
    }
    s += "\r\n";
    CTDAutoLock g(m_mutex);
    if (!m_pFile) return;
    uint64_t size = m_pFile->Size();
    if (size >= kMaxSize && CDriveFile::Remove(kPath) == 0) {
        delete m_pFile;
        m_pFile = new CDriveFile(kPath);
        size = m_pFile->Size();
    }
    m_pFile->Write(size, s.data(), static_cast<uint32_t>(s.size()));
}

void CDrive_Log::Write_Bytes(const void* data, int len) {
    if (len > 1024) {
        Write(2, "超出二进制打印范围！", nullptr, 0);
        return;
    }
    static const char kHex[] = "0123456789ABCDEF";
    std::string s;
    auto* b = static_cast<const unsigned char*>(data);
    for (int i = 0; b && i < len; ++i) {
        s += kHex[b[i] >> 4];
        s += kHex[b[i] & 15];
    }
    Write(2, s.c_str(), nullptr, 0);
}

void CDrive_Log::Printf(int level, const char* file, int line, const char* fmt, ...) {
    char buf[2048];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    Instance()->Write(level, buf, file, line);
}
