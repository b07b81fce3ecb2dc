// The transport's view of the engine settings (registration endpoints, local
// server ports, the network check's host): a copy that transport threads read
// safely while tests or the engine start replace it.
#pragma once

#include <cstdint>
#include <string>

struct Transmit_Config {
    std::string strRegisterHost;
    uint16_t nRegisterPort = 0;
    std::string strRegisterHost2;
    uint16_t nRegisterPort2 = 0;
    uint16_t nLocalPortA = 0;
    uint16_t nLocalPortB = 0;
    uint16_t nLocalPortC = 0;
    std::string strCheckHost;

    // The values of the engine settings now in force.
    static Transmit_Config From_Engine();
};

// The settings in force; until set, the engine settings' defaults.
Transmit_Config Transmit_Get_Config();
void Transmit_Set_Config(const Transmit_Config& config);
