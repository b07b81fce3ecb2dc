// Colours from the hexadecimal texts editions, the server and rich texts give, and the app's
// two system fonts.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/graphics/font.h"

// A pattern colour tiling the picture `imageWithFileName` finds (clear when there is none),
// mirrored first for flip 1 (left to right) or 2 (top to bottom).
pf::UIColor colorTiledWithImageName(const std::string& name, uint8_t flip = 0);

// "#RRGGBB" or "RRGGBB" (any case, blanks around); the clear colour for anything else.
pf::UIColor colorWithARGBString(std::string_view text, double alpha);
pf::UIColor colorWithARGBString(std::string_view text);
// The colour and a darker one for pressed states; only the clear colour when malformed.
std::vector<pf::UIColor> colorsWithARGBString(std::string_view text);
std::string colorToString(const pf::UIColor& c);
std::map<std::string, double> colorToRGBA(const std::optional<pf::UIColor>& c);
std::map<std::string, double> colorStrToRGBA(std::string_view text);

pf::UIFont fontWithSize_S(double size);
pf::UIFont fontWithSize_M(double size);
double lineHeightUsed(const pf::UIFont& font);
