// Little-endian loads and stores on raw bytes: the byte order of packets, TLV bodies and record
// files, whatever the host's. Loads and stores of one width sit side by side.
// REQUIRES: the bytes a call names are readable (loads) or writable (stores).
#pragma once

#include <cstdint>

inline uint16_t TD_Get16(const void* p) {
    auto* b = static_cast<const uint8_t*>(p);
    return static_cast<uint16_t>(b[0] | b[1] << 8);
}
inline void TD_Put16(void* p, uint16_t v) {
    auto* b = static_cast<uint8_t*>(p);
    b[0] = uint8_t(v);
    b[1] = uint8_t(v >> 8);
}

inline uint32_t TD_Get32(const void* p) {
    auto* b = static_cast<const uint8_t*>(p);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}
inline void TD_Put32(void* p, uint32_t v) {
    auto* b = static_cast<uint8_t*>(p);
    for (int i = 0; i < 4; ++i) b[i] = uint8_t(v >> (8 * i));
}

inline uint64_t TD_Get64(const void* p) {
    auto* b = static_cast<const uint8_t*>(p);
    return uint64_t(TD_Get32(b)) | uint64_t(TD_Get32(b + 4)) << 32;
}
inline void TD_Put64(void* p, uint64_t v) {
    TD_Put32(p, uint32_t(v));
    TD_Put32(static_cast<uint8_t*>(p) + 4, uint32_t(v >> 32));
}

// The n low bytes of a value, for fields whose width is stored beside them.
// REQUIRES: n <= 8.
inline uint64_t TD_GetN(const void* p, unsigned n) {
    auto* b = static_cast<const uint8_t*>(p);
    uint64_t v = 0;
    for (unsigned i = 0; i < n; ++i) v |= uint64_t(b[i]) << (8 * i);
    return v;
}
inline void TD_PutN(void* p, uint64_t v, unsigned n) {
    auto* b = static_cast<uint8_t*>(p);
    for (unsigned i = 0; i < n; ++i) b[i] = uint8_t(v >> (8 * i));
}
