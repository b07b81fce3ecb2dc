#include "engine/bridge/TDEngineAPI.h"

#include <memory>
#include <mutex>

#include "engine/bridge/TDUUIDManager.h"
#include "engine/main/engine_main.h"
#include "engine/main/engine_name.h"
#include "platform/dispatch/queue.h"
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
                            int nParam, TDEngineQueue queue, TDEngineBlock block) {
    if (tlvLen < 0 || !tlvIn) tlvLen = 0;
    if (g_nLogSwitch) {
        const char* desc = nullptr;
        Engine_Cmd_Name(static_cast<uint32_t>(cmd), nullptr, &desc);
        TD_LOG("数据引擎<==UI 接口: 0x%06x(%s), 长度: %d", cmd, desc, tlvLen);
    }
    TDEngineBlock post;
    if (block) {
        if (!queue)
            queue = [](std::function<void()> task) { pf::mainQueue()->async(std::move(task)); };
        // Shared by the registration and every posted answer, so the completion goes with the
        // last answer, on the caller's queue.
        auto shared = std::make_shared<TDEngineBlock>(std::move(block));
        post = [queue = std::move(queue), shared](TDEngineAnswer&& answer) {
            queue([shared, answer = std::move(answer)]() mutable {
                if (g_nLogSwitch) {
                    const char* desc = nullptr;
                    Engine_Cmd_Name(answer.cmd, nullptr, &desc);
                    TD_LOG("数据引擎==>UI 接口: 0x%06x(%s), 状态字: 0x%05x,  tlv数据长度: %d",
                           answer.cmd, desc, answer.status, static_cast<int>(answer.data.size()));
                }
                (*shared)(std::move(answer));
            });
        };
    }
    // Engine_Cmd only copies the bytes into the command queue, so the caller's buffer is free at
    // once.
    Engine_Cmd(static_cast<uint32_t>(cmd), tlvIn, static_cast<uint32_t>(tlvLen), code, lParam,
               nParam, std::move(post));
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
