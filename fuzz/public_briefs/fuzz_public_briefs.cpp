// The brief elements of a download answer, each typed by its own code, into records. Every
// record must come out whole, with its name ending inside its field, however short or long
// the element was.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/cate/public/public_main.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<unsigned char> bytes(data, data + size);
    CDriveTLV answer(bytes.data(), static_cast<int>(bytes.size()));
    CDriveTLV out;
    uint32_t n = Public_Read_Briefs(answer, nullptr, out, 0);
    uint32_t seen = 0;
    for (uint16_t tag : {_Tag_Data, _Tag_Entity, _Tag_Product}) {
        for (int ok = out.SeekTLV(tag); ok; ok = out.NextTLV()) {
            uint32_t len = 0;
            const unsigned char* v = out.GetData(&len);
            if (!v || len != (tag == _Tag_Product ? 184u : 104u)) __builtin_trap();
            if (!std::memchr(v + 44, 0, 52)) __builtin_trap();
            ++seen;
        }
    }
    if (seen != n) __builtin_trap();
    return 0;
}
