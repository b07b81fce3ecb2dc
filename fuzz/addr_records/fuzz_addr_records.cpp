// A lookup answer's body: only a well-formed record about the server asked for passes.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/transmit/drive_addr.h"
#include "engine/transmit/td_packet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4 || size > 8192) return 0;
    uint32_t server;
    std::memcpy(&server, data, 4);
    CTDRet ret;
    ret.SetData(data + 4, static_cast<uint32_t>(size - 4));
    unsigned char record[136];
    if (Drive_Addr::Accept_Record(ret, server, record)) {
        if (TD_Get32(record) != server >> 7) __builtin_trap();
        if (!std::memchr(record + 8, 0, 64) || !std::memchr(record + 72, 0, 64)) __builtin_trap();
    }
    return 0;
}
