// The engine port of the running app: the engine bridge itself.
#include <memory>

#include "client/core/TDXEnginePort.h"
#include "engine/bridge/TDEngineAPI.h"

namespace {

class TDXBridgePort : public TDXEnginePort {
public:
    void EngineCmd(int32_t cmd, const uint8_t* tlv, int32_t length, uint64_t code, uint64_t lParam,
                   uint32_t nParam, TDXQueue queue, TDEngineBlock answer) override {
        TDEngineAPI::EngineCmd(cmd, reinterpret_cast<const char*>(tlv), length, code,
                               static_cast<int64_t>(lParam), static_cast<int>(nParam),
                               std::move(queue), std::move(answer));
    }
    void EngineRootDir(const std::string& dir) override { TDEngineAPI::EngineRootDir(dir.c_str()); }
    void EngineInit(uint32_t logSwitch, uint32_t clientVersion) override {
        TDEngineAPI::EngineInit(logSwitch, clientVersion);
    }
    void EngineShut() override { TDEngineAPI::EngineShut(); }
    void EngineSetNetType(int32_t type) override { TDEngineAPI::EngineSetNetType(type); }
    void EngineEnterBackground() override { TDEngineAPI::EngineEnterBackground(); }
    void EngineEnterForeground() override { TDEngineAPI::EngineEnterForeground(); }
    void EngineSetPush(const std::vector<uint8_t>& token, uint8_t enabled, uint8_t device,
                       uint8_t sound, uint8_t text, const std::string& appId) override {
        TDEngineAPI::EngineSetPush(token, enabled, device, sound, text, appId);
    }
    std::optional<std::string> EngineGetUUID() override {
        const char* id = TDEngineAPI::EngineGetUUID();
        if (!id) return std::nullopt;
        return std::string(id);
    }
    std::string EngineGetPath(int mode) override { return TDEngineAPI::EngineGetPath(mode); }
};

}  // namespace

std::shared_ptr<TDXEnginePort> TDXEngine::bridgePort() {
    static auto port = std::make_shared<TDXBridgePort>();
    return port;
}
