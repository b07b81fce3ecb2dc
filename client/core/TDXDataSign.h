// The seal record of one player as the logged-in user sees it: the player's code, the weekday
// and type of the user's own seal on that player this week, the server's seal counters, and the
// player's seven seals as text. The display texts keep these records in their seal cache.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "client/core/TDXData.h"

class TDXDataSign : public TDXDataKind<TDXDataSign> {
public:
    TDXDataSign() = default;
    TDXDataSign(uint64_t code, std::string signStr, uint16_t signWeek)
        : code(code), signWeek(signWeek), signStr(std::move(signStr)) {}

    // Every seal field from its tag anywhere in the TLV, an absent tag giving 0; signStr is
    // never read. A missing TLV changes nothing.
    void updateWithTlv(const TDXTLV* tlv) override;

    uint64_t code = 0;
    uint16_t signWeek = 0;  // 1 Monday .. 7 Sunday; 0 when the user put no seal this week
    uint16_t signType = 0;  // 1..8; 0 none
    uint32_t signIncome = 0;
    uint32_t lastUpdateTime = 0;
    std::string signStr;  // the seven seal types of the week, comma-separated
    uint32_t signStatus = 0;
    uint32_t signKickCount = 0;
};
