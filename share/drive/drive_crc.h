// CRC-32C (Castagnoli), the check word of the storage log: records and the data ranges
// they vouch for. Uses the processor's CRC instruction where there is one.
#pragma once

#include <cstddef>
#include <cstdint>

// Continues `crc` (0 to start) over n bytes.
uint32_t Drive_Crc32c(uint32_t crc, const void* data, size_t n);
