// The message tab's room questions answered by the room command class: the search cache with
// every room's members, the group chat of the add menu, and the notices' room operations.
#include "client/rooms/ui/TDXRoomMessageSources.h"

#include <gtest/gtest.h>

#include "client/core/TDXClientEnv.h"
#include "client/messages/model/TDXDataMsgSystem.h"
#include "client/messages/tab/TDXVCMessage.h"
#include "client/messages/tab/TDXVCMsgApplication.h"
#include "client/messages/tab/TDXVCNoticeList.h"
#include "tests/client/rooms/ui/RoomLists.h"
#include "tests/client/shell/ShellFixture.h"

namespace {

TDXBytes memberRecord(uint64_t player, const std::string& name) {
    TDXBytes m(72, 0);
    for (int k = 0; k < 8; ++k) m[k] = static_cast<uint8_t>(player >> (8 * k));
    for (size_t i = 0; i < name.size() && i < 31; ++i) m[32 + i] = static_cast<uint8_t>(name[i]);
    return m;
}

class RoomSourcesTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        TDXLoginAccount acc;
        acc.accountCode = (uint64_t{1} << 39) | 7;
        TDXClientEnv::setLoginAccount(acc);
        TDXClientEnv::setOffline(false);
        TDXRoomMessageSources::install();
    }
    void TearDown() override {
        TDXVCMessage::sources() = {};
        TDXVCNoticeList::sources() = {};
        TDXVCMsgApplication::sources() = {};
        ShellTest::TearDown();
    }
};

TEST_F(RoomSourcesTest, TheSearchCacheHoldsEveryRoomWithItsMembersOnce) {
    const uint64_t a = listRoomCode(1), b = listRoomCode(2);
    engine->script(_Cmd_Room_List_Room,
                   {{0, roomListAnswer({{a, "潮汐钓友", 2}, {b, "Abc club", 1}}, true)}});
    TDXTLV members;
    members.addTagWithData(_Tag_Room_Members, memberRecord(11, "velto"));
    members.addTagWithData(_Tag_Room_Members, memberRecord(12, "marlo"));
    engine->script(_Cmd_Room_Data, {{0, members.data()}});
    int answers = 0;
    std::vector<TDXSearchRoom> got;
    TDXVCMessage::sources().rooms([&](std::vector<TDXSearchRoom> rooms) {
        ++answers;
        got = std::move(rooms);
    });
    settle();
    ASSERT_EQ(answers, 1);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].code, a);
    EXPECT_EQ(got[0].name, "潮汐钓友");
    EXPECT_EQ(got[0].members, (std::vector<std::string>{"velto", "marlo"}));
    EXPECT_EQ(got[1].code, b);
}

TEST_F(RoomSourcesTest, AFailedRoomListStillAnswersTheCacheOnce) {
    engine->script(_Cmd_Room_List_Room, {{0x10066, {}}});
    int answers = 0;
    size_t size = 9;
    TDXVCMessage::sources().rooms([&](std::vector<TDXSearchRoom> rooms) {
        ++answers;
        size = rooms.size();
    });
    settle();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(size, 0u);
}

TEST_F(RoomSourcesTest, ARefusedGroupChatReportsNoRoomAndTheText) {
    engine->script(_Cmd_Creat_Room, {{1409, {}}});
    uint64_t room = 1;
    std::string err;
    TDXVCMessage::sources().roomCreate("velto的群", [&](uint64_t r, const std::string& e) {
        room = r;
        err = e;
    });
    settle();
    EXPECT_EQ(room, 0u);
    EXPECT_EQ(err, "创建的群数量已达到上限");
}

TEST_F(RoomSourcesTest, AnInvitationNoticeIsAcceptedFromItsInvitor) {
    engine->script(_Cmd_Invite_Member, {{0, {}}});
    auto msg = TDXData::init<TDXDataMsgSystem>();
    msg->msgCode = 77;
    msg->invitorCode = 42;
    msg->dataRoom = TDXData::init<TDXDataRoom>();
    msg->dataRoom->code = listRoomCode(3);
    uint32_t status = 99;
    TDXVCNoticeList::sources().roomOperator(msg, kRoomOprAccept, 5,
                                            [&](uint32_t s, const std::string&) { status = s; });
    settle();
    EXPECT_EQ(status, 0u);
    const auto* sent = engine->last(_Cmd_Invite_Member);
    ASSERT_NE(sent, nullptr);
    TDXTLV t{std::span<const uint8_t>(sent->tlv)};
    EXPECT_EQ(t.seekLargeInt(_Tag_Room), listRoomCode(3));
    EXPECT_EQ(t.seekLargeInt(32778), 42u);
    EXPECT_EQ(t.seekLargeInt(_Tag_User), 77u);
}

TEST_F(RoomSourcesTest, ANoticeWithoutARoomIsRefusedWithoutASend) {
    auto msg = TDXData::init<TDXDataMsgSystem>();
    uint32_t status = 0;
    TDXVCNoticeList::sources().roomOperator(msg, kRoomOprAccept, 5,
                                            [&](uint32_t s, const std::string&) { status = s; });
    settle();
    EXPECT_NE(status, 0u);
    EXPECT_EQ(engine->count(_Cmd_Invite_Member), 0u);
}

}  // namespace
