// A temporary storage root with a fixed device key, for benchmarks of the
// record stores; removed with everything under it when the root goes. It lies under
// TIDEMAR_BENCH_DIR (default /tmp), which should be a disk folder: the stores sync.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/grive/grive_public.h"
#include "share/drive/drive_file.h"

struct Bench_Store_Root {
    Bench_Store_Root() {
        const char* dir = getenv("TIDEMAR_BENCH_DIR");
        path = std::string(dir ? dir : "/tmp") + "/tidemar-bench-XXXXXX";
        if (!mkdtemp(path.data())) abort();
        Drive_Set_Root(path.c_str());
        GTDPublic::Set_Device_Key_Provider([](GTDPublic::Device_Key& k) {
            k.fill(0x42);
            return true;
        });
    }
    ~Bench_Store_Root() { std::filesystem::remove_all(path); }
    Bench_Store_Root(const Bench_Store_Root&) = delete;
    Bench_Store_Root& operator=(const Bench_Store_Root&) = delete;
    std::string path;
};
