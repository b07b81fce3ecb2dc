// Numbers read from the front of a text the way the client reads amounts, codes
// and ports: leading blanks, an optional sign, digits; 0 when there is no number.
#pragma once

#include <cstdint>
#include <string_view>

namespace pf {

// Leading white space is skipped, then an optional '+' or '-' and the leading
// decimal digits; anything after them is ignored. Out-of-range values saturate
// to the type's limits. A text that does not start with a number reads as 0.
int32_t intValue(std::string_view text);
int64_t longLongValue(std::string_view text);

// As above with an optional fraction and exponent ("-1.5e3"); overflow gives
// +/-infinity, underflow 0. Hex, "inf" and "nan" are not numbers here.
double doubleValue(std::string_view text);

}  // namespace pf
