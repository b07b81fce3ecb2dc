// Unicode regular expressions (ICU syntax) over UTF-8 text; every range they
// report is in UTF-16 units, as the system's ranges are.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/utf16.h"

namespace pf {

struct RegexMatch {
    Range range;
    // Capture groups 1..n; a group that took no part has location kNotFound.
    std::vector<Range> groups;
};

class Regex {
public:
    enum Options : uint32_t {
        kCaseInsensitive = 1,
        kMultiline = 2,  // ^ and $ match at line breaks
        kDotAll = 4,     // . matches line breaks
    };

    // Returns nullopt when the pattern does not compile.
    static std::optional<Regex> compile(std::string_view pattern, uint32_t options = 0);

    // True when the whole text matches.
    bool matchesWhole(std::string_view text) const;
    // True when some part of the text matches.
    bool contains(std::string_view text) const;
    std::optional<RegexMatch> firstMatch(std::string_view text) const;
    std::vector<RegexMatch> matches(std::string_view text) const;
    size_t numberOfMatches(std::string_view text) const { return matches(text).size(); }
    // Replaces every match; "$1" in `replacement` inserts group 1, "\\$" a dollar.
    std::string replaceAll(std::string_view text, std::string_view replacement) const;

    // A pattern that matches `text` literally (user text searched for as typed).
    static std::string escapedPattern(std::string_view text);
    // A replacement that inserts `text` literally.
    static std::string escapedTemplate(std::string_view text);

    struct Impl;

private:
    explicit Regex(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}
    std::shared_ptr<const Impl> impl_;
};

// One-shot whole-text match; false when the pattern does not compile.
bool matchesPattern(std::string_view pattern, std::string_view text);

}  // namespace pf
