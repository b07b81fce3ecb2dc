#include "client/messages/model/TDXMsgRouter.h"

#include <gtest/gtest.h>

#include "MsgFixture.h"
#include "client/core/TDXCode.h"
#include "client/shell/TDXVCMain.h"

using MsgRouter = MsgTest;

TEST_F(MsgRouter, ChannelEventsBecomeTypedMessagesAndProgressRecords) {
    TDXMsgRouter::install();
    auto& records = TDXVCMain::pushRecords();
    ASSERT_TRUE(records.parseMsg && records.buildRecords);

    TDXCode room;
    room.setType(5);
    room.setNumber(3);
    TDXTLV event = messageTlv({.code = 8, .flags = flagsOf(100, 32), .sender = kOther});
    event.addTagWithInt(0x2B4, 50);
    std::any object;
    std::string name;
    ASSERT_TRUE(records.parseMsg(event, static_cast<uint64_t>(room.data()), object, name));
    EXPECT_EQ(name, "Notification_MSG_Chat");
    auto msg = std::any_cast<TDXMsg>(object);
    EXPECT_NE(std::dynamic_pointer_cast<TDXDataMsgRoom>(msg), nullptr)
        << "the event's conversation decides the class";
    EXPECT_EQ(msg->msgCode, 8u);

    TDXCode odd;
    odd.setType(9);
    TDXTLV elsewhere = messageTlv({.code = 8, .from = static_cast<uint64_t>(odd.data())});
    object.reset();
    EXPECT_FALSE(records.parseMsg(elsewhere, 0, object, name));

    std::vector<std::pair<std::string, std::any>> posts;
    TDXTLV progress;
    progress.addTagWithLargeInt(0x8903, 8);
    progress.addTagWithInt(0x2C3, 50);
    records.buildRecords(100, progress, posts);
    TDXTLV circle;
    circle.addTagWithLargeInt(0x8903, 9);
    circle.addTagWithByte(0x890B, 1);
    records.buildRecords(100, circle, posts);
    records.buildRecords(100, TDXTLV(), posts);  // no owning message: not a message's media
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].first, "Notification_MSG_Chat");
    EXPECT_EQ(std::any_cast<TDXMedia>(posts[0].second)->progress, 50u);
    EXPECT_EQ(posts[1].first, "Notification_MSG_Circle");
    TDXVCMain::pushRecords() = {};
}
