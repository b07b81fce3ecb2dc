#include "engine/bridge/TDEngineAPI.h"

#include <memory>
#include <mutex>

#include "engine/bridge/TDUUIDManager.h"
#include "engine/main/engine_main.h"
#include "engine/main/engine_name.h"
#include "share/drive/drive_log.h"

TDEngineAPI& TDEngineAPI::shareInstance() {
    static TDEngineAPI instance;
    return instance;
}

void TDEngineAPI::EngineInit(unsigned int logSwitch, unsigned int clientVersion) {
    Engine_Init(4, logSwitch, clientVersion);
}

void TDEngineAPI::EngineShut() {
    Engine_Shut();
}

void TDEngineAPI::EngineRootDir(const char* path) {
    Engine_Set_RootDir(path);
}

void TDEngineAPI::EngineCmd(int cmd, const char* tlvIn, int tlvLen, uint64_t code, int64_t lParam,
                            int nParam, pf::QueuePtr queue, TDEngineBlock block) {
    if (tlvLen < 0 || !tlvIn) tlvLen = 0;
    if (g_nLogSwitch) {
        const char* desc = nullptr;
        Engine_Cmd_Name(static_cast<uint32_t>(cmd), nullptr, &desc);
        TD_LOG("数据引擎<==UI 接口: 0x%06x(%s), 长度: %d", cmd, desc, tlvLen);
    }
    if (!queue) queue = pf::mainQueue();
    // The holder: shared by the command record and its registration, released with the final
    // answer.
    auto shared = block ? std::make_shared<TDEngineBlock>(std::move(block)) : nullptr;
    uint32_t want = static_cast<uint32_t>(cmd);
    CEngCallback holder = [want, shared, queue](uint32_t c, int64_t lp, int32_t np, uint64_t,
                                                uint32_t status, const unsigned char* data,
                                                uint32_t len) {
        if (c != want || !shared) return;
        auto copy = data && len
                        ? std::make_shared<std::string>(reinterpret_cast<const char*>(data), len)
                        : nullptr;
        queue->async([shared, copy, c, lp, np, status]() {
            if (g_nLogSwitch) {
                const char* desc = nullptr;
                Engine_Cmd_Name(c, nullptr, &desc);
                TD_LOG("数据引擎==>UI 接口: 0x%06x(%s), 状态字: 0x%05x,  tlv数据长度: %d", c, desc,
                       status, copy ? static_cast<int>(copy->size()) : 0);
            }
            (*shared)(static_cast<int>(c), lp, np, static_cast<int>(status),
                      copy ? copy->data() : nullptr, copy ? static_cast<int>(copy->size()) : 0);
        });
    };
    // Engine_Cmd only copies the bytes into the command queue, so the caller's buffer is free at
    // once.
    Engine_Cmd(want, tlvIn, static_cast<uint32_t>(tlvLen), code, lParam, nParam, holder);
}

const char* TDEngineAPI::EngineGetUUID() {
    static std::mutex m;
    static std::string last;
    std::lock_guard<std::mutex> g(m);
    last = TDUUIDManager::getUUID();
    return last.c_str();
}

void TDEngineAPI::EngineEnterBackground() {
    Engine_Enter_Background();
}
void TDEngineAPI::EngineEnterForeground() {
    Engine_Enter_Foreground();
}

void TDEngineAPI::EngineSetPush(const std::vector<uint8_t>& token, unsigned char enabled,
                                unsigned char device, unsigned char sound, unsigned char text,
                                const std::string& appId) {
    Engine_Set_Push(token.data(), static_cast<uint32_t>(token.size()), enabled, device, sound, text,
                    appId.c_str());
}

void TDEngineAPI::EngineLog(const char* text) {
    if (!text || !g_nLogSwitch) return;
    TD_LOG("引擎UI日志：%s", text);
}

std::string TDEngineAPI::EngineGetPath(int mode) {
    return Engine_Get_VideoPath(mode);
}

void TDEngineAPI::EngineSetNetType(int type) {
    Engine_Set_NetType(type);
}
