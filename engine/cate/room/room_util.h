// Little-endian fields of the room records, read and written by offset; the callers keep the
// offsets inside the fixed record sizes.
#pragma once

#include <cstdint>
#include <cstring>

template <class T>
inline T Room_Get(const uint8_t* p, uint32_t at) {
    T v;
    std::memcpy(&v, p + at, sizeof v);
    return v;
}

template <class T>
inline void Room_Put(uint8_t* p, uint32_t at, T v) {
    std::memcpy(p + at, &v, sizeof v);
}
