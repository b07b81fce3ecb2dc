#include "client/contacts/friends/TDXFriendSearch.h"

#include <unordered_set>
#include <utility>

#include "client/foundation/TDXStringExt.h"
#include "platform/base/pinyin.h"
#include "platform/dispatch/queue.h"

namespace {

bool isAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Plain ASCII needs no folding tables: the common case of initials against letters.
bool asciiFind(std::string_view text, std::string_view needle, bool anchored) {
    if (needle.size() > text.size()) return false;
    const size_t last = anchored ? 0 : text.size() - needle.size();
    for (size_t at = 0; at <= last; ++at) {
        size_t k = 0;
        while (k < needle.size() && lower(text[at + k]) == lower(needle[k])) ++k;
        if (k == needle.size()) return true;
    }
    return false;
}

}  // namespace

std::string TDXFriendSearch::keyString(std::string_view name) {
    return isIncludeChineseInString(name) ? pf::pinyinInitials(name) : std::string(name);
}

bool TDXFriendSearch::containsInsensitive(std::string_view text, std::string_view needle,
                                          bool anchored) {
    if (needle.empty() || text.empty()) return false;
    if (isAscii(text) && isAscii(needle)) return asciiFind(text, needle, anchored);
    auto hit = rangeOfStringInsensitive(text, needle);
    return hit && (!anchored || hit->first == 0);
}

const std::string& TDXFriendSearch::keyOf(const std::string& name) {
    auto it = keys_->find(name);
    if (it == keys_->end()) it = keys_->emplace(name, keyString(name)).first;
    return it->second;
}

void TDXFriendSearch::prepareKeys(const std::vector<std::string>& names) {
    std::vector<std::string> missing;
    std::unordered_set<std::string_view> seen;
    for (const std::string& name : names)
        if (!name.empty() && !keys_->count(name) && seen.insert(name).second)
            missing.push_back(name);
    if (missing.empty()) return;
    std::weak_ptr<Keys> weak = keys_;
    pf::globalQueue(pf::QueuePriority::Low)->async([weak, missing = std::move(missing)] {
        auto worked = std::make_shared<std::vector<std::pair<std::string, std::string>>>();
        worked->reserve(missing.size());
        for (const std::string& name : missing) worked->emplace_back(name, keyString(name));
        pf::mainQueue()->async([weak, worked] {
            auto keys = weak.lock();
            if (!keys) return;
            // A key worked out meanwhile on the spot is the same; the first one stays.
            for (auto& [name, key] : *worked) keys->emplace(std::move(name), std::move(key));
        });
    });
}

bool TDXFriendSearch::matchesFriendsList(const std::string& name,
                                         const std::optional<std::string>& text,
                                         const std::optional<std::string>& key) {
    if (name.empty()) return false;
    if (key && !key->empty()) return containsInsensitive(keyOf(name), *key);
    if (!text || text->empty()) return false;
    if (isIncludeChineseInString(*text)) return containsInsensitive(name, *text);
    return containsInsensitive(keyOf(name), *text);
}

bool TDXFriendSearch::matchesContact(const std::string& name, const std::string& pattern,
                                     bool letterMode) {
    if (pattern.empty()) return false;
    const bool initials =
        letterMode || (isIncludeChineseInString(name) && !isIncludeChineseInString(pattern));
    return containsInsensitive(initials ? keyOf(name) : name, pattern, true);
}
