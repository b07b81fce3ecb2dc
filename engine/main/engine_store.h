// Seams for the stores: the engine start opens the shared stores and a
// looper opens its user's stores through these hooks, so the frame runs
// without them.
#pragma once

#include <cstdint>
#include <functional>

class CEngLooper;

struct CEngStoreHooks {
    // Engine start (unless mode 2) and stop: the shared stores, in their order.
    std::function<void()> open_shared;
    std::function<void()> close_shared;
    // A looper opening for a non-zero user code: fill looper.m_pMessage,
    // m_pUser, m_pTask, m_pBoat. Closing: delete them and null the pointers.
    std::function<void(CEngLooper& looper, uint64_t code)> open_user;
    std::function<void(CEngLooper& looper)> close_user;
    // Makes the looper's user store changes that wait for a group sync durable; the looper
    // calls it before it lets out the answers it held (its own thread).
    std::function<void(CEngLooper& looper)> sync_user;
    // A user setting of the looper's user store; 1 when found.
    std::function<int(CEngLooper& looper, uint32_t key, uint32_t& value)> select_setting;
};

void Engine_Set_Store_Hooks(CEngStoreHooks hooks);
const CEngStoreHooks& Engine_Store_Hooks();

// The heartbeat component of a looper (the transport supplies it).
class CEngAckBase {
public:
    virtual ~CEngAckBase() = default;
    virtual void Stop() = 0;
};

// The message channel: the messaging module installs how an event for the
// client is answered on the registered channel. Without it events are logged
// and dropped.
using CEngNotifyHook = std::function<void(uint64_t code, uint32_t kind, class CDriveTLV* tlv)>;
void Engine_Set_Notify_Hook(CEngNotifyHook hook);
void Engine_Msg_Notify(uint64_t code, uint32_t kind, class CDriveTLV* tlv);
