// Engine settings: values with built-in defaults, overridable from
// tidemar2.0/engine.conf under the root ("key = value" lines, '#' comments)
// and by tests. Parts of the engine add their fields here.
#pragma once

#include <cstdint>
#include <map>
#include <string>

struct EngineConfig {
    // Keychain stand-in: one 0600 file per item, outside tidemar2.0/data/
    // (which the data-format check wipes). Relative to the root.
    std::string keychainDir = "tidemar2.0/keychain";
    // Echo engine log lines on the standard output.
    bool logConsole = true;

    // Transport: the registration endpoints (deployment kind 0, kinds 1 and 2),
    // the local server's ports, and the host whose resolution tells whether
    // the network is usable.
    std::string registerHost = "reg.tidemar.app";
    uint16_t registerPort = 8659;
    std::string registerHost2 = "reg2.tidemar.app";
    uint16_t registerPort2 = 50205;
    uint16_t localPortA = 50805;
    uint16_t localPortB = 50705;
    uint16_t localPortC = 0;
    std::string netCheckHost = "www.tidemar.app";

    // Keys no field claims, kept for later readers.
    std::map<std::string, std::string> extra;
};

EngineConfig& Engine_Config();
// Back to the built-in defaults.
void Engine_Config_Reset();
// Sets one value by key; false for a malformed value of a known key (the
// field keeps its value). Unknown keys go to `extra`.
bool Engine_Config_Set(const std::string& key, const std::string& value);
// Reads the settings file (relative to the root when not absolute). 1 when
// read, 0 when absent or unreadable. Malformed lines are logged and skipped.
int Engine_Config_Load(const std::string& path = "tidemar2.0/engine.conf");
