// The message tab's search: conversations, friends and rooms matched by name on copies made
// on the main queue, so the matching can run on a background queue without touching anything
// a cell draws. Results carry their own new display texts with the match highlighted.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/core/TDXDataPartion.h"

class TDXDataSession;
class TDXDataText;

// A friend as the search knows it: the shown name (note name, else nickname), the nickname,
// and the name text whose icon a result shows.
struct TDXSearchFriend {
    uint64_t playerCode = 0;
    std::string name;
    std::string nick;
    std::shared_ptr<TDXDataText> nameText;
};

// A room with its name and, once indexed, its members' names.
struct TDXSearchRoom {
    uint64_t code = 0;
    std::string name;
    std::shared_ptr<TDXDataText> nameText;
    std::vector<std::string> members;
    std::optional<std::vector<std::string>> memberIndex;
};

// Records keyed by code in the order first added; adding a known code replaces its record, so
// loading the caches twice lists nobody twice.
template <class T>
class TDXSearchCache {
public:
    void add(uint64_t code, T value) {
        auto [it, fresh] = index_.emplace(code, items_.size());
        if (fresh)
            items_.push_back(std::move(value));
        else
            items_[it->second] = std::move(value);
    }
    const std::vector<T>& items() const { return items_; }
    std::vector<T>& items() { return items_; }
    size_t size() const { return items_.size(); }
    void clear() {
        items_.clear();
        index_.clear();
    }

private:
    std::vector<T> items_;
    std::map<uint64_t, size_t> index_;
};

// One conversation row as the search sees it: copied on the main queue.
struct TDXSearchRow {
    std::shared_ptr<TDXDataSession> session;
    uint64_t targetCode = 0;
    std::string name;
    std::string desc;
};

struct TDXSearchResult {
    enum Kind { kSession, kFriend, kRoom };
    Kind kind = kSession;
    uint64_t code = 0;
    std::shared_ptr<TDXDataSession> session;  // kSession
    std::shared_ptr<TDXDataText> iconText;    // whose icon the row shows
    std::string plainName;
    std::shared_ptr<TDXDataText> txtSearch;
    std::shared_ptr<TDXDataText> txtSearchDesc;
};

// Everything one search reads: immutable once handed to the background queue.
struct TDXSearchSnapshot {
    std::vector<TDXSearchRow> rows;
    std::optional<TDXSearchRow> family;  // searched by name when not among the rows
    std::vector<TDXSearchFriend> friends;
    std::vector<TDXSearchRoom> rooms;
    int memberShown = 2;  // member names listed per room: the screen's scale factor
    TDXColor highlight = 0;
};

struct TDXSearchGroups {
    std::vector<std::vector<TDXSearchResult>> groups;
    std::vector<std::string> titles;
};

namespace TDXMessageSearch {

// Empties `text`; when the range is not empty fills it with the part before, the match in
// `highlight` and the rest. Whether the range was not empty.
bool constructString(TDXDataText& text, const std::string& str,
                     const std::optional<std::pair<size_t, size_t>>& range, TDXColor highlight);
// The tab's search: conversations, friends, rooms, each group only when it has results.
TDXSearchGroups searchTab(const std::string& text, const TDXSearchSnapshot& snapshot);
// The room assistant's filter: a Chinese text in the name; any other text in the pinyin
// initials of a Chinese name, else in the name.
bool matchesAssistant(const std::string& text, const std::string& name);

}  // namespace TDXMessageSearch
