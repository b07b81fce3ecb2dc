// The command thread and the answer thread. Commands are registered under
// their serial (when they have a callback), dispatched to loopers, and every
// answer reaches its command's callback until a final status unregisters it.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>

#include "engine/bridge/TDEngineNames.h"
#include "share/drive/drive_list.h"
#include "share/drive/drive_thread.h"

// kStatusMore..kStatusLocal are intermediate: more answers follow.
inline bool Engine_Status_Final(uint32_t status) {
    return status < kStatusMore || status > kStatusLocal;
}

constexpr uint32_t kCmdServerBit = 0x40000000;  // run the module's server handler
constexpr uint32_t kCmdKeepBit = 0x20000000;    // stays ahead of later commands

// (command code, long parameter, int parameter, extra word, status, answer bytes, length)
using CEngCallback =
    std::function<void(uint32_t cmd, int64_t lparam, int32_t nparam, uint64_t extra,
                       uint32_t status, const unsigned char* data, uint32_t len)>;

// Items of a looper's queue start with their type: 0 command, 1 answer.
struct Record_Looper_Item {
    uint32_t type;
};

struct Record_Engine_Ask : Record_Looper_Item {
    uint32_t serial;
    uint32_t reserved;
    uint64_t extra;
    uint32_t nCmd;
    uint64_t code;
    int64_t lparam;
    int32_t nparam;
    // Posted by the engine itself (Engine_Post_Cmd): it runs on its user's looper
    // only while that looper is open and never opens one again.
    bool bInternal;
    CEngCallback callback;
    uint32_t len;
    unsigned char* Data() { return reinterpret_cast<unsigned char*>(this + 1); }
};

// One block: fields then the argument bytes.
Record_Engine_Ask* Engine_Ask_New(uint32_t serial, uint32_t cmd, const void* data, uint32_t len,
                                  const CEngCallback& cb, uint64_t code, int64_t lparam,
                                  int32_t nparam, uint64_t extra = 0);
void Engine_Ask_Free(Record_Engine_Ask* r);

struct Record_Engine_Rsp {
    uint32_t serial;
    uint32_t status;
    uint32_t len;
    unsigned char* Data() { return reinterpret_cast<unsigned char*>(this + 1); }
};

// Registered commands by serial (65,536 buckets on the low 16 bits).
class CEngWorkList : public CTDListEx {
public:
    CEngWorkList() : CTDListEx(65536) {}
    ~CEngWorkList() override;
    uint32_t hash(void* data) override {
        return static_cast<Record_Engine_Ask*>(data)->serial & 0xFFFF;
    }
    int equal(void* key, void* data) override {
        return static_cast<Record_Engine_Ask*>(key)->serial ==
               static_cast<Record_Engine_Ask*>(data)->serial;
    }
    void Register(const Record_Engine_Ask* r);
    Record_Engine_Ask* Find(uint32_t serial);
    Record_Engine_Ask* Remove(uint32_t serial);
};

class CEngCmdTask : public Drive_Chread {
public:
    CEngCmdTask() : Drive_Chread("TidemarCmdTask") {}
    ~CEngCmdTask() override;
    void Run() override;
    int Stop() override;
    void Queue(Record_Engine_Ask* r) { m_queue.push(r); }
    // The dispatch lock is held from a pop to its dispatch and by a direct
    // dispatch, which keeps commands in order. Taken without waiting; never on
    // this thread itself (false there).
    bool Try_Lock_Dispatch();
    void Unlock_Dispatch() { m_dispatch.unlock(); }
    // With the dispatch lock held: when nothing waits here, registers the record
    // and queues it on the already open looper of its user, one hand-over less
    // than through this thread. False leaves the record to the caller, unregistered.
    bool Dispatch_Direct(Record_Engine_Ask* r);

private:
    CTDListEx m_queue;
    std::mutex m_dispatch;
};

class CEngRspTask : public Drive_Chread {
public:
    CEngRspTask() : Drive_Chread("TidemarResponseTask") {}
    ~CEngRspTask() override;
    // Delivers everything still queued before it returns.
    void Run() override;
    int Stop() override;
    void Post_Rsp(uint32_t serial, uint32_t status, const void* data, uint32_t len);
    static void Deliver(uint32_t serial, uint32_t status, const unsigned char* data, uint32_t len);

private:
    CTDListEx m_queue;
};

int Engine_Start_Tasks();
// Stops both threads; commands still queued or registered get 0x10070, so
// every callback hears a final status exactly once.
void Engine_Stop_Tasks();
// The two halves of the stop, for the engine stop's own order.
void Engine_Stop_Cmd_Task();
void Engine_Stop_Rsp_Task();

// Queues a command on the command thread; 0 (nothing queued) when it is not running.
// `internal` marks the engine's own posts (see Record_Engine_Ask::bInternal).
int Engine_Queue_Cmd(uint32_t serial, uint32_t cmd, const void* data, uint32_t len,
                     const CEngCallback& cb, uint64_t code, int64_t lparam, int32_t nparam,
                     bool internal = false);
// Posts an answer to the answer thread; dropped when it is not running.
void Engine_Post_Rsp(uint32_t serial, uint32_t status, const void* data, uint32_t len);
CEngCmdTask* Engine_Cmd_Task();
CEngWorkList* Engine_Work_List();
