#include "client/messages/tab/TDXMessageSearch.h"

#include "client/core/TDXDataText.h"
#include "client/foundation/TDXStringExt.h"
#include "platform/base/pinyin.h"

namespace TDXMessageSearch {

namespace {

const char* const kTitleSessions = "    聊天记录";
const char* const kTitleFriends = "    好友";
const char* const kTitleRooms = "    群组";

using Range = std::optional<std::pair<size_t, size_t>>;

std::shared_ptr<TDXDataText> emptyText() {
    return TDXDataText::init();
}

// A row's name, else its last message; a result whose title did not match shows the plain name.
std::optional<TDXSearchResult> matchRow(const std::string& text, const TDXSearchRow& row,
                                        bool byDesc, TDXColor highlight) {
    TDXSearchResult r;
    r.kind = TDXSearchResult::kSession;
    r.code = row.targetCode;
    r.session = row.session;
    r.plainName = row.name;
    r.txtSearch = emptyText();
    r.txtSearchDesc = emptyText();
    bool hit =
        !row.name.empty() && constructString(*r.txtSearch, row.name,
                                             rangeOfStringInsensitive(row.name, text), highlight);
    if (!hit && byDesc && !row.desc.empty())
        hit = constructString(*r.txtSearchDesc, row.desc, rangeOfStringInsensitive(row.desc, text),
                              highlight);
    if (!hit) return std::nullopt;
    if (r.txtSearch->isEmpty()) r.txtSearch->addText(row.name);
    return r;
}

}  // namespace

bool constructString(TDXDataText& text, const std::string& str, const Range& range,
                     TDXColor highlight) {
    text.removeAllText();
    if (!range || range->second == 0 || range->first + range->second > str.size()) return false;
    const auto [at, len] = *range;
    if (at > 0) text.addText(str.substr(0, at));
    text.addText(str.substr(at, len), highlight);
    if (at + len < str.size()) text.addText(str.substr(at + len));
    return true;
}

TDXSearchGroups searchTab(const std::string& text, const TDXSearchSnapshot& snap) {
    TDXSearchGroups out;
    if (text.empty()) return out;
    std::vector<TDXSearchResult> sessions, friends, rooms;
    for (const auto& row : snap.rows)
        if (auto r = matchRow(text, row, true, snap.highlight)) sessions.push_back(std::move(*r));
    if (snap.family)
        if (auto r = matchRow(text, *snap.family, false, snap.highlight))
            sessions.push_back(std::move(*r));

    for (const auto& f : snap.friends) {
        TDXSearchResult r;
        r.kind = TDXSearchResult::kFriend;
        r.code = f.playerCode;
        r.iconText = f.nameText;
        r.plainName = f.name;
        r.txtSearch = emptyText();
        r.txtSearchDesc = emptyText();
        bool hit = constructString(*r.txtSearch, f.name, rangeOfStringInsensitive(f.name, text),
                                   snap.highlight);
        if (!f.nick.empty() && f.nick != f.name &&
            constructString(*r.txtSearchDesc, f.nick, rangeOfStringInsensitive(f.nick, text),
                            snap.highlight)) {
            r.txtSearchDesc->insertText("昵称：");
            hit = true;
        }
        if (!hit) continue;
        if (r.txtSearch->isEmpty()) r.txtSearch->addText(f.name);
        friends.push_back(std::move(r));
    }

    const int shown = snap.memberShown > 0 ? snap.memberShown : 2;
    for (const auto& room : snap.rooms) {
        TDXSearchResult r;
        r.kind = TDXSearchResult::kRoom;
        r.code = room.code;
        r.iconText = room.nameText;
        r.plainName = room.name;
        r.txtSearch = emptyText();
        r.txtSearchDesc = emptyText();
        const bool byName = constructString(
            *r.txtSearch, room.name, rangeOfStringInsensitive(room.name, text), snap.highlight);
        int matched = 0;
        if (room.memberIndex) {
            for (const auto& member : *room.memberIndex) {
                auto range = rangeOfStringInsensitive(member, text);
                if (!range) continue;
                if (++matched > shown) continue;
                auto part = emptyText();
                constructString(*part, member, range, snap.highlight);
                r.txtSearchDesc->addDataText(part);
                r.txtSearchDesc->addText("、");
            }
        }
        if (!byName && matched == 0) continue;
        if (r.txtSearch->isEmpty()) r.txtSearch->addText(room.name);
        if (matched > shown + 1) r.txtSearch->addText("（" + std::to_string(matched) + "）");
        if (matched > 0) {
            r.txtSearchDesc->array.pop_back();
            r.txtSearchDesc->insertText("包含：");
        }
        rooms.push_back(std::move(r));
    }

    auto add = [&](std::vector<TDXSearchResult>& g, const char* title) {
        if (g.empty()) return;
        out.groups.push_back(std::move(g));
        out.titles.emplace_back(title);
    };
    add(sessions, kTitleSessions);
    add(friends, kTitleFriends);
    add(rooms, kTitleRooms);
    return out;
}

bool matchesAssistant(const std::string& text, const std::string& name) {
    if (name.empty() || text.empty()) return false;
    if (pf::containsChinese(text)) return rangeOfStringInsensitive(name, text).has_value();
    if (pf::containsChinese(name))
        return rangeOfStringInsensitive(pf::pinyinInitials(name), text).has_value();
    return rangeOfStringInsensitive(name, text).has_value();
}

}  // namespace TDXMessageSearch
