#include "client/contacts/addfriends/TDXLAPIAddFriend.h"

#include <gtest/gtest.h>

#include "client/contacts/addfriends/TDXDataAddFriend.h"
#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataError.h"
#include "tests/client/shell/ShellFixture.h"

namespace {

class AddFriendTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        TDXClientEnv::setOffline(false);
    }
};

TEST(TDXLAPIAddFriendID, MobileNumbersLoseTheirPrefixBeforePlus86) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"13800138000", "+8613800138000"},
        {"8613800138000", "+8613800138000"},
        {"013800138000", "+8613800138000"},
        {"1795113800138000", "+8613800138000"},
        {"13800138000*", "+8613800138000"},
        {"+8613800138000", "+8613800138000"},
        {"12345", "12345"},
        {"abc1", "abc1"},
        {"19900138000", "19900138000"},
        {"138001380001", "138001380001"},
    };
    for (const auto& c : cases) EXPECT_EQ(TDXLAPIAddFriend::idToSend(c.in), c.out) << c.in;
}

TEST_F(AddFriendTest, LookupsSendTheirTagsAndHandBackTheCode) {
    engine->script(305, {{0, TLVBuilder().u64(48, 4242).bytes()}});
    uint64_t got = 1;
    TDXLAPIAddFriend::getCodeWithID("8613800138000", [&](uint64_t c, const TDXDataErrorPtr& e) {
        EXPECT_TRUE(e->succeed());
        got = c;
    });
    settle();
    EXPECT_EQ(got, 4242u);
    ASSERT_TRUE(engine->last(305));
    TDXTLV sent(engine->last(305)->tlv);
    EXPECT_EQ(sent.seekInt(739), 3u);
    EXPECT_EQ(sent.seekString(3), "+8613800138000");

    engine->script(779, {{82, {}}});
    got = 1;
    TDXLAPIAddFriend::getCodeWithAccout("abc1",
                                        [&](uint64_t c, const TDXDataErrorPtr&) { got = c; });
    settle();
    EXPECT_EQ(got, 0u);
    ASSERT_TRUE(engine->last(779));
    EXPECT_EQ(TDXTLV(engine->last(779)->tlv).seekString(5), "abc1");
}

TEST_F(AddFriendTest, PhoneLookupFlagAndTheUnregisteredText) {
    engine->script(5379, {{0, TLVBuilder().u64(48, 7).bytes()}});
    bool flag = false;
    uint64_t code = 0;
    TDXLAPIAddFriend::getCodeWithPhone("13800138000",
                                       [&](uint64_t c, bool f, const TDXDataErrorPtr&) {
                                           code = c;
                                           flag = f;
                                       });
    settle();
    EXPECT_EQ(code, 7u);
    EXPECT_TRUE(flag);
    engine->script(5379, {{80, {}}});
    std::string text;
    TDXLAPIAddFriend::getCodeWithPhone("13800138001",
                                       [&](uint64_t c, bool f, const TDXDataErrorPtr& e) {
                                           EXPECT_EQ(c, 0u);
                                           EXPECT_FALSE(f);
                                           text = e->errDesc();
                                       });
    settle();
    EXPECT_EQ(text, "未注册Velto");
}

}  // namespace

namespace {

using Person = pf::AddressBookPerson;

TEST(TDXLAPIAddFriendBook, NamesAndNumbersAreNormalised) {
    const std::vector<Person> people = {
        {"", "三", {"+86 138 0013 8000"}},                       // given name only; spaces go
        {"", "", {"13800138001"}},                               // no name: left out
        {"张", "三丰", {"+86-138-0013-8002", "139 0013 9000"}},  // hyphens keep 8613..: next one
        {"", "Fix", {"0755-1234567"}},                           // fixed line, 11 digits
        {"", std::string(20, 'a'), {"13800138003"}},
        {"", std::string(21, 'b'), {"13800138004"}},
        {"", "1号", {"12345"}},  // no accepted number
    };
    auto e = TDXLAPIAddFriend::entriesFromPeople(people);
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0]->name, "三");
    EXPECT_EQ(e[0]->phone, "+8613800138000");
    EXPECT_EQ(e[0]->phoneCode86, 8613800138000ull);
    EXPECT_EQ(e[0]->index, 19);  // S
    EXPECT_EQ(e[1]->name, "张三丰");
    EXPECT_EQ(e[1]->phone, "+8613900139000");
    EXPECT_EQ(e[1]->index, 26);
    EXPECT_EQ(e[2]->phone, "+8607551234567");
    EXPECT_EQ(e[3]->name.size(), 20u);
    EXPECT_EQ(e[4]->name, std::string(19, 'b'));
}

TEST_F(AddFriendTest, PhoneBookCommandsCarryTheEntries) {
    auto entries = TDXLAPIAddFriend::entriesFromPeople(
        {{"", "A", {"13800138000"}}, {"", "B", {"13800138001"}}, {"", "C", {"13800138002"}}});
    ASSERT_EQ(entries.size(), 3u);
    TDXLAPIAddFriend::getPhoneBook(0, 1, entries, nullptr);
    settle();
    TDXTLV m0(engine->last(5378)->tlv);
    EXPECT_EQ(m0.seekData(48)->size(), 24u);
    EXPECT_EQ(m0.seekByte(660), 1u);
    TDXTLV record;
    record.addTagWithLargeInt(48, 8613800138000ull);
    record.addTagWithString(4, std::string_view("13800138000"));
    record.addTagWithString(256, std::string_view("A"));
    record.addTagWithLargeInt(55, 99);
    TDXTLV answer;
    answer.addTagWithData(651, std::span<const uint8_t>(record.data()));
    engine->script(5378, {{0x10065, answer.data()}, {0, {}}});
    std::vector<size_t> sizes;
    TDXLAPIAddFriend::getPhoneBook(
        2, 0, {}, [&](const std::optional<TDXAddFriendList>& l, const TDXDataErrorPtr&) {
            ASSERT_TRUE(l);
            sizes.push_back(l->size());
            if (!l->empty()) {
                EXPECT_EQ((*l)[0]->code, 99u);
            }
        });
    settle();
    EXPECT_EQ(sizes, (std::vector<size_t>{1, 0}));
    TDXTLV m2(engine->last(5378)->tlv);
    EXPECT_FALSE(m2.seekTag(696));
    EXPECT_EQ(m2.seekInt(749), 0u);
    TDXLAPIAddFriend::updatePhoneBookToServer(entries, 1, nullptr);
    settle();
    TDXTLV up(engine->last(5377)->tlv);
    int n = 0;
    for (bool ok = up.seekTag(696); ok; ok = up.nextTLV()) ++n;
    EXPECT_EQ(n, 3);
    EXPECT_EQ(up.seekInt(749), 3u);
    EXPECT_EQ(up.seekByte(695), 1u);
}

}  // namespace
