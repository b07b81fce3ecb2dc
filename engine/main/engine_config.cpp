#include "engine/main/engine_config.h"

#include <functional>
#include <sstream>

#include "platform/base/files.h"
#include "platform/base/strings.h"
#include "share/drive/drive_file.h"
#include "share/drive/drive_log.h"

namespace {

constexpr size_t kMaxConfBytes = 64 * 1024;

bool parseBool(const std::string& v, bool& out) {
    if (v == "1" || v == "true" || v == "yes" || v == "on") return out = true, true;
    if (v == "0" || v == "false" || v == "no" || v == "off") return out = false, true;
    return false;
}

bool parsePort(const std::string& v, uint16_t& out) {
    if (v.empty() || v.size() > 5 || v.find_first_not_of("0123456789") != std::string::npos)
        return false;
    unsigned long n = std::stoul(v);
    if (n > 65535) return false;
    out = static_cast<uint16_t>(n);
    return true;
}

// Hosts travel in 64-byte fields.
bool parseHost(const std::string& v, std::string& out) {
    if (v.empty() || v.size() > 63 || v.find_first_of(" \t/") != std::string::npos) return false;
    out = v;
    return true;
}

bool parseText(const std::string& v, size_t len, std::string& out) {
    if (v.size() != len) return false;
    for (char ch : v)
        if (ch < 0x21 || ch > 0x7E) return false;
    out = v;
    return true;
}

bool parseHex16(const std::string& v, std::string& out) {
    if (v.size() != 32 || v.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return false;
    out = v;
    return true;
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
        {"log_console",
         [](EngineConfig& c, const std::string& v) { return parseBool(v, c.logConsole); }},
        {"register_host",
         [](EngineConfig& c, const std::string& v) { return parseHost(v, c.registerHost); }},
        {"register_port",
         [](EngineConfig& c, const std::string& v) { return parsePort(v, c.registerPort); }},
        {"register_host2",
         [](EngineConfig& c, const std::string& v) { return parseHost(v, c.registerHost2); }},
        {"register_port2",
         [](EngineConfig& c, const std::string& v) { return parsePort(v, c.registerPort2); }},
        {"local_port_a",
         [](EngineConfig& c, const std::string& v) { return parsePort(v, c.localPortA); }},
        {"local_port_b",
         [](EngineConfig& c, const std::string& v) { return parsePort(v, c.localPortB); }},
        {"local_port_c",
         [](EngineConfig& c, const std::string& v) { return parsePort(v, c.localPortC); }},
        {"net_check_host",
         [](EngineConfig& c, const std::string& v) { return parseHost(v, c.netCheckHost); }},
        {"account_key_source",
         [](EngineConfig& c, const std::string& v) {
             return parseText(v, 16, c.accountKeySource);
         }},
        {"account_key_mask1",
         [](EngineConfig& c, const std::string& v) { return parseHex16(v, c.accountKeyMask1); }},
        {"account_key_mask2",
         [](EngineConfig& c, const std::string& v) { return parseHex16(v, c.accountKeyMask2); }},
        {"login_check_block",
         [](EngineConfig& c, const std::string& v) { return parseText(v, 15, c.loginCheckBlock); }},
        {"web_data_key",
         [](EngineConfig& c, const std::string& v) { return parseText(v, 16, c.webDataKey); }},
        {"develop_run",
         [](EngineConfig& c, const std::string& v) { return parseBool(v, c.developRun); }},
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

void Engine_Config_Reset() {
    Engine_Config() = EngineConfig{};
}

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
    if (!pf::fileExists(full)) return 0;
    // The file is a few lines of text; binary junk or a huge file is damage, not settings.
    auto text = pf::readFile(full, kMaxConfBytes);
    if (!text || text->find('\0') != std::string::npos || !pf::isValidUtf8(*text)) {
        TD_WARN("engine.conf cannot be read; the built-in settings stay");
        pf::setAsideDamaged(full, "the engine settings");
        return 0;
    }
    std::istringstream in(*text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        size_t eq = t.find('=');
        if (eq == std::string::npos ||
            !Engine_Config_Set(trim(t.substr(0, eq)), trim(t.substr(eq + 1))))
            TD_WARN("engine.conf line %d ignored", n);
    }
    return 1;
}
