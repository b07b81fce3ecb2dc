#include "engine/main/engine_config.h"

#include <fstream>
#include <functional>

#include "share/drive/drive_file.h"
#include "share/drive/drive_log.h"

namespace {

bool parseBool(const std::string& v, bool& out) {
    if (v == "1" || v == "true" || v == "yes" || v == "on") return out = true, true;
    if (v == "0" || v == "false" || v == "no" || v == "off") return out = false, true;
    return false;
}

using Setter = std::function<bool(EngineConfig&, const std::string&)>;

const std::map<std::string, Setter>& setters() {
    static const std::map<std::string, Setter> s = {
        {"keychain_dir",
         [](EngineConfig& c, const std::string& v) {
             if (v.empty() || v.find("..") != std::string::npos) return false;
             c.keychainDir = v;
             return true;
         }},
        {"log_console", [](EngineConfig& c, const std::string& v) { return parseBool(v, c.logConsole); }},
    };
    return s;
}

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

}  // namespace

EngineConfig& Engine_Config() {
    static EngineConfig c;
    return c;
}

void Engine_Config_Reset() { Engine_Config() = EngineConfig{}; }

bool Engine_Config_Set(const std::string& key, const std::string& value) {
    auto it = setters().find(key);
    if (it == setters().end()) {
        Engine_Config().extra[key] = value;
        return true;
    }
    return it->second(Engine_Config(), value);
}

int Engine_Config_Load(const std::string& path) {
    std::string full = !path.empty() && path[0] == '/' ? path : Drive_Full_Path(path);
    std::ifstream in(full);
    if (!in) return 0;
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        size_t eq = t.find('=');
        if (eq == std::string::npos || !Engine_Config_Set(trim(t.substr(0, eq)), trim(t.substr(eq + 1))))
            TD_WARN("engine.conf line %d ignored", n);
    }
    return 1;
}
