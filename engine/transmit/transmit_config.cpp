#include "engine/transmit/transmit_config.h"

#include <mutex>

#include "engine/main/engine_config.h"

namespace {

std::mutex g_lock;

Transmit_Config fromSettings(const EngineConfig& e) {
    Transmit_Config c;
    c.strRegisterHost = e.registerHost;
    c.nRegisterPort = e.registerPort;
    c.strRegisterHost2 = e.registerHost2;
    c.nRegisterPort2 = e.registerPort2;
    c.nLocalPortA = e.localPortA;
    c.nLocalPortB = e.localPortB;
    c.nLocalPortC = e.localPortC;
    c.strCheckHost = e.netCheckHost;
    return c;
}

Transmit_Config& current() {
    static Transmit_Config c = fromSettings(EngineConfig{});
    return c;
}

}  // namespace

Transmit_Config Transmit_Config::From_Engine() {
    return fromSettings(Engine_Config());
}

Transmit_Config Transmit_Get_Config() {
    std::lock_guard<std::mutex> g(g_lock);
    return current();
}

void Transmit_Set_Config(const Transmit_Config& config) {
    std::lock_guard<std::mutex> g(g_lock);
    current() = config;
}
