// Opens a cell from arbitrary table-file and storage-file bytes, then reads, walks and
// changes every type of it. Nothing may read out of bounds or crash.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/common/fuzz_input.h"
#include "share/drive/drive_cell.h"
#include "share/drive/drive_file.h"

namespace {

const std::string& Root() {
    static std::string root = [] {
        std::string r = Fuzz_Scratch_Dir("cell");
        Drive_Set_Root(r.c_str());
        return r;
    }();
    return root;
}

void Put_File(const char* path, const uint8_t* data, size_t n) {
    CDriveFile f(path);
    f.Truncate(0);
    if (n) f.Write(0, data, static_cast<uint32_t>(n));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Root();
    if (size < 4) return 0;
    uint8_t mode = data[0];
    size_t split = (data[1] | (data[2] << 8)) % (size - 3 + 1);
    const uint8_t* rest = data + 3;
    size_t n = size - 3;
    Put_File("f/x_table.dat", rest, split);
    std::string storage(reinterpret_cast<const char*>(rest + split), n - split);
    if ((mode & 1) && storage.size() >= 24) {
        // Let the head pass the version check so the data behind it is reached.
        uint32_t v = 0x01234567;
        uint64_t cap = 0x2000000000ull;
        std::memcpy(&storage[0], &v, 4);
        std::memcpy(&storage[8], &cap, 8);
    }
    Put_File("f/x_storage.dat", reinterpret_cast<const uint8_t*>(storage.data()), storage.size());

    Drive_Cell c;
    c.Set_Table("f/x_table.dat", 128);
    c.Set_Memory(nullptr, c.Memory_Size(16384, 0));
    c.Open_Pool("f/x_storage.dat", 0, 0x01234567);
    if (mode & 2) c.Set_Auto_Flush();
    if (mode & 0x80) c.Set_Block_Cache(0);
    c.Check_Version();
    for (int type = 0; type < 8; ++type) {
        Cell_Type* t = c.Get_Type(type);
        t->nSize = static_cast<uint8_t>(16 * (1 + (type & 3)));
        t->nKeyMode = static_cast<uint8_t>((type >> 2) & 1);
        t->nGrow = 4096;
        c.Set_Cache_Page((mode >> 4) & 3, type);
        if (!c.Open_Type(type)) continue;
        c.Set_Reverse((mode >> 2) & 1, type);
        int steps = 0;
        for (uint8_t* r = c.First_Cell(type); r && steps < 4096; r = c.Next_Cell(type), ++steps) {
            if ((mode & 8) && (steps & 7) == 3) c.Delete_Cell(type);
        }
        uint64_t key = 0x100000001ull * static_cast<uint64_t>(type + 1);
        uint32_t sort = t->nKeyMode ? static_cast<uint32_t>(key >> 32) : static_cast<uint32_t>(key);
        if (uint8_t* r = c.Insert_Cell(key, sort, type)) {
            uint8_t buf[8 + 64];
            std::memcpy(buf, r, 8 + t->nSize);
            buf[8 + t->nSize - 1] ^= 0x5A;
            c.Update_Cell(buf, type);
        }
        c.Locate(key, sort, type, nullptr);
        c.Find(key, type, nullptr);
        if (c.Locate(key, sort, type, nullptr)) c.Delete_Cell(type);
        c.Count_Cell(type);
        if (mode & 0x40) c.Remove_Type(type);
    }
    uint32_t a = c.Malloc_Pool(40);
    uint32_t len = 0;
    c.Save_Pool(&a, &len, "body", 5);
    c.Free_Pool(a, 0);
    c.Flush();
    return 0;
}
