// Engine settings: values with built-in defaults, overridable from
// tidemar2.0/engine.conf under the root ("key = value" lines, '#' comments)
// and by tests. Parts of the engine add their fields here.
#pragma once

#include <map>
#include <string>

struct EngineConfig {
    // Keychain stand-in: one 0600 file per item, outside tidemar2.0/data/
    // (which the data-format check wipes). Relative to the root.
    std::string keychainDir = "tidemar2.0/keychain";
    // Echo engine log lines on the standard output.
    bool logConsole = true;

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
