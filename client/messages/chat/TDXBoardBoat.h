// The dragon-boat race card, drawn alike on the one-to-one and the room board: a stage's
// standing, a team's result, or an invitation to race, grab a boat or cheer.
#pragma once

#include <cstdint>
#include <string>

#include "platform/graphics/geometry.h"

class TDXBoardBase;
class TDXDataMsg;

namespace TDXBoardBoat {

// The Chinese numeral of a rank from 1 to 10; empty outside.
std::string rankNumeral(uint32_t rank);
// `roomBoard` changes the grab button once a grab was done (the room offers "查看" then).
void drawBoat(TDXBoardBase& board, TDXDataMsg& msg, const pf::CGRect& rect, bool roomBoard);

}  // namespace TDXBoardBoat
