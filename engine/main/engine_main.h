// The engine's process-wide frame: root, mode and switches, start and stop,
// the data-format check, posting commands, background and foreground, and
// small utilities the modules share.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/main/engine_task.h"

constexpr uint32_t g_nVersion = 4;

extern uint32_t g_nEngineMode;  // 1..4; the application uses 4
extern uint32_t g_nClientVersion;
extern std::atomic<uint64_t> g_nActiveCode;
extern std::atomic<uint64_t> g_nMainAccountCode;
extern std::atomic<uint64_t> gnUserCode;

void Engine_Set_RootDir(const char* path);
void Engine_Init(uint32_t mode, uint32_t logSwitch, uint32_t clientVersion);
void Engine_Shut();
bool Engine_Running();
// Takes a UI serial and queues a client command; returns the serial (0 = not queued). `cb`
// hears every answer on the engine thread that made it: it must hand the answer on at once and
// never wait for the engine.
uint32_t Engine_Cmd(uint32_t cmd, const void* data, uint32_t len, uint64_t code, int64_t lparam,
                    int32_t nparam, TDEngineBlock cb);
// An internal command for the looper of `code` (no callback). It runs only while
// that user's looper is open: a late post (a timer, a heartbeat event) must not
// bring back a looper that a logout closed. Code 0 opens the logged-out looper as usual.
uint32_t Engine_Post_Cmd(uint32_t cmd, const void* data, uint32_t len, uint64_t code);
void Engine_Enter_Background();
void Engine_Enter_Foreground();
void Engine_Set_NetType(int type);
// 1: relative video directory; 0: absolute; others: "". Makes the directory.
std::string Engine_Get_VideoPath(int mode);
void Engine_Set_Host(const char* host, uint32_t port);
void Engine_Set_Addr(const char* host, uint32_t port, uint32_t ackPort, uint32_t tidePort);
// The data-format check: wipes tidemar2.0/data/ when version.dat is not 4.
void Engine_Check_Version();

int Is_New_Day(uint32_t time);
int Is_Same_Day(uint32_t t1, uint32_t t2);
int Get_Random();
std::string Bytes_To_Hex(const void* bytes, int length);
int64_t Pick_By_Parity(int64_t a, int64_t b);

// The push registration belongs to the messaging module, which installs it;
// without it Engine_Set_Push does nothing.
using CEngPushHook =
    std::function<void(const uint8_t* token, uint32_t len, uint8_t enabled, uint8_t device,
                       uint8_t sound, uint8_t text, const char* appId)>;
void Engine_Set_Push_Hook(CEngPushHook hook);
void Engine_Set_Push(const uint8_t* token, uint32_t len, uint8_t enabled, uint8_t device,
                     uint8_t sound, uint8_t text, const char* appId);
