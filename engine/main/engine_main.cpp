#include "engine/main/engine_main.h"

#include <errno.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <memory>
#include <mutex>

#include "engine/main/engine_config.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_store.h"
#include "engine/main/engine_transport.h"
#include "share/drive/drive_bytes.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_file.h"
#include "share/drive/drive_log.h"

uint32_t g_nEngineMode = 4;
uint32_t g_nClientVersion = 0;
std::atomic<uint64_t> g_nActiveCode{0};
std::atomic<uint64_t> g_nMainAccountCode{0};
std::atomic<uint64_t> gnUserCode{0};

extern CEngTransport* g_pTransport;
std::unique_ptr<CEngTransport> Engine_Make_Transport();

namespace {

CTDMutex g_uiSerialLock;
uint32_t g_nUISerial = 0;
std::unique_ptr<CEngTransport> g_transport;
bool g_bRunning = false;

uint32_t nextUISerial() {
    CTDAutoLock g(g_uiSerialLock);
    if (++g_nUISerial == 0) ++g_nUISerial;  // 0 means "no serial" to the answer thread
    return g_nUISerial;
}

}  // namespace

void Engine_Set_RootDir(const char* path) {
    Drive_Set_Root(path);
}

bool Engine_Running() {
    return g_bRunning;
}

void Engine_Check_Version() {
    CDriveFile f("tidemar2.0/version.dat");
    unsigned char b[4] = {};
    uint32_t n = f.Read(0, b, 4);
    uint32_t version = n == 4 ? TD_Get32(b) : 0;
    TD_LOG("Read 返回值：nRet=%u,nVersion = %u,g_nVersion = %u", n, version, g_nVersion);
    if (version == g_nVersion) return;
    std::string data = Drive_Full_Path("tidemar2.0/data/");
    if (access(data.c_str(), W_OK) == 0) {
        Remove_Dir(data);
        rmdir(data.c_str());
    }
    unsigned char w[4] = {g_nVersion & 0xFF, 0, 0, 0};
    uint32_t written = f.Write(0, w, 4);
    TD_LOG("Write 返回值：nRet=%u", written);
}

void Engine_Init(uint32_t mode, uint32_t logSwitch, uint32_t clientVersion) {
    if (g_bRunning) return;
    Engine_Config_Load();
    CDrive_Log::Set_Console(Engine_Config().logConsole);
    CDrive_Log::Instance();
    g_nEngineMode = mode;
    g_nLogSwitch = logSwitch;
    g_nClientVersion = clientVersion;
    // The log file opens only after the check, so a wipe never takes the live log.
    Engine_Check_Version();
    CDrive_Log::Set_File_Logging(true);
    CDrive_Log::Instance();
    if (mode != 2 && Engine_Store_Hooks().open_shared) Engine_Store_Hooks().open_shared();
    g_transport = Engine_Make_Transport();
    g_pTransport = g_transport.get();
    if (g_pTransport) g_pTransport->Start();
    Engine_Start_Tasks();
    g_bRunning = true;
}

void Engine_Shut() {
    if (!g_bRunning) return;
    g_bRunning = false;
    // Commands first: nothing new reaches the loopers; what was queued is answered 0x10070.
    Engine_Stop_Cmd_Task();
    // The transport ends every request it holds; the outcomes reach the loopers.
    if (g_pTransport) g_pTransport->Stop();
    CEngLooper::Close_Loopers(0);
    g_pTransport = nullptr;
    g_transport.reset();
    // Delivers every answer the loopers left, then closes what is still registered.
    Engine_Stop_Rsp_Task();
    if (g_nEngineMode != 2 && Engine_Store_Hooks().close_shared)
        Engine_Store_Hooks().close_shared();
    CDrive_Log::Set_File_Logging(false);
    CDrive_Log::Destroy();
}

uint32_t Engine_Cmd(uint32_t cmd, const void* data, uint32_t len, uint64_t code, int64_t lparam,
                    int32_t nparam, const CEngCallback& cb) {
    uint32_t serial = nextUISerial();
    return Engine_Queue_Cmd(serial, cmd, data, len, cb, code, lparam, nparam) ? serial : 0;
}

