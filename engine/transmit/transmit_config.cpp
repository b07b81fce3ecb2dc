#include "engine/transmit/transmit_config.h"

#include <charconv>
#include <fstream>
#include <mutex>

namespace {

std::mutex g_lock;
Transmit_Config& current() {
    static Transmit_Config c;
    return c;
}

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

bool port(const std::string& v, uint16_t& out) {
    unsigned n = 0;
    auto r = std::from_chars(v.data(), v.data() + v.size(), n);
    if (r.ec != std::errc() || r.ptr != v.data() + v.size() || n > 65535) return false;
    out = static_cast<uint16_t>(n);
    return true;
}

bool host(const std::string& v, std::string& out) {
    // Hosts go into 64-byte fields downstream.
    if (v.empty() || v.size() > 63) return false;
    out = v;
    return true;
}

}  // namespace

Transmit_Config Transmit_Get_Config() {
    std::lock_guard<std::mutex> g(g_lock);
    return current();
}

void Transmit_Set_Config(const Transmit_Config& config) {
    std::lock_guard<std::mutex> g(g_lock);
    current() = config;
}

bool Transmit_Load_Config(const std::string& path) {
    std::ifstream in(path);
    if (!in) return false;
    Transmit_Config c = Transmit_Get_Config();
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string k = trim(line.substr(0, eq)), v = trim(line.substr(eq + 1));
        if (k == "register_host") host(v, c.strRegisterHost);
        else if (k == "register_port") port(v, c.nRegisterPort);
        else if (k == "register_host2") host(v, c.strRegisterHost2);
        else if (k == "register_port2") port(v, c.nRegisterPort2);
        else if (k == "local_port_a") port(v, c.nLocalPortA);
        else if (k == "local_port_b") port(v, c.nLocalPortB);
        else if (k == "local_port_c") port(v, c.nLocalPortC);
        else if (k == "check_host") host(v, c.strCheckHost);
    }
    Transmit_Set_Config(c);
    return true;
}
