#include "share/drive/drive_clock.h"

#include <chrono>

namespace {

using std::chrono::duration_cast;
using std::chrono::microseconds;

uint64_t sinceEpochUs(pf::WallTime t) {
    auto us = duration_cast<microseconds>(t.time_since_epoch()).count();
    return us > 0 ? static_cast<uint64_t>(us) : 0;
}

// The calendar at the first reading, carried forward by the monotonic clock.
struct Anchor {
    uint64_t wallUs = sinceEpochUs(pf::wallNow());
    pf::TimePoint steady = pf::now();
};

}  // namespace

uint64_t Drive_Now_Us() {
    if (pf::manualClockInstalled()) return sinceEpochUs(pf::wallNow());
    static const Anchor anchor;
    auto d = duration_cast<microseconds>(pf::now() - anchor.steady).count();
    return anchor.wallUs + static_cast<uint64_t>(d > 0 ? d : 0);
}

uint64_t Drive_Now_Ms() {
    return Drive_Now_Us() / 1000u;
}

uint32_t Drive_Now_Sec() {
    return static_cast<uint32_t>(Drive_Now_Us() / 1000000u);
}

pf::TimePoint Drive_Deadline(uint64_t ms) {
    // Held within a hundred years, like every delay of the platform clock.
    constexpr uint64_t kMaxMs = 100ull * 365 * 24 * 3600 * 1000;
    return pf::now() + std::chrono::milliseconds(ms < kMaxMs ? ms : kMaxMs);
}
