#include "engine/grive/grive_task.h"

#include <atomic>
#include <cinttypes>
#include <cstring>

#include "engine/bridge/TDEngineNames.h"
#include "share/drive/drive_store_log.h"

namespace {

std::atomic<GTDTask::Poster> g_poster{nullptr};

uint32_t Type_Of(uint32_t w) {
    return (w >> 8) & 0xFF;
}
uint32_t Cmd_Of(uint32_t w) {
    return w >> 16;
}
constexpr uint32_t kRunning = 2;
constexpr uint32_t kTries = 0xF8;

}  // namespace

void GTDTask::Set_Poster(Poster fn) {
    g_poster = fn;
}

GTDTask::GTDTask(void* pLooper, uint64_t nUserCode) : GTDBase(pLooper) {
    Open_Cell("task", 0, nUserCode, kGTD_Cell_Version, Drive_Sync::kEach);
    m_pTask = new Gable_Task(m_pCell[0], 1);
    m_pTask->Set_Cache_Index(0);
    // A job that was running when the engine stopped runs again.
    m_pTask->Update_Walk(0, [](Cecord_Task& t) {
        if (!(t.nWord & (kRunning | kTries))) return false;
        t.nWord &= ~(kRunning | kTries);
        return true;
    });
}

GTDTask::~GTDTask() {
    delete m_pTask;
}

Cecord_Task* GTDTask::Find_Job(const Cecord_Task& task) {
    return m_pTask->Find_If(0, [&](const Cecord_Task& r) {
        return r.nCode == task.nCode && (r.nWord ^ task.nWord) < 256;
    });
}

void GTDTask::Insert_Task(const Cecord_Task& task) {
    Cecord_Task* r = Find_Job(task);
    if (r) {
        if (r->nWord & kRunning) {
            DRIVE_LOG("任务正在进行中！可能重复了");
        } else {
            r->nWord &= ~kTries;
            m_pTask->Save(1, 0);
            m_bPending = 1;
        }
        DRIVE_LOG("任务重复了！已经存在任务列表中:pTask->nCode=%" PRId64
                  ",pTask->nType=%d,pTask->nCmd=0x%x",
                  static_cast<int64_t>(task.nCode), static_cast<int>(Type_Of(task.nWord)),
                  Cmd_Of(task.nWord));
        return;
    }
    if (m_pTask->Append_Key(task.nCode) != 0) return;
    Cecord_Task& t = m_pTask->Cur();
    t.nWord = (task.nWord & 0xFFFFFF00u) | (task.nWord & 1u);
    t.nZero = 0;
    t.nFieldA = task.nFieldA;
    t.nFieldB = task.nFieldB;
    t.nFieldC = task.nFieldC;
    if (task.nWord & 1u) {
        // The table keeps the data word in bit 0 of the flags; the extension follows it.
        t.nWord &= ~1u;
        std::memcpy(t.aData, task.aData, sizeof t.aData);
        m_pTask->Mark_Extend_Changed();
    }
    m_pTask->Save(1, 0);
    m_bPending = 1;
    DRIVE_LOG("Insert_Task:pTask->nCode=%" PRId64 ",pTask->nType=%d,pTask->nCmd=0x%x",
              static_cast<int64_t>(task.nCode), static_cast<int>(Type_Of(task.nWord)),
              Cmd_Of(task.nWord));
    if (Poster p = g_poster.load()) p(m_pOwner, _Cmd_Timer_Task);
}

int GTDTask::Fetch_Task(Cecord_Task& out) {
    out.nCode = 0;
    if (!m_bPending) return 0;
    for (uint8_t* x = m_pTask->Seek_First(0); x;) {
        Cecord_Task& r = m_pTask->Cur();
        if (r.nWord & kRunning) {
            DRIVE_LOG("任务正在进行中l_pTask->nDoing ＝ 1");
            x = m_pTask->Seek_Next();
            continue;
        }
        if ((r.nWord & 0xF0) >= 0xE9 || ((r.nWord & kTries) >> 3) >= 30) {
            DRIVE_LOG("任务重试了超过次数了");
            m_pTask->Erase();
            x = m_pTask->Seek_Next();
            continue;
        }
        if (r.nWord & 1u) {
            m_pTask->Read_Extend();
            std::memcpy(&out, &r, sizeof(Cecord_Task));
        } else {
            std::memcpy(&out, &r, 32);
        }
        r.nWord |= kRunning;
        m_pTask->Save(1, 0);
        m_bPending = 1;
        DRIVE_LOG("Fetch_Task:pTask->nCode=%" PRId64 ",pTask->nType=%d,pTask->nCmd=0x%x",
                  static_cast<int64_t>(out.nCode), static_cast<int>(Type_Of(out.nWord)),
                  Cmd_Of(out.nWord));
        return 1;
    }
    m_bPending = 0;
    return 0;
}

int GTDTask::Retry_Task(const Cecord_Task& task) {
    Cecord_Task* r = Find_Job(task);
    if (!r) {
        m_bPending = 0;
        return 0;
    }
    uint32_t nLimit = (task.nWord & kTries) >> 3;
    uint32_t n = (((r->nWord & kTries) >> 3) + 1) & 31;
    if (n > nLimit) n = 30;
    r->nWord = (r->nWord & ~(kTries | kRunning)) | (n << 3);
    m_pTask->Save(1, 0);
    m_bPending = 1;
    return 1;
}

int GTDTask::Finish_Task(const Cecord_Task& task) {
    if (!Find_Job(task)) return 0;
    m_pTask->Erase();
    DRIVE_LOG("Finish_Task:pTask->nCode=%" PRId64 ",pTask->nType=%d,pTask->nCmd=0x%x",
              static_cast<int64_t>(task.nCode), static_cast<int>(Type_Of(task.nWord)),
              Cmd_Of(task.nWord));
    return 1;
}
