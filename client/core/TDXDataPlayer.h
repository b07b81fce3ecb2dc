// The player record as far as the account record builds on it: the player's element code.
// The player screens extend it with the profile fields of their answers.
#pragma once

#include <cstdint>

#include "client/core/TDXData.h"

class TDXDataPlayer : public TDXDataKind<TDXDataPlayer> {
public:
    uint64_t playerCode = 0;
};
