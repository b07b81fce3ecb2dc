// Base of every feature command class: posts a numbered command with its TLV through the engine
// port, applies the offline rule, and turns every answer into a result on the caller's queue.
// Also wraps the engine's lifecycle and owns the client log.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataError.h"
#include "client/core/TDXTLV.h"

using TDXResultBlock = std::function<void(const TDXDataErrorPtr&)>;

// The class descriptor of a command class type: its name and its parseMoreError.
template <class API>
const TDXAPIClass* apiClassOf() {
    static const TDXAPIClass k{API::className(),
                               [](TDXDataError& e) { return API::parseMoreError(e); },
                               API::kMinusOneFails};
    return &k;
}

class TDXLAPI {
public:
    static const char* className() { return "TDXLAPI"; }
    // Failure texts of this class's own statuses; none here.
    static std::optional<std::string> parseMoreError(TDXDataError&) { return std::nullopt; }
    // Whether an answer of status -1 is a failure for this class.
    static constexpr bool kMinusOneFails = false;

    // Posts through this class. Subclasses hide it with their own one-liner so the result
    // names them.
    static void cmdPost(const std::shared_ptr<TDXTLV>& tlv, TDXQueue queue, TDXResultBlock block) {
        cmdPostAs(apiClassOf<TDXLAPI>(), tlv, std::move(queue), std::move(block));
    }
    static void cmdPostAs(const TDXAPIClass* api, const std::shared_ptr<TDXTLV>& tlv,
                          TDXQueue queue, TDXResultBlock block);
    // True when the command may go out while the app is offline.
    static bool passesOffline(uint32_t cmd);

    // Appends one line to today's client log.
    static void cmdMonitor(const std::string& text);
    // Path of the client log for a given device time (microseconds).
    static std::string clientLogPath(int64_t timeMicro);

    static void engineAckFire(TDXResultBlock block);
    struct StartInfo {
        std::string documentsDir;
        std::optional<int> runningModel;  // Info.plist "TidemarRunningModel"
        uint32_t issuerApp = 0;
        std::string userDefaultIP;     // "localIP"
        uint32_t userDefaultPort = 0;  // "localPort"
    };
    static void engineStart(const StartInfo& info);
    static void engineSetLocal() {}
    // Keeps the override in the shell; the caller stores it in the user defaults.
    static void engineSetServer(const std::string& ip, uint32_t port);
    static void EngineSetNetType(uint8_t type);
    static void engineShutdown();
    static void engineEnterBackground();
    static void engineEnterForeground();
    static void engineSetPush(const std::vector<uint8_t>& token, uint8_t enabled, uint8_t device,
                              uint8_t sound, uint8_t text, const std::string& appId);
    static std::optional<std::string> getUUID();
};
