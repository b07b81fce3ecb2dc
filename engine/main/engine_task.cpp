#include "engine/main/engine_task.h"

#include <atomic>
#include <cstring>
#include <new>

#include "engine/bridge/TDEngineNames.h"
#include "engine/main/engine_looper.h"
#include "share/drive/drive_log.h"
#include "share/drive/drive_mem.h"

namespace {

std::atomic<CEngCmdTask*> g_pCmdTask{nullptr};
std::atomic<CEngRspTask*> g_pRspTask{nullptr};
std::atomic<CEngWorkList*> g_pWorkList{nullptr};
// Guards the task pointers against a post racing the engine stop.
CTDMutex g_taskLock;

Record_Engine_Rsp* rspNew(uint32_t serial, uint32_t status, const void* data, uint32_t len) {
    if (!data) len = 0;
    auto* r = static_cast<Record_Engine_Rsp*>(Drive_Calloc(sizeof(Record_Engine_Rsp) + len));
    if (!r) return nullptr;
    r->serial = serial;
    r->status = status;
    r->len = len;
    if (len) std::memcpy(r->Data(), data, len);
    return r;
}

}  // namespace

Record_Engine_Ask* Engine_Ask_New(uint32_t serial, uint32_t cmd, const void* data, uint32_t len,
                                  const CEngCallback& cb, uint64_t code, int64_t lparam,
                                  int32_t nparam, uint64_t extra) {
    if (!data) len = 0;
    void* block = Drive_Calloc(sizeof(Record_Engine_Ask) + len);
    if (!block) return nullptr;
    auto* r = new (block) Record_Engine_Ask{};
    r->type = 0;
    r->serial = serial;
    r->extra = extra;
    r->nCmd = cmd;
    r->code = code;
    r->lparam = lparam;
    r->nparam = nparam;
    r->callback = cb;
    r->len = len;
    if (len) std::memcpy(r->Data(), data, len);
    return r;
}

void Engine_Ask_Free(Record_Engine_Ask* r) {
    if (!r) return;
    r->~Record_Engine_Ask();
    Drive_Free(r);
}

CEngWorkList::~CEngWorkList() {
    while (void* p = CTDList::pop()) Engine_Ask_Free(static_cast<Record_Engine_Ask*>(p));
}

void CEngWorkList::Register(const Record_Engine_Ask* r) {
    Record_Engine_Ask* copy = Engine_Ask_New(r->serial, r->nCmd, nullptr, 0, r->callback, r->code,
                                             r->lparam, r->nparam, r->extra);
    if (copy) push(copy);
}

Record_Engine_Ask* CEngWorkList::Find(uint32_t serial) {
    Record_Engine_Ask key{};
    key.serial = serial;
    return static_cast<Record_Engine_Ask*>(find(&key));
}

Record_Engine_Ask* CEngWorkList::Remove(uint32_t serial) {
    Record_Engine_Ask key{};
    key.serial = serial;
    return static_cast<Record_Engine_Ask*>(remove(&key));
}

CEngCmdTask::~CEngCmdTask() {
    Stop();
    while (void* p = m_queue.pop()) Engine_Ask_Free(static_cast<Record_Engine_Ask*>(p));
}

namespace {
thread_local const CEngCmdTask* t_pCmdThread = nullptr;
}  // namespace

bool CEngCmdTask::Try_Lock_Dispatch() {
    return t_pCmdThread != this && m_dispatch.try_lock();
}

bool CEngCmdTask::Dispatch_Direct(Record_Engine_Ask* r) {
    if (m_queue.count() != 0) return false;
    CEngWorkList* w = r->callback ? g_pWorkList.load() : nullptr;
    // Registered before it can run, as on the command thread; taken back when no looper takes it.
    if (w) w->Register(r);
    if (CEngLooper::Queue_On_Open(r)) return true;
    if (w) Engine_Ask_Free(w->Remove(r->serial));
    return false;
}

void CEngCmdTask::Run() {
    t_pCmdThread = this;
    while (!Stopping()) {
        if (!m_queue.Wait(-1) || Stopping()) break;
        std::lock_guard<std::mutex> d(m_dispatch);
        auto* r = static_cast<Record_Engine_Ask*>(m_queue.pop());
        if (!r) continue;
        // Register before dispatch so no answer can come before its registration.
        if (r->callback) {
            if (CEngWorkList* w = g_pWorkList.load()) w->Register(r);
        }
        CEngLooper::Dispatch_Cmd(r);
    }
}

int CEngCmdTask::Stop() {
    m_bStop = true;
    m_queue.Quit();
    int rc = Drive_Chread::Stop();
    // A direct dispatch under way still uses this task and may queue here.
    std::lock_guard<std::mutex> d(m_dispatch);
    // Commands that never reached a looper still get their one final answer.
    while (auto* r = static_cast<Record_Engine_Ask*>(m_queue.pop())) {
        if (r->callback) {
            if (CEngWorkList* w = g_pWorkList.load()) w->Register(r);
            Engine_Post_Rsp(r->serial, kStatusNoLooper, nullptr, 0);
        }
        Engine_Ask_Free(r);
    }
    return rc;
}

