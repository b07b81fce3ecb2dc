// Local calendar days of Unix times, in the zone the platform date helpers use.
#pragma once

#include <cstdint>

// yyyymmdd of the local date of `t`.
uint32_t Gable_Local_Day(uint32_t t);
inline bool Gable_Same_Day(uint32_t a, uint32_t b) {
    return Gable_Local_Day(a) == Gable_Local_Day(b);
}
