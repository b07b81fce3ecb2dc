// The player record as far as the account record and the friend notices build on it: the
// player's element code, whether it may be added, its phone and its description. The player
// screens extend it with the profile fields of their answers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "client/core/TDXData.h"
#include "client/core/TDXDataText.h"

class TDXDataPlayer : public TDXDataKind<TDXDataPlayer> {
public:
    uint64_t playerCode = 0;
    // Whether the player is a friend already (0) or may be added (2).
    uint8_t isAdded = 0;
    std::string phone;
    std::shared_ptr<TDXDataText> textDesc;
};
