// The two search rules of the friend lists over names in Chinese and Latin letters.
#include "client/contacts/friends/TDXFriendSearch.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/dispatch/clock.h"

namespace {

using Opt = std::optional<std::string>;

TEST(TDXFriendSearch, KeyStringsAreInitialsOfChineseNamesOnly) {
    EXPECT_EQ(TDXFriendSearch::keyString("张三"), "zs");
    EXPECT_EQ(TDXFriendSearch::keyString("李四fish"), "lsfish");
    EXPECT_EQ(TDXFriendSearch::keyString("Zsolt"), "Zsolt");
    EXPECT_EQ(TDXFriendSearch::keyString(""), "");
}

TEST(TDXFriendSearch, FriendsListFindsAKeyAnywhereAndIgnoresTheTextThen) {
    TDXFriendSearch s;
    struct Case {
        const char* name;
        Opt text, key;
        bool match;
    } cases[] = {
        {"张三", std::nullopt, "S", true},     // anywhere in the initials
        {"张三", "zz", "Z", true},             // the key wins over the text
        {"张三", "张", "L", false},            // ... also when it finds nothing
        {"小li鱼", "li", std::nullopt, true},  // initials "xliy" hold it
        {"李四", "li", std::nullopt, false},   // initials "ls" do not
        {"老李", "ll", std::nullopt, true},
        {"张三", "三", std::nullopt, true},  // Chinese text against the name itself
        {"张三", "李", std::nullopt, false},
        {"Émile", "emi", std::nullopt, true},  // diacritics and case ignored
        {"", "a", "A", false},                 // no name, no match
        {"张三", "", std::nullopt, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.matchesFriendsList(c.name, c.text, c.key), c.match)
            << c.name << " / " << c.text.value_or("-") << " / " << c.key.value_or("-");
}

TEST(TDXFriendSearch, ContactsMatchOnlyAtTheStart) {
    TDXFriendSearch s;
    struct Case {
        const char* name;
        const char* pattern;
        bool letter, match;
    } cases[] = {
        {"张三", "zs", false, true},  // Latin text against a Chinese name's initials
        {"张三", "ZS", false, true},  {"Zsófia", "zs", false, true},  // a Latin name in any case
        {"三张", "zs", false, false},  // initials "sz" do not begin with it
        {"张三", "张", false, true},   // Chinese text only at the start of the name
        {"张三", "三", false, false}, {"白鱼", "B", true, true},  // letter mode uses the initials
        {"Bob", "B", true, true},     {"阿白", "B", true, false},    {"张三", "", false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.matchesContact(c.name, c.pattern, c.letter), c.match)
            << c.name << " / " << c.pattern;
}

TEST(TDXFriendSearch, KeysAreWorkedOutOncePerName) {
    TDXFriendSearch s;
    const std::string& a = s.keyOf("钓鱼人");
    EXPECT_EQ(a, "dyr");
    EXPECT_EQ(&s.keyOf("钓鱼人"), &a);
}

TEST(TDXFriendSearch, KeysOfALoadedListAreReadyBeforeTheFirstSearch) {
    pf::ManualClock clock;
    TDXFriendSearch s;
    const std::string& early = s.keyOf("张三");  // asked for before the background work ends
    s.prepareKeys({"张三", "李四fish", "Zsolt", "李四fish", ""});
    EXPECT_EQ(s.knownKeys(), 1u);  // nothing is added behind the main queue's back
    clock.runUntilIdle();
    EXPECT_EQ(s.knownKeys(), 3u);
    EXPECT_EQ(&s.keyOf("张三"), &early);
    EXPECT_EQ(s.keyOf("李四fish"), "lsfish");
    EXPECT_TRUE(s.matchesFriendsList("李四fish", "sf", std::nullopt));

    // A search object gone before its keys come back takes nothing.
    auto gone = std::make_unique<TDXFriendSearch>();
    gone->prepareKeys({"王五"});
    gone.reset();
    clock.runUntilIdle();
}

}  // namespace
