// Test stand-ins for the engine and the shell: a scripted engine port (command -> answers with
// status, TLV bytes and a delay on a manual clock), a manual main queue, and a recorder of
// notifications. Nothing here sleeps.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXEnginePort.h"
#include "client/core/TDXTLV.h"

namespace fake {

struct ScriptedAnswer {
    int32_t status = 0;
    TDXBytes tlv;
    int64_t delayMicro = 0;  // after the post
};

struct Posted {
    int32_t cmd;
    TDXBytes tlv;
    uint64_t code;
    uint64_t lParam;
    uint32_t nParam;
};

// One clock for the fake engine, the shell's device clock and the log's time stamps.
class World {
public:
    World();
    ~World();

    // Time.
    int64_t now = 1765843200000000;  // 2025-12-16 00:00:00 UTC
    void advance(int64_t micro);
    // Runs the main queue until nothing is left.
    void runUntilIdle();

    // Engine script.
    void script(int32_t cmd, std::vector<ScriptedAnswer> answers) { scripts_[cmd] = answers; }
    std::vector<Posted> posted;
    std::vector<std::string> notifications;
    std::shared_ptr<TDXEnginePort> port;
    std::string logDir;

    // Internals used by the port.
    struct Due {
        int64_t at;
        uint64_t seq;
        std::function<void()> deliver;
    };
    std::vector<Due> due_;
    uint64_t seq_ = 0;
    std::deque<std::function<void()>> mainQueue_;
    std::map<int32_t, std::vector<ScriptedAnswer>> scripts_;
    void fireDue();
};

// Reads the whole client log of the world's current day.
std::string readLog(const World& w);

}  // namespace fake
