#include "client/messages/model/TDXMsgRouter.h"

#include <gtest/gtest.h>

#include "MsgFixture.h"
#include "client/core/TDXCode.h"
#include "client/messages/model/TDXDataMediaTag.h"
#include "client/messages/model/TDXDataSession.h"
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
    TDXTLV standalone;
    TDXTLV item;
    item.addTagWithString(0x860F, "0123456789abcdef0123456789abcdef");
    item.addTagWithByte(0x28A, 3);
    item.addTagWithLargeInt(0x30, kOther);
    standalone.addTagWithData(0x8908, item.data());
    standalone.addTagWithInt(0x2C3, 100);
    standalone.addTagWithInt(0x296, 1);
    records.buildRecords(100, standalone, posts);  // no owning message: a pulled photo
    ASSERT_EQ(posts.size(), 3u);
    EXPECT_EQ(posts[2].first, "Notification_Media_Photo");
    auto photo = std::any_cast<std::shared_ptr<TDXDataMediaTag>>(posts[2].second);
    EXPECT_EQ(photo->pullTag, 3);
    EXPECT_EQ(photo->otherCode, kOther);
    EXPECT_EQ(photo->mediaFlag, 1);
    EXPECT_TRUE(photo->isPulled());
    EXPECT_EQ(posts[0].first, "Notification_MSG_Chat");
    EXPECT_EQ(std::any_cast<TDXMedia>(posts[0].second)->progress, 50u);
    EXPECT_EQ(posts[1].first, "Notification_MSG_Circle");
    TDXVCMain::pushRecords() = {};
}

TEST_F(MsgRouter, SessionEventsPostSessions) {
    TDXMsgRouter::install();
    auto& records = TDXVCMain::pushRecords();
    TDXCode player;
    player.setNumber(5);
    auto sessionEvent = [&](uint64_t target, uint8_t lastClass, uint8_t lastType) {
        TDXBytes rec(32, 0);
        for (int k = 0; k < 8; ++k) rec[k] = static_cast<uint8_t>(target >> (8 * k));
        TDXTLV body;
        body.addTagWithData(
            0x8009, *messageTlv({.code = 1, .flags = flagsOf(lastClass, lastType), .from = target})
                         .seekData(0x28B));
        rec.insert(rec.end(), body.data().begin(), body.data().end());
        TDXTLV t;
        t.addTagWithData(0x28B, rec);
        return t;
    };
    const uint64_t target = static_cast<uint64_t>(player.data());
    std::vector<std::pair<std::string, std::any>> posts;
    records.buildRecords(21, sessionEvent(target, 100, 32), posts);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].first, "Notification_MSG_Session");
    posts.clear();
    records.buildRecords(41, sessionEvent(target, 1, 34), posts);
    ASSERT_EQ(posts.size(), 1u) << "a friends-now notice goes to the chat only";
    EXPECT_EQ(posts[0].first, "Notification_MSG_Chat");
    EXPECT_EQ(std::any_cast<std::shared_ptr<TDXDataSession>>(posts[0].second)->level, 1u);
    posts.clear();
    records.buildRecords(1, sessionEvent(target, 100, 32), posts);
    EXPECT_TRUE(posts.empty()) << "only the fish-letter kind changes through kind 1";

    TDXTLV inner;
    inner.addTagWithLargeInt(0x30, target);
    inner.addTagWithByte(0x2C3, 1);
    TDXTLV deleted;
    deleted.addTagWithData(0x28B, inner.data());
    records.buildRecords(40, deleted, posts);
    ASSERT_EQ(posts.size(), 1u);
    auto s = std::any_cast<std::shared_ptr<TDXDataSession>>(posts[0].second);
    EXPECT_TRUE(s->isDel);
    EXPECT_EQ(s->targetCode, target);
    EXPECT_EQ(s->level, 1u);
    TDXVCMain::pushRecords() = {};
}
