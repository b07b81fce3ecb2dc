// A user's persistent queue of background jobs, run one at a time by the timer command.
// Sync policy: every commit, so that a queued job survives a power cut.
#pragma once

#include <cstdint>

#include "engine/gable/gable_task.h"
#include "engine/grive/grive_base.h"

class GTDTask : public GTDBase {
public:
    // How the store posts a command to its user's looper (set by the engine at start).
    using Poster = void (*)(void* pLooper, uint32_t nCmd);
    static void Set_Poster(Poster fn);

    GTDTask(void* pLooper, uint64_t nUserCode);
    ~GTDTask() override;

    void Insert_Task(const Cecord_Task& task);
    int Fetch_Task(Cecord_Task& out);
    int Retry_Task(const Cecord_Task& task);
    int Finish_Task(const Cecord_Task& task);
    uint32_t Pending() const { return m_bPending; }

private:
    Cecord_Task* Find_Job(const Cecord_Task& task);

    uint32_t m_bPending = 1;
    Gable_Task* m_pTask;
};
