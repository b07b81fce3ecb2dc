// The client's one door to the engine: the bridge's operations as a replaceable port, so the
// command layer can run against the real bridge or a scripted fake. Only this file and its
// default implementation know the bridge.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/core/TDXClientEnv.h"
#include "engine/bridge/TDEngineAnswer.h"

class TDXEnginePort {
public:
    virtual ~TDXEnginePort() = default;
    // Copies the request bytes before returning and calls the answer on the queue, once per
    // answer, until a final status (anything outside 0x10000..0x10065).
    virtual void EngineCmd(int32_t cmd, const uint8_t* tlv, int32_t length, uint64_t code,
                           uint64_t lParam, uint32_t nParam, TDXQueue queue,
                           TDEngineBlock answer) = 0;
    virtual void EngineRootDir(const std::string& dir) {}
    virtual void EngineInit(uint32_t logSwitch, uint32_t clientVersion) {}
    virtual void EngineShut() {}
    virtual void EngineSetNetType(int32_t type) {}
    virtual void EngineEnterBackground() {}
    virtual void EngineEnterForeground() {}
    virtual void EngineSetPush(const std::vector<uint8_t>& token, uint8_t enabled, uint8_t device,
                               uint8_t sound, uint8_t text, const std::string& appId) {}
    virtual std::optional<std::string> EngineGetUUID() { return std::nullopt; }
    // A folder of the engine's (mode 0: video bodies); empty when there is none.
    virtual std::string EngineGetPath(int) { return {}; }
};

namespace TDXEngine {
// The port in use: the engine bridge unless another was set. Setting none means no engine:
// every command then answers 0x10066 (not delivered).
std::shared_ptr<TDXEnginePort> port();
void setPort(std::shared_ptr<TDXEnginePort> port);
// Goes back to the engine bridge.
void useBridge();
std::shared_ptr<TDXEnginePort> bridgePort();
}  // namespace TDXEngine
