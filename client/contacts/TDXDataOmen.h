// A player's omen rankings: the five entries of one 376-byte little-endian block (one entry per
// kind of daily measure), with the block's count and sync time. Held in memory only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "client/core/TDXData.h"

// One ranking entry of the block. Fields no screen reads are carried as received.
class TDXDataOmenRank : public TDXDataKind<TDXDataOmenRank> {
public:
    static constexpr size_t kSize = 72;
    static constexpr size_t kDays = 7;

    int8_t rankType = 0;  // the entry's place in the block, 0 to 4
    uint64_t rankTopper = 0;
    uint64_t rankTotal = 0;
    uint32_t rankToday = 0;
    uint32_t rankLeft = 0;
    uint32_t rankUp = 0;
    uint32_t rankTop = 0;
    uint32_t rankAverage = 0;
    uint16_t rankEnvelop = 0;  // friends whose cover the player holds
    uint16_t rankPosition = 0;
    uint32_t rankElement = 0;
    std::vector<int32_t> mArrDays = std::vector<int32_t>(kDays, 0);
};

class TDXDataOmen : public TDXDataKind<TDXDataOmen> {
public:
    static constexpr size_t kBlockSize = 376;
    static constexpr size_t kEntries = 5;

    // Parses a block; a short block reads as zeros past its end, bytes past 376 are ignored.
    // A missing buffer leaves the record as it was.
    void updateWithData(const TDXSharedBytes& data) override;

    uint32_t omenCount = 0;
    uint32_t omenSyncTime = 0;
    // The five entries in block order; empty until a block was parsed.
    std::optional<std::vector<std::shared_ptr<TDXDataOmenRank>>> mArrOmenRank;
};
