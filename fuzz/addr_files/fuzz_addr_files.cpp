// addr.dat and roads.dat with any bytes in them, as a damaged disk or another program
// leaves them: loaded, looked up, changed and saved without reading past what is there.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/transmit/drive_addr.h"
#include "fuzz/common/fuzz_input.h"
#include "platform/base/files.h"
#include "share/drive/drive_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string root = [] {
        std::string r = Fuzz_Scratch_Dir("addr");
        Drive_Set_Root(r.c_str());
        return r;
    }();
    if (size < 1 || size > 256 * 1024) return 0;
    bool roads = data[0] & 1;
    const char* rel = roads ? CDrive_Roads::kPath : Drive_Addr::kPath;
    {
        CDriveFile f(rel, false);
        f.Truncate(0);
        if (size > 1) f.Write(0, data + 1, static_cast<uint32_t>(size - 1));
    }
    if (roads) {
        CDrive_Roads r(rel);
        r.Select(uint64_t(data[0]) << 8);
        r.Current().nRoadDaily += 1;
        r.Select(7);
        r.Save();
        if (r.Count() == 0 || r.Count() > CDrive_Roads::kMaxRecords + 2) __builtin_trap();
    } else {
        Drive_Addr a(rel, data[0] >> 1 & 1, "");
        if (a.Count() > Drive_Addr::kMaxEntries) __builtin_trap();
        a.Has_Addr(5);
        unsigned char rec[136] = {5};
        a.Add_Addr(rec);
    }
    pf::removeTree(pf::pathJoin(root, std::string(rel) + ".bad"));
    return 0;
}
