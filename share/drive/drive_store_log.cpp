#include "share/drive/drive_store_log.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "share/drive/drive_log.h"

namespace {

std::mutex g_hookLock;
std::function<void(const std::string&)>& hookRef() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

}  // namespace

bool Drive_Store_Log_On() {
    if (g_nLogSwitch) return true;
    std::lock_guard<std::mutex> g(g_hookLock);
    return static_cast<bool>(hookRef());
}

void Drive_Store_Log(const char* file, int line, const char* fmt, ...) {
    char buf[2048];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    if (g_nLogSwitch) CDrive_Log::Instance()->Write(2, buf, file, line);
    std::lock_guard<std::mutex> g(g_hookLock);
    if (hookRef()) hookRef()(buf);
}

void Drive_Store_Log_Hook(std::function<void(const std::string&)> hook) {
    std::lock_guard<std::mutex> g(g_hookLock);
    hookRef() = std::move(hook);
}

void Drive_Store_Fail(const char* what, const char* file, int line) {
    fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, what);
    abort();
}
