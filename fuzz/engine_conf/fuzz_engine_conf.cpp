// The engine settings file with any bytes in it: read, set aside when damaged, and
// every value it sets within what its field allows.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "engine/main/engine_config.h"
#include "fuzz/common/fuzz_input.h"
#include "platform/base/files.h"
#include "share/drive/drive_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string root = [] {
        std::string r = Fuzz_Scratch_Dir("conf");
        Drive_Set_Root(r.c_str());
        pf::makeDirectories(r + "/tidemar2.0");
        return r;
    }();
    if (size > 128 * 1024) return 0;
    const std::string path = root + "/tidemar2.0/engine.conf";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Engine_Config_Reset();
    Engine_Config_Load();
    const EngineConfig& c = Engine_Config();
    if (c.registerHost.size() > 63 || c.accountKeySource.size() != 16 ||
        c.loginCheckBlock.size() != 15 || c.keychainDir.find("..") != std::string::npos)
        __builtin_trap();
    return 0;
}
