#include "client/contacts/addfriends/TDXLAPIAddFriend.h"

#include <gtest/gtest.h>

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
