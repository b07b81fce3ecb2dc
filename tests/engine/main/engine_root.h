// A fresh engine root for a test: a temporary folder, made the engine's root,
// holding the settings file the engine reads when it starts.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/main/engine_config.h"
#include "engine/main/engine_main.h"

// Resets the settings and writes a settings file with the console log off and
// `conf` after it. Returns the folder, or "" when it could not be made.
inline std::string Make_Engine_Root(const char* name, const std::string& conf = {}) {
    std::string root = std::string("/tmp/tidemar-") + name + "-XXXXXX";
    if (!mkdtemp(root.data())) return {};
    Engine_Config_Reset();
    Engine_Set_RootDir(root.c_str());
    std::filesystem::create_directories(root + "/tidemar2.0");
    std::ofstream(root + "/tidemar2.0/engine.conf") << "log_console = 0\n" << conf;
    return root;
}

// Settings that send registration and the network check to a local test peer.
inline std::string Peer_Engine_Conf(uint16_t udpPort) {
    return "register_host = 127.0.0.1\nregister_port = " + std::to_string(udpPort) +
           "\nnet_check_host = 127.0.0.1\n";
}
