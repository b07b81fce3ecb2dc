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
std::shared_ptr<CEngWorkList> g_pWorkList;
// Guards the task and work list pointers against a post racing the engine stop.
CTDMutex g_taskLock;

}  // namespace

Record_Engine_Ask* Engine_Ask_New(uint32_t serial, uint32_t cmd, const void* data, uint32_t len,
                                  TDEngineBlock cb, uint64_t code, int64_t lparam, int32_t nparam) {
    if (!data) len = 0;
    void* block = Drive_Calloc(sizeof(Record_Engine_Ask) + len);
    if (!block) return nullptr;
    auto* r = new (block) Record_Engine_Ask{};
    r->type = 0;
    r->serial = serial;
    r->nCmd = cmd;
    r->code = code;
    r->lparam = lparam;
    r->nparam = nparam;
    r->callback = std::move(cb);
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

void CEngWorkList::Register(Record_Engine_Ask* r) {
    Record_Engine_Ask* copy = Engine_Ask_New(r->serial, r->nCmd, nullptr, 0, std::move(r->callback),
                                             r->code, r->lparam, r->nparam);
    if (copy) push(copy);
}

void CEngWorkList::Unregister(Record_Engine_Ask* r) {
    Record_Engine_Ask key{};
    key.serial = r->serial;
    auto* copy = static_cast<Record_Engine_Ask*>(remove(&key));
    if (!copy) return;
    r->callback = std::move(copy->callback);
    Engine_Ask_Free(copy);
}

Record_Engine_Ask* CEngWorkList::Find(uint32_t serial) {
    Record_Engine_Ask key{};
    key.serial = serial;
    return static_cast<Record_Engine_Ask*>(find(&key));
}

void CEngWorkList::Deliver(uint32_t serial, uint32_t status, const void* data, uint32_t len) {
    if (serial == 0) {
        TD_LOG("Engine Response : Serial is zero.");
        return;
    }
    // One command's answers pass here one at a time, so they reach its callback (and the queue
    // the callback posts to) in the order they were made, the final one last.
    std::lock_guard<std::mutex> stripe(m_stripes[serial % kStripes]);
    Record_Engine_Ask* r = Find(serial);
    if (!r) return;
    TD_LOG("Engine Response SerialNo= %u，pRecord->nCmd,Status = 0x%X，BufferLen = %u，Left = %ld",
           serial, status, len, static_cast<long>(count()));
    bool final = Engine_Status_Final(status);
    if (final) {
        Record_Engine_Ask key{};
        key.serial = serial;
        remove(&key);
    }
    if (r->callback) {
        TDEngineAnswer a;
        a.cmd = r->nCmd;
        a.code = r->code;
        a.lParam = r->lparam;
        a.nParam = r->nparam;
        a.status = status;
        if (data && len) {
            auto* b = static_cast<const uint8_t*>(data);
            a.data.assign(b, b + len);
        }
        r->callback(std::move(a));
    }
    if (final) Engine_Ask_Free(r);
}

void CEngWorkList::Close_All(uint32_t status) {
    std::vector<uint32_t> serials;
    Lock();
    for (void* p = CTDList::begin(0); p; p = CTDList::next())
        serials.push_back(static_cast<Record_Engine_Ask*>(p)->serial);
    Unlock();
    for (uint32_t serial : serials) Deliver(serial, status, nullptr, 0);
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
    std::shared_ptr<CEngWorkList> w = r->callback ? Engine_Work_List() : nullptr;
    // Registered before it can run, as on the command thread; taken back when no looper takes it.
    if (w) w->Register(r);
    if (CEngLooper::Queue_On_Open(r)) return true;
    if (w) w->Unregister(r);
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
            if (std::shared_ptr<CEngWorkList> w = Engine_Work_List()) w->Register(r);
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
            if (std::shared_ptr<CEngWorkList> w = Engine_Work_List()) {
                w->Register(r);
                w->Deliver(r->serial, kStatusNoLooper, nullptr, 0);
            }
        }
        Engine_Ask_Free(r);
    }
    return rc;
}

int Engine_Queue_Cmd(uint32_t serial, uint32_t cmd, const void* data, uint32_t len,
                     TDEngineBlock cb, uint64_t code, int64_t lparam, int32_t nparam,
                     bool internal) {
    Record_Engine_Ask* r =
        Engine_Ask_New(serial, cmd, len ? data : nullptr, len, std::move(cb), code, lparam, nparam);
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

namespace {
thread_local CEngHeldAnswers* t_pHeld = nullptr;
}  // namespace

CEngHeldAnswers::CEngHeldAnswers() : m_pOuter(t_pHeld) {
    t_pHeld = this;
}

CEngHeldAnswers::~CEngHeldAnswers() {
    Release();
    t_pHeld = m_pOuter;
}

void CEngHeldAnswers::Add(uint32_t serial, uint32_t status, const void* data, uint32_t len) {
    auto* p = static_cast<const uint8_t*>(data);
    m_aHeld.push_back(
        {serial, status, p && len ? std::vector<uint8_t>(p, p + len) : std::vector<uint8_t>()});
}

void CEngHeldAnswers::Release() {
    while (!m_aHeld.empty()) {
        std::vector<Held> out;
        out.swap(m_aHeld);
        std::shared_ptr<CEngWorkList> w = Engine_Work_List();
        if (!w) return m_aHeld.clear();
        for (const Held& h : out)
            w->Deliver(h.serial, h.status, h.data.empty() ? nullptr : h.data.data(),
                       static_cast<uint32_t>(h.data.size()));
    }
}

void Engine_Post_Rsp(uint32_t serial, uint32_t status, const void* data, uint32_t len) {
    if (t_pHeld) return t_pHeld->Add(serial, status, data, len);
    if (std::shared_ptr<CEngWorkList> w = Engine_Work_List()) w->Deliver(serial, status, data, len);
}

int Engine_Start_Tasks() {
    CTDAutoLock g(g_taskLock);
    if (g_pCmdTask.load()) return 0;
    g_pWorkList = std::make_shared<CEngWorkList>();
    auto* cmd = new CEngCmdTask;
    g_pCmdTask = cmd;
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

void Engine_Close_Work_List() {
    std::shared_ptr<CEngWorkList> w = Engine_Work_List();
    if (!w) return;
    // Commands whose module never gave a final answer: close them so no callback is held forever.
    w->Close_All(kStatusNoLooper);
    CTDAutoLock g(g_taskLock);
    g_pWorkList.reset();
}

void Engine_Stop_Tasks() {
    Engine_Stop_Cmd_Task();
    Engine_Close_Work_List();
}

CEngCmdTask* Engine_Cmd_Task() {
    return g_pCmdTask.load();
}

std::shared_ptr<CEngWorkList> Engine_Work_List() {
    CTDAutoLock g(g_taskLock);
    return g_pWorkList;
}
