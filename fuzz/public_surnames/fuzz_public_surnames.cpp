// The surname entries of a download answer (an index, then a name that may lack its NUL or
// run past the field) read without a store.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/cate/public/public_main.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<unsigned char> bytes(data, data + size);
    CDriveTLV answer(bytes.data(), static_cast<int>(bytes.size()));
    if (Public_Read_Surnames(answer, nullptr) > answer.CountTag(_Tag_Data)) __builtin_trap();
    return 0;
}
