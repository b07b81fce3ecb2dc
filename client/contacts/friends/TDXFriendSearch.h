// The search of the friend lists: a name's key string (the pinyin initials of a Chinese name,
// else the name itself), kept per name so that typing into a list of thousands stays quick,
// and the two matching rules: the friends list finds a key anywhere in a name, the contacts
// screen only at its start. Every comparison ignores case and diacritics.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TDXFriendSearch {
public:
    // The pinyin initials of a name holding a Chinese character, else the name.
    static std::string keyString(std::string_view name);
    // Whether `needle` occurs in `text` (at its start when `anchored`), ignoring case and
    // diacritics; an empty needle never occurs.
    static bool containsInsensitive(std::string_view text, std::string_view needle,
                                    bool anchored = false);

    // keyString(name), worked out once per name.
    const std::string& keyOf(const std::string& name);
    // Works out the keys of a freshly loaded list on a background queue and keeps them once the
    // main queue takes them back, so the first search finds them ready instead of reading every
    // name's pinyin while the user waits. Called on the main queue; a key asked for sooner is
    // worked out on the spot, the same either way.
    void prepareKeys(const std::vector<std::string>& names);

    // The friends list: with a letter key a friend matches when its key string holds the key
    // (the text is then ignored); otherwise a Chinese text must occur in the name and any other
    // text in the name's key string. Empty names match nothing.
    bool matchesFriendsList(const std::string& name, const std::optional<std::string>& text,
                            const std::optional<std::string>& key);
    // The contacts screen: in letter mode the name's key string must begin with the key; in
    // text mode the text must begin the name, or its key string when the name is Chinese and
    // the text is not. An empty pattern matches nothing.
    bool matchesContact(const std::string& name, const std::string& pattern, bool letterMode);

    void clear() { keys_->clear(); }
    // How many names have their key at hand.
    size_t knownKeys() const { return keys_->size(); }

private:
    using Keys = std::unordered_map<std::string, std::string>;
    // Shared with the background work only through a weak reference taken back on the main
    // queue: a search object gone by then takes nothing.
    std::shared_ptr<Keys> keys_ = std::make_shared<Keys>();
};
