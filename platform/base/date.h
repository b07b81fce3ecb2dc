// Dates as seconds since 1970 (UTC), formatted and parsed with TR35 patterns
// ("yyyy-MM-dd HH:mm:ss") in the default time zone, which tests can pin.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pf {

// Sets the zone used by every date helper (an Olson name such as
// "Asia/Shanghai"). Returns false, changing nothing, for an unknown zone.
bool setDefaultTimeZone(std::string_view olsonId);
// The zone now in use: the one set above, else the system's zone.
std::string defaultTimeZone();

// Formats `seconds` with a TR35 pattern in the default zone (or `zone` when not
// empty). `locale` chooses month and weekday names; the fixed "en_US_POSIX"
// keeps numeric patterns stable whatever the desktop's language. Returns an
// empty text for a non-finite time, a bad pattern or an unknown zone.
std::string formatDate(double seconds, std::string_view pattern, std::string_view zone = {},
                       std::string_view locale = "en_US_POSIX");

// Parses the whole text strictly with a TR35 pattern; nullopt when it does not
// match (trailing text, out-of-range fields).
std::optional<double> parseDate(std::string_view text, std::string_view pattern,
                                std::string_view zone = {},
                                std::string_view locale = "en_US_POSIX");

}  // namespace pf
