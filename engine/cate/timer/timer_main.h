// The timer module (module 14): runs a user's queued background jobs one
// after another, takes an idle clean-up step when none waits, and uploads the
// day's walking-road steps through the account module.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/main/engine_cate.h"

// How the account module sends the roads request for a looper: the UI serial
// to answer, the step count, and the handler of the outcome. Returns the
// request's serial, 0 when it failed at once (the handler has then run).
using Timer_Roads_Sender = std::function<uint32_t(CEngLooper* looper, uint32_t uiSerial,
                                                  uint32_t steps, const CEngRspHandler& handler)>;
void Timer_Set_Roads_Sender(Timer_Roads_Sender sender);

class CTimerDriver : public CEngCate {
public:
    using CEngCate::CEngCate;
};

class CTimerServer : public CTimerDriver {
public:
    using CTimerDriver::CTimerDriver;
    void On_Ins() override { Not_Support_Cmd(); }
};

class CTimerMain : public CTimerServer {
public:
    using CTimerServer::CTimerServer;
    void On_Cmd() override;

    // The idle clean-up counters: the local day they belong to, the stage and the step.
    uint32_t m_nClearDay = 0;
    uint32_t m_nClearStage = 0;
    uint32_t m_nClearStep = 0;

private:
    void Cmd_Timer_Task();
    void Cmd_Timer_Clear();
    void Cmd_Timer_Roads();
};

// Registers the module under number 14.
void Timer_Install();
