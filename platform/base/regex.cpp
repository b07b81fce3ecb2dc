#include "platform/base/regex.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

namespace pf {

struct Regex::Impl {
    std::unique_ptr<icu::RegexPattern> pattern;
};

namespace {

icu::UnicodeString regexUnicode(std::string_view s) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
}

std::string toUtf8(const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

Range rangeOf(icu::RegexMatcher& m, int32_t group) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t start = m.start(group, status);
    int32_t end = m.end(group, status);
    if (U_FAILURE(status) || start < 0) return Range{};
    return Range{static_cast<size_t>(start), static_cast<size_t>(end - start)};
}

RegexMatch matchOf(icu::RegexMatcher& m) {
    RegexMatch r;
    r.range = rangeOf(m, 0);
    for (int32_t g = 1; g <= m.groupCount(); ++g) r.groups.push_back(rangeOf(m, g));
    return r;
}

// The matcher refers to the input, so the caller keeps `input` alive.
std::unique_ptr<icu::RegexMatcher> matcherFor(const Regex::Impl& impl,
                                              const icu::UnicodeString& input) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> m(impl.pattern->matcher(input, status));
    if (U_FAILURE(status)) m.reset();
    return m;
}

}  // namespace

std::optional<Regex> Regex::compile(std::string_view pattern, uint32_t options) {
    uint32_t flags = 0;
    if (options & kCaseInsensitive) flags |= UREGEX_CASE_INSENSITIVE;
    if (options & kMultiline) flags |= UREGEX_MULTILINE;
    if (options & kDotAll) flags |= UREGEX_DOTALL;
    UErrorCode status = U_ZERO_ERROR;
    UParseError perr;
    auto impl = std::make_shared<Impl>();
    impl->pattern.reset(icu::RegexPattern::compile(regexUnicode(pattern), flags, perr, status));
    if (U_FAILURE(status) || !impl->pattern) return std::nullopt;
    return Regex(std::move(impl));
}

bool Regex::matchesWhole(std::string_view text) const {
    icu::UnicodeString input = regexUnicode(text);
    auto m = matcherFor(*impl_, input);
    UErrorCode status = U_ZERO_ERROR;
    return m && m->matches(status) && U_SUCCESS(status);
}

bool Regex::contains(std::string_view text) const {
    return firstMatch(text).has_value();
}

std::optional<RegexMatch> Regex::firstMatch(std::string_view text) const {
    icu::UnicodeString input = regexUnicode(text);
    auto m = matcherFor(*impl_, input);
    if (!m || !m->find()) return std::nullopt;
    return matchOf(*m);
}

std::vector<RegexMatch> Regex::matches(std::string_view text) const {
    std::vector<RegexMatch> out;
    icu::UnicodeString input = regexUnicode(text);
    auto m = matcherFor(*impl_, input);
    if (!m) return out;
    while (m->find()) out.push_back(matchOf(*m));
    return out;
}

std::string Regex::replaceAll(std::string_view text, std::string_view replacement) const {
    icu::UnicodeString input = regexUnicode(text);
    auto m = matcherFor(*impl_, input);
    if (!m) return std::string(text);
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString out = m->replaceAll(regexUnicode(replacement), status);
    if (U_FAILURE(status)) return std::string(text);
    return toUtf8(out);
}

std::string Regex::escapedPattern(std::string_view text) {
    // Every ASCII mark that means something in a pattern or a set; escaping the others
    // would be harmless, escaping a letter or digit would not.
    static constexpr std::string_view kSpecial = "\\*?+[](){}^$|./-#&~";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (kSpecial.find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
    return out;
}

std::string Regex::escapedTemplate(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == '$') out += '\\';
        out += c;
    }
    return out;
}

bool matchesPattern(std::string_view pattern, std::string_view text) {
    auto re = Regex::compile(pattern);
    return re && re->matchesWhole(text);
}

}  // namespace pf
