// One setting element (key, kind, value) into the 96-byte record the stores keep: a text
// value always ends inside the value field, whatever its length.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/cate/public/public_main.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<unsigned char> bytes(data, data + size);
    Cecord_Setting rec;
    if (!Public_Read_Setting(bytes.empty() ? nullptr : bytes.data(),
                             static_cast<uint32_t>(bytes.size()), &rec))
        return 0;
    if (static_cast<int64_t>(rec.nKey) < 1) __builtin_trap();
    if (((rec.nFlag >> 1) & 7) == 1 && !std::memchr(rec.aValue, 0, sizeof rec.aValue))
        __builtin_trap();
    return 0;
}
