// The friend entries the message tab, its cells, notices and applications call, answered by
// the friend command class; and the picker in the registry.
#include "client/contacts/install/TDXFriendHooks.h"

#include <gtest/gtest.h>

#include "client/contacts/TDXFriendTags.h"
#include "client/contacts/picker/TDXVCSelectPlayer.h"
#include "client/core/TDXClientEnv.h"
#include "client/messages/tab/TDXMessageSearch.h"
#include "client/messages/tab/TDXVCMessage.h"
#include "client/messages/tab/TDXVCMsgApplication.h"
#include "client/messages/tab/TDXVCNoticeList.h"
#include "client/messages/tab/TDXVMessageCell.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/dispatch/dispatch.h"
#include "tests/client/shell/ShellFixture.h"

using namespace friend_tags;

namespace {

class FriendHooksTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        TDXLoginAccount a;
        a.accountCode = 1;
        TDXClientEnv::setLoginAccount(a);
        TDXClientEnv::setOffline(false);
        TDXClientEnv::setGlobalQueue(
            [](std::function<void()> task) { pf::mainQueue()->async(std::move(task)); });
        TDXFriendHooks::install();
    }
};

TEST_F(FriendHooksTest, TheMessageTabGetsFriendsWithNoteAndNickname) {
    TDXTLV e;
    e.addTagWithLargeInt(kCode, 7);
    e.addTagWithString(kName, "渔夫");
    e.addTagWithString(kNote, "%s[微笑]");  // a name is data, never a format or markup
    TDXTLV list;
    list.addTagWithData(kFriend, e.data());
    engine->script(_Cmd_Friend_List_Friend, {{kStatusLocal, list.data(), 0}, {0x10066, {}, 1}});
    std::vector<std::pair<size_t, bool>> answers;
    std::vector<TDXSearchFriend> first;
    TDXVCMessage::sources().friends([&](std::vector<TDXSearchFriend> l, bool ok) {
        if (answers.empty()) first = l;
        answers.emplace_back(l.size(), ok);
    });
    advance(2);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0], (std::pair<size_t, bool>{1, true}));
    EXPECT_EQ(answers[1], (std::pair<size_t, bool>{0, false}));  // a failure ends it
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].playerCode, 7u);
    EXPECT_EQ(first[0].name, "%s[微笑]");
    EXPECT_EQ(first[0].nick, "渔夫");
}

TEST_F(FriendHooksTest, NoticesAndApplicationsConfirmAndCheckThroughTheFriendCommands) {
    TDXTLV strange;
    strange.addTagWithByte(kFriendship, 2);
    engine->script(_Cmd_Friend_Check, {{0, strange.data(), 0}});
    engine->script(_Cmd_Friend_Ack, {{527, {}, 0}});
    int relation = -1;
    TDXVCNoticeList::sources().isMyFriend(9, [&](uint8_t v) { relation = v; });
    uint32_t status = 0;
    std::string text;
    TDXVCNoticeList::sources().friendConfirm(9, 0x51, 0x52, [&](uint32_t s, const std::string& t) {
        status = s;
        text = t;
    });
    bool ok = true;
    TDXVCMsgApplication::sources().friendConfirm(9, 0x51, 0x52,
                                                 [&](bool k, const std::string&) { ok = k; });
    settle();
    EXPECT_EQ(relation, 2);
    EXPECT_EQ(status, 527u);
    EXPECT_EQ(text, "该好友已存在");
    EXPECT_FALSE(ok);
    auto* posted = engine->last(_Cmd_Friend_Ack);
    ASSERT_TRUE(posted);
    TDXTLV t(posted->tlv);
    EXPECT_EQ(t.seekLargeInt(kFriend), 9u);
    EXPECT_EQ(t.seekLargeInt(kMsgCode), 0x52u);

    EXPECT_TRUE(TDXScreenRegistry::isRegistered("TDXVCSelectPlayer"));
    EXPECT_TRUE(std::dynamic_pointer_cast<TDXVCSelectPlayer>(
        TDXScreenRegistry::create("TDXVCSelectPlayer")));
}

}  // namespace
