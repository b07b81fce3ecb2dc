// The transport's settings: registration endpoints, the host the network
// check resolves, and the local server's ports. Defaults live only here; the
// engine settings file and tests override them.
#pragma once

#include <cstdint>
#include <string>

struct Transmit_Config {
    std::string strRegisterHost = "reg.tidemar.app";
    uint16_t nRegisterPort = 8659;
    std::string strRegisterHost2 = "reg2.tidemar.app";
    uint16_t nRegisterPort2 = 50205;
    uint16_t nLocalPortA = 50805;
    uint16_t nLocalPortB = 50705;
    uint16_t nLocalPortC = 0;
    std::string strCheckHost = "www.tidemar.app";
};

// The settings in force (a copy; safe from any thread).
Transmit_Config Transmit_Get_Config();
void Transmit_Set_Config(const Transmit_Config& config);
// Reads "key = value" lines (register_host, register_port, register_host2,
// register_port2, local_port_a/b/c, check_host); unknown keys and bad numbers
// are skipped. Returns false when the file cannot be read.
bool Transmit_Load_Config(const std::string& path);
