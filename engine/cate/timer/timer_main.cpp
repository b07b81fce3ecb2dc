#include "engine/cate/timer/timer_main.h"

#include <mutex>

#include "engine/bridge/TDEngineNames.h"
#include "engine/grive/grive_task.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_main.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint32_t kMessageSteps = 3072;
// Stages after the message store: media, photo, player, product and land.
constexpr uint32_t kSharedStages = 5;

std::mutex g_senderLock;
Timer_Roads_Sender& sender() {
    static Timer_Roads_Sender s;
    return s;
}

}  // namespace

void Timer_Set_Roads_Sender(Timer_Roads_Sender s) {
    std::lock_guard<std::mutex> g(g_senderLock);
    sender() = std::move(s);
}

void CTimerMain::On_Cmd() {
    switch (mAsk.m_nCmd) {
        case _Cmd_Timer_Task:
            Cmd_Timer_Task();
            break;
        case _Cmd_Timer_Clear:
            Cmd_Timer_Clear();
            break;
        case _Cmd_Timer_Finish:
        case _Cmd_Timer_Again:
            break;
        case _Cmd_Timer_Roads:
            Cmd_Timer_Roads();
            break;
        default:
            Not_Support_Cmd();
            break;
    }
}

void CTimerMain::Cmd_Timer_Task() {
    GTDTask* store = Looper()->m_pTask;
    if (!store) return;
    Cecord_Task job{};
    if (store->Fetch_Task(job)) {
        CDriveTLV tlv;
        tlv.AddTLV(_Tag_Data, &job, sizeof job);
        Looper()->Post_Cmd_TLV(job.nWord >> 16, &tlv);
        // Queued jobs run back to back.
        Looper()->Post_Cmd(_Cmd_Timer_Task, nullptr, 0);
        return;
    }
    Cmd_Timer_Clear();
}

// One step of the idle clean-up; the stores' steps remove nothing yet, so
// only the counters move, and they start again every local day.
void CTimerMain::Cmd_Timer_Clear() {
    if (Is_New_Day(m_nClearDay)) {
        m_nClearDay = Drive_Now_Sec();
        m_nClearStage = 0;
        m_nClearStep = 0;
    }
    if (m_nClearStage == 0) {
        if (m_nClearStep <= kMessageSteps) {
            ++m_nClearStep;
        } else {
            m_nClearStage = 1;
            m_nClearStep = 0;
        }
        return;
    }
    if (m_nClearStage <= kSharedStages) ++m_nClearStep;
}

void CTimerMain::Cmd_Timer_Roads() {
    if (g_nMainAccountCode.load() == 0) {
        TD_LOG(
            "\n\n ** CTimerMain::Cmd_Timer_Roads -- Up Roads Fail -- g_nMainAccountCode can't be "
            "0.\n");
        mRsp.m_nStatus = kStatusFailed;
        return;
    }
    uint32_t steps = mAsk.SeekInt(_Tag_Count);
    TD_LOG("\n Client up roads: %d\n", steps);
    Timer_Roads_Sender send;
    {
        std::lock_guard<std::mutex> g(g_senderLock);
        send = sender();
    }
    if (!send) {
        mRsp.m_nStatus = kStatusFailed;
        return;
    }
    // Answered from the outcome of the account module's request, with the server's status.
    mRsp.m_bPost = 0;
    uint32_t serial =
        send(Looper(), mAsk.m_nSerial, steps, [](uint32_t status, CEngRetPacket*, void*) {
            CEngRspData r;
            r.m_nStatus = status;
            return r;
        });
    if (serial == 0) {
        // Failed before it left: answered here, never as a success.
        mRsp.m_bPost = 1;
        mRsp.m_nStatus = kStatusNotSent;
    }
}

void Timer_Install() {
    Engine_Register_Cate(14, [](uint32_t n, CEngLooper* l) { return new CTimerMain(n, l); });
}
