// The tab's search on copied rows, friends and rooms: what is listed, under which titles, with
// which part highlighted; the room assistant's pinyin filter; and the keyed caches.
#include "client/messages/tab/TDXMessageSearch.h"

#include <gtest/gtest.h>

#include "client/core/TDXDataText.h"
#include "client/foundation/TDXStringExt.h"

namespace {

constexpr TDXColor kHi = 0x16a8ef;

// The parts of a text as "plain" and "[highlighted]".
std::string marked(const std::shared_ptr<TDXDataText>& t) {
    std::string out;
    for (auto& p : t->array) {
        const std::string s = p->textDecode.value_or("");
        out += p->color && *p->color == kHi ? "[" + s + "]" : s;
    }
    return out;
}

TDXSearchRow row(uint64_t code, std::string name, std::string desc = {}) {
    TDXSearchRow r;
    r.targetCode = code;
    r.name = std::move(name);
    r.desc = std::move(desc);
    return r;
}

TDXSearchRoom room(uint64_t code, std::string name, std::vector<std::string> members) {
    TDXSearchRoom r;
    r.code = code;
    r.name = std::move(name);
    r.memberIndex = std::move(members);
    return r;
}

TEST(MessageSearch, FindsRangesIgnoringCaseAndDiacritics) {
    struct Case {
        const char* text;
        const char* needle;
        std::optional<std::pair<size_t, size_t>> range;
    } cases[] = {
        {"Velto Marlo", "marlo", std::pair<size_t, size_t>{6, 5}},
        {"Café Noël", "cafe", std::pair<size_t, size_t>{0, 5}},
        {"Café Noël", "NOEL", std::pair<size_t, size_t>{6, 5}},
        {"钓鱼小队", "小队", std::pair<size_t, size_t>{6, 6}},
        {"钓鱼小队", "", std::nullopt},
        {"abc", "abcd", std::nullopt},
        {"\xff\xfe x", "x", std::pair<size_t, size_t>{3, 1}},
    };
    for (auto& c : cases) EXPECT_EQ(rangeOfStringInsensitive(c.text, c.needle), c.range) << c.text;
}

TEST(MessageSearch, ConversationsByNameElseByLastMessage) {
    TDXSearchSnapshot snap;
    snap.highlight = kHi;
    snap.rows = {row(1, "Marlo", "marlo says hi"), row(2, "Velto", "ask marlo"),
                 row(3, "Other", "no")};
    auto g = TDXMessageSearch::searchTab("marlo", snap);
    ASSERT_EQ(g.groups.size(), 1u);
    EXPECT_EQ(g.titles[0], "    聊天记录");
    ASSERT_EQ(g.groups[0].size(), 2u);
    // Name and message both match: listed once, by name, with an empty second line.
    EXPECT_EQ(marked(g.groups[0][0].txtSearch), "[Marlo]");
    EXPECT_TRUE(g.groups[0][0].txtSearchDesc->isEmpty());
    // Found by the message alone: plain name, highlighted message.
    EXPECT_EQ(marked(g.groups[0][1].txtSearch), "Velto");
    EXPECT_EQ(marked(g.groups[0][1].txtSearchDesc), "ask [marlo]");
}

TEST(MessageSearch, FamilyIsSearchedByNameWhenNotAmongTheRows) {
    TDXSearchSnapshot snap;
    snap.highlight = kHi;
    snap.family = row(9, "我的家", "家 message");
    EXPECT_EQ(TDXMessageSearch::searchTab("家", snap).groups.at(0).size(), 1u);
    EXPECT_TRUE(TDXMessageSearch::searchTab("message", snap).groups.empty());
}

TEST(MessageSearch, FriendsByNameAndDifferentNickname) {
    TDXSearchSnapshot snap;
    snap.highlight = kHi;
    snap.friends = {{1, "阿鱼", "阿鱼", nullptr}, {2, "老王", "阿鱼王", nullptr}};
    auto g = TDXMessageSearch::searchTab("阿鱼", snap);
    ASSERT_EQ(g.titles, std::vector<std::string>{"    好友"});
    ASSERT_EQ(g.groups[0].size(), 2u);
    EXPECT_EQ(marked(g.groups[0][0].txtSearch), "[阿鱼]");
    EXPECT_TRUE(g.groups[0][0].txtSearchDesc->isEmpty());
    EXPECT_EQ(marked(g.groups[0][1].txtSearch), "老王");
    EXPECT_EQ(marked(g.groups[0][1].txtSearchDesc), "昵称：[阿鱼]王");
}

TEST(MessageSearch, RoomsListTheFirstMatchingMembersAndCountMany) {
    TDXSearchSnapshot snap;
    snap.highlight = kHi;
    snap.memberShown = 2;
    snap.rooms = {room(1, "Five", {"ann", "anna", "annie", "dan", "hannah", "bob"}),
                  room(2, "Three", {"ann", "anna", "dan", "bob"}), room(3, "Anglers", {"bob"})};
    auto g = TDXMessageSearch::searchTab("an", snap);
    ASSERT_EQ(g.titles, std::vector<std::string>{"    群组"});
    auto& rooms = g.groups[0];
    ASSERT_EQ(rooms.size(), 3u);
    EXPECT_EQ(marked(rooms[0].txtSearch), "Five（5）");
    EXPECT_EQ(marked(rooms[0].txtSearchDesc), "包含：[an]n、[an]na");
    EXPECT_EQ(marked(rooms[1].txtSearch), "Three");
    EXPECT_EQ(marked(rooms[1].txtSearchDesc), "包含：[an]n、[an]na");
    // Found by name alone: an empty second line.
    EXPECT_EQ(marked(rooms[2].txtSearch), "[An]glers");
    EXPECT_TRUE(rooms[2].txtSearchDesc->isEmpty());
}

TEST(MessageSearch, GroupsComeInOrderAndEmptyTextFindsNothing) {
    TDXSearchSnapshot snap;
    snap.highlight = kHi;
    snap.rows = {row(1, "fish")};
    snap.friends = {{2, "fisher", "", nullptr}};
    snap.rooms = {room(3, "fishing", {})};
    auto g = TDXMessageSearch::searchTab("FISH", snap);
    EXPECT_EQ(g.titles, (std::vector<std::string>{"    聊天记录", "    好友", "    群组"}));
    EXPECT_TRUE(TDXMessageSearch::searchTab("", snap).groups.empty());
}

TEST(MessageSearch, AssistantMatchesPinyinInitialsOrChineseSubstring) {
    struct Case {
        const char* text;
        const char* name;
        bool found;
    } cases[] = {
        {"dy", "钓鱼", true},    {"DY", "钓鱼", true},    {"鱼", "钓鱼", true},
        {"yd", "钓鱼", false},   {"diao", "钓鱼", false}, {"pier", "Pier 9", true},
        {"鱼", "Pier 9", false}, {"x", "", false},
    };
    for (auto& c : cases)
        EXPECT_EQ(TDXMessageSearch::matchesAssistant(c.text, c.name), c.found)
            << c.text << " in " << c.name;
}

TEST(MessageSearch, CachesHoldEachCodeOnce) {
    TDXSearchCache<TDXSearchFriend> cache;
    cache.add(7, {7, "old", "", nullptr});
    cache.add(8, {8, "other", "", nullptr});
    cache.add(7, {7, "new", "", nullptr});
    ASSERT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.items()[0].name, "new");
    EXPECT_EQ(cache.items()[1].name, "other");
}

}  // namespace
