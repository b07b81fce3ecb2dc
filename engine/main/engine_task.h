// The command thread and the answer delivery. Commands are registered under
// their serial (when they have a callback), dispatched to loopers, and every
// answer reaches its command's callback, on the thread that made it, until a
// final status unregisters it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/bridge/TDEngineAnswer.h"
#include "engine/bridge/TDEngineNames.h"
#include "share/drive/drive_list.h"
#include "share/drive/drive_thread.h"

// kStatusMore..kStatusLocal are intermediate: more answers follow.
inline bool Engine_Status_Final(uint32_t status) {
    return status < kStatusMore || status > kStatusLocal;
}

constexpr uint32_t kCmdServerBit = 0x40000000;  // run the module's server handler
constexpr uint32_t kCmdKeepBit = 0x20000000;    // stays ahead of later commands

// Items of a looper's queue start with their type: 0 command, 1 answer.
struct Record_Looper_Item {
    uint32_t type;
};

struct Record_Engine_Ask : Record_Looper_Item {
    uint32_t serial;
    uint32_t nCmd;
    uint64_t code;
    int64_t lparam;
    int32_t nparam;
    // Posted by the engine itself (Engine_Post_Cmd): it runs on its user's looper
    // only while that looper is open and never opens one again.
    bool bInternal;
    // Runs on the engine thread that made the answer, so it only hands the
    // answer on (the bridge's posts it to the caller's queue).
    TDEngineBlock callback;
    uint32_t len;
    unsigned char* Data() { return reinterpret_cast<unsigned char*>(this + 1); }
};

// One block: fields then the argument bytes.
Record_Engine_Ask* Engine_Ask_New(uint32_t serial, uint32_t cmd, const void* data, uint32_t len,
                                  TDEngineBlock cb, uint64_t code, int64_t lparam, int32_t nparam);
void Engine_Ask_Free(Record_Engine_Ask* r);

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
    // Takes the record's callback into the registration.
    void Register(Record_Engine_Ask* r);
    // Undoes a registration no answer can have reached yet, giving the callback back to `r`.
    void Unregister(Record_Engine_Ask* r);
    Record_Engine_Ask* Find(uint32_t serial);
    // Hands one answer to the callback registered under `serial` and unregisters it on a final
    // status. Answers of one command are handed over one at a time, in the order they come.
    void Deliver(uint32_t serial, uint32_t status, const void* data, uint32_t len);
    // Answers every command still registered with `status` (a final one).
    void Close_All(uint32_t status);

private:
    static constexpr uint32_t kStripes = 64;
    std::mutex m_stripes[kStripes];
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

int Engine_Start_Tasks();
// Stops the command thread and closes the work list; commands still queued or
// registered get 0x10070, so every callback hears a final status exactly once.
void Engine_Stop_Tasks();
// The two halves of the stop, for the engine stop's own order.
void Engine_Stop_Cmd_Task();
// Answers what is still registered 0x10070; later answers go nowhere.
void Engine_Close_Work_List();

// Queues a command on the command thread; 0 (nothing queued) when it is not running.
// `internal` marks the engine's own posts (see Record_Engine_Ask::bInternal).
int Engine_Queue_Cmd(uint32_t serial, uint32_t cmd, const void* data, uint32_t len,
                     TDEngineBlock cb, uint64_t code, int64_t lparam, int32_t nparam,
                     bool internal = false);
// Hands an answer to its command's callback on the calling thread (the bytes are copied once);
// dropped when the command is not registered or the engine is stopped. On a thread that holds
// its answers (CEngHeldAnswers) the answer waits there instead.
void Engine_Post_Rsp(uint32_t serial, uint32_t status, const void* data, uint32_t len);

// Answers and notices a looper makes while its store changes are not yet on the disk: they are
// delivered, in order, only once the looper has made those changes durable, so that nobody
// hears of a change a power cut could still take. One per looper thread.
class CEngHeldAnswers {
public:
    CEngHeldAnswers();
    ~CEngHeldAnswers();
    CEngHeldAnswers(const CEngHeldAnswers&) = delete;
    CEngHeldAnswers& operator=(const CEngHeldAnswers&) = delete;

    size_t Size() const { return m_aHeld.size(); }
    void Add(uint32_t serial, uint32_t status, const void* data, uint32_t len);
    // Delivers what is held, and what the callbacks answer meanwhile, in order.
    void Release();

private:
    struct Held {
        uint32_t serial;
        uint32_t status;
        std::vector<uint8_t> data;
    };
    std::vector<Held> m_aHeld;
    CEngHeldAnswers* m_pOuter;
};
CEngCmdTask* Engine_Cmd_Task();
// The work list while the engine runs (held by the caller while it uses it), else null.
std::shared_ptr<CEngWorkList> Engine_Work_List();
