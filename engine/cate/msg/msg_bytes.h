// Little-endian field reads and writes of message records, shared by the module's files.
#pragma once

#include <cstdint>
#include <cstring>

inline uint64_t Msg_Get64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}
inline void Msg_Put64(uint8_t* p, uint64_t v) {
    std::memcpy(p, &v, 8);
}
inline uint32_t Msg_Get32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