CEngRspTask::~CEngRspTask() {
    Stop();
    while (void* p = m_queue.pop()) Drive_Free(p);
}

void CEngRspTask::Post_Rsp(uint32_t serial, uint32_t status, const void* data, uint32_t len) {
    if (Record_Engine_Rsp* r = rspNew(serial, status, data, len)) m_queue.push(r);
}

void CEngRspTask::Run() {
    for (;;) {
        if (!m_queue.Wait(-1)) break;
        auto* r = static_cast<Record_Engine_Rsp*>(m_queue.pop());
        if (!r) {
            if (Stopping() || m_queue.Quitting()) break;
            continue;
        }
        Deliver(r->serial, r->status, r->len ? r->Data() : nullptr, r->len);
        Drive_Free(r);
    }
}

int CEngRspTask::Stop() {
    m_bStop = true;
    m_queue.Quit();
    return Drive_Chread::Stop();
}

void CEngRspTask::Deliver(uint32_t serial, uint32_t status, const unsigned char* data,
                          uint32_t len) {
    if (serial == 0) {
        TD_LOG("Engine Response : Serial is zero.");
        return;
    }
    CEngWorkList* w = g_pWorkList.load();
    if (!w) return;
    Record_Engine_Ask* r = w->Find(serial);
    if (!r) return;
    TD_LOG("Engine Response SerialNo= %u，pRecord->nCmd,Status = 0x%X，BufferLen = %u，Left = %ld",
           serial, status, len, static_cast<long>(w->count()));
    if (r->callback) r->callback(r->nCmd, r->lparam, r->nparam, r->extra, status, data, len);
    if (Engine_Status_Final(status)) Engine_Ask_Free(w->Remove(serial));
}

int Engine_Queue_Cmd(uint32_t serial, uint32_t cmd, const void* data, uint32_t len,
                     const CEngCallback& cb, uint64_t code, int64_t lparam, int32_t nparam,
                     bool internal) {
    Record_Engine_Ask* r =
        Engine_Ask_New(serial, cmd, len ? data : nullptr, len, cb, code, lparam, nparam);
    if (!r) return 0;
    r->bInternal = internal;
    CEngCmdTask* t;
    {
        CTDAutoLock g(g_taskLock);
        t = g_pCmdTask.load();
        if (!t) {
            Engine_Ask_Free(r);
            return 0;
        }
        if (!t->Try_Lock_Dispatch()) {
            t->Queue(r);
            return 1;
        }
    }
    // The task lock is let go before the looper table's lock is taken (a looper
    // opening queues its first command with the table locked); the dispatch lock
    // keeps the task alive, as its stop waits for it.
    if (!t->Dispatch_Direct(r)) t->Queue(r);
    t->Unlock_Dispatch();
    return 1;
}

void Engine_Post_Rsp(uint32_t serial, uint32_t status, const void* data, uint32_t len) {
    CTDAutoLock g(g_taskLock);
    if (CEngRspTask* t = g_pRspTask.load()) t->Post_Rsp(serial, status, data, len);
}

int Engine_Start_Tasks() {
    CTDAutoLock g(g_taskLock);
    if (g_pCmdTask.load()) return 0;
    g_pWorkList = new CEngWorkList;
    auto* rsp = new CEngRspTask;
    auto* cmd = new CEngCmdTask;
    g_pRspTask = rsp;
    g_pCmdTask = cmd;
    rsp->Start();
    return cmd->Start();
}

void Engine_Stop_Cmd_Task() {
    CEngCmdTask* cmd;
    {
        CTDAutoLock g(g_taskLock);
        cmd = g_pCmdTask.exchange(nullptr);
    }
    if (!cmd) return;
    cmd->Stop();
    delete cmd;
}

void Engine_Stop_Rsp_Task() {
    CEngRspTask* rsp;
    {
        CTDAutoLock g(g_taskLock);
        rsp = g_pRspTask.exchange(nullptr);
    }
    if (rsp) {
        rsp->Stop();
        delete rsp;
    }
    CEngWorkList* w = g_pWorkList.exchange(nullptr);
    if (!w) return;
    // Commands whose module never gave a final answer: close them so no callback is held forever.
    while (auto* r = static_cast<Record_Engine_Ask*>(w->pop())) {
        if (r->callback)
            r->callback(r->nCmd, r->lparam, r->nparam, r->extra, kStatusNoLooper, nullptr, 0);
        Engine_Ask_Free(r);
    }
    delete w;
}

void Engine_Stop_Tasks() {
    Engine_Stop_Cmd_Task();
    Engine_Stop_Rsp_Task();
}

CEngCmdTask* Engine_Cmd_Task() {
    return g_pCmdTask.load();
}
CEngWorkList* Engine_Work_List() {
    return g_pWorkList.load();
}
