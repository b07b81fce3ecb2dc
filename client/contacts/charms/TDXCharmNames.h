// Names and levels of the fish charms and seals: a charm kind's name and group colour, a
// level's name, icon, attributes and lowest kind, a seal type's name and picture, and the
// relation level and the heat still needed for a friendship's heat.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/graphics/color.h"

namespace TDXCharmNames {

// Kinds come in four groups of ten starting here; a level n is the group n - 1.
inline constexpr std::array<uint16_t, 4> kLevelLowestKind = {848, 864, 880, 896};
// Heat from which each level may be given, and the thresholds of the relation levels.
inline constexpr std::array<uint32_t, 4> kLevelHeat = {10, 50, 200, 1000};

// "<attribute>符" and the group colour; no name (and no colour) for a kind outside the four
// groups of ten.
std::string getSymbolNameWithType(int64_t kind, std::optional<pf::UIColor>* color = nullptr);
// The ten attributes of a level (1..4), in kind order; empty for any other level.
const std::array<const char*, 10>* attributesOfLevel(int64_t level);
// "鱼缘符" .. "鱼亲符", "ic_symbol_level01" .. "ic_symbol_level04"; empty for other levels.
std::string levelName(int64_t level);
std::string levelIcon(int64_t level);
// "给<level name>选择个属性吧".
std::string levelPrompt(int64_t level);

// "空章" .. "鱼帝章" for types 0..8, empty otherwise.
std::string getSignNameWithType(int64_t type);
// "ic_yuzhang_conch" .. "ic_yuzhang_fishemperor" for types 1..8, empty otherwise.
std::string signImageName(int64_t type);

// "热度" below 10, then "鱼缘", "鱼邻", "鱼伴", "鱼亲".
std::string relationName(uint32_t heat);
// Heat still needed for the next relation level; 0 from 1000 on.
uint32_t heatStillNeeded(uint32_t heat);
// The relation tier 0..3 of a heat of 10 or more; nothing below 10.
std::optional<int> heatTier(uint32_t heat);

}  // namespace TDXCharmNames
