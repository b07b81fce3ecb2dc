// The installed transport, store hooks and message-channel hook.
#include <mutex>

#include "engine/bridge/TDEngineNames.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_packet.h"
#include "engine/main/engine_store.h"
#include "engine/main/engine_transport.h"
#include "share/drive/drive_log.h"

namespace {

std::mutex g_hookLock;
std::function<std::unique_ptr<CEngTransport>()> g_transportFactory;
CEngStoreHooks g_storeHooks;
CEngNotifyHook g_notifyHook;

CEngTransport& defaultTransport() {
    static CEngTransport t;
    return t;
}

}  // namespace

// Set by the engine start and stop (engine_main.cpp).
CEngTransport* g_pTransport = nullptr;

CEngAskPacket* CEngTransport::New_Ask_Packet() {
    return new CEngPlainAsk;
}
CEngRetPacket* CEngTransport::New_Ret_Packet() {
    return new CEngPlainRet;
}

void CEngTransport::Transmit(std::unique_ptr<CEngTransmitAsk> ask) {
    Engine_Transmit_Done(std::move(ask), kStatusNotSent, nullptr, 0);
}

void Engine_Set_Transport_Factory(std::function<std::unique_ptr<CEngTransport>()> factory) {
    std::lock_guard<std::mutex> g(g_hookLock);
    g_transportFactory = std::move(factory);
}

std::unique_ptr<CEngTransport> Engine_Make_Transport() {
    std::lock_guard<std::mutex> g(g_hookLock);
    return g_transportFactory ? g_transportFactory() : nullptr;
}

CEngTransport* Engine_Transport() {
    return g_pTransport ? g_pTransport : &defaultTransport();
}

void Engine_Transmit_Done(std::unique_ptr<CEngTransmitAsk> ask, uint32_t status,
                          const unsigned char* bytes, uint32_t len) {
    if (!ask) return;
    CEngLooper::Answer_To_Looper(ask->nUISerial, ask->nIns, ask->handler, ask->nCode,
                                 ask->nLooperGen, status, bytes, len);
}

void Engine_Set_Store_Hooks(CEngStoreHooks hooks) {
    std::lock_guard<std::mutex> g(g_hookLock);
    g_storeHooks = std::move(hooks);
}

const CEngStoreHooks& Engine_Store_Hooks() {
    return g_storeHooks;
}

void Engine_Set_Notify_Hook(CEngNotifyHook hook) {
    std::lock_guard<std::mutex> g(g_hookLock);
    g_notifyHook = std::move(hook);
}

void Engine_Msg_Notify(uint64_t code, uint32_t kind, CDriveTLV* tlv) {
    CEngNotifyHook h;
    {
        std::lock_guard<std::mutex> g(g_hookLock);
        h = g_notifyHook;
    }
    if (!h) {
        TD_LOG("错误：MsgNotify，gnNotifySerial为0");
        return;
    }
    h(code, kind, tlv);
}
