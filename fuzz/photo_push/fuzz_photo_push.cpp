// A push as the looper hands it to the photo module: a 56-byte header and a TLV body of
// any shape. Only a push of type 22 with one of the four subtypes becomes a download.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/cate/photo/photo_main.h"
#include "share/drive/drive_tlv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the push, so reading past it is caught.
    std::vector<uint8_t> push(data, data + size);
    uint64_t element = 0;
    CDriveTLV out;
    bool posted = Photo_Push_Command(push.empty() ? nullptr : push.data(),
                                     static_cast<uint32_t>(push.size()), &element, &out);
    if (posted && (size < 56 || push[14] != 22)) __builtin_trap();
    if (posted && out.SeekLargeInt(_Tag_Account) != element) __builtin_trap();
    return 0;
}
