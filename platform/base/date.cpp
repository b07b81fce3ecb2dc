#include "platform/base/date.h"

#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cmath>
#include <map>
#include <memory>

namespace pf {

namespace {

icu::UnicodeString toUnicode(std::string_view s) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
}

std::unique_ptr<icu::TimeZone> zoneNamed(std::string_view id) {
    if (id.empty()) return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createDefault());
    std::unique_ptr<icu::TimeZone> tz(icu::TimeZone::createTimeZone(toUnicode(id)));
    if (!tz || *tz == icu::TimeZone::getUnknown()) return nullptr;
    return tz;
}

// Building a formatter costs far more than using one, and lists format many
// dates with the same pattern, so each thread keeps a few.
icu::SimpleDateFormat* formatterFor(std::string_view pattern, std::string_view locale) {
    thread_local std::map<std::string, std::unique_ptr<icu::SimpleDateFormat>> cache;
    std::string key = std::string(locale) + '\n' + std::string(pattern);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second.get();
    UErrorCode status = U_ZERO_ERROR;
    auto fmt = std::make_unique<icu::SimpleDateFormat>(
        toUnicode(pattern), icu::Locale(std::string(locale).c_str()), status);
    if (U_FAILURE(status)) return nullptr;
    fmt->setLenient(false);
    if (cache.size() >= 32) cache.clear();
    return cache.emplace(std::move(key), std::move(fmt)).first->second.get();
}

}  // namespace

bool setDefaultTimeZone(std::string_view olsonId) {
    if (olsonId.empty()) return false;
    auto tz = zoneNamed(olsonId);
    if (!tz) return false;
    icu::TimeZone::adoptDefault(tz.release());
    return true;
}

std::string defaultTimeZone() {
    std::unique_ptr<icu::TimeZone> tz(icu::TimeZone::createDefault());
    icu::UnicodeString id;
    tz->getID(id);
    std::string out;
    id.toUTF8String(out);
    return out;
}

std::string formatDate(double seconds, std::string_view pattern, std::string_view zone,
                       std::string_view locale) {
    if (!std::isfinite(seconds)) return {};
    icu::SimpleDateFormat* fmt = formatterFor(pattern, locale);
    auto tz = zoneNamed(zone);
    if (!fmt || !tz) return {};
    fmt->setTimeZone(*tz);
    icu::UnicodeString out;
    fmt->format(static_cast<UDate>(seconds * 1000.0), out);
    std::string s;
    out.toUTF8String(s);
    return s;
}

std::optional<double> parseDate(std::string_view text, std::string_view pattern,
                                std::string_view zone, std::string_view locale) {
    icu::SimpleDateFormat* fmt = formatterFor(pattern, locale);
    auto tz = zoneNamed(zone);
    if (!fmt || !tz) return std::nullopt;
    fmt->setTimeZone(*tz);
    icu::UnicodeString input = toUnicode(text);
    icu::ParsePosition pos(0);
    UDate d = fmt->parse(input, pos);
    if (pos.getErrorIndex() >= 0 || pos.getIndex() != input.length()) return std::nullopt;
    return d / 1000.0;
}

}  // namespace pf
