// How the brush and judge records take a packed block from the server: a block is read only when
// it carries its record's full length; a shorter one reads as all zeros, so a cut-off answer
// never mixes real fields with padding.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "client/core/TDXData.h"

namespace brush_block {

// The first N bytes of `bytes`, or N zero bytes when fewer than N came. Extra bytes are ignored.
template <size_t N>
std::array<uint8_t, N> fullBlock(std::span<const uint8_t> bytes) {
    std::array<uint8_t, N> out{};
    if (bytes.size() >= N)
        for (size_t k = 0; k < N; ++k) out[k] = bytes[k];
    return out;
}

// Bits [first, last] of a word, both ends included.
inline uint64_t bitsOf(uint64_t word, unsigned first, unsigned last) {
    const unsigned width = last - first + 1;
    const uint64_t mask = width >= 64 ? ~uint64_t{0} : ((uint64_t{1} << width) - 1);
    return (word >> first) & mask;
}

}  // namespace brush_block