uint32_t Engine_Post_Cmd(uint32_t cmd, const void* data, uint32_t len, uint64_t code) {
    uint32_t serial = nextUISerial();
    return Engine_Queue_Cmd(serial, cmd, data, len, CEngCallback(), code, 0, 0, true) ? serial : 0;
}

void Engine_Enter_Background() {
    if (g_nEngineMode != 4) return;
    if (g_nActiveCode.load())
        Engine_Post_Cmd(_Cmd_Msg_AckStop, nullptr, 0, g_nMainAccountCode.load());
    Engine_Transport()->Pause_Udp();
}

void Engine_Enter_Foreground() {
    if (g_nEngineMode != 4) return;
    if (g_nActiveCode.load())
        Engine_Post_Cmd(_Cmd_Msg_AckStart, nullptr, 0, g_nMainAccountCode.load());
    Engine_Transport()->Resume_Udp();
    Engine_Post_Cmd(_Cmd_Msg_AckFire, nullptr, 0, g_nMainAccountCode.load());
}

void Engine_Set_NetType(int) {
    Engine_Transport()->Check_Net();
}

std::string Engine_Get_VideoPath(int mode) {
    if (mode != 0 && mode != 1) return {};
    Make_Dir("tidemar2.0/data/video/");
    return mode == 1 ? std::string("tidemar2.0/data/video")
                     : Drive_Full_Path("tidemar2.0/data/video");
}

void Engine_Set_Host(const char* host, uint32_t port) {
    Engine_Transport()->Set_Host(host, port);
}

void Engine_Set_Addr(const char* host, uint32_t port, uint32_t ackPort, uint32_t tidePort) {
    Engine_Transport()->Set_Addr(host, port, ackPort, tidePort);
}

namespace {

bool localDay(uint32_t t, tm& out) {
    time_t s = static_cast<time_t>(t);
    return localtime_r(&s, &out) != nullptr;
}

}  // namespace

int Is_New_Day(uint32_t time) {
    tm now{}, then{};
    if (!localDay(Drive_Now_Sec(), now) || !localDay(time, then)) return 0;
    // Compared as a date, so the first of a month counts as newer than the last of the one before.
    if (now.tm_year != then.tm_year) return now.tm_year > then.tm_year;
    if (now.tm_mon != then.tm_mon) return now.tm_mon > then.tm_mon;
    return now.tm_mday > then.tm_mday;
}

int Is_Same_Day(uint32_t t1, uint32_t t2) {
    tm a{}, b{};
    if (!localDay(t1, a) || !localDay(t2, b)) return 0;
    return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday;
}

int Get_Random() {
    srand(static_cast<unsigned>(Drive_Now_Sec()));
    return rand();
}

std::string Bytes_To_Hex(const void* bytes, int length) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string s;
    if (!bytes || length < 1) return s;
    auto* b = static_cast<const unsigned char*>(bytes);
    s.reserve(static_cast<size_t>(length) * 2);
    for (int i = 0; i < length; ++i) {
        s += kHex[b[i] >> 4];
        s += kHex[b[i] & 15];
    }
    return s;
}

int64_t Pick_By_Parity(int64_t a, int64_t b) {
    bool odd = ((a + b) & 1) != 0;
    return odd ? (a > b ? a : b) : (a < b ? a : b);
}

namespace {
std::mutex g_pushLock;
CEngPushHook g_pushHook;
}  // namespace

void Engine_Set_Push_Hook(CEngPushHook hook) {
    std::lock_guard<std::mutex> g(g_pushLock);
    g_pushHook = std::move(hook);
}

void Engine_Set_Push(const uint8_t* token, uint32_t len, uint8_t enabled, uint8_t device,
                     uint8_t sound, uint8_t text, const char* appId) {
    CEngPushHook h;
    {
        std::lock_guard<std::mutex> g(g_pushLock);
        h = g_pushHook;
    }
    if (h) h(token, len, enabled, device, sound, text, appId ? appId : "");
}
